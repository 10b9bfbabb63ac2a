// cc::ClipAniPlayer: shows a frame-clip animation (cc::AnimationData) with a pool of sprites, one per
// part of the data's largest frame.
//
//   cc::ClipAniPlayer* player = cc::ClipAniPlayer::create(cc::AnimationID(classId, 2, 0, true,
//   cc::APS_ONCE)); player->setPlayOverFunction([](void*) { ... });   // once, when the action has played
//
// One step rebuilds the sprites when the frame changed (placing, turning, mirroring and colouring
// each part; playing the entry's sound), then advances the clock by one tick. A self-updating player
// steps each time it is drawn; otherwise each time its update runs (the owner calls it). Every index
// read from the data is checked: an action or entry out of range shows frame 0, a part whose part,
// module, image or texture is missing is not drawn, and an entry out of range plays no sound.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvCore/component/ani/BaseAniPlayer.h"

namespace engine {
class Texture;
}

namespace cc {

class ClipAniPlayer : public BaseAniPlayer {
public:
    // Texture filtering of every part image: linear while set, nearest otherwise.
    static bool sUseAntialiasTextures_;

    // Null when the actor has no readable clip data.
    static ClipAniPlayer* create(int classId, int actionId, int sequenceId, bool selfUpdate,
                                 AniPlayState state, AniPlayType type);
    static ClipAniPlayer* create(const AnimationID& id);
    static ClipAniPlayer* create(const std::string& actorFileName, int actionId, int sequenceId,
                                 bool selfUpdate, AniPlayState state, AniPlayType type);

    // Child players hosted by parts whose image has a type in the scene configuration's image-type
    // table. Nothing registers a kind in this game; the hooks exist for actors that need them.
    struct ChildPlayerKind {
        // Makes the child for a part's image path.
        std::function<engine::Node*(const std::string& imagePath, ClipAniPlayer* owner)> create;
        // Places a (new or reused) child over the part's sprite.
        std::function<void(engine::Node* child, SpriteEx* sprite, const AnimationData::FramePart& part,
                           ClipAniPlayer* owner)>
            setUp;
        // Runs for every child in use once all parts are placed.
        std::function<void(engine::Node* child, ClipAniPlayer* owner)> followUp;
    };
    static void registerChildPlayerKind(int imageType, ChildPlayerKind kind);
    static void unregisterChildPlayerKind(int imageType);

    // Removes every child, rebuilds the box overlays when they are shown, and makes one pool sprite per
    // part of the data's largest frame (sprite i at local z-order i).
    void initAllPlayerAniChildren();

    // --- BaseAniPlayer ---
    int getPlayerType() override { return kClip; }
    BaseAniPlayer* clone(bool deep) override;
    void reset() override;
    void resetAnimation(const AnimationID& id) override;
    void setPlayState(AniPlayState state, bool restart) override;
    void setPlayType(AniPlayType type, bool restart) override;
    void autoSetSequenceID() override;
    void setActionID(int actionId, bool force, int track) override;
    int getActionCount() override;
    int getSequenceCount() override;
    int getSequenceCount(int actionId) override;
    void setSequenceID(int sequenceId) override;
    int getSuitChangeID(int imageIndex) override;
    void setSuitChange(int imageIndex, int variantIndex) override;
    void clearSuitChangeData() override;
    bool isKeyFrameDataNeedToDeal() override;
    int getKeyFrameBaseData(AnimationData::KeyFrameBaseType type) override;
    int getKeyFrameBaseData(int actionId, int sequenceId, AnimationData::KeyFrameBaseType type) override;
    int getKeyFrameCustomData(int customId) override;
    int getKeyFrameCustomData(int actionId, int sequenceId, int customId) override;
    engine::Rect getKeyFrameCustomZoneData(int zoneId) override;
    engine::Rect getKeyFrameCustomZoneData(int actionId, int sequenceId, int zoneId) override;
    bool isKeyFrameBaseDataExist(AnimationData::KeyFrameBaseType type) override;
    bool isKeyFrameCustomDataExist(int customId) override;
    bool isKeyFrameCustomZoneDataExist(int zoneId) override;
    bool isKeyFrameBaseDataExist(int actionId, int sequenceId, AnimationData::KeyFrameBaseType type) override;
    bool isKeyFrameCustomDataExist(int actionId, int sequenceId, int customId) override;
    bool isKeyFrameCustomZoneDataExist(int actionId, int sequenceId, int zoneId) override;
    engine::Rect getAttackBox() override;
    engine::Rect getCollisionBox() override;
    // Outlines of the collision box (green) and attack box (red), redrawn at every step.
    void setShowColAtkBoxRect(bool show) override;
    // With force the two outline nodes are made anew.
    void setShowColAtkBoxRect(bool show, bool force);
    // The outline of a custom zone of the current entry, in a colour; it is forgotten when its node
    // leaves the stage.
    void setShowCustomZoneBox(int zoneId, bool show, engine::Color4F color) override;
    // A fresh outline node for every zone shown.
    void resetCustomZoneBox();
    bool isShowingColAtkBoxRect() const { return showBoxes_; }
    engine::ShapeNode* getCollisionBoxNode() const { return collisionBoxNode_; }
    engine::ShapeNode* getAttackBoxNode() const { return attackBoxNode_; }
    // The outline node of a zone shown, or null.
    engine::ShapeNode* getCustomZoneBoxNode(int zoneId) const;
    void setI18nFunc(I18nFunction function, const std::string& text) override;
    void setGLProgramState(engine::ShaderState* state) override;

    // --- Looks ---
    // A fragment shader by file name: every pool sprite gets its own program state of it (a missing
    // file keeps the default program), and parts are textured without resetting that program.
    void setUseCustomFSHShader(const std::string& shaderName);
    const std::string& getCustomFSHShader() const { return customShaderName_; }
    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, engine::Vec2 value);
    void setUniformVec3(const std::string& name, engine::Vec3 value);
    void setUniformVec4(const std::string& name, engine::Vec4 value);
    void setUniformMat4(const std::string& name, const engine::Mat4& value);
    void setUniformTexture(const std::string& name, engine::Texture* texture);

    // --- Timing queries nothing in the game calls ---
    // Ticks until an entry of the current action with an attack box shows (0: now; 10000: never).
    int getGoAttackSequenceFrame();
    // Whether the current entry has been shown for its whole duration.
    bool isNeedUpdateSequence();

    // --- Engine node ---
    void update(float dt) override;
    void visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld, uint32_t flags) override;

    // One step: rebuild when the frame is dirty, advance the clock, redraw the outlines shown.
    void step();

    ClipAniPlayer() = default;
    // Two-phase creation: false without data.
    bool init(int classId, std::shared_ptr<AnimationData> data);

private:
    void rebuildSprites();
    void showPart(int index, const AnimationData& data, const AnimationData::FramePart& part);
    void advanceClock();
    void reportPlayOver();
    engine::Texture* textureFor(const std::string& path) const;
    const AnimationData::SequenceEntry* currentEntry() const;
    void createBoxNodes();
    engine::ShapeNode* makeZoneNode(int zoneId);
    void drawOverlays();
    void placeChildPlayer(int imageType, SpriteEx* sprite, const std::string& path,
                          const AnimationData::FramePart& part);
    void finishChildPlayers();
    template <class Apply>
    void forEachSpriteState(Apply apply);

    std::string customShaderName_;
    // Child players by image type: those made so far and how many the current frame uses.
    std::map<int, std::vector<engine::Node*>> childPlayers_;
    std::map<int, size_t> childPlayersUsed_;
};

}  // namespace cc
