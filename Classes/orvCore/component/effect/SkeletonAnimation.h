// cc::SkeletonAnimation: the skeletal animation node (skeleton, tracks, skins) that a cc::Spine wraps.
//
// This is the seam where the skeletal runtime plugs in: the runtime's node derives from this class and
// implements the track operations, and the runtime installs a loader with setLoader(). Until a loader
// is installed, or when it finds no skeleton data for a name, createWithFile() answers null, so every
// caller sees the "skeleton data cannot be loaded" case and shows nothing.
//
//   cc::SkeletonAnimation::setLoader([](const std::string& file, const std::string& atlas) {
//       return RuntimeSkeleton::createFrom(file, atlas);   // null when the data is missing
//   });
//
// Track entries are owned by the node and stay addressable as long as the node exists.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"

namespace cc {

// One animation played (or queued) on a track of a skeletal node.
struct TrackEntry {
    int trackIndex = 0;
    std::string animationName;
    float duration = 0;  // seconds
    bool loop = false;
};

class SkeletonAnimation : public engine::Node {
public:
    using Loader =
        std::function<SkeletonAnimation*(const std::string& fileName, const std::string& atlasName)>;
    // Runs on every completion of an animation of the node, inside the node's update.
    using CompleteReport = std::function<void(TrackEntry* entry)>;

    // Installs (or, with an empty function, removes) the runtime's loader.
    static void setLoader(Loader loader);
    static bool hasLoader();
    // A new autoreleased node of the skeleton, or null when it cannot be loaded.
    static SkeletonAnimation* createWithFile(const std::string& fileName, const std::string& atlasName);

    // Starts the animation on the track at once, replacing what played there; null (track unchanged)
    // when the skeleton has no animation of that name.
    virtual TrackEntry* setAnimation(int track, const std::string& name, bool loop) = 0;
    // Queues the animation after the track's current one (as setAnimation on an empty track).
    virtual TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay) = 0;
    virtual void setCompleteReport(CompleteReport report) = 0;
    // True when the skeleton has a skin of that name (then selected); false keeps the current skin.
    virtual bool setSkin(const std::string& name) = 0;
    // The skeleton's time divided by the node's time scale.
    virtual float getTime() const = 0;
    // Advances the node by t seconds (its update with t).
    virtual void setTime(float t) = 0;
    // Seconds of the skeleton's animation of that name, 0 when there is none.
    virtual float getAnimationDuration(const std::string& name) const = 0;
};

}  // namespace cc
