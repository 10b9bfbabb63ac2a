/*
 * Shows one skeletal animation as a child node and forwards calls to it. The static creators go
 * through make, and the init methods lead to initWithAnimation, which stores the skeleton in
 * skeleton_ and adds it as a child. Until that has succeeded skeleton_ is null, so the forwarding
 * methods test it and answer null, false or a plain default, or do nothing. Animation reports
 * travel the other way: the skeleton calls a wrapping lambda, which posts the listener to the main
 * queue together with a weak alive token.
 */
#include "orvCore/component/effect/Spine.h"

#include <new>
#include <utility>

#include "engine/core/queue.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SpineAnimationData.h"

namespace cc {
namespace {

// Allocates the node, runs the given init method on it and answers null when either step fails. On
// success the node is already autoreleased, so a caller that wants to keep it must add it to a
// parent or retain it in time.
template <class F>
Spine* make(F&& initialise) {
    Spine* spine = new (std::nothrow) Spine();
    if (!spine) return nullptr;
    if (!initialise(*spine)) {
        // A failed init gives up the creation reference here and returns before autorelease, so
        // that reference is dropped once and not twice.
        spine->release();
        return nullptr;
    }
    spine->autorelease();
    return spine;
}

}  // namespace

// --- Creation ---

Spine* Spine::create(const std::string& fileName, const std::string& atlasName) {
    return make([&](Spine& s) { return s.initWithFile(fileName, atlasName); });
}

Spine* Spine::create(const AnimationID& id) {
    return make([&](Spine& s) { return s.initWithData(id); });
}

Spine* Spine::create(const AnimationID& id, bool loop) {
    return make([&](Spine& s) { return s.initWithData(id, loop); });
}

Spine* Spine::createWithAnimation(SkeletonAnimation* skeleton) {
    return make([&](Spine& s) { return s.initWithAnimation(skeleton); });
}

bool Spine::initWithFile(const std::string& fileName, const std::string& atlasName) {
    return initWithAnimation(SkeletonAnimation::createWithFile(fileName, atlasName));
}

// A play state other than APS_LOOP gives loop false, so the action plays once.
bool Spine::initWithData(const AnimationID& id) {
    return initWithData(id, id.playState == APS_LOOP);
}

bool Spine::initWithData(const AnimationID& id, bool loop) {
    std::shared_ptr<SpineAnimationData> data =
        EditorDataManager::getInstance()->getSpineAnimationDataBy(id.classID);
    // Missing data ends the attempt before a skeleton is made; a null skeleton from createWithData
    // is turned down by initWithAnimation.
    if (!data || !initWithAnimation(SkeletonAnimation::createWithData(data))) return false;
    // Must follow initWithAnimation, since setAnimation answers null while skeleton_ is unset. The
    // result is not checked: init succeeds even when the action cannot be started.
    setAnimation(0, id, loop);
    return true;
}

// The null test comes before any change, so a failed call leaves an earlier skeleton in place. A
// second successful call swaps skeletons, and listeners set on the old one are not carried over
// here.
bool Spine::initWithAnimation(SkeletonAnimation* skeleton) {
    if (!skeleton) return false;
    if (skeleton_) remove(skeleton_.get());
    skeleton_ = skeleton;
    add(skeleton);
    // With both cascades on, opacity and colour set on this node also reach the skeleton beneath
    // it, so fading the wrapper fades what is seen.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// Copies the skeleton, not the wrapper: a position or scale set on this node has to be set again
// on the result. A null clone fails in initWithAnimation, and make then answers null.
Spine* Spine::clone() {
    if (!skeleton_) return nullptr;
    return createWithAnimation(skeleton_->clone());
}

// --- Animations ---

TrackEntry* Spine::setAnimation(int track, const std::string& name, bool loop) {
    return skeleton_ ? skeleton_->setAnimation(track, name, loop) : nullptr;
}

// Turns the ids into a name: classID finds the data, actionID picks the action name in it, and the
// overload by name starts it. The loop argument decides here; id.playState is not read.
TrackEntry* Spine::setAnimation(int track, const AnimationID& id, bool loop) {
    std::shared_ptr<SpineAnimationData> data =
        EditorDataManager::getInstance()->getSpineAnimationDataBy(id.classID);
    if (!data) return nullptr;
    return setAnimation(track, data->getActionNameByIndex(id.actionID), loop);
}

TrackEntry* Spine::setAnimation(int track, const AnimationID& id) {
    return setAnimation(track, id, id.playState == APS_LOOP);
}

TrackEntry* Spine::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return skeleton_ ? skeleton_->addAnimation(track, name, loop, delay) : nullptr;
}

void Spine::clearTrack(int track) {
    if (skeleton_) skeleton_->clearTrack(track);
}

void Spine::clearTracks() {
    if (skeleton_) skeleton_->clearTracks();
}

// Changes the flag of the track's current entry alone; an entry queued through addAnimation keeps
// the flag it was given.
void Spine::breakTrack(int track) {
    if (TrackEntry* entry = skeleton_ ? skeleton_->current(track) : nullptr) entry->loop = false;
}

float Spine::getTime() const {
    return skeleton_ ? skeleton_->getTime() : 0.0f;
}

void Spine::setTime(float t) {
    if (skeleton_) skeleton_->setTime(t);
}

void Spine::setTimeScale(float scale) {
    if (skeleton_) skeleton_->setTimeScale(scale);
}

float Spine::getTimeScale() const {
    return skeleton_ ? skeleton_->timeScale() : 1.0f;
}

void Spine::pauseAnimation() {
    if (skeleton_) skeleton_->stopUpdates();
}

void Spine::resumeAnimation() {
    if (skeleton_) skeleton_->startUpdates(0);
}

TrackEntry* Spine::reverseAnimation(int track) {
    return skeleton_ ? skeleton_->reverseAnimation(track) : nullptr;
}

TrackEntry* Spine::nextAnimation(int track) {
    return skeleton_ ? skeleton_->nextAnimation(track) : nullptr;
}

skeleton::Motion* Spine::createAnimation(const std::string& newName, const std::string& sourceName) {
    return skeleton_ ? skeleton_->createAnimation(newName, sourceName) : nullptr;
}

const skeleton::Channel* Spine::addRotateTimeline(TrackEntry* entry, const std::string& slotName,
                                                  const std::vector<RotatePoint>& points) {
    return skeleton_ ? skeleton_->addRotateTimeline(entry, slotName, points) : nullptr;
}

// The conditional yields an entry pointer in both cases and so selects the overload below. A
// missing skeleton arrives there as a null entry and gives 0.
float Spine::getAnimationDuration(int track) const {
    return getAnimationDuration(skeleton_ ? skeleton_->current(track) : nullptr);
}

float Spine::getAnimationDuration(const TrackEntry* entry) const {
    return entry && entry->motion ? getAnimationDuration(*entry->motion) : 0.0f;
}

float Spine::getAnimationDuration(const skeleton::Motion& animation) const {
    return animation.duration;
}

// An animation of zero length also gives 0, so use findAnimation to test whether a name exists.
float Spine::getAnimationDuration(const std::string& name) const {
    const skeleton::Motion* animation = findAnimation(name);
    return animation ? getAnimationDuration(*animation) : 0.0f;
}

// The name is returned as a copy, so it stays usable after the entry is reused.
std::string Spine::getAnimationName(const TrackEntry* entry) const {
    if (!entry && skeleton_) entry = skeleton_->current(0);
    return entry && entry->motion ? entry->motion->name : std::string();
}

int Spine::getAnimationsCount() const {
    return skeleton_ ? static_cast<int>(skeleton_->model().motions.size()) : 0;
}

// --- Lookups and looks ---

bool Spine::setSkin(const std::string& name) {
    return skeleton_ && skeleton_->setSkin(name);
}

// Hands out the address of the skeleton's own object, as getSkeleton does. The caller does not own
// it and should fetch it again after initWithAnimation has put in another skeleton.
skeleton::Tracks* Spine::getState() const {
    return skeleton_ ? &skeleton_->tracks() : nullptr;
}

skeleton::Pose* Spine::getSkeleton() const {
    return skeleton_ ? &skeleton_->pose() : nullptr;
}

skeleton::Motion* Spine::findAnimation(const std::string& name) const {
    return skeleton_ ? skeleton_->model().findMotion(name) : nullptr;
}

skeleton::BonePose* Spine::findBone(const std::string& name) const {
    return skeleton_ ? skeleton_->pose().findBone(name) : nullptr;
}

skeleton::SlotPose* Spine::findSlot(const std::string& name) const {
    return skeleton_ ? skeleton_->pose().findSlot(name) : nullptr;
}

skeleton::Skin* Spine::findSkin(const std::string& name) const {
    return skeleton_ ? skeleton_->findSkin(name) : nullptr;
}

skeleton::EventDef* Spine::findEventData(const std::string& name) const {
    return skeleton_ ? skeleton_->findEventData(name) : nullptr;
}

const skeleton::EventKey* Spine::findEvent(const TrackEntry* entry, const std::string& name) const {
    return skeleton_ ? skeleton_->findEvent(entry, name) : nullptr;
}

skeleton::EventDef* Spine::findSoundEventData() const {
    return skeleton_ ? skeleton_->findSoundEventData() : nullptr;
}

skeleton::EventDef* Spine::findSoundEventData(const std::string& name) const {
    return skeleton_ ? skeleton_->findSoundEventData(name) : nullptr;
}

const skeleton::EventKey* Spine::findSoundEvent(const TrackEntry* entry) const {
    return skeleton_ ? skeleton_->findSoundEvent(entry) : nullptr;
}

const skeleton::EventKey* Spine::findSoundEvent(const TrackEntry* entry, const std::string& name) const {
    return skeleton_ ? skeleton_->findSoundEvent(entry, name) : nullptr;
}

// A result of 0 is ambiguous: the event may be missing or may lie at the very start. Call
// findEvent where the difference matters.
float Spine::getEventTime(const TrackEntry* entry, const std::string& name) const {
    const skeleton::EventKey* key = findEvent(entry, name);
    return key ? key->time : 0.0f;
}

void Spine::setAliasTexParameters() {
    if (skeleton_) skeleton_->setAliasTexParameters();
}

engine::Vec2 Spine::getSlotPosition(const std::string& slotName) const {
    return skeleton_ ? skeleton_->getSlotPosition(slotName) : engine::Vec2();
}

engine::Vec2 Spine::getBonePosition(const std::string& boneName) const {
    return skeleton_ ? skeleton_->getBonePosition(boneName) : engine::Vec2();
}

float Spine::getSlotScaleX(const std::string& slotName) const {
    return skeleton_ ? skeleton_->getSlotScaleX(slotName) : 1.0f;
}

float Spine::getSlotScaleY(const std::string& slotName) const {
    return skeleton_ ? skeleton_->getSlotScaleY(slotName) : 1.0f;
}

engine::Vec2 Spine::getSlotScale(const std::string& slotName) const {
    return skeleton_ ? skeleton_->getSlotScale(slotName) : engine::Vec2();
}

bool Spine::setAttachmentImage(const std::string& slotName, const std::string& attachmentName) {
    return skeleton_ && skeleton_->setAttachmentImage(slotName, attachmentName);
}

bool Spine::setAttachmentImage(const std::string& slotName, const std::string& attachmentName,
                               const std::string& imageName) {
    return skeleton_ && skeleton_->setAttachmentImage(slotName, attachmentName, imageName);
}

float Spine::getBoneWorldX(const std::string& boneName) const {
    const skeleton::BonePose* bone = findBone(boneName);
    return bone ? bone->worldX : 0.0f;
}

// Assigns the scale instead of multiplying it, so repeating a call changes nothing more, but
// another scale is lost: 0.5 becomes -1 for true and 1 for false.
void Spine::setSkeletonFlipX(bool flip) {
    if (skeleton_) skeleton_->pose().scaleX = flip ? -1.0f : 1.0f;
}

void Spine::setSkeletonFlipY(bool flip) {
    if (skeleton_) skeleton_->pose().scaleY = flip ? -1.0f : 1.0f;
}

// Answers the scale itself, not a truth value: after setSkeletonFlipX it is -1 when flipped and 1
// when not, so test its sign.
float Spine::getSkeletonFlipX() const {
    return skeleton_ ? skeleton_->pose().scaleX : 1.0f;
}

// --- Slot children ---

bool Spine::addSlotChild(const std::string& slotName, engine::Node* node) {
    // Tested before getSlotNode, which may create the slot's node, so a refused null node leaves
    // no empty slot node behind.
    if (!node || !skeleton_) return false;
    engine::Node* slot = skeleton_->getSlotNode(slotName);
    if (!slot) return false;
    slot->add(node);
    return true;
}

// Goes through getSlotNode, so even a query can create the slot's node; the removing methods below
// use findSlotNode instead.
engine::Node* Spine::getSlotChild(const std::string& slotName) {
    engine::Node* slot = skeleton_ ? skeleton_->getSlotNode(slotName) : nullptr;
    return slot && !slot->children().empty() ? slot->children().front() : nullptr;
}

void Spine::removeSlotChild(const std::string& slotName, bool cleanup) {
    engine::Node* slot = skeleton_ ? skeleton_->findSlotNode(slotName) : nullptr;
    if (slot && !slot->children().empty()) slot->remove(slot->children().front(), cleanup);
}

engine::Node* Spine::shiftSlotChild(const std::string& slotName, bool cleanup) {
    engine::Node* slot = skeleton_ ? skeleton_->findSlotNode(slotName) : nullptr;
    if (!slot || slot->children().empty()) return nullptr;
    engine::Node* child = slot->children().front();
    // The caller takes a reference without cleanup; with it the child may go with the removal.
    if (!cleanup) child->retain();
    // A child held by its slot alone goes from one reference to two with the retain above and back
    // to one here. That last one is the caller's to release.
    slot->remove(child, cleanup);
    return child;
}

// The result is a separate list whose pointers hold the children, so the caller may remove
// children from the slot while walking it.
std::vector<engine::Ptr<engine::Node>> Spine::getSlotChildren(const std::string& slotName) {
    engine::Node* slot = skeleton_ ? skeleton_->findSlotNode(slotName) : nullptr;
    if (!slot) return {};
    return {slot->children().begin(), slot->children().end()};
}

void Spine::removeSlotAllChildren(const std::string& slotName, bool cleanup) {
    if (engine::Node* slot = skeleton_ ? skeleton_->findSlotNode(slotName) : nullptr)
        slot->removeChildren(cleanup);
}

engine::Node* Spine::getSlotNode(const std::string& slotName) {
    return skeleton_ ? skeleton_->getSlotNode(slotName) : nullptr;
}

engine::Node* Spine::findSlotNode(const std::string& slotName) {
    return skeleton_ ? skeleton_->findSlotNode(slotName) : nullptr;
}

void Spine::setSlotClippingEnabled(const std::string& slotName, bool enabled) {
    if (skeleton_) skeleton_->setSlotClippingEnabled(slotName, enabled);
}

// --- Listeners ---

SkeletonAnimation::ItemListener Spine::defer(EntryListener listener) const {
    // An empty function stays empty, so passing one to a setter clears the listener. Wrapped, it
    // would be posted and throw std::bad_function_call when run.
    if (!listener) return {};
    // The token is held weakly, so a pending call does not keep the wrapper alive and the queue
    // can tell that it has gone.
    std::weak_ptr<void> alive = aliveToken();
    return [alive, listener = std::move(listener)](TrackEntry* entry) {
        // The inner lambda takes its own copy of the listener. A call already posted therefore
        // still runs the old function if the setter replaces it before the queue runs.
        engine::MainQueue::shared().postFor(alive, [listener, entry] { listener(entry); });
    };
}

void Spine::setStartListener(EntryListener listener) {
    if (skeleton_) skeleton_->setStartListener(defer(std::move(listener)));
}

void Spine::setEndListener(EntryListener listener) {
    if (skeleton_) skeleton_->setEndListener(defer(std::move(listener)));
}

void Spine::setEventListener(EventListener listener) {
    if (!skeleton_) return;
    if (!listener) {
        skeleton_->setEventListener({});
        return;
    }
    // Repeats the pattern of defer, which cannot serve here because it passes on the entry alone
    // and this listener also takes the event key.
    std::weak_ptr<void> alive = aliveToken();
    skeleton_->setEventListener(
        [alive, listener = std::move(listener)](TrackEntry* entry, const skeleton::EventKey* key) {
            // Entry and key are captured as pointers, so the listener sees their contents as they
            // are when the queue runs, not as they were at the report.
            engine::MainQueue::shared().postFor(alive, [listener, entry, key] { listener(entry, key); });
        });
}

void Spine::setTrackCompleteListener(TrackEntry* entry, EntryListener listener) {
    if (skeleton_) skeleton_->setTrackCompleteListener(entry, defer(std::move(listener)));
}

void Spine::setCompleteListener(EntryListener deferred, EntryListener immediate) {
    if (!skeleton_) return;
    if (!deferred && !immediate) {
        skeleton_->setCompleteListener({});
        return;
    }
    // Stays empty when only an immediate function was given, which is why the lambda tests it
    // before the call.
    SkeletonAnimation::ItemListener posted = defer(std::move(deferred));
    skeleton_->setCompleteListener(
        [posted = std::move(posted), immediate = std::move(immediate)](TrackEntry* entry) {
            // Runs before the posting, so whatever it changes is already in place when the
            // deferred function runs.
            if (immediate) immediate(entry);
            if (posted) posted(entry);
        });
}

// Built on setEventListener and shares its single place in the skeleton: setting either kind of
// listener replaces the other, and clearing one clears both.
void Spine::setEventNameListener(EventNameListener listener) {
    if (!listener) {
        setEventListener({});
        return;
    }
    setEventListener([listener = std::move(listener)](TrackEntry* entry, const skeleton::EventKey* key) {
        // A missing key or data gives an empty string, never null. The pointer belongs to the
        // event data's name, so a listener that keeps the text must copy it.
        listener(entry, key && key->data ? key->data->name.c_str() : "");
    });
}

}  // namespace cc
