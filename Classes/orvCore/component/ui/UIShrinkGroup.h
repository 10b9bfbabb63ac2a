// cc::UIShrinkGroup: control type 16, a group that folds some controls of its form into a point and
// out again when a framework check box (cc::UICheckBox) of the form toggles: checked folds,
// unchecked unfolds. Each named child has a level; only children whose level is at most the current
// level take part (the current level is a system variable, or 0).
//
// Values (type 16 records): 0 enter action, 1 out action, 2 element name of the controlling check
// box, 3 the children as "|"-separated triples "name|level|order", 4 index of the system variable
// holding the current level (negative: none), 5 fold duration in seconds, 6 element name whose
// rectangle centre is the fold point.
//
// The group wires itself on the next main-thread turn (once its form is built); without a framework
// check box of that name it stays still. A fold moves each child from its home position to the fold
// point with a sine ease-out and hides it; an unfold shows it and moves it back; the box is busy
// while the children move.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UICheckBox;

class UIShrinkGroup : public CreateT<UIShrinkGroup, UIBase> {
public:
    struct ShrinkChildData {
        WeakNodeRef<UIBase> child;
        int level = 0;
        int order = 0;
        engine::Vec2 home;  // in the child's parent space
    };
    static constexpr int kFoldActionTag = 9100;

    UIShrinkGroup() = default;
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);

    // Folds (or unfolds) the children whose level is at most the current level.
    void fold(bool animated);
    void unfold(bool animated);
    bool isFolded() const { return folded_; }
    bool isInitialised() const { return initialised_; }
    int getCurrentLevel() const { return currentLevel_; }
    void setCurrentLevel(int level) { currentLevel_ = level; }
    float getDuration() const { return duration_; }
    const std::vector<ShrinkChildData>& getChildren() const { return children_; }
    UICheckBox* getCheckBox() const { return checkBox_.get(); }

private:
    void wire();
    UIBase* formRoot();
    void move(bool folding, bool animated);
    void refreshLevel();

    engine::Vec2 foldPointWorld_;
    std::vector<ShrinkChildData> children_;
    WeakNodeRef<UICheckBox> checkBox_;
    int currentLevel_ = 0;
    float duration_ = 0;
    bool initialised_ = false;
    bool folded_ = false;
    std::string checkBoxName_;
    std::string childrenText_;
    std::string foldPointName_;
    int levelVariable_ = -1;
};

}  // namespace cc
