/*
 * Builds a button with an overlay, a cool-down animation and a number on it, and keeps them in
 * step with a polled state. The three init versions take their data from a record, from arguments
 * or from block fields, then use the same helpers; adoptButton must come first, since the overlay
 * and the label are children of the button. Each update() lets the query fill wanted_ and compares
 * it with the shown values, so nodes are touched only on a change.
 */
#include "orvCore/component/ui/UISkillButton.h"

#include <utility>

#include "engine/core/queue.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"
#include "orvCore/component/ui/UIJoyStick.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

// The record as the inner button reads it: a button's values only (no press mode, no translate).
UISourceControlData buttonValues(const UISourceControlData& record) {
    // Works on a copy because init still reads values 9, 11 and 12 from the full record. Entries 0
    // to 8 remain: 13 entries become 9, and a shorter record is unchanged.
    UISourceControlData trimmed = record;
    if (trimmed.dataIndexes.size() > 9) trimmed.dataIndexes.resize(9);
    return trimmed;
}

}  // namespace

// Position and home are both zeroed, so the button sits on this control's origin and has its home
// there too. Without a button the control still exists, but the helpers below add nothing.
void UISkillButton::adoptButton(UIButton* button) {
    if (!button) return;
    button->setPosition(0, 0);
    button->setHomePosition({0, 0});
    add(button);
    button_ = button;
}

// Starts hidden to match shownReady_, which starts true; update() changes the visibility only when
// the ready state differs from it.
void UISkillButton::addOverlay(AniPlayer* overlay) {
    UIButton* button = button_.get();
    if (!overlay || !button) return;
    overlay->setVisible(false);
    button->add(overlay, 1);
    overlay_ = overlay;
}

// Starts empty and hidden to match a shown number of 0. The ARGB colour is split, as the label
// takes its colour and opacity separately.
void UISkillButton::addNumberLabel(const std::string& fontFile, uint32_t colour) {
    UIButton* button = button_.get();
    if (!button) return;
    engine::Label* label = engine::Label::bitmap(fontFile, "");
    if (!label) return;
    label->setColor(argbColor(colour));
    label->setOpacity(argbAlpha(colour));
    label->setVisible(false);
    button->add(label, 1);
    number_ = label;
}

bool UISkillButton::init(const std::string& formName, const std::string& elementName,
                         const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    const UIControlValues values(record);
    adoptButton(UIButton::create(formName, elementName, buttonValues(record)));
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) { return ui->getBlockDataByType(formName, elementName, f); };
    addOverlay(createStickPlayer(field(UILayoutData::FDT_ANI2_FILE), field(UILayoutData::FDT_ANI2_ACTION),
                                 field(UILayoutData::FDT_ANI2_SEQUENCE)));
    addNumberLabel(values.getString(9), values.getUInt(11));
    // Stays -1 when the record has no skill id; the value is handed to the state query as it is.
    skillId_ = values.getInt(12, -1);
    startUpdates();
    placeAtEditorRect(this, formName, elementName);
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    setUIElementName(formName, elementName);
    applyEditorHidden(this, formName, elementName);
    return true;
}

// The cool-down is only stored in wanted_ here; the first update() sees that it differs from the
// shown one and creates the player. A failed button does not fail init.
bool UISkillButton::init(const std::string& aniFileName, int actionId, const AnimationID& overlay,
                         const AnimationID& coolDown, const std::string& fontFile, int touchMode) {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    UIButton* button = UIButton::create();
    if (button && button->initWith(aniFileName, actionId, APS_LOOP, touchMode)) adoptButton(button);
    if (overlay.hasIds()) addOverlay(AniPlayer::create(overlay));
    addNumberLabel(fontFile, 0xFFFFFFFF);
    wanted_.coolDown = coolDown;
    if (button) setContentSize(button->contentSize());
    startUpdates();
    return true;
}

// Sets neither a cool-down nor a skill id, so the query gets -1 as the id and has to supply the
// cool-down itself.
bool UISkillButton::init(int formIndex, int elementIndex, const std::string& fontFile, int touchMode) {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    UIButton* button = UIButton::create();
    if (button && button->initWith(formIndex, elementIndex, touchMode)) adoptButton(button);
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) { return ui->getBlockDataByType(formIndex, elementIndex, f); };
    addOverlay(createStickPlayer(field(UILayoutData::FDT_ANI2_FILE), field(UILayoutData::FDT_ANI2_ACTION),
                                 field(UILayoutData::FDT_ANI2_SEQUENCE)));
    addNumberLabel(fontFile, 0xFFFFFFFF);
    if (button) setContentSize(button->contentSize());
    startUpdates();
    return true;
}

void UISkillButton::update(float dt) {
    if (stateQuery_) {
        // Calls a copy, so that a query which replaces itself through setStateQuery is not
        // destroyed while it runs. wanted_ persists between frames: a field the query leaves alone
        // keeps its last value.
        const StateQuery query = stateQuery_;
        query(this, wanted_, skillId_);
    }
    UIButton* button = button_.get();
    // A reference without ids is ignored, so clearing the wanted cool-down leaves the shown one as
    // it was.
    if (wanted_.coolDown.hasIds() && !(wanted_.coolDown == shownCoolDown_)) {
        shownCoolDown_ = wanted_.coolDown;
        if (!coolDownPlayer_ && !coolDownPending_) {
            // A new player joins the button on the next main-thread turn.
            AniPlayer* player = AniPlayer::create(shownCoolDown_);
            if (player && button) {
                // Blocks a second player while the first still waits in the queue.
                coolDownPending_ = true;
                // The strong pointer keeps the player alive until the button takes it, as
                // coolDownPlayer_ is only weak. The button is held weakly because it may be gone
                // by then.
                engine::Ptr<AniPlayer> hold(player);
                WeakNodeRef<UIButton> target(button);
                engine::MainQueue::shared().postFor(this, [this, hold, target] {
                    coolDownPending_ = false;
                    if (UIButton* owner = target.get()) {
                        owner->add(hold.get(), 1);
                        coolDownPlayer_ = hold.get();
                    }
                });
            }
        }
    }
    if (wanted_.ready != shownReady_) {
        shownReady_ = wanted_.ready;
        if (AniPlayer* overlay = overlay_.get()) overlay->setVisible(!shownReady_);
    }
    // A change from 0 to 3 shows "3"; a change to 0 or below hides the label.
    if (wanted_.number != shownNumber_) {
        shownNumber_ = wanted_.number;
        if (engine::Label* label = number_.get()) {
            label->setText(Tools::toString(shownNumber_));
            label->setVisible(shownNumber_ > 0);
        }
    }
}

// Before adoptButton there is no inner button, and only the control's own size changes.
void UISkillButton::setContentSize(engine::Size size) {
    UIBase::setContentSize(size);
    if (UIButton* button = button_.get()) button->setContentSize(size);
}

void UISkillButton::setVisible(bool visible) {
    UIBase::setVisible(visible);
    if (UIButton* button = button_.get()) button->setVisible(visible);
}

// The callbacks are handed to the inner button and not stored here, so set them after init;
// without a button they are lost.
void UISkillButton::setTouchEnterCallback(UITouchCallback callback) {
    if (UIButton* button = button_.get()) button->setTouchEnterCallback(std::move(callback));
}

void UISkillButton::setTouchingCallback(UITouchCallback callback) {
    if (UIButton* button = button_.get()) button->setTouchingCallback(std::move(callback));
}

void UISkillButton::setTouchEndCallback(UITouchCallback callback) {
    if (UIButton* button = button_.get()) button->setTouchEndCallback(std::move(callback));
}

void UISkillButton::setTouchDoubleCallback(UITouchCallback callback) {
    if (UIButton* button = button_.get()) button->setTouchDoubleCallback(std::move(callback));
}

void UISkillButton::setTouchCancelCallback(UITouchCallback callback) {
    if (UIButton* button = button_.get()) button->setTouchCancelCallback(std::move(callback));
}

// Switches the inner button only, whereas setEnableUserTouch below also changes the control
// itself.
void UISkillButton::setTouchEnable(bool enabled) {
    if (UIButton* button = button_.get()) button->setTouchEnable(enabled);
}

void UISkillButton::setEnableUserTouch(bool enabled) {
    UIBase::setEnableUserTouch(enabled);
    if (UIButton* button = button_.get()) button->setEnableUserTouch(enabled);
}

}  // namespace cc
