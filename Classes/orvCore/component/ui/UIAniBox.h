// cc::UIAniBox: control type 0, a rectangle of a form that shows one animation (clip or skeletal)
// through a cc::AniPlayer child, optionally over a plain colour backdrop, optionally taking touches.
// Forms change the animation from code:
//
//   auto* icon = static_cast<cc::UIAniBox*>(form->findChildByName("shop", "or2"));
//   if (icon) icon->setAnimationID(cc::AnimationID(classId, itemId));
//
// Editor data: block fields 2-4 the first animation (UI animation file id, action id, sequence id:
// -1 loops from sequence 0, any other sequence is held without advancing), 19-21 the second and
// 22-23 the third animation, 15 and 16 the player's scale in percent, 17 the form-ready placement.
// Values (type 0 records): 0 anchor type, 1 enter action, 2 out action, 3 backdrop colour (ARGB, 0
// none), 4 touch mode (0 none, 1 tap, 2 modal), 5 the modal box's action for a touch ending
// outside, 6 play mode (0 loop, 1 once, 2 once then loop the second animation, 3 once then play the
// second once), 7 the backdrop fills the screen (records shorter than 8 always fill), 8 translate.
//
// The box is also the base of the button, the check-box groups and the tab bar; they initialise it
// without values (no backdrop, no touch mode, no play mode).
#pragma once

#include <array>
#include <string>

#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace engine {
class Sprite;
}

namespace cc {

class UIAniBox : public CreateSimpleT<UIAniBox, UIBase> {
public:
    // The stored editor animations.
    enum EditorAniID : int { EAI_FIRST = 0, EAI_SECOND = 1, EAI_THIRD = 2 };
    enum TouchMode : int { TM_NONE = 0, TM_TAP = 1, TM_MODAL = 2 };
    enum PlayMode : int {
        PM_LOOP = 0,
        PM_ONCE = 1,
        PM_ONCE_THEN_LOOP_SECOND = 2,
        PM_ONCE_THEN_SECOND_ONCE = 3
    };

    static constexpr const char* kWhiteTextureKey = "/orv_4x4_white_image";
    static constexpr float kFillScale = 10000;

    UIAniBox() = default;
    // The editor initialisation with the box values (control type 0).
    UIAniBox(const std::string& formName, const std::string& elementName, const UISourceControlData& record);

    // The editor initialisation; subclasses pass withValues false and read their own values.
    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record, bool withValues);
    // A lighter initialisation from block fields only (code-built controls).
    bool initWith(int formIndex, int elementIndex);

    // Shows another animation. Without a player one is created for a reference whose class id and
    // action id are both 0 or more; with one it switches in place. Other references change nothing.
    void setAnimationID(const AnimationID& id);
    // The reference last shown through setAnimationID (none before the first).
    const AnimationID& getAnimationID() const { return shownId_; }
    // The same by actor file name (its class id from the scene configuration, -1 when unknown).
    void setAnimationID(const std::string& fileName, int actionId, int sequenceId, bool selfUpdate,
                        AniPlayState state);
    // Applies the play mode to the player.
    void setAniplayerPlayerState();
    // Shows or hides the box and its player; showing restarts the animation while the restart-on-show
    // flag is set.
    void setVisible(bool visible) override;
    // The stored editor animation (a fixed empty reference for other ids).
    const AnimationID& getAnimationIdByEditorAniId(int editorAniId) const;
    // Switches to a stored editor animation with the given state; for "once", the function becomes
    // the player's play-over function on the next main-thread turn (while the box lives).
    void setAnimationIDByEditorAniID(int editorAniId, AniPlayState state,
                                     BaseAniPlayer::PlayOverFunction playOver);
    // Back to the first editor animation (sequence 0, loop), no play-over function, play mode again.
    void reset();

    // The animation player, or null.
    AniPlayer* getAniPlayer() const { return player_.get(); }
    engine::Sprite* getBackdrop() const { return backdrop_.get(); }
    int getPlayMode() const { return playMode_; }
    int getTouchMode() const { return touchMode_; }
    float getAniScaleX() const { return scaleX_; }
    float getAniScaleY() const { return scaleY_; }
    bool isTranslate() const { return translate_; }
    void setTranslate(bool translate) { translate_ = translate; }
    bool isRestartOnShow() const { return restartOnShow_; }
    void setRestartOnShow(bool restart) { restartOnShow_ = restart; }

    void onFormReadyLogic() override;
    engine::ShaderState* getBaseGLProgramState() override;
    // Places the box at its rectangle's anchor point and keeps the animation centred in the
    // rectangle and the backdrop over it.
    void setAnchorType(int type) override;

protected:
    // Installs the box's own language lookup on a player.
    static void installLanguageLookup(AniPlayer* player);
    // Adds a player as the box's animation (cascading colour and opacity on).
    void adoptPlayer(AniPlayer* player);
    // Where the animation's centre lies in the box's space.
    engine::Vec2 contentCentre() const;
    void placeContent();

    struct EditorAnimation {
        int fileId = -1;
        int actionId = -1;
        int sequenceId = -1;
    };
    EditorAnimation firstAnimation_;
    EditorAnimation secondAnimation_;

private:
    void buildBackdrop(uint32_t argb, bool fill, engine::Size size);
    void installTouchMode(int mode, int outsideActionId);
    void readBlockFields(int formIndex, int elementIndex);

    WeakNodeRef<AniPlayer> player_;
    int playMode_ = PM_LOOP;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    WeakNodeRef<engine::Sprite> backdrop_;
    bool backdropFills_ = true;
    std::array<AnimationID, 3> editorAnimations_{};
    bool translate_ = false;
    bool restartOnShow_ = true;
    int touchMode_ = TM_NONE;
    int outsideActionId_ = -1;
    AnimationID shownId_;
};

}  // namespace cc
