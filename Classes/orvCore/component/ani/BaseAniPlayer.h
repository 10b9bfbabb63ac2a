// cc::BaseAniPlayer: the abstract animation player — a scene-graph node that shows one animation
// reference (cc::AnimationID). Its concrete kinds are the clip player (cc::ClipAniPlayer) and the
// skeletal player; creation picks the kind by the data files the reference's actor has.
//
//   cc::BaseAniPlayer* player = cc::BaseAniPlayer::create(cc::AnimationID(classId, 0));
//   if (!player) return;                                // no data for the actor
//   player->setPlayOverFunction([](void*) { ... });     // the end of a played-once action
//
// UI code normally holds players through the wrapper cc::AniPlayer, which can swap its inner player
// for one of the other kind. The virtual operations below are in the order the players override them;
// the base behaviour is the neutral one (nothing, 0, false, the zero rectangle).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/draw.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "orvCore/component/editorData/AnimationData.h"
#include "orvCore/component/editorData/AnimationID.h"

namespace engine {
class ShaderState;
class ShapeNode;
}  // namespace engine

namespace cc {

class SpriteEx;

class BaseAniPlayer : public engine::Node {
public:
    // Player kinds, as getPlayerType answers them.
    enum PlayerType : int { kNone = 0, kClip = 1, kSkeletal = 2 };

    using PlayOverFunction = std::function<void(void*)>;
    using EventNameListener = std::function<void(const char*)>;
    // Maps an image path to the path of the current language's image.
    using I18nFunction = std::function<std::string(const std::string&)>;
    // Called for every part drawn, with its image path, its sprite and the player.
    using PartHook = std::function<void(const std::string&, SpriteEx*, BaseAniPlayer*)>;
    using Polygon = std::vector<engine::Vec2>;

    // --- Creation: the kind by the files of the actor (".actor": clip; else ".sp": skeletal) ---
    static BaseAniPlayer* create(int classId, int actionId, int sequenceId, bool selfUpdate,
                                 AniPlayState state, AniPlayType type);
    static BaseAniPlayer* create(const AnimationID& id);
    static BaseAniPlayer* create(const std::string& actorFileName, int actionId, int sequenceId,
                                 bool selfUpdate, AniPlayState state, AniPlayType type);
    // The kind creation would choose for a reference, without creating anything.
    static int getPlayerType(const AnimationID& id);

    // Where skeletal players come from. Until a skeletal player kind installs its creators, a
    // skeletal actor yields no player.
    struct SkeletalCreators {
        std::function<BaseAniPlayer*(int classId, int actionId, int sequenceId, bool selfUpdate, AniPlayState,
                                     AniPlayType)>
            byClassId;
        std::function<BaseAniPlayer*(const std::string& actorFileName, int actionId, int sequenceId,
                                     bool selfUpdate, AniPlayState, AniPlayType)>
            byName;
    };
    static void setSkeletalCreators(SkeletalCreators creators);

    // --- Virtual operations ---
    virtual int getPlayerType() { return kNone; }
    virtual engine::ShaderState* getBaseGLProgramState() { return nullptr; }
    virtual BaseAniPlayer* clone(bool deep) { return nullptr; }
    virtual void reset() {}
    virtual void resetAnimation(const AnimationID& id) {}
    virtual void setPlayState(AniPlayState state, bool restart) {}
    virtual void setPlayType(AniPlayType type, bool restart) {}
    virtual void autoSetSequenceID() {}
    virtual void setActionID(int actionId, bool force, int track) {}
    virtual int getActionCount() { return 0; }
    virtual int getSequenceCount() { return 0; }
    virtual int getSequenceCount(int actionId) { return 0; }
    virtual void setSequenceID(int sequenceId) {}
    virtual int getSuitChangeID(int imageIndex) { return 0; }
    virtual void setSuitChange(int imageIndex, int variantIndex) {}
    virtual void clearSuitChangeData() {}
    virtual void setFlippedX(bool flipped);
    virtual void breakTrack(int track) {}
    virtual void setEnablePlaySound(bool enable) { playSound_ = enable; }
    virtual void setSelfUpdate(bool selfUpdate);
    virtual bool isKeyFrameDataNeedToDeal() { return false; }
    virtual int getKeyFrameBaseData(AnimationData::KeyFrameBaseType type) { return 0; }
    virtual int getKeyFrameBaseData(int actionId, int sequenceId, AnimationData::KeyFrameBaseType type) {
        return 0;
    }
    virtual int getKeyFrameCustomData(int customId) { return 0; }
    virtual int getKeyFrameCustomData(int actionId, int sequenceId, int customId) { return 0; }
    virtual engine::Rect getKeyFrameCustomZoneData(int zoneId) { return {}; }
    virtual engine::Rect getKeyFrameCustomZoneData(int actionId, int sequenceId, int zoneId) { return {}; }
    virtual bool isKeyFrameBaseDataExist(AnimationData::KeyFrameBaseType type) { return false; }
    virtual bool isKeyFrameCustomDataExist(int customId) { return false; }
    virtual bool isKeyFrameCustomZoneDataExist(int zoneId) { return false; }
    virtual bool isKeyFrameBaseDataExist(int actionId, int sequenceId, AnimationData::KeyFrameBaseType type) {
        return false;
    }
    virtual bool isKeyFrameCustomDataExist(int actionId, int sequenceId, int customId) { return false; }
    virtual bool isKeyFrameCustomZoneDataExist(int actionId, int sequenceId, int zoneId) { return false; }
    virtual engine::Rect getAttackBox() { return {}; }
    virtual engine::Rect getCollisionBox() { return {}; }
    virtual void setExDuration(int duration) { extraDuration_ = duration; }
    virtual void setShowColAtkBoxRect(bool show) {}
    virtual void setShowCustomZoneBox(int zoneId, bool show, engine::Color4F color) {}
    virtual void setPlayOverFunction(PlayOverFunction function) { playOverFunction_ = std::move(function); }
    virtual void setEventNameListener(EventNameListener listener) {}
    virtual void setCustomBlendFunc(engine::Blend blend);
    virtual void setPlayRate(float rate) { playRate_ = rate; }
    virtual float getPlayRate() { return playRate_; }
    virtual void setI18nFunc(I18nFunction function, const std::string& text) {
        i18nFunction_ = std::move(function);
    }
    virtual std::vector<Polygon> getCollisionPolygons(const std::string& name) { return {}; }

    // The node's program-state setter, which both players override to reach what they draw with.
    virtual void setGLProgramState(engine::ShaderState* state) {}
    // The colour of what the player shows (the skeletal player answers its skeleton's).
    virtual engine::Color3B getColor() const { return color(); }

    // --- State, for owners and tests ---
    int getClassID() const { return classId_; }
    int getActionID() const { return actionId_; }
    int getResetActionID() const { return resetActionId_; }
    int getSequenceID() const { return sequenceId_; }
    AniPlayState getPlayState() const { return playState_; }
    AniPlayType getPlayType() const { return playType_; }
    bool isFlippedX() const { return flipped_; }
    bool isSelfUpdate() const { return selfUpdate_; }
    bool isPlaySoundEnabled() const { return playSound_; }
    bool isPlayOverReported() const { return playOverReported_; }
    bool isFrameDirty() const { return frameDirty_; }
    float getElapsedTicks() const { return elapsedTicks_; }
    int getExDuration() const { return extraDuration_; }
    bool hasCustomBlend() const { return customBlend_; }
    engine::Blend getCustomBlendFunc() const { return customBlendFunc_; }
    const std::shared_ptr<AnimationData>& getAnimationData() const { return clipData_; }
    const std::vector<SpriteEx*>& getPartSprites() const { return partSprites_; }
    const std::map<int, int>& getSuitChanges() const { return suitChanges_; }
    void setPartHook(PartHook hook) { partHook_ = std::move(hook); }

    // Set by the controls on the inner player they create: an update-driven player stands still
    // while its parent is hidden.
    bool pauseWhenParentHidden = false;

protected:
    BaseAniPlayer() = default;

    // A recorded zone overlay: its draw node and colour.
    struct ZoneBox {
        engine::ShapeNode* node = nullptr;
        engine::Color4F color;
    };

    bool selfUpdate_ = true;
    bool flipped_ = false;
    bool playSound_ = true;
    int classId_ = 0;
    int actionId_ = 0;
    int resetActionId_ = 0;
    int sequenceId_ = 0;
    float elapsedTicks_ = 0;
    float tickStep_ = 1.0f;
    int extraDuration_ = 0;
    bool playOverReported_ = false;
    bool frameDirty_ = true;
    AniPlayState playState_ = APS_LOOP;
    AniPlayType playType_ = APT_FORWARD;
    std::shared_ptr<AnimationData> clipData_;
    std::map<int, int> suitChanges_;
    std::vector<SpriteEx*> partSprites_;  // children of the player, which retains them
    bool showBoxes_ = false;
    engine::ShapeNode* collisionBoxNode_ = nullptr;  // children of the player
    engine::ShapeNode* attackBoxNode_ = nullptr;
    std::unordered_map<int, ZoneBox> zoneBoxes_;
    PlayOverFunction playOverFunction_;
    bool customBlend_ = false;
    engine::Blend customBlendFunc_;
    PartHook partHook_;
    float playRate_ = 1.0f;
    I18nFunction i18nFunction_;
};

}  // namespace cc
