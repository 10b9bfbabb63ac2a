// cc::UISkillButton: control type 9, a button with a cool-down overlay and a number, for game-pad
// style screens. An inner cc::UIButton takes the touches (the touch-callback setters, visibility,
// size and touch switches go to it); each frame a state query, when the owner sets one, says which
// cool-down animation to show, whether the skill is ready (the overlay shows while it is not) and
// which number to show (the label shows while it is above 0).
//
// Values (type 9 records): 0 anchor type, 1 enter action, 2 out action, 1-8 the inner button's values,
// 9 bitmap font of the number, 10 not used, 11 number colour ARGB, 12 skill id. Block fields 19-21
// give the overlay animation (a sequence of -1 holds sequence 0; another loops), besides the inner
// button's own animations.
#pragma once

#include <functional>
#include <string>

#include "engine/nodes/label.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIButton.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UISkillButton : public CreateT<UISkillButton, UIBase> {
public:
    // What the state query fills each frame.
    struct SkillState {
        AnimationID coolDown;
        bool ready = true;
        int number = 0;
    };
    using StateQuery = std::function<void(UISkillButton* button, SkillState& wanted, int skillId)>;

    UISkillButton() = default;
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    // From code: the inner button on an animation, an overlay and a cool-down reference, a font.
    bool init(const std::string& aniFileName, int actionId, const AnimationID& overlay,
              const AnimationID& coolDown, const std::string& fontFile, int touchMode);
    // From block fields only.
    bool init(int formIndex, int elementIndex, const std::string& fontFile, int touchMode);

    void setStateQuery(StateQuery query) { stateQuery_ = std::move(query); }

    void setContentSize(engine::Size size) override;
    void setVisible(bool visible) override;
    void update(float dt) override;
    void setTouchEnterCallback(UITouchCallback callback) override;
    void setTouchingCallback(UITouchCallback callback) override;
    void setTouchEndCallback(UITouchCallback callback) override;
    void setTouchDoubleCallback(UITouchCallback callback) override;
    void setTouchCancelCallback(UITouchCallback callback) override;
    void setTouchEnable(bool enabled) override;
    void setEnableUserTouch(bool enabled) override;

    UIButton* getButton() const { return button_.get(); }
    AniPlayer* getOverlay() const { return overlay_.get(); }
    AniPlayer* getCoolDownPlayer() const { return coolDownPlayer_.get(); }
    engine::Label* getNumberLabel() const { return number_.get(); }
    const AnimationID& getShownCoolDown() const { return shownCoolDown_; }
    bool isShownReady() const { return shownReady_; }
    int getShownNumber() const { return shownNumber_; }
    int getSkillId() const { return skillId_; }

private:
    void adoptButton(UIButton* button);
    void addOverlay(AniPlayer* overlay);
    void addNumberLabel(const std::string& fontFile, uint32_t colour);

    AnimationID shownCoolDown_;
    WeakNodeRef<UIButton> button_;
    WeakNodeRef<AniPlayer> coolDownPlayer_;
    WeakNodeRef<AniPlayer> overlay_;
    WeakNodeRef<engine::Label> number_;
    SkillState wanted_;
    bool shownReady_ = true;
    int shownNumber_ = 0;
    int skillId_ = -1;
    StateQuery stateQuery_;
    bool coolDownPending_ = false;
};

}  // namespace cc
