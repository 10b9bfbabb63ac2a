/*
 * Plays frame-based clips by showing each frame's parts on a fixed pool of sprites. A step, driven
 * from update() or, for a self-updating player, from visit(), rebuilds the sprites if frameDirty_
 * is set, then moves the clock, then redraws the overlays. Setters change the action, sequence or
 * play mode and mark the frame dirty, so their effect appears at the next step. Changing the clip
 * data needs a new pool from initAllPlayerAniChildren(). Parts whose image type has a registered
 * kind also get child nodes, which are pooled and reused from frame to frame.
 */
#include "orvCore/component/ani/ClipAniPlayer.h"

#include <algorithm>

#include "engine/core/queue.h"
#include "engine/media/texture.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/shader.h"
#include "engine/nodes/shape_node.h"
#include "orvCore/component/ani/SpriteEx.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/effect/ShaderManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/service/EncryptManager.h"

namespace cc {

// Shared by all players and read in showPart(), so a change reaches a part when its frame is next
// rebuilt. It is applied to the texture itself, so whatever else draws that texture is affected
// too.
bool ClipAniPlayer::sUseAntialiasTextures_ = true;

namespace {

// Built on first use, so a kind can be registered during static initialisation, whatever the order
// of the source files. The map is shared by all players.
std::map<int, ClipAniPlayer::ChildPlayerKind>& childPlayerKinds() {
    static std::map<int, ClipAniPlayer::ChildPlayerKind> kinds;
    return kinds;
}

// How a transform code draws a module.
struct Transform {
    bool flipX;
    float rotation;  // degrees, clockwise
    bool swapped;    // on-screen width is the module height (and the scales swap)
};

// The flip comes before the rotation. A module 30 wide and 10 high under code 1 is turned by 270
// degrees and covers 10 by 30 on screen, hence swapped. Code 0 and unknown codes draw the module
// as it is.
Transform transformOf(int code) {
    switch (code) {
        case 1:
            return {false, 270, true};
        case 2:
            return {false, 180, false};
        case 3:
            return {false, 90, true};
        case 4:
            return {true, 0, false};
        case 5:
            return {true, 180, false};
        case 6:
            return {true, 90, true};
        case 7:
            return {true, 270, true};
        default:
            return {false, 0, false};
    }
}

// The code that mirrors a part under a flipped player.
int flippedCode(int code) {
    // Mirroring a rotated part toggles its flip and reverses its turn: code 1 (270 degrees, no
    // flip) becomes code 6 (90 degrees, flipped). The pairs 0-4, 1-6, 2-5 and 3-7 map to each
    // other, so applying this twice gives the first code back. Keep it in step with transformOf().
    switch (code) {
        case 0:
            return 4;
        case 1:
            return 6;
        case 2:
            return 5;
        case 3:
            return 7;
        case 4:
            return 0;
        case 5:
            return 2;
        case 6:
            return 1;
        case 7:
            return 3;
        default:
            return code;
    }
}

constexpr float kOverlayLineWidth = 2;
// Part sprites take z values from 0 up to the part count, so the overlays lie above them as long
// as a frame has no more than 1000 parts.
constexpr int kOverlayZ = 1000;
constexpr engine::Color4F kCollisionColour{0, 1, 0, 1};
constexpr engine::Color4F kAttackColour{1, 0, 0, 1};

// A zone overlay, which tells its player when it leaves the stage.
class ZoneBoxNode : public engine::ShapeNode {
public:
    // The node is autoreleased, so the caller must add it to a parent soon or it is freed. Returns
    // null if the allocation fails.
    static ZoneBoxNode* create(std::function<void(ZoneBoxNode*)> onExit) {
        ZoneBoxNode* node = new (std::nothrow) ZoneBoxNode();
        if (!node) return nullptr;
        node->init(kOverlayLineWidth);
        node->onExit_ = std::move(onExit);
        node->autorelease();
        return node;
    }
    void onStageExit() override {
        engine::ShapeNode::onStageExit();
        if (onExit_) onExit_(this);
    }

private:
    std::function<void(ZoneBoxNode*)> onExit_;
};

// Draws a data rectangle (x, y, w, h; y down) in the player's space (y up), mirrored when flipped.
void drawBox(engine::ShapeNode& node, engine::Rect box, bool flipped, engine::Color4F colour) {
    float x = box.origin.x;
    // The box is mirrored about x = 0. A box (10, 20, 30, 40) spans x from 10 to 40, and flipped
    // it spans -40 to -10. In both cases y runs from -20 down to -60.
    if (flipped) x = -(box.origin.x + box.size.width);
    node.drawRect(engine::Vec2(x, -box.origin.y),
                  engine::Vec2(x + box.size.width, -box.origin.y - box.size.height), colour);
}

}  // namespace

// Registering a type again replaces its kind. Child nodes already made by players stay in their
// pools and are reused with the new kind's functions.
void ClipAniPlayer::registerChildPlayerKind(int imageType, ChildPlayerKind kind) {
    childPlayerKinds()[imageType] = std::move(kind);
}

void ClipAniPlayer::unregisterChildPlayerKind(int imageType) {
    childPlayerKinds().erase(imageType);
}

// --- Creation ---

bool ClipAniPlayer::init(int classId, std::shared_ptr<AnimationData> data) {
    // Without clip data there is nothing to play, so initialisation fails and the create functions
    // return null.
    if (!data) return false;
    classId_ = classId;
    clipData_ = std::move(data);
    return true;
}

// The order of the setters matters. Setting the action, play state and play type with a restart
// puts the sequence back to its starting point each time, so setSequenceID() must come after them
// or the requested sequence would be lost.
ClipAniPlayer* ClipAniPlayer::create(int classId, int actionId, int sequenceId, bool selfUpdate,
                                     AniPlayState state, AniPlayType type) {
    std::shared_ptr<AnimationData> data = EditorDataManager::getInstance()->getAnimationDataBy(classId);
    ClipAniPlayer* player = engine::create<ClipAniPlayer>(classId, std::move(data));
    if (!player) return nullptr;
    player->setActionID(actionId, true, 0);
    player->setPlayState(state, true);
    player->setPlayType(type, true);
    player->setSequenceID(sequenceId);
    player->initAllPlayerAniChildren();
    player->setCascadeColorEnabled(true);
    player->setCascadeOpacityEnabled(true);
    player->setSelfUpdate(selfUpdate);
    return player;
}

ClipAniPlayer* ClipAniPlayer::create(const AnimationID& id) {
    return create(id.classID, id.actionID, id.sequenceID, id.selfUpdate, id.playState, id.playType);
}

// Does the same as the class id version, but finds the data by actor file name and looks up the
// class id separately. The sequence is again set after the three setters that restart it.
ClipAniPlayer* ClipAniPlayer::create(const std::string& actorFileName, int actionId, int sequenceId,
                                     bool selfUpdate, AniPlayState state, AniPlayType type) {
    std::shared_ptr<AnimationData> data = EditorDataManager::getInstance()->getAnimationDataBy(actorFileName);
    const int classId = SceneCommonDataManager::getInstance()->getClassIDByAniFileName(actorFileName);
    ClipAniPlayer* player = engine::create<ClipAniPlayer>(classId, std::move(data));
    if (!player) return nullptr;
    player->setActionID(actionId, true, 0);
    player->setPlayState(state, true);
    player->setPlayType(type, true);
    player->setSequenceID(sequenceId);
    player->initAllPlayerAniChildren();
    player->setCascadeColorEnabled(true);
    player->setCascadeOpacityEnabled(true);
    player->setSelfUpdate(selfUpdate);
    return player;
}

// The copy shares the clip data and starts its current sequence from tick 0. Callbacks, custom
// shader, blend and shown boxes are not carried over here, so a caller who needs them sets them on
// the copy.
BaseAniPlayer* ClipAniPlayer::clone(bool) {
    ClipAniPlayer* copy = engine::create<ClipAniPlayer>(classId_, clipData_);
    if (!copy) return nullptr;
    copy->setActionID(actionId_, true, 0);
    copy->setPlayState(playState_, true);
    copy->setPlayType(playType_, true);
    copy->initAllPlayerAniChildren();
    copy->setCascadeColorEnabled(true);
    copy->setCascadeOpacityEnabled(true);
    copy->setFlippedX(flipped_);
    copy->setSelfUpdate(selfUpdate_);
    // Must follow setPlayState() and setPlayType(), whose restart would otherwise move the copy
    // away from this player's sequence.
    copy->setSequenceID(sequenceId_);
    copy->setRotationX(rotationX());
    copy->setRotationY(rotationY());
    copy->setScaleX(scaleX());
    copy->setScaleY(scaleY());
    copy->setScaleZ(scaleZ());
    copy->suitChanges_ = suitChanges_;
    return copy;
}

// Throws away all children and builds a pool large enough for the clip's biggest frame. The new
// sprites have no texture until rebuildSprites() runs, so a caller must also see that frameDirty_
// is set, as the setters used in create() and resetAnimation() do.
void ClipAniPlayer::initAllPlayerAniChildren() {
    // The zones stay shown across the rebuild, though their nodes leave with the other children.
    std::unordered_map<int, ZoneBox> zones = zoneBoxes_;
    // The zones are kept in a local copy because a leaving zone node erases its own entry from
    // zoneBoxes_ during removeChildren(). The nodes are cleared in the copy, since they are gone
    // afterwards, and resetCustomZoneBox() makes new ones.
    for (auto& [zoneId, zone] : zones)
        zone.node = nullptr;
    removeChildren();
    zoneBoxes_ = std::move(zones);
    // These maps and the two box pointers refer to children that have just been removed, so they
    // are emptied before anything can use them again.
    childPlayers_.clear();
    childPlayersUsed_.clear();
    collisionBoxNode_ = nullptr;
    attackBoxNode_ = nullptr;
    if (showBoxes_) createBoxNodes();
    resetCustomZoneBox();
    partSprites_.clear();
    if (!clipData_) return;
    const int count = clipData_->getMaxFramePartCount();
    partSprites_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SpriteEx* sprite = SpriteEx::create();
        if (!sprite) continue;
        // The z value is the part's index, so later parts of a frame are drawn over earlier ones.
        add(sprite, i);
        partSprites_.push_back(sprite);
    }
}

// --- Actions and sequence ---

void ClipAniPlayer::setActionID(int actionId, bool force, int) {
    // Without force, asking for the running action again leaves it playing. With force it restarts
    // from its starting sequence.
    if (!force && actionId == actionId_) return;
    actionId_ = actionId;
    resetActionId_ = actionId;
    autoSetSequenceID();
    playOverReported_ = false;
    frameDirty_ = true;
}

// The starting sequence is the last one when playing backward and 0 otherwise. With 5 sequences,
// backward play starts at 4. An action without sequences gives -1 when backward, so users of
// currentEntry() must accept null.
void ClipAniPlayer::autoSetSequenceID() {
    sequenceId_ = playType_ == APT_BACKWARD ? getSequenceCount() - 1 : 0;
    elapsedTicks_ = 0;
}

// The id is not checked against the sequence count. An id without an entry counts as having
// duration 0. Clearing playOverReported_ lets the end of the action be reported again.
void ClipAniPlayer::setSequenceID(int sequenceId) {
    sequenceId_ = sequenceId;
    elapsedTicks_ = 0;
    playOverReported_ = false;
    frameDirty_ = true;
}

void ClipAniPlayer::setPlayState(AniPlayState state, bool restart) {
    playState_ = state;
    frameDirty_ = true;
    // autoSetSequenceID() reads playType_, so a caller changing both state and type needs the
    // type's own restart to land on the right end of the action.
    if (restart) autoSetSequenceID();
    playOverReported_ = false;
}

void ClipAniPlayer::setPlayType(AniPlayType type, bool restart) {
    playType_ = type;
    frameDirty_ = true;
    if (restart) autoSetSequenceID();
    playOverReported_ = false;
}

void ClipAniPlayer::reset() {
    setActionID(resetActionId_, true, 0);
}

int ClipAniPlayer::getActionCount() {
    return clipData_ ? clipData_->getActionCount() : 0;
}

int ClipAniPlayer::getSequenceCount() {
    return getSequenceCount(actionId_);
}

int ClipAniPlayer::getSequenceCount(int actionId) {
    return clipData_ ? clipData_->getSequenceCount(actionId) : 0;
}

void ClipAniPlayer::resetAnimation(const AnimationID& id) {
    std::shared_ptr<AnimationData> data = EditorDataManager::getInstance()->getAnimationDataBy(id.classID);
    if (!data) return;
    // With the same data the sprite pool already fits, so the change is made at once. Here too the
    // sequence is set last.
    if (data == clipData_) {
        setActionID(id.actionID, true, 0);
        setPlayState(id.playState, true);
        setPlayType(id.playType, true);
        setSequenceID(id.sequenceID);
        return;
    }
    // New data rebuilds the pool, which must not happen inside a visit or an update: the change
    // waits for the queue, and the old animation plays until then.
    engine::MainQueue::shared().postFor(this, [this, data, id] {
        // The data is replaced before setActionID(), because the restart counts sequences in the
        // new clip. The pool is rebuilt at the end, and the setters have by then marked the frame
        // dirty, so the next step fills it.
        clipData_ = data;
        classId_ = id.classID;
        setActionID(id.actionID, true, 0);
        setPlayState(id.playState, true);
        setPlayType(id.playType, true);
        setSequenceID(id.sequenceID);
        initAllPlayerAniChildren();
    });
}

// --- Suit changes ---

int ClipAniPlayer::getSuitChangeID(int imageIndex) {
    auto it = suitChanges_.find(imageIndex);
    return it == suitChanges_.end() ? -1 : it->second;
}

// Maps an image of the clip data to one of its variant paths, and a negative variant removes the
// change. The frame is not marked dirty, so the new look appears at the next rebuild.
void ClipAniPlayer::setSuitChange(int imageIndex, int variantIndex) {
    if (variantIndex < 0) {
        suitChanges_.erase(imageIndex);
    } else {
        suitChanges_[imageIndex] = variantIndex;
    }
}

void ClipAniPlayer::clearSuitChangeData() {
    suitChanges_.clear();
}

// --- Key-frame data and boxes ---

const AnimationData::SequenceEntry* ClipAniPlayer::currentEntry() const {
    return clipData_ ? clipData_->getSequenceEntry(actionId_, sequenceId_) : nullptr;
}

bool ClipAniPlayer::isKeyFrameDataNeedToDeal() {
    if (!clipData_ || actionId_ < 0 || actionId_ >= clipData_->getActionFirstSequenceCount()) return false;
    const AnimationData::SequenceEntry* entry = currentEntry();
    return entry && entry->hasKeyFrameData;
}

int ClipAniPlayer::getKeyFrameBaseData(AnimationData::KeyFrameBaseType type) {
    return getKeyFrameBaseData(actionId_, sequenceId_, type);
}
// Without clip data the result is 0, which may also be a real value. isKeyFrameBaseDataExist()
// tells the two apart. The custom data functions follow the same pattern.
int ClipAniPlayer::getKeyFrameBaseData(int actionId, int sequenceId, AnimationData::KeyFrameBaseType type) {
    return clipData_ ? clipData_->getKeyFrameBaseData(actionId, sequenceId, type) : 0;
}
int ClipAniPlayer::getKeyFrameCustomData(int customId) {
    return getKeyFrameCustomData(actionId_, sequenceId_, customId);
}
int ClipAniPlayer::getKeyFrameCustomData(int actionId, int sequenceId, int customId) {
    return clipData_ ? clipData_->getKeyFrameCustomData(actionId, sequenceId, customId) : 0;
}
engine::Rect ClipAniPlayer::getKeyFrameCustomZoneData(int zoneId) {
    return getKeyFrameCustomZoneData(actionId_, sequenceId_, zoneId);
}
engine::Rect ClipAniPlayer::getKeyFrameCustomZoneData(int actionId, int sequenceId, int zoneId) {
    return clipData_ ? clipData_->getKeyFrameCustomZoneData(actionId, sequenceId, zoneId)
                     : AnimationData::kNoZone;
}
bool ClipAniPlayer::isKeyFrameBaseDataExist(AnimationData::KeyFrameBaseType type) {
    return isKeyFrameBaseDataExist(actionId_, sequenceId_, type);
}
bool ClipAniPlayer::isKeyFrameCustomDataExist(int customId) {
    return isKeyFrameCustomDataExist(actionId_, sequenceId_, customId);
}
bool ClipAniPlayer::isKeyFrameCustomZoneDataExist(int zoneId) {
    return isKeyFrameCustomZoneDataExist(actionId_, sequenceId_, zoneId);
}
bool ClipAniPlayer::isKeyFrameBaseDataExist(int actionId, int sequenceId,
                                            AnimationData::KeyFrameBaseType type) {
    return clipData_ && clipData_->isKeyFrameBaseDataExist(actionId, sequenceId, type);
}
bool ClipAniPlayer::isKeyFrameCustomDataExist(int actionId, int sequenceId, int customId) {
    return clipData_ && clipData_->isKeyFrameCustomDataExist(actionId, sequenceId, customId);
}
bool ClipAniPlayer::isKeyFrameCustomZoneDataExist(int actionId, int sequenceId, int zoneId) {
    return clipData_ && clipData_->isKeyFrameCustomZoneDataExist(actionId, sequenceId, zoneId);
}

engine::Rect ClipAniPlayer::getAttackBox() {
    return clipData_ ? clipData_->getAttackBox(actionId_, sequenceId_) : AnimationData::kNoZone;
}

engine::Rect ClipAniPlayer::getCollisionBox() {
    return clipData_ ? clipData_->getCollisionBox(actionId_, sequenceId_) : AnimationData::kNoZone;
}

// Gives the clock ticks left until a sequence with a non-empty attack box: 0 if the current one
// has it, 10000 if no later one does. The search runs forward and does not wrap. With a time
// factor of 2, current duration 3 and 1 tick elapsed, an attack in the next sequence gives 5, and
// one after a further sequence of duration 2 gives 9.
int ClipAniPlayer::getGoAttackSequenceFrame() {
    if (!clipData_) return 10000;
    auto hasAttack = [&](int sequence) {
        const engine::Rect box = clipData_->getAttackBox(actionId_, sequence);
        return box.size.width > 0 && box.size.height > 0;
    };
    if (hasAttack(sequenceId_)) return 0;
    const float unit = GlobleConfig::getInstance()->clipAnimationTimeFactor;
    const AnimationData::SequenceEntry* entry = currentEntry();
    int ticks = static_cast<int>(unit * static_cast<float>(entry ? entry->duration : 0) - elapsedTicks_);
    const int count = getSequenceCount();
    for (int sequence = sequenceId_ + 1; sequence < count; ++sequence) {
        if (hasAttack(sequence)) return ticks;
        const AnimationData::SequenceEntry* between = clipData_->getSequenceEntry(actionId_, sequence);
        ticks = static_cast<int>(static_cast<float>(ticks) +
                                 unit * static_cast<float>(between ? between->duration : 0));
    }
    return 10000;
}

// Uses the same limit as advanceClock() but changes nothing, and tests the ticks before the next
// step adds tickStep_.
bool ClipAniPlayer::isNeedUpdateSequence() {
    const float unit = GlobleConfig::getInstance()->clipAnimationTimeFactor;
    const AnimationData::SequenceEntry* entry = currentEntry();
    const int duration = entry ? entry->duration : 0;
    return elapsedTicks_ >= unit * static_cast<float>(extraDuration_ + duration);
}

// --- Looks ---

void ClipAniPlayer::setI18nFunc(I18nFunction function, const std::string&) {
    i18nFunction_ = std::move(function);
}

template <class Apply>
void ClipAniPlayer::forEachSpriteState(Apply apply) {
    // Sprites without a shader state are skipped, so uniforms set before a shader has been given
    // may have no effect.
    for (SpriteEx* sprite : partSprites_) {
        if (engine::ShaderState* state = sprite->shaderState()) apply(*state);
    }
}

// All sprites share this one state, so a uniform set through it applies to the whole player. Use
// setUseCustomFSHShader() for a state per sprite. A null state leaves the present shaders in
// place.
void ClipAniPlayer::setGLProgramState(engine::ShaderState* state) {
    setCascadeOpacityEnabled(true);
    if (!state) return;
    for (SpriteEx* sprite : partSprites_)
        sprite->setShaderState(state);
}

void ClipAniPlayer::setUniformInt(const std::string& name, int value) {
    forEachSpriteState([&](engine::ShaderState& s) { s.setUniform(name, value); });
}
void ClipAniPlayer::setUniformFloat(const std::string& name, float value) {
    forEachSpriteState([&](engine::ShaderState& s) { s.setUniform(name, value); });
}
void ClipAniPlayer::setUniformVec2(const std::string& name, engine::Vec2 value) {
    forEachSpriteState([&](engine::ShaderState& s) { s.setUniform(name, value); });
}
void ClipAniPlayer::setUniformVec3(const std::string& name, engine::Vec3 value) {
    forEachSpriteState([&](engine::ShaderState& s) { s.setUniform(name, value); });
}
void ClipAniPlayer::setUniformVec4(const std::string& name, engine::Vec4 value) {
    forEachSpriteState([&](engine::ShaderState& s) { s.setUniform(name, value); });
}
void ClipAniPlayer::setUniformMat4(const std::string& name, const engine::Mat4& value) {
    forEachSpriteState([&](engine::ShaderState& s) { s.setUniform(name, value); });
}
void ClipAniPlayer::setUniformTexture(const std::string& name, engine::Texture* texture) {
    // Only the texture's id is passed on, so the caller must keep the texture alive while the
    // uniform is in use. A null texture is passed as id 0.
    const engine::TextureUnit unit{texture ? texture->id() : 0u, 1};
    forEachSpriteState([&](engine::ShaderState& s) { s.setUniform(name, unit); });
}

// --- Stepping ---

void ClipAniPlayer::update(float) {
    // Self-updating players step in visit(), so stepping here too would run them at double speed.
    // The time argument is ignored: the clock counts steps, not seconds.
    if (selfUpdate_) return;
    engine::Node* owner = parent();
    if (owner && !owner->isVisible() && pauseWhenParentHidden) return;
    step();
}

void ClipAniPlayer::visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld, uint32_t flags) {
    // Seen by another camera than the player's: not stepped, not drawn.
    if (cameraMask() != engine::kDefaultCamera) return;
    // An offscreen capture draws the player as it is without moving its clock.
    if (selfUpdate_ && !(flags & engine::kOffscreen)) step();
    engine::Node::visit(recorder, parentWorld, flags);
}

// The sprites are rebuilt before the clock moves, so a newly set sequence is shown before it can
// be left. A sequence chosen by advanceClock() reaches the sprites at the next step.
void ClipAniPlayer::step() {
    engine::Ptr<engine::Node> keep(this);  // a play-over function may let go of the player
    if (frameDirty_) rebuildSprites();
    advanceClock();
    drawOverlays();
}

void ClipAniPlayer::advanceClock() {
    if (!clipData_) return;
    // A held player never moves its clock, and it calls the play-over function on every step,
    // unlike the other states, which report once through reportPlayOver(). The function is copied
    // first because the call may replace it.
    if (playState_ == APS_HOLD) {
        playOverReported_ = true;
        if (playOverFunction_) {
            PlayOverFunction function = playOverFunction_;
            function(nullptr);
        }
        return;
    }
    elapsedTicks_ += tickStep_;
    const float unit = GlobleConfig::getInstance()->clipAnimationTimeFactor;
    const AnimationData::SequenceEntry* entry = currentEntry();
    const int duration = entry ? entry->duration : 0;
    // A sequence lasts (extraDuration_ + duration) times the time factor. With factor 2, duration
    // 3, extra 1 and a tick step of 1, that is 8 steps. The extra time serves one sequence and is
    // then cleared, and ticks beyond the limit are dropped, so a step moves by at most one
    // sequence.
    if (elapsedTicks_ < unit * static_cast<float>(extraDuration_ + duration)) return;
    extraDuration_ = 0;
    elapsedTicks_ = 0;

    const int count = getSequenceCount();
    const int old = sequenceId_;
    if (playType_ == APT_BACKWARD) {
        sequenceId_ = old - 1;
        if (playState_ == APS_LOOP) {
            frameDirty_ = true;
            // Looping backward from sequence 0 wraps to the last one: with 4 sequences, 0 is
            // followed by 3.
            if (old < 1) sequenceId_ = count - 1;
            return;
        }
        if (old > 0) {
            frameDirty_ = true;
            return;
        }
        // The first sequence stays on screen after a backward run. The clock keeps running, but
        // playOverReported_ stops further reports until a setter clears it.
        sequenceId_ = old;
        reportPlayOver();
        return;
    }
    if (playType_ != APT_FORWARD) return;
    const int next = old + 1;
    sequenceId_ = next;
    if (playState_ == APS_LOOP) {
        // A loop with a single sequence does not mark the frame dirty, which avoids rebuilding the
        // same picture and playing its sound again on every round.
        if (count < 2) {
            sequenceId_ = 0;
        } else {
            frameDirty_ = true;
            sequenceId_ = next % count;
        }
        return;
    }
    if (next < count) {
        frameDirty_ = true;
        return;
    }
    // The action has ended: the last sequence is restored so that the index stays valid and its
    // picture remains.
    sequenceId_ = old;
    reportPlayOver();
}

void ClipAniPlayer::reportPlayOver() {
    if (playOverReported_) return;
    playOverReported_ = true;
    if (playOverFunction_) {
        PlayOverFunction function = playOverFunction_;  // the call may replace it
        function(nullptr);
    }
}

engine::Texture* ClipAniPlayer::textureFor(const std::string& path) const {
    if (GlobleConfig::getInstance()->usePackedClipImages)
        return EncryptManager::getInstance()->addEncryptImage(path);
    return engine::TextureStore::current().load(path);
}

void ClipAniPlayer::rebuildSprites() {
    // Cleared before the work starts, so a part hook or child function that changes the player can
    // mark it dirty again and get another rebuild at the next step.
    frameDirty_ = false;
    if (!clipData_) return;
    const AnimationData& data = *clipData_;
    // An action id out of range falls back to frame 0 of the data. A missing frame counts as
    // having no parts, which hides the whole pool.
    const AnimationData::Frame* frame = actionId_ >= 0 && actionId_ < data.getActionCount()
                                            ? data.getFrameOfSequence(actionId_, sequenceId_)
                                            : data.getFrame(0);
    const int parts = frame ? std::min(frame->partCount, static_cast<int>(partSprites_.size())) : 0;

    // The sound belongs to the rebuild, so it also plays again when a setter marks the same
    // sequence dirty. A negative sound index means none.
    if (playSound_) {
        const AnimationData::SequenceEntry* entry = currentEntry();
        if (entry && entry->sound >= 0) SoundManager::getInstance()->playSound(entry->sound, false);
    }

    for (int i = 0; i < parts; ++i) {
        const AnimationData::FramePart* part = data.getFramePart(static_cast<uint16_t>(frame->firstPart + i));
        if (part) {
            showPart(i, data, *part);
        } else {
            partSprites_[static_cast<size_t>(i)]->setVisible(false);
        }
    }
    // Sprites beyond this frame's parts still hold an earlier frame's picture. With a pool of 8
    // and a frame of 5 parts, sprites 5 to 7 are hidden.
    for (size_t i = static_cast<size_t>(parts); i < partSprites_.size(); ++i)
        partSprites_[i]->setVisible(false);
    finishChildPlayers();
}

// The sprite is reused from earlier frames, so each path through this method must set or reset its
// blend, colour, opacity, scale and rotation. Otherwise the look of the part shown before would
// remain.
void ClipAniPlayer::showPart(int index, const AnimationData& data, const AnimationData::FramePart& part) {
    SpriteEx* sprite = partSprites_[static_cast<size_t>(index)];
    const AnimationData::Module* module = data.getModule(part.module);
    const AnimationData::Image* image = module ? data.getImage(module->image) : nullptr;
    if (!image) {
        sprite->setVisible(false);
        return;
    }

    std::string path = image->path;
    if (i18nFunction_) path = i18nFunction_(path);
    // A valid suit change wins over the path from i18nFunction_, and the variant path is not
    // passed through that function. An index beyond the variant list is ignored. The path chosen
    // here also decides the texture, the blend and the image type below.
    if (!suitChanges_.empty()) {
        auto change = suitChanges_.find(module->image);
        if (change != suitChanges_.end() && change->second >= 0 &&
            change->second < static_cast<int>(image->variantPaths.size())) {
            path = image->variantPaths[static_cast<size_t>(change->second)];
        }
    }

    engine::Texture* texture = textureFor(path);
    if (!texture) {
        // A missing image is not drawn from a stand-in texture.
        sprite->setVisible(false);
        return;
    }
    if (sUseAntialiasTextures_) {
        texture->setAntiAlias();
    } else {
        texture->setAlias();
    }
    if (!customShaderName_.empty()) {
        sprite->setTextureWithCustomGLShader(texture, customShaderName_);
    } else {
        sprite->setTexture(texture);
    }
    sprite->setTextureRect(module->rect);

    // Additive images stay additive even when a custom blend is set.
    if (SceneCommonDataManager::getInstance()->isImageNeedBlendAdditive(path)) {
        sprite->setBlend(engine::Blend::additive());
    } else if (customBlend_) {
        sprite->setBlend(customBlendFunc_);
    } else {
        sprite->setBlend(engine::Blend::premultiplied());
    }

    const AnimationData::PartEffect* effect = data.getPartEffect(part.effect);
    if (effect) {
        sprite->setOpacity(effect->opacity);
        sprite->setColor(effect->color);
    } else {
        sprite->setOpacity(255);
        sprite->setColor(engine::Color3B::white());
    }

    // A flipped player mirrors each part in two ways: its own picture through flippedCode() and
    // its place through the x computed below.
    const int code = flipped_ ? flippedCode(part.transformCode) : part.transformCode;
    const Transform t = transformOf(code);
    const float width = t.swapped ? module->rect.size.height : module->rect.size.width;
    const float height = t.swapped ? module->rect.size.width : module->rect.size.height;
    float x = part.offset.x;
    // The part's left edge becomes its right edge. With offset 10 and width 20 it spans 10 to 30,
    // and flipped it starts at -30 and ends at -10.
    if (flipped_) x = -x - width;
    sprite->setFlippedX(t.flipX);
    float rotation = t.rotation;
    if (effect) {
        // Mirroring reverses the direction of the extra turn: 30 degrees become 330, which is the
        // same as -30.
        rotation += flipped_ ? 360 - effect->rotation : effect->rotation;
        // The scales act on the sprite's own axes before it is turned. After a quarter turn its x
        // axis runs along the screen's height, so the two values change places.
        sprite->setScaleX(t.swapped ? effect->scaleY : effect->scaleX);
        sprite->setScaleY(t.swapped ? effect->scaleX : effect->scaleY);
    } else {
        sprite->setScale(1.0f);
    }
    sprite->setRotation(rotation);
    // The offset is the part's top left corner with y up, while the sprite is placed by its
    // centre. An unflipped 30 by 10 module under code 1 with offset (10, 50) covers 10 by 30, so
    // its centre is (15, 35).
    sprite->setPosition(x + width / 2, part.offset.y - height / 2);
    sprite->setVisible(true);

    const int imageType = SceneCommonDataManager::getInstance()->getImageTypeByPath(path);
    // The child player and then the hook come last, so both find the sprite fully set up, and the
    // hook can override what was set here.
    if (imageType >= 0) placeChildPlayer(imageType, sprite, path, part);
    if (partHook_) partHook_(path, sprite, this);
}

void ClipAniPlayer::placeChildPlayer(int imageType, SpriteEx* sprite, const std::string& path,
                                     const AnimationData::FramePart& part) {
    auto kind = childPlayerKinds().find(imageType);
    if (kind == childPlayerKinds().end() || !kind->second.create) return;
    std::vector<engine::Node*>& made = childPlayers_[imageType];
    size_t& used = childPlayersUsed_[imageType];
    engine::Node* child = nullptr;
    // Children are handed out in part order and kept for later frames. A reused child was created
    // with the path of an earlier part of this type, and setUp is what adapts it to the present
    // part.
    if (used < made.size()) {
        child = made[used];
    } else {
        child = kind->second.create(path, this);
        if (!child) return;
        add(child, sprite->z());
        made.push_back(child);
    }
    ++used;
    child->setVisible(true);
    if (kind->second.setUp) kind->second.setUp(child, sprite, part, this);
}

// Must run after all parts are placed, since the counters are complete only then. With 3 children
// made and 2 used, the first two get followUp and the third is hidden. The counter then returns to
// 0 for the next rebuild.
void ClipAniPlayer::finishChildPlayers() {
    for (auto& [type, made] : childPlayers_) {
        size_t& used = childPlayersUsed_[type];
        auto kind = childPlayerKinds().find(type);
        for (size_t i = 0; i < made.size(); ++i) {
            if (i >= used) {
                made[i]->setVisible(false);
            } else if (kind != childPlayerKinds().end() && kind->second.followUp) {
                kind->second.followUp(made[i], this);
            }
        }
        used = 0;
    }
}

// The name is kept so that showPart() applies the shader whenever it sets a texture, including on
// sprites of a later pool. An empty name stops that but leaves the sprites' present states alone.
void ClipAniPlayer::setUseCustomFSHShader(const std::string& shaderName) {
    customShaderName_ = shaderName;
    setCascadeOpacityEnabled(true);
    if (shaderName.empty()) return;
    for (SpriteEx* sprite : partSprites_) {
        // Each sprite gets its own state, so uniforms can differ per part.
        if (engine::ShaderState* state =
                velmrt::ShaderManager::getInstance()->getOrCreateWithGLProgram(shaderName, false)) {
            sprite->setShaderState(state);
        }
    }
}

// --- Debug overlays ---

void ClipAniPlayer::createBoxNodes() {
    collisionBoxNode_ = engine::ShapeNode::create(kOverlayLineWidth);
    attackBoxNode_ = engine::ShapeNode::create(kOverlayLineWidth);
    add(collisionBoxNode_, kOverlayZ);
    add(attackBoxNode_, kOverlayZ);
}

void ClipAniPlayer::setShowColAtkBoxRect(bool show) {
    setShowColAtkBoxRect(show, false);
}

// The two box nodes are made when first shown and later just hidden or shown. They are created and
// dropped as a pair, so testing collisionBoxNode_ covers both. Without force, an unchanged setting
// does nothing.
void ClipAniPlayer::setShowColAtkBoxRect(bool show, bool force) {
    if (show == showBoxes_ && !force) return;
    showBoxes_ = show;
    if (show) {
        if (force && collisionBoxNode_) {
            // Made anew: the old pair leaves rather than lingering with stale drawings.
            collisionBoxNode_->detach();
            attackBoxNode_->detach();
            collisionBoxNode_ = attackBoxNode_ = nullptr;
        }
        if (!collisionBoxNode_) createBoxNodes();
    }
    if (collisionBoxNode_) {
        collisionBoxNode_->setVisible(show);
        attackBoxNode_->setVisible(show);
    }
}

engine::ShapeNode* ClipAniPlayer::makeZoneNode(int zoneId) {
    // A node can outlive its player, so the callback checks this token before it touches the
    // player. It also compares the node, so that a replaced node leaving late does not erase the
    // entry of its successor.
    std::weak_ptr<void> alive = aliveToken();
    ZoneBoxNode* node = ZoneBoxNode::create([this, alive, zoneId](ZoneBoxNode* leaving) {
        if (alive.expired()) return;
        auto it = zoneBoxes_.find(zoneId);
        if (it != zoneBoxes_.end() && it->second.node == leaving) zoneBoxes_.erase(it);
    });
    if (node) add(node, kOverlayZ);
    return node;
}

void ClipAniPlayer::setShowCustomZoneBox(int zoneId, bool show, engine::Color4F color) {
    auto it = zoneBoxes_.find(zoneId);
    if (it != zoneBoxes_.end()) {
        if (show) {
            // Shown again: its old node goes, so only one outline stays.
            engine::ShapeNode* old = it->second.node;
            // Cleared before detach(), because the leaving node would otherwise find itself in the
            // entry and erase it while it is still in use.
            it->second.node = nullptr;
            if (old) old->detach();
        } else {
            engine::ShapeNode* node = it->second.node;
            // Erased before detach(), whose callback would otherwise remove the entry first and
            // leave this iterator invalid.
            zoneBoxes_.erase(it);
            if (node) node->detach();
            return;
        }
    }
    // Hiding a zone that is not shown does nothing.
    if (!show) return;
    engine::ShapeNode* node = makeZoneNode(zoneId);
    if (node) zoneBoxes_[zoneId] = ZoneBox{node, color};
}

engine::ShapeNode* ClipAniPlayer::getCustomZoneBoxNode(int zoneId) const {
    auto it = zoneBoxes_.find(zoneId);
    return it == zoneBoxes_.end() ? nullptr : it->second.node;
}

// Gives each shown zone a new node and keeps its colour. The new node is stored before the old one
// is detached, so the callback cannot erase an entry from the map while this loop walks it.
void ClipAniPlayer::resetCustomZoneBox() {
    for (auto& [zoneId, zone] : zoneBoxes_) {
        engine::ShapeNode* old = zone.node;
        zone.node = makeZoneNode(zoneId);
        if (old) old->detach();  // no longer the zone's node, so its leaving forgets nothing
    }
}

void ClipAniPlayer::drawOverlays() {
    if (showBoxes_ && collisionBoxNode_ && attackBoxNode_) {
        collisionBoxNode_->clear();
        attackBoxNode_->clear();
        drawBox(*collisionBoxNode_, getCollisionBox(), flipped_, kCollisionColour);
        drawBox(*attackBoxNode_, getAttackBox(), flipped_, kAttackColour);
    }
    if (zoneBoxes_.empty()) return;
    // A zone node may leave while drawing (nothing here removes one), but iterate over a copy anyway.
    const std::unordered_map<int, ZoneBox> zones = zoneBoxes_;
    for (const auto& [zoneId, zone] : zones) {
        if (!zone.node) continue;
        // Cleared before the zone is looked up, so a sequence without this zone shows no outline
        // left from the one before. A rectangle starting at (-1, -1) is treated as no zone.
        zone.node->clear();
        const engine::Rect rect = getKeyFrameCustomZoneData(zoneId);
        if (rect.origin.x == -1 && rect.origin.y == -1) continue;
        drawBox(*zone.node, rect, flipped_, zone.color);
    }
}

}  // namespace cc
