#include "orvCore/component/base/GlobleConfig.h"

namespace cc {

std::string GlobleConfig::formatPath(const std::string& pathTemplate, const std::string& name) {
    const size_t slot = pathTemplate.find("%s");
    if (slot == std::string::npos) return pathTemplate;
    return pathTemplate.substr(0, slot) + name + pathTemplate.substr(slot + 2);
}

std::string GlobleConfig::getAnimationImagePath(const std::string& name) const {
    return formatPath(animationImagePathTemplate, name);
}
std::string GlobleConfig::getAnimationDataPath(const std::string& name) const {
    return formatPath(animationDataPathTemplate, name);
}
std::string GlobleConfig::getSpineAnimationDataPath(const std::string& name) const {
    return formatPath(spineAnimationDataPathTemplate, name);
}
std::string GlobleConfig::getSceneDataPath(const std::string& name) const {
    return formatPath(sceneDataPathTemplate, name);
}
std::string GlobleConfig::getSpineAtlasDataPath(const std::string& name) const {
    return formatPath(spineAtlasPathTemplate, name);
}
std::string GlobleConfig::getSpineAnimationTextPath(const std::string& name) const {
    return formatPath(spineAnimationTextPathTemplate, name);
}

}  // namespace cc
