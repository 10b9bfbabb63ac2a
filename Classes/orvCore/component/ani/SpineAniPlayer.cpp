/*
 * Plays skeletal animations by driving one skeleton child through its tracks, pose and listeners.
 * Creation looks up the data, and init turns the action id into an animation name, starts it on
 * track 0 and adds the skeleton as a child. Later changes of action or state on the same data go
 * through setActionID, which takes the loop flag from the stored play state, so the state has to
 * be stored first. The skeleton may be null, and the methods that use it test for that. Each
 * on-screen visit writes the time scale afresh, from the freeze count or the play rate.
 */
#include "orvCore/component/ani/SpineAniPlayer.h"

#include <cstdint>

#include "engine/core/queue.h"
#include "engine/view/context.h"
#include "engine/view/scene_manager.h"
#include "engine/view/view.h"
#include "orvCore/component/ani/SpriteEx.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SpineAnimationData.h"
#include "orvCore/component/effect/CameraManager.h"

namespace cc {

// Read when init makes a skeleton, so a new value would reach skeletons made later and not those
// already shown.
bool SpineAniPlayer::bOpacityIsModifyRGB = true;

namespace {

// Missing data answers null before any player exists. Data that has no name for the action still
// gives a player, because init succeeds without a skeleton.
SpineAniPlayer* make(std::shared_ptr<SpineAnimationData> data, int classId, int actionId, bool selfUpdate,
                     AniPlayState state) {
    if (!data) return nullptr;
    auto* player = engine::create<SpineAniPlayer>(std::move(data), actionId, state);
    if (!player) return nullptr;
    player->setSelfUpdate(selfUpdate);
    return player;
}

}  // namespace

SpineAniPlayer* SpineAniPlayer::create(int classId, int actionId, int, bool selfUpdate, AniPlayState state,
                                       AniPlayType) {
    SpineAniPlayer* player = make(EditorDataManager::getInstance()->getSpineAnimationDataBy(classId), classId,
                                  actionId, selfUpdate, state);
    if (player) player->classId_ = classId;
    return player;
}

SpineAniPlayer* SpineAniPlayer::create(const AnimationID& id) {
    return create(id.classID, id.actionID, id.sequenceID, id.selfUpdate, id.playState, id.playType);
}

SpineAniPlayer* SpineAniPlayer::create(const std::string& actorFileName, int actionId, int, bool selfUpdate,
                                       AniPlayState state, AniPlayType) {
    return make(EditorDataManager::getInstance()->getSpineAnimationDataBy(actorFileName, std::string()), 0,
                actionId, selfUpdate, state);
}

// Runs at creation and again from resetAnimation, which clears skeleton_ first so that an unnamed
// action cannot leave the old one in use. The result is true even when no skeleton was made.
bool SpineAniPlayer::init(std::shared_ptr<SpineAnimationData> data, int actionId, AniPlayState state) {
    actionId_ = actionId;
    resetActionId_ = actionId;
    playState_ = state;
    data_ = std::move(data);
    if (data_) {
        const std::string& name = data_->getActionNameByIndex(actionId);
        if (!name.empty()) {
            skeleton_ = SkeletonAnimation::createWithData(data_);
            if (skeleton_) {
                skeleton_->setCascadeColorEnabled(true);
                skeleton_->setCascadeOpacityEnabled(true);
                skeleton_->setOpacityModifiesColor(bOpacityIsModifyRGB);
                // Every state but once loops. The new track is applied to the pose here, so the
                // skeleton takes up the animation without waiting for a timed update.
                if (skeleton_->setAnimation(0, name, state != APS_ONCE))
                    skeleton_->tracks().apply(skeleton_->pose());
                skeleton_->update(0);
                add(skeleton_.get());
                skeleton_->setPosition(0, 0);
            }
        }
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// --- Playing ---

void SpineAniPlayer::setActionID(int actionId, bool force, int track) {
    // Asking for the current action again does not restart it unless force is set; setPlayState
    // and reset rely on force to replay the same id.
    if (!force && actionId == actionId_) return;
    actionId_ = actionId;
    // The reset target follows every accepted change, so reset replays the latest action, not the
    // one given at creation.
    resetActionId_ = actionId;
    if (skeleton_ && data_) {
        const std::string& name = data_->getActionNameByIndex(actionId);
        if (!name.empty()) {
            TrackEntry* entry = skeleton_->setAnimation(track, name, playState_ != APS_ONCE);
            skeleton_->update(0);
            if (entry) skeleton_->tracks().apply(skeleton_->pose());
            skeleton_->update(0.016f);
            // The box is looked up by actionId_, which already holds the new action, so the player
            // and the skeleton both take the new action's collision size.
            const engine::Size size = getCollisionBox().size;
            setContentSize(size);
            skeleton_->setContentSize(size);
        }
    }
    // Cleared on every accepted call, even without a skeleton or a name, so a completion of the
    // previous action no longer counts.
    playOverReported_ = false;
}

// Uses the one play-over slot: a function set before setPlayState(APS_ONCE) is replaced by this
// marker, and a function set afterwards replaces the marker.
void SpineAniPlayer::installCompletionMarker() {
    std::weak_ptr<void> alive = aliveToken();
    setPlayOverFunction([this, alive](void*) {
        // The function is copied into the skeleton's listener and holds a plain this, so the token
        // is tested before the player is written to.
        if (!alive.expired()) playOverReported_ = true;
    });
}

void SpineAniPlayer::setPlayState(AniPlayState state, bool) {
    playState_ = state;
    // Forced, because the action id is unchanged and only a new setAnimation call picks up the new
    // loop flag. It also clears playOverReported_ before the marker goes in.
    setActionID(actionId_, true, 0);
    if (state == APS_ONCE) installCompletionMarker();
}

void SpineAniPlayer::reset() {
    setActionID(resetActionId_, true, 0);
}

void SpineAniPlayer::resetAnimation(const AnimationID& id) {
    std::shared_ptr<SpineAnimationData> data =
        EditorDataManager::getInstance()->getSpineAnimationDataBy(id.classID);
    // With the same data the skeleton stays, along with its listeners, and only the state and
    // action change. Two null pointers also match, and then just the ids and the state are stored.
    if (data == data_) {
        playState_ = id.playState;
        setActionID(id.actionID, true, 0);
        return;
    }
    if (skeleton_) {
        // The old skeleton may be the one whose listener is running: it leaves at the queue's next run.
        engine::Ptr<SkeletonAnimation> old = skeleton_;
        // The old skeleton remains a child until the posted call runs, so it is hidden now to keep
        // it from being drawn together with its successor. The captured Ptr keeps it alive until
        // then.
        old->setVisible(false);
        engine::MainQueue::shared().post([old] { old->detach(); });
        skeleton_ = nullptr;
    }
    classId_ = id.classID;
    init(std::move(data), id.actionID, id.playState);
}

int SpineAniPlayer::getActionCount() {
    return data_ ? static_cast<int16_t>(data_->getActionCount()) : 0;
}

engine::Rect SpineAniPlayer::getAttackBox() {
    return data_ ? data_->getAttackBox(actionId_, 0) : engine::Rect();
}

engine::Rect SpineAniPlayer::getCollisionBox() {
    return data_ ? data_->getCollisionBox(actionId_, 0) : engine::Rect();
}

void SpineAniPlayer::setExDuration(int duration) {
    // One unit is used up per on-screen visit: a duration of 3 stores 6, so six visits set the
    // time scale to 0 and the seventh restores playRate_. A new call replaces what is left instead
    // of adding to it.
    extraDuration_ = 2 * duration;
}

void SpineAniPlayer::setPlayRate(float rate) {
    // Kept on the player as well, because visit sets the time scale again each time and needs the
    // rate to return to after a freeze.
    playRate_ = rate;
    if (skeleton_) skeleton_->setTimeScale(rate);
}

void SpineAniPlayer::setFlippedX(bool flipped) {
    if (flipped == flipped_) return;
    flipped_ = flipped;
    if (!skeleton_) return;
    float& scaleY = skeleton_->pose().scaleY;
    if ((flipped && scaleY > 0) || (!flipped && scaleY < 0)) scaleY = -scaleY;
}

void SpineAniPlayer::breakTrack(int track) {
    // Clears just the loop flag, so the entry stays on its track. An empty track or a missing
    // skeleton is ignored.
    if (TrackEntry* entry = skeleton_ ? skeleton_->current(track) : nullptr) entry->loop = false;
}

void SpineAniPlayer::setSelfUpdate(bool selfUpdate) {
    selfUpdate_ = selfUpdate;
}

// --- Reporting ---

void SpineAniPlayer::setPlayOverFunction(PlayOverFunction function) {
    playOverFunction_ = std::move(function);
    if (!skeleton_) return;
    if (!playOverFunction_) {
        skeleton_->setCompleteListener({});
        return;
    }
    // The listener owns a copy of the function and does not touch the player, so it needs no alive
    // token of its own.
    skeleton_->setCompleteListener([function = playOverFunction_](TrackEntry* entry) { function(entry); });
}

void SpineAniPlayer::setEventNameListener(EventNameListener listener) {
    if (!skeleton_) return;
    if (!listener) {
        skeleton_->setEventListener({});
        return;
    }
    skeleton_->setEventListener([listener = std::move(listener)](TrackEntry*, const skeleton::EventKey* key) {
        // The listener gets an empty string, not null, when the key or its data is missing. The
        // pointer belongs to the event data, so copy the text to keep it.
        listener(key && key->data ? key->data->name.c_str() : "");
    });
}

// --- Looks ---

void SpineAniPlayer::setCustomBlendFunc(engine::Blend blend) {
    BaseAniPlayer::setCustomBlendFunc(blend);
    if (skeleton_) skeleton_->setBlend(blend);
}

void SpineAniPlayer::setI18nFunc(I18nFunction, const std::string& text) {
    if (skeleton_ && !text.empty()) skeleton_->setSkin(text);
}

engine::ShaderState* SpineAniPlayer::getBaseGLProgramState() {
    return skeleton_ ? skeleton_->shaderState() : nullptr;
}

void SpineAniPlayer::setGLProgramState(engine::ShaderState* state) {
    if (skeleton_) skeleton_->setShaderState(state);
}

engine::Color3B SpineAniPlayer::getColor() const {
    return skeleton_ ? skeleton_->color() : engine::Color3B::white();
}

void SpineAniPlayer::setColor(engine::Color3B color) {
    if (skeleton_) skeleton_->setColor(color);
}

BaseAniPlayer* SpineAniPlayer::clone(bool) {
    return engine::create<SpineAniPlayer>(data_, actionId_, playState_);
}

std::vector<BaseAniPlayer::Polygon> SpineAniPlayer::getCollisionPolygons(const std::string& name) {
    std::vector<Polygon> polygons;
    // The root bone is read with front() below, so an empty bone list has to leave here.
    if (!skeleton_ || skeleton_->pose().bones().empty()) return polygons;
    const skeleton::BonePose& root = skeleton_->pose().bones().front();
    for (const skeleton::SlotPose& slot : skeleton_->pose().slots()) {
        const skeleton::Attachment* a = slot.attachment;
        if (!a || a->kind != skeleton::AttachmentKind::BoundingBox) continue;
        // An empty name accepts every bounding box; otherwise the attachment's own name must
        // match, not the slot's.
        if (!name.empty() && a->name != name) continue;
        Polygon polygon;
        const std::vector<float>& v = a->vertices.values;
        // Values are x, y pairs, and an odd last value is dropped. Each point is scaled about the
        // root bone: with worldX 10 and scaleX 2, an x of 13 becomes 10 + 2 * 3 = 16.
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            polygon.push_back({root.worldX + root.scaleX * (v[i] - root.worldX),
                               root.worldY + root.scaleY * (v[i + 1] - root.worldY)});
        }
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

// --- Slot children ---

bool SpineAniPlayer::addSlotChild(const std::string& slotName, engine::Node* node) {
    if (!node || !skeleton_) return false;
    engine::Node* slot = skeleton_->getSlotNode(slotName);
    if (!slot) return false;
    slot->add(node);
    return true;
}

engine::Node* SpineAniPlayer::getSlotChild(const std::string& slotName) {
    engine::Node* slot = skeleton_ ? skeleton_->getSlotNode(slotName) : nullptr;
    return slot && !slot->children().empty() ? slot->children().front() : nullptr;
}

engine::Node* SpineAniPlayer::shiftSlotChild(const std::string& slotName, bool cleanup) {
    engine::Node* slot = skeleton_ ? skeleton_->getSlotNode(slotName) : nullptr;
    if (!slot || slot->children().empty()) return nullptr;
    engine::Node* child = slot->children().front();
    // The extra reference is taken before the removal, since the slot's own may be the last one.
    // The caller must release it.
    if (!cleanup) child->retain();
    slot->remove(child, cleanup);
    return child;
}

std::vector<engine::Ptr<engine::Node>> SpineAniPlayer::getSlotChildren(const std::string& slotName) {
    engine::Node* slot = skeleton_ ? skeleton_->getSlotNode(slotName) : nullptr;
    if (!slot) return {};
    // The copies hold references, so the list stays valid while the caller removes children from
    // the slot.
    return {slot->children().begin(), slot->children().end()};
}

void SpineAniPlayer::removeSlotAllChildren(const std::string& slotName, bool cleanup) {
    if (engine::Node* slot = skeleton_ ? skeleton_->getSlotNode(slotName) : nullptr)
        slot->removeChildren(cleanup);
}

bool SpineAniPlayer::checkVisibilityInGameCamera(const engine::Mat4& transform, engine::Size size) const {
    engine::Context* context = engine::Context::current();
    if (!context || !context->scenes().running()) return true;
    GameCameraManager* camera = GameCameraManager::getInstance();
    const float zoom = camera->getCameraScale();
    // Written as a negation so that NaN is caught along with zero and negative zooms before the
    // divisions below. Such a zoom counts as visible.
    if (!(zoom > 0)) return true;
    const engine::Size visible =
        context->view() ? context->view()->visibleSize() : GlobleConfig::getInstance()->designSize;
    // Zooming in shrinks the part of the world that is seen: a 960 x 640 view at zoom 2 covers 480
    // x 320, starting at the camera offset.
    const engine::Rect view(camera->getCameraOffset(), {visible.width / zoom, visible.height / zoom});
    return SpriteEx::checkVisibility(transform, size, view);
}

// --- Engine node ---

void SpineAniPlayer::onStageEnter() {
    BaseAniPlayer::onStageEnter();
    startUpdates();
}

void SpineAniPlayer::update(float) {
    if (!parent() || !skeleton_) return;
    // Looks at the direct parent alone, not at ancestors further up. Clearing
    // pauseWhenParentHidden while the parent is hidden leads to the other branch, which resumes
    // the skeleton.
    if (!parent()->isVisible() && pauseWhenParentHidden) {
        // The flag limits stopping and starting to real changes, so startUpdates is not repeated
        // every frame.
        if (skeletonUpdating_) {
            skeletonUpdating_ = false;
            skeleton_->stopUpdates();
        }
    } else if (!skeletonUpdating_) {
        skeletonUpdating_ = true;
        skeleton_->startUpdates(0);
    }
}

void SpineAniPlayer::visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld, uint32_t flags) {
    // Offscreen captures leave the freeze count alone.
    if (skeleton_ && !(flags & engine::kOffscreen)) {
        if (extraDuration_ > 0) {
            --extraDuration_;
            skeleton_->setTimeScale(0);
        } else {
            skeleton_->setTimeScale(playRate_);
        }
    }
    // Without a skeleton the base visit is skipped too, so other children of the player are not
    // drawn either.
    if (!skeleton_) return;
    // The player's transform applies once to what it draws.
    BaseAniPlayer::visit(recorder, parentWorld, flags);
}

}  // namespace cc
