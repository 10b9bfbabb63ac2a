#include "orvCore/component/effect/Spine.h"

#include <new>
#include <utility>

#include "engine/core/queue.h"

namespace cc {
namespace {

template <class F>
Spine* make(F&& initialise) {
    Spine* spine = new (std::nothrow) Spine();
    if (!spine) return nullptr;
    if (!initialise(*spine)) {
        spine->release();
        return nullptr;
    }
    spine->autorelease();
    return spine;
}

}  // namespace

Spine* Spine::create(const std::string& fileName, const std::string& atlasName) {
    return make([&](Spine& s) { return s.initWithFile(fileName, atlasName); });
}

Spine* Spine::createWithAnimation(SkeletonAnimation* skeleton) {
    return make([&](Spine& s) { return s.initWithAnimation(skeleton); });
}

bool Spine::initWithFile(const std::string& fileName, const std::string& atlasName) {
    return initWithAnimation(SkeletonAnimation::createWithFile(fileName, atlasName));
}

bool Spine::initWithAnimation(SkeletonAnimation* skeleton) {
    if (!skeleton) return false;
    if (skeleton_) remove(skeleton_.get());
    skeleton_ = skeleton;
    add(skeleton);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

TrackEntry* Spine::setAnimation(int track, const std::string& name, bool loop) {
    return skeleton_ ? skeleton_->setAnimation(track, name, loop) : nullptr;
}

TrackEntry* Spine::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return skeleton_ ? skeleton_->addAnimation(track, name, loop, delay) : nullptr;
}

void Spine::setCompleteListener(EntryListener deferred, EntryListener immediate) {
    if (!skeleton_) return;
    if (!deferred && !immediate) {
        skeleton_->setCompleteReport({});
        return;
    }
    std::weak_ptr<void> alive = aliveToken();
    skeleton_->setCompleteReport(
        [alive, deferred = std::move(deferred), immediate = std::move(immediate)](TrackEntry* entry) {
            if (immediate) immediate(entry);
            if (!deferred) return;
            engine::MainQueue::shared().postFor(alive, [deferred, entry] { deferred(entry); });
        });
}

bool Spine::setSkin(const std::string& name) {
    return skeleton_ && skeleton_->setSkin(name);
}

float Spine::getAnimationDuration(const TrackEntry* entry) const {
    return entry ? entry->duration : 0.0f;
}

float Spine::getAnimationDuration(const std::string& name) const {
    return skeleton_ ? skeleton_->getAnimationDuration(name) : 0.0f;
}

float Spine::getTime() const {
    return skeleton_ ? skeleton_->getTime() : 0.0f;
}

void Spine::setTime(float t) {
    if (skeleton_) skeleton_->setTime(t);
}

}  // namespace cc
