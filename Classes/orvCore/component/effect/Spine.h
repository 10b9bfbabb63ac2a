// cc::Spine: the node through which game code and forms show a skeletal animation by name. It holds
// one cc::SkeletonAnimation child and forwards to it; what it adds is the way animation reports reach
// game code: listener calls are moved out of the skeleton's update onto the main-thread queue and are
// dropped once the wrapper no longer exists.
//
//   cc::Spine* boom = cc::Spine::create("bomb_dead", "");        // null: no skeleton data
//   if (boom) {
//       boom->setAnimation(0, "bomb_dead", false);
//       boom->setCompleteListener([](cc::TrackEntry*) { ... });  // runs in the queue phase
//       bubble->add(boom, 10);
//   }
//
// Deferred calls hold a copy of the function, the reported entry (and event) and a weak reference to
// the wrapper's alive token; they run at the queue's next run (for reports made in the skeleton's
// update, within the same frame, before drawing), in the order of the reports. Entries stay valid for
// them: the runtime reuses an entry no sooner than two frames after it is disposed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/effect/SkeletonAnimation.h"

namespace cc {

class Spine : public engine::Node {
public:
    using EntryListener = std::function<void(TrackEntry* entry)>;
    using EventListener = std::function<void(TrackEntry* entry, const skeleton::EventKey* event)>;
    using EventNameListener = std::function<void(TrackEntry* entry, const char* name)>;
    using RotatePoint = SkeletonAnimation::RotatePoint;

    // --- Creation (autoreleased; null after destroying the half-made wrapper) ---
    // The skeleton of that file through the editor data manager's cache (the atlas may be empty).
    static Spine* create(const std::string& fileName, const std::string& atlasName);
    // The skeleton of a reference's class id, playing its action on track 0 (looping when its play
    // state is loop, or as given).
    static Spine* create(const AnimationID& id);
    static Spine* create(const AnimationID& id, bool loop);
    // Adopts a ready skeletal node; null for a null node.
    static Spine* createWithAnimation(SkeletonAnimation* skeleton);
    bool initWithFile(const std::string& fileName, const std::string& atlasName);
    bool initWithData(const AnimationID& id);
    bool initWithData(const AnimationID& id, bool loop);
    bool initWithAnimation(SkeletonAnimation* skeleton);
    // A wrapper around a clone of the skeleton; null when the skeleton cannot be cloned.
    Spine* clone();

    SkeletonAnimation* getSkeletonAnimation() const { return skeleton_.get(); }

    // --- Animations ---
    // Null (the track keeps what it played) when the skeleton has no animation of that name.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // The reference's action by name through its data; null without data.
    TrackEntry* setAnimation(int track, const AnimationID& id, bool loop);
    TrackEntry* setAnimation(int track, const AnimationID& id);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    // The track's entry stops looping: it completes at the end of its present loop.
    void breakTrack(int track);
    virtual float getTime() const;
    // Advances the skeleton by t seconds.
    virtual void setTime(float t);
    void setTimeScale(float scale);
    float getTimeScale() const;
    // Stop and restart the skeleton's own per-frame update.
    void pauseAnimation();
    void resumeAnimation();
    TrackEntry* reverseAnimation(int track);
    TrackEntry* nextAnimation(int track);
    skeleton::Motion* createAnimation(const std::string& newName, const std::string& sourceName);
    virtual const skeleton::Channel* addRotateTimeline(TrackEntry* entry, const std::string& slotName,
                                                       const std::vector<RotatePoint>& points);
    // Seconds: of the track's entry (0 when empty), of an entry, of an animation, of the animation of
    // that name (0 when none).
    float getAnimationDuration(int track) const;
    float getAnimationDuration(const TrackEntry* entry) const;
    float getAnimationDuration(const skeleton::Motion& animation) const;
    float getAnimationDuration(const std::string& name) const;
    // The entry's animation name; null stands for track 0's entry; "" without an entry.
    std::string getAnimationName(const TrackEntry* entry) const;
    int getAnimationsCount() const;

    // --- Lookups and looks ---
    bool setSkin(const std::string& name);
    skeleton::Tracks* getState() const;
    skeleton::Pose* getSkeleton() const;
    skeleton::Motion* findAnimation(const std::string& name) const;
    skeleton::BonePose* findBone(const std::string& name) const;
    skeleton::SlotPose* findSlot(const std::string& name) const;
    skeleton::Skin* findSkin(const std::string& name) const;
    skeleton::EventDef* findEventData(const std::string& name) const;
    const skeleton::EventKey* findEvent(const TrackEntry* entry, const std::string& name) const;
    skeleton::EventDef* findSoundEventData() const;
    skeleton::EventDef* findSoundEventData(const std::string& name) const;
    const skeleton::EventKey* findSoundEvent(const TrackEntry* entry) const;
    const skeleton::EventKey* findSoundEvent(const TrackEntry* entry, const std::string& name) const;
    // The time of findEvent (entry, name); 0 when there is none.
    float getEventTime(const TrackEntry* entry, const std::string& name) const;
    void setAliasTexParameters();
    engine::Vec2 getSlotPosition(const std::string& slotName) const;
    engine::Vec2 getBonePosition(const std::string& boneName) const;
    float getSlotScaleX(const std::string& slotName) const;
    float getSlotScaleY(const std::string& slotName) const;
    engine::Vec2 getSlotScale(const std::string& slotName) const;
    bool setAttachmentImage(const std::string& slotName, const std::string& attachmentName);
    bool setAttachmentImage(const std::string& slotName, const std::string& attachmentName,
                            const std::string& imageName);
    // The bone's world x; 0 when not found.
    float getBoneWorldX(const std::string& boneName) const;
    // The skeleton's horizontal (vertical) scale becomes -1 for true and 1 for false.
    void setSkeletonFlipX(bool flip);
    void setSkeletonFlipY(bool flip);
    float getSkeletonFlipX() const;

    // --- Slot children ---
    // False for a null node or a slot the skeleton lacks.
    bool addSlotChild(const std::string& slotName, engine::Node* node);
    // The first child of the slot node (created when missing), or null.
    engine::Node* getSlotChild(const std::string& slotName);
    // The first child of an existing slot node is removed (with cleanup as given); none is created.
    void removeSlotChild(const std::string& slotName, bool cleanup);
    // Removes and answers the first child; with cleanup false it is retained first, and the caller
    // then owns that reference.
    engine::Node* shiftSlotChild(const std::string& slotName, bool cleanup);
    std::vector<engine::Ptr<engine::Node>> getSlotChildren(const std::string& slotName);
    void removeSlotAllChildren(const std::string& slotName, bool cleanup);
    engine::Node* getSlotNode(const std::string& slotName);
    engine::Node* findSlotNode(const std::string& slotName);
    void setSlotClippingEnabled(const std::string& slotName, bool enabled);

    // --- Listeners: deferred to the main-thread queue (see above); each replaces the earlier one ---
    void setStartListener(EntryListener listener);
    void setEndListener(EntryListener listener);
    void setEventListener(EventListener listener);
    // The entry's own completion listener.
    void setTrackCompleteListener(TrackEntry* entry, EntryListener listener);
    // On every completion `immediate` runs at once inside the skeleton's update, then `deferred` is
    // posted. Two empty functions clear the listener.
    void setCompleteListener(EntryListener deferred, EntryListener immediate = {});
    // Deferred; receives the event's data name. Sound events never reach it.
    void setEventNameListener(EventNameListener listener);

private:
    // A listener of the skeleton that posts the call, guarded by the alive token.
    SkeletonAnimation::ItemListener defer(EntryListener listener) const;

    engine::Ptr<SkeletonAnimation> skeleton_;
};

}  // namespace cc
