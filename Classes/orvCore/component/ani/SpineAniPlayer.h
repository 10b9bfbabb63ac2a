// cc::SpineAniPlayer: the animation player of skeletal animations. It shows one animation reference
// whose actor has skeletal data by holding one cc::SkeletonAnimation child, the reference's action id
// naming a skeleton animation through the data's ".sp" action list.
//
//   cc::SpineAniPlayer* player = cc::SpineAniPlayer::create(cc::AnimationID(classId, 1, 0, true,
//   cc::APS_ONCE)); if (!player) return;                                   // no skeletal data for the actor
//   player->setPlayOverFunction([](void* entry) { ... });  // each completion, with the track entry
//
// Play states: loop and hold loop the animation (completion reported after every loop); once plays
// it once, and setPlayState (once) installs a marker that sets play-over reported at completion. The
// skeleton advances by its own per-frame update; the player's update stops that update while its
// parent is hidden (with pause-when-parent-hidden set) and starts it again when the parent shows.
// An action without a name keeps the animation shown; at creation it leaves the player without a
// skeleton, drawing nothing, until resetAnimation brings data that has one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvCore/component/ani/BaseAniPlayer.h"
#include "orvCore/component/effect/SkeletonAnimation.h"

namespace cc {

class SpineAnimationData;

class SpineAniPlayer : public BaseAniPlayer {
public:
    // Opacity modifies the colour of every skeleton shown; nothing changes it.
    static bool bOpacityIsModifyRGB;

    // Null when the actor has no skeletal data; the sequence id and play type are ignored.
    static SpineAniPlayer* create(int classId, int actionId, int sequenceId, bool selfUpdate,
                                  AniPlayState state, AniPlayType type);
    static SpineAniPlayer* create(const AnimationID& id);
    static SpineAniPlayer* create(const std::string& actorFileName, int actionId, int sequenceId,
                                  bool selfUpdate, AniPlayState state, AniPlayType type);

    bool init(std::shared_ptr<SpineAnimationData> data, int actionId, AniPlayState state);

    SkeletonAnimation* getSkeleton() const { return skeleton_.get(); }
    const std::shared_ptr<SpineAnimationData>& getSpineData() const { return data_; }
    bool isSkeletonUpdating() const { return skeletonUpdating_; }

    // --- BaseAniPlayer ---
    int getPlayerType() override { return kSkeletal; }
    engine::ShaderState* getBaseGLProgramState() override;
    // A new player on the same data with the current action and play state; nothing else is copied.
    BaseAniPlayer* clone(bool deep) override;
    void reset() override;
    void resetAnimation(const AnimationID& id) override;
    void setPlayState(AniPlayState state, bool restart) override;
    void setActionID(int actionId, bool force, int track) override;
    int getActionCount() override;
    void setFlippedX(bool flipped) override;
    void breakTrack(int track) override;
    // Stored only: the skeleton advances by its own update.
    void setSelfUpdate(bool selfUpdate) override;
    engine::Rect getAttackBox() override;
    engine::Rect getCollisionBox() override;
    // The animation stands still for twice that many visits.
    void setExDuration(int duration) override;
    void setPlayOverFunction(PlayOverFunction function) override;
    void setEventNameListener(EventNameListener listener) override;
    void setCustomBlendFunc(engine::Blend blend) override;
    void setPlayRate(float rate) override;
    // Takes a non-empty text as the skeleton's skin; the function is not used.
    void setI18nFunc(I18nFunction function, const std::string& text) override;
    std::vector<Polygon> getCollisionPolygons(const std::string& name) override;
    void setGLProgramState(engine::ShaderState* state) override;
    // The skeleton's colour (white without one); the setter passes to the skeleton.
    engine::Color3B getColor() const override;
    void setColor(engine::Color3B color) override;

    // --- Slot children (on the slot node, created when missing; nothing without a skeleton) ---
    bool addSlotChild(const std::string& slotName, engine::Node* node);
    engine::Node* getSlotChild(const std::string& slotName);
    // Removes and answers the first child; retained first when cleanup is false (the caller owns it).
    engine::Node* shiftSlotChild(const std::string& slotName, bool cleanup);
    std::vector<engine::Ptr<engine::Node>> getSlotChildren(const std::string& slotName);
    void removeSlotAllChildren(const std::string& slotName, bool cleanup);
    // The game camera's visibility test for the scene's camera; true when no scene runs or no game
    // camera is set.
    bool checkVisibilityInGameCamera(const engine::Mat4& transform, engine::Size size) const;

    // --- Engine node ---
    void onStageEnter() override;
    void update(float dt) override;
    void visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld, uint32_t flags) override;

    SpineAniPlayer() = default;

private:
    void installCompletionMarker();

    engine::Ptr<SkeletonAnimation> skeleton_;
    std::shared_ptr<SpineAnimationData> data_;
    bool skeletonUpdating_ = true;
};

}  // namespace cc
