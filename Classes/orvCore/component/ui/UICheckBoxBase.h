// cc::UICheckBoxBase: what the framework's check box (cc::UICheckBox, control type 5) and the
// game's (orv::LocalCheckBox, which replaces type 5) share: three faces, a checked state that
// runs an editor action and tells the change delegate, and the tap rule.
//
//   auto* music = dynamic_cast<orv::LocalCheckBox*>(form->findChildByName("option", "or3"));
//   music->setChecked(SoundManager::getInstance()->isMusicCanPlay());     // nothing when unchanged
//   music->changeDelegate += [](cc::UIBase* box) { ... };
//
// Faces: block fields 2-4 (normal, the unchecked look), 19-21 (checked) and 22-24 (the third,
// "select" or disabled look), each a UI animation file id, an action id (negative: no face) and a
// sequence id (-1 loops from the start; another holds that sequence). Display mode 0 shows exactly
// one of normal and checked, 1 draws checked over the always visible normal face, any other leaves
// the faces alone. Touch rule 0 toggles on a tap, 1 only checks an unchecked box (radio members).
//
// Values: 0 anchor type, 1 enter action, 2 out action, 3 checked at creation, 4 action when checked,
// 5 action when unchecked (-1 none), 6 user touch, 7 display mode, 8 translate the faces' images.
// While a state action runs the box is busy and takes no touch.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/Delegate.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UICheckBoxBase : public UIBase {
public:
    enum Face : int { FACE_NORMAL = 0, FACE_CHECKED = 1, FACE_THIRD = 2 };
    enum DisplayMode : int { DM_SWAP = 0, DM_OVERLAY = 1 };
    enum TouchRule : int { TR_TOGGLE = 0, TR_CHECK_ONLY = 1 };
    static constexpr float kScrollCancelDistance = 20;

    // Called with the box whenever its state is set, unless silently.
    Delegate<void, UIBase*> changeDelegate;

    // The core: nothing while the box is not selectable; otherwise stores the state, shows the
    // faces, tells the delegate (unless silent) and runs the state's action. The middle flag has
    // no effect.
    void setChecked(bool checked, bool unused, bool silent);
    // Only when the state changes; with and without the change event.
    void setChecked(bool checked);
    void setCheckedWithoutChangeCallFunc(bool checked);
    // Always, with the change event.
    void setCheckedForce(bool checked);
    bool isChecked() const { return checked_; }
    // false: the box shows only its third face and ignores taps and state changes; true: it takes
    // them again and shows the faces of its state.
    void setSelect(bool selectable);
    bool isSelect() const { return selectable_; }

    void setTouchRule(int rule) { touchRule_ = rule; }
    int getTouchRule() const { return touchRule_; }
    int getDisplayMode() const { return displayMode_; }
    int getCheckedActionId() const { return checkedActionId_; }
    int getUncheckedActionId() const { return uncheckedActionId_; }
    bool isPressed() const { return pressed_; }
    // The face's player, or null.
    AniPlayer* getFacePlayer(int face) const;
    // Replaces the normal (0) or checked (1) face; the old player leaves on the next turn.
    void setAnimationID(const AnimationID& id, int face);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Also remembers the position as the box's home position.
    void setPosition(engine::Vec2 position) override;
    using UIBase::setPosition;
    // Places the box at its rectangle's anchor point and keeps the faces centred in the rectangle.
    void setAnchorType(int type) override;

protected:
    UICheckBoxBase() = default;

    // The editor initialisation shared by both check boxes.
    bool initCheckBox(const std::string& formName, const std::string& elementName,
                      const UISourceControlData& record, bool swallow);
    // Whether the form manager's touch guard also holds this box back.
    bool respectTouchGuard_ = false;

private:
    void showFaces();
    void runStateAction(int actionId);
    bool touchInside(const engine::Touch* touch) const;
    bool movedSincePress() const;
    void placeFaces();

    std::array<WeakNodeRef<AniPlayer>, 3> faces_;
    int displayMode_ = DM_SWAP;
    bool checked_ = false;
    engine::Vec2 pressOrigin_;
    bool pressed_ = false;
    int checkedActionId_ = -1;
    int uncheckedActionId_ = -1;
    int touchRule_ = TR_TOGGLE;
    bool selectable_ = true;
    bool translate_ = false;
};

// The radio rule of a check-box group: the named elements below `group` that are check boxes of
// class Box take touch rule 1, and a change of any of them leaves it checked and every other member
// unchecked, silently. Answers the members, in list order.
template <class Box>
std::vector<Box*> joinRadioGroup(UIBase* group, const std::vector<std::string>& names) {
    std::vector<Box*> members;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        auto* box = dynamic_cast<Box*>(group->findChildByName(group->getFormName(), name));
        if (box && box != group) members.push_back(box);
    }
    std::vector<WeakNodeRef<Box>> refs(members.begin(), members.end());
    for (Box* box : members) {
        box->setTouchRule(UICheckBoxBase::TR_CHECK_ONLY);
        box->changeDelegate += [refs](UIBase* changed) {
            for (const WeakNodeRef<Box>& ref : refs) {
                if (Box* member = ref.get()) member->setCheckedWithoutChangeCallFunc(member == changed);
            }
        };
    }
    return members;
}

// The member names of a group's value: "|"-separated, empty pieces kept (and skipped later).
inline std::vector<std::string> splitMemberNames(const std::string& text) {
    return Tools::split(text, "|");
}

}  // namespace cc
