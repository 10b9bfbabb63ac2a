#include "orvCore/component/effect/SkeletonAnimation.h"

#include <utility>

namespace cc {
namespace {

SkeletonAnimation::Loader& loader() {
    static SkeletonAnimation::Loader installed;
    return installed;
}

}  // namespace

void SkeletonAnimation::setLoader(Loader fn) {
    loader() = std::move(fn);
}

bool SkeletonAnimation::hasLoader() {
    return static_cast<bool>(loader());
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& fileName,
                                                     const std::string& atlasName) {
    if (!loader() || fileName.empty()) return nullptr;
    return loader()(fileName, atlasName);
}

}  // namespace cc
