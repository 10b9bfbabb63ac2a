/*
 * Moves a set of form controls to a common point and back, driven by a check box. init only stores
 * the names from the record and posts wire(), which looks them up under the form's root, records
 * each child's home and subscribes to the box. From then on box toggles, fold() and unfold() all
 * go through move(). Until wire() has succeeded, move() does nothing.
 */
#include "orvCore/component/ui/UIShrinkGroup.h"

#include <algorithm>

#include "engine/core/actions/act.h"
#include "engine/core/queue.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/ui/UICheckBox.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"

namespace cc {

bool UIShrinkGroup::init(const std::string& formName, const std::string& elementName,
                         const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    placeAtEditorRect(this, formName, elementName);
    setAnchorType(UIAT_CENTER);
    setEnterActionId(values.getInt(0, -1));
    setOutActionId(values.getInt(1, -1));
    checkBoxName_ = values.getString(2);
    childrenText_ = values.getString(3);
    levelVariable_ = values.getInt(4, -1);
    duration_ = values.getFloat(5);
    foldPointName_ = values.getString(6);
    applyEditorHidden(this, formName, elementName);
    // The form's other elements exist once the form is built.
    engine::MainQueue::shared().postFor(this, [this] { wire(); });
    return true;
}

// Climbs from the group to the top of the tree and goes on after a match, so the outermost control
// whose element name equals the form name wins. Returns null when there is none.
UIBase* UIShrinkGroup::formRoot() {
    UIBase* root = nullptr;
    for (engine::Node* node = this; node; node = node->parent()) {
        auto* control = dynamic_cast<UIBase*>(node);
        if (control && control->getFormName() == getFormName() && control->getElementName() == getFormName())
            root = control;
    }
    return root;
}

// With a variable index, each move() overwrites a level given to setCurrentLevel; with a negative
// index that level stays.
void UIShrinkGroup::refreshLevel() {
    if (levelVariable_ >= 0)
        currentLevel_ = EditorDataManager::getInstance()->getSystemVariateValue(levelVariable_);
}

void UIShrinkGroup::wire() {
    if (initialised_) return;
    UIBase* root = formRoot();
    if (!root) return;
    auto* box = dynamic_cast<UICheckBox*>(root->findChildByName(getFormName(), checkBoxName_));
    if (!box) return;  // only a framework check box controls a group
    checkBox_ = box;

    const std::vector<std::string> parts = Tools::split(childrenText_, "|");
    // The bound skips an incomplete last triple: "a|1|0|b" yields only a. Names not found in the
    // form are skipped too.
    for (size_t i = 0; i + 2 < parts.size(); i += 3) {
        UIBase* child = root->findChildByName(getFormName(), parts[i]);
        if (!child) continue;
        ShrinkChildData data;
        data.child = child;
        data.level = Tools::toInt(parts[i + 1]);
        data.order = Tools::toInt(parts[i + 2]);
        data.home = child->getHomePosition();
        children_.push_back(data);
    }
    // Equal orders keep their sequence from the record. The order only decides who is handled
    // first in move(); the animations have no stagger.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const ShrinkChildData& a, const ShrinkChildData& b) { return a.order < b.order; });
    // Kept in world space because the children may have different parents; move() converts it for
    // each. Without a fold point element the group's own origin serves.
    if (UIBase* point = root->findChildByName(getFormName(), foldPointName_)) {
        const engine::Rect& touch = point->getTouchRect();
        foldPointWorld_ = point->toWorld({touch.midX(), touch.midY()});
    } else {
        foldPointWorld_ = toWorld({0, 0});
    }
    // Must be set before the first move(), which returns at once otherwise.
    initialised_ = true;
    refreshLevel();
    // The children start as the box says.
    move(box->isChecked(), false);
    // The subscription holds the group weakly, so a toggle after the group is gone does nothing.
    WeakNodeRef<UIShrinkGroup> self(this);
    box->changeDelegate += [self](UIBase* changed) {
        UIShrinkGroup* group = self.get();
        auto* checkBox = dynamic_cast<UICheckBox*>(changed);
        if (!group || !checkBox) return;
        group->move(checkBox->isChecked(), true);
    };
}

void UIShrinkGroup::fold(bool animated) {
    move(true, animated);
}

void UIShrinkGroup::unfold(bool animated) {
    move(false, animated);
}

// At current level 1, children of level 0 and 1 move, while a child of level 2 keeps its position
// and visibility.
void UIShrinkGroup::move(bool folding, bool animated) {
    if (!initialised_) return;
    refreshLevel();
    folded_ = folding;
    const bool moving = animated && duration_ > 0;
    for (ShrinkChildData& data : children_) {
        UIBase* child = data.child.get();
        if (!child || data.level > currentLevel_) continue;
        engine::Node* space = child->parent();
        const engine::Vec2 point = space ? space->toLocal(foldPointWorld_) : foldPointWorld_;
        // A running fold must stop first: its closing hide would otherwise make a child vanish
        // after it had been unfolded.
        child->stopActionsTagged(kFoldActionTag);
        if (!moving) {
            child->setPosition(folding ? point : data.home);
            child->setVisible(!folding);
            continue;
        }
        engine::Action* action = nullptr;
        if (folding) {
            action = engine::act::sequence(
                {engine::act::ease(engine::act::Ease::SineOut, engine::act::moveTo(duration_, point)),
                 engine::act::hide()});
        } else {
            // Shown before the move so that the way back is visible; a fold hides only at its end.
            child->setVisible(true);
            action = engine::act::ease(engine::act::Ease::SineOut, engine::act::moveTo(duration_, data.home));
        }
        action->setTag(kFoldActionTag);
        child->run(action);
    }
    UICheckBox* box = checkBox_.get();
    // The box stays busy for the same duration as the moves. An instant change leaves it free.
    if (box && moving) {
        box->setBusy(true);
        WeakNodeRef<UICheckBox> held(box);
        box->run(engine::act::sequence({engine::act::delay(duration_), engine::act::call([held] {
                                            if (UICheckBox* live = held.get()) live->setBusy(false);
                                        })}));
    }
}

}  // namespace cc
