/*
 * Builds a check box from editor data and moves it between its states. initCheckBox creates the
 * face players, applies the starting state and installs the touch listener. An accepted press
 * records where the box stands; a release that counts as a tap goes through the touch rule to the
 * three-argument setChecked, which the other setters also use. That sets the state, then the
 * faces, tells the change delegate and last runs the editor action. Faces are weak references, so
 * code using one tests for null.
 */
#include "orvCore/component/ui/UICheckBoxBase.h"

#include <cmath>

#include "engine/core/actions/act.h"
#include "engine/core/queue.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

constexpr int kFaceFields[3][3] = {
    {UILayoutData::FDT_ANI_FILE, UILayoutData::FDT_ANI_ACTION, UILayoutData::FDT_ANI_SEQUENCE},
    {UILayoutData::FDT_ANI2_FILE, UILayoutData::FDT_ANI2_ACTION, UILayoutData::FDT_ANI2_SEQUENCE},
    {UILayoutData::FDT_ANI3_FILE, UILayoutData::FDT_ANI3_ACTION, UILayoutData::FDT_ANI3_SEQUENCE},
};

}  // namespace

bool UICheckBoxBase::initCheckBox(const std::string& formName, const std::string& elementName,
                                  const UISourceControlData& record, bool swallow) {
    UIBase::init();
    const UIManager* ui = UIManager::getInstance();
    const UIControlValues values(record);
    translate_ = values.getInt(8) == 1;
    displayMode_ = values.getInt(7);
    auto field = [&](int f) { return ui->getBlockDataByType(formName, elementName, f); };

    // 1. The faces whose action id is not negative.
    for (int face = FACE_NORMAL; face <= FACE_THIRD; ++face) {
        const int actionId = field(kFaceFields[face][1]);
        if (actionId < 0) continue;
        const int sequence = field(kFaceFields[face][2]);
        // Sequence -1 becomes 0 and loops; sequence 3, for example, is passed on as 3 with
        // APS_HOLD.
        const bool held = sequence != -1;
        AniPlayer* player =
            AniPlayer::create(ui->getAniFileNameByUIAniID(field(kFaceFields[face][0])), actionId,
                              held ? sequence : 0, true, held ? APS_HOLD : APS_LOOP, APT_FORWARD);
        if (!player) continue;
        if (translate_) {
            player->setCheckI18nFunc(
                [](const std::string& path) {
                    return MultiLanguageManager::getInstance()->getCurrentLanguageFontPath(path);
                },
                "");
        }
        player->setCascadeColorEnabled(true);
        player->setCascadeOpacityEnabled(true);
        add(player, face);
        // showFaces never touches the third face, so it is hidden here and stays so until
        // setSelect(false).
        if (face == FACE_THIRD) player->setVisible(false);
        faces_[face] = player;
    }

    // 2. Z-order, the rectangle's centre (remembered as the home position) and the size.
    setUIZOrder(field(UILayoutData::FDT_ZORDER));
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    setContentSize(rect.size);
    setPosition(Tools::ConvertPointFromGL({rect.midX(), rect.midY()}));

    // 3. Anchor, actions, the first state, user touch.
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    checkedActionId_ = values.getInt(4, -1);
    uncheckedActionId_ = values.getInt(5, -1);
    // The full setter is needed because checked_ already starts false: the one-argument form would
    // skip a value of 0 and leave the faces unset. It also runs the state's action, so both action
    // ids must be read first.
    setChecked(values.getInt(3) == 1, false, false);
    setEnableUserTouch(values.getInt(6) == 1);

    // 4. The touch listener, the name, hidden at creation.
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(swallow);
    listener->onBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    // A cancelled touch only clears the flag: the state stays and touchCancel_ is not fired,
    // unlike a release outside the box.
    listener->onCancelled = [this](engine::Touch*, engine::Event*) { pressed_ = false; };
    if (engine::Events* events = engine::Events::current()) events->add(listener, this);
    setTouchListener(listener);
    setUIElementName(formName, elementName);
    if (field(UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

AniPlayer* UICheckBoxBase::getFacePlayer(int face) const {
    if (face < FACE_NORMAL || face > FACE_THIRD) return nullptr;
    return faces_[face].get();
}

// ---- State ----

void UICheckBoxBase::showFaces() {
    AniPlayer* normal = faces_[FACE_NORMAL].get();
    AniPlayer* checked = faces_[FACE_CHECKED].get();
    if (displayMode_ == DM_OVERLAY) {
        if (checked) checked->setVisible(checked_);
        if (normal) normal->setVisible(true);
    } else if (displayMode_ == DM_SWAP) {
        if (checked) checked->setVisible(checked_);
        if (normal) normal->setVisible(!checked_);
    }
}

void UICheckBoxBase::runStateAction(int actionId) {
    if (actionId == -1) return;
    // Busy from the action's start to its end: the box takes no touch meanwhile.
    UIEditorActions::runGameAction(this, actionId, [](engine::Action* action) -> engine::Action* {
        if (!action) return nullptr;
        return engine::act::sequence({engine::act::call([](engine::Node* node) {
                                          if (auto* box = dynamic_cast<UIBase*>(node)) box->setBusy(true);
                                      }),
                                      action, engine::act::call([](engine::Node* node) {
                                          if (auto* box = dynamic_cast<UIBase*>(node)) box->setBusy(false);
                                      })});
    });
}

// The delegate runs after the state and faces are set, so a listener reads the new isChecked().
// Silent leaves out only the delegate; the state's action still runs.
void UICheckBoxBase::setChecked(bool checked, bool, bool silent) {
    if (!selectable_) return;
    checked_ = checked;
    showFaces();
    if (!silent && !changeDelegate.empty()) {
        engine::Ptr<UIBase> keep(this);
        changeDelegate(this);
    }
    runStateAction(checked ? checkedActionId_ : uncheckedActionId_);
}

void UICheckBoxBase::setChecked(bool checked) {
    if (checked != checked_) setChecked(checked, false, false);
}

// A radio group calls this on its members from their change delegate: being silent, it does not
// set off that delegate again for each member it unchecks.
void UICheckBoxBase::setCheckedWithoutChangeCallFunc(bool checked) {
    if (checked != checked_) setChecked(checked, false, true);
}

void UICheckBoxBase::setCheckedForce(bool checked) {
    setChecked(checked, false, false);
}

void UICheckBoxBase::setSelect(bool selectable) {
    selectable_ = selectable;
    if (selectable) {
        if (AniPlayer* third = faces_[FACE_THIRD].get()) third->setVisible(false);
        // In a display mode other than 0 or 1 showFaces changes nothing, so the normal face is
        // brought back here; in mode 0 a checked box hides it again straight after.
        if (AniPlayer* normal = faces_[FACE_NORMAL].get()) normal->setVisible(true);
        showFaces();
        return;
    }
    for (int face = FACE_NORMAL; face <= FACE_THIRD; ++face) {
        if (AniPlayer* player = faces_[face].get()) player->setVisible(face == FACE_THIRD);
    }
}

void UICheckBoxBase::setAnimationID(const AnimationID& id, int face) {
    if (face != FACE_NORMAL && face != FACE_CHECKED) return;
    if (AniPlayer* old = faces_[face].get()) {
        old->setVisible(false);
        engine::Ptr<AniPlayer> held(old);
        // The old player is already hidden but is detached later; the captured reference keeps it
        // alive until then.
        engine::MainQueue::shared().post([held] { held->detach(true); });
    }
    faces_[face].reset();
    AniPlayer* player = AniPlayer::create(id);
    if (!player) return;
    player->setCascadeColorEnabled(true);
    player->setCascadeOpacityEnabled(true);
    add(player, face);
    faces_[face] = player;
    placeFaces();
    showFaces();
}

// ---- Placement ----

void UICheckBoxBase::setPosition(engine::Vec2 position) {
    UIBase::setPosition(position);
    setHomePosition(position);
}

void UICheckBoxBase::placeFaces() {
    // The faces sit relative to the box's anchor point, so the opposite offset brings them back to
    // the centre: an anchor offset of (-50, 20) puts them at (50, -20).
    const engine::Vec2 offset = -anchorOffsetFromCentre(getAnchorType(), contentSize());
    for (const WeakNodeRef<AniPlayer>& face : faces_) {
        if (AniPlayer* player = face.get()) player->setPosition(offset);
    }
}

// The base call comes first because placeFaces reads the type back through getAnchorType().
void UICheckBoxBase::setAnchorType(int type) {
    UIBase::setAnchorType(type);
    setPosition(anchorPositionInParent(this, type));
    placeFaces();
}

// ---- Touch ----

bool UICheckBoxBase::touchInside(const engine::Touch* touch) const {
    return getTouchRectInWorldTransform().contains(touch->location());
}

bool UICheckBoxBase::movedSincePress() const {
    if (UIManager::getInstance()->isIgnoreScrollCheck()) return false;
    // Measures how far the box itself moved, not the finger, and each axis alone. For a box
    // pressed at (100, 300), ending at (100, 318) or (115, 315) is still a tap, but (100, 320) is
    // not.
    const engine::Vec2 now = toWorld({0, 0});
    return std::fabs(now.x - pressOrigin_.x) >= kScrollCancelDistance ||
           std::fabs(now.y - pressOrigin_.y) >= kScrollCancelDistance;
}

bool UICheckBoxBase::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isShownInTree(this) || !isTouchAdmitted() || touch->id() != 0 || isRunningEnterOrOutAction() ||
        !getEnableUserTouch() || isBusy() || !selectable_)
        return false;
    if (respectTouchGuard_ && UIManager::getInstance()->getSingleTouchCounter() > 0) return false;
    if (!touchInside(touch)) return false;
    pressed_ = true;
    pressOrigin_ = toWorld({0, 0});
    engine::Ptr<UIBase> keep(this);
    fireTouchCallback(touchEnter_);
    return true;
}

void UICheckBoxBase::onTouchMoved(engine::Touch*, engine::Event*) {}

void UICheckBoxBase::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The callbacks may release the box, and pressed_ is written after them, so a reference is
    // held to the end.
    engine::Ptr<UIBase> keep(this);
    if (touchInside(touch) && !movedSincePress()) {
        // Fires before the state changes, so the callback still reads the old isChecked(). Under
        // TR_CHECK_ONLY it also fires for a box already checked, whose state then stays as it is.
        if (pressed_) fireTouchCallback(touchEnd_);
        if (touchRule_ == TR_TOGGLE) {
            setChecked(!checked_, false, false);
        } else if (touchRule_ == TR_CHECK_ONLY && !checked_) {
            setChecked(true, false, false);
        }
    } else {
        fireTouchCallback(touchCancel_);
    }
    pressed_ = false;
}

}  // namespace cc
