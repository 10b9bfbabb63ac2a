// cc::Spine: the node through which game code shows a skeletal animation by name. It holds one
// cc::SkeletonAnimation child and forwards to it; completion reports reach game code through the
// main-thread queue and are dropped once the wrapper is gone.
//
//   cc::Spine* boom = cc::Spine::create("bomb_dead", "");        // null: no skeleton data
//   if (boom) {
//       boom->setAnimation(0, "bomb_dead", false);
//       boom->setCompleteListener([](cc::TrackEntry*) { ... });  // runs in the queue phase
//       bubble->add(boom, 10);
//   }
//
// Creation fails (null) when the skeletal runtime has not been installed or has no data of that name
// (cc::SkeletonAnimation::setLoader).
#pragma once

#include <functional>
#include <string>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "orvCore/component/effect/SkeletonAnimation.h"

namespace cc {

class Spine : public engine::Node {
public:
    using EntryListener = std::function<void(TrackEntry* entry)>;

    // A new wrapper around the skeleton of that file (the atlas may be empty), or null.
    static Spine* create(const std::string& fileName, const std::string& atlasName);
    // Adopts a ready skeletal node; null for a null node.
    static Spine* createWithAnimation(SkeletonAnimation* skeleton);
    bool initWithFile(const std::string& fileName, const std::string& atlasName);
    bool initWithAnimation(SkeletonAnimation* skeleton);

    SkeletonAnimation* getSkeletonAnimation() const { return skeleton_.get(); }

    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    // Both functions run on every completion: `immediate` at once inside the skeleton's update,
    // `deferred` posted to the main-thread queue and dropped when the wrapper no longer exists. A new
    // call replaces the previous listener; two empty functions clear it.
    void setCompleteListener(EntryListener deferred, EntryListener immediate = {});
    bool setSkin(const std::string& name);
    // Seconds of the entry's animation (0 for null).
    float getAnimationDuration(const TrackEntry* entry) const;
    float getAnimationDuration(const std::string& name) const;

    virtual float getTime() const;
    // Advances the skeleton by t seconds.
    virtual void setTime(float t);

private:
    engine::Ptr<SkeletonAnimation> skeleton_;
};

}  // namespace cc
