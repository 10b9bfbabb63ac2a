// cc::UIFlowLayoutPanel: control type 15, a panel that wraps its items into rows. The achievement
// form fills one from code:
//
//   auto* panel = dynamic_cast<cc::UIFlowLayoutPanel*>(form->findChildByName("achieve", "or3"));
//   panel->pushBack(cell);            // appended, centre-anchored, laid out
//
// Layout (coordinates from the panel's centre, width W, height H): items fill a row while the row's
// width plus the item's stays within W (an item wider than W takes a row of its own); rows stack
// from the block's top (block alignment: top, centre or bottom of the panel), each aligned left,
// centre or right, and items stand at the top, middle or bottom of their row. A block taller than
// the panel makes the panel that tall.
//
// Values (type 15 records): 0 enter action, 1 out action, 2-3 horizontal and vertical spacing,
// 4 horizontal layout (0 left, 1 centre, 2 right), 5 vertical layout in a row (0 top, 1 centre,
// 2 bottom), 6 block alignment (0 top, 1 centre, 2 bottom; records of 7 values).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UIFlowLayoutPanel : public CreateSimpleT<UIFlowLayoutPanel, UIBase> {
public:
    enum FlowHorizontalLayoutType : int { FHL_LEFT = 0, FHL_CENTER = 1, FHL_RIGHT = 2 };
    enum FlowVerticalLayoutType : int { FVL_TOP = 0, FVL_CENTER = 1, FVL_BOTTOM = 2 };

    UIFlowLayoutPanel() = default;
    UIFlowLayoutPanel(const std::string& formName, const std::string& elementName,
                      const UISourceControlData& record);
    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    // A panel made in code (UIFlowLayoutPanel::create(size, ...)): centre anchor, standing at half its size.
    UIFlowLayoutPanel(engine::Size size, int horizontalLayout, int verticalLayout, int blockAlignment,
                      int horizontalSpacing, int verticalSpacing) {
        initWith(size, horizontalLayout, verticalLayout, blockAlignment, horizontalSpacing, verticalSpacing);
    }
    bool initWith(engine::Size size, int horizontalLayout, int verticalLayout, int blockAlignment,
                  int horizontalSpacing, int verticalSpacing);

    // Appends the control as an item and an element of the panel, anchors it at its centre and lays
    // the panel out (with auto-layout on).
    void pushBack(UIBase* control);
    // The item hides, leaves the list, is removed from its parent on the next main-thread turn, and
    // the rest flows again at once.
    void remove(UIBase* control);
    void remove(int index);
    void removeAll();
    void doLayout();

    std::vector<UIBase*> getItems() const;
    void setAutoLayout(bool on) { autoLayout_ = on; }
    bool isAutoLayout() const { return autoLayout_; }
    void setHorizontalLayout(int layout) { horizontalLayout_ = layout; }
    void setVerticalLayout(int layout) { verticalLayout_ = layout; }
    void setBlockAlignment(int alignment) { blockAlignment_ = alignment; }
    void setSpacing(float horizontal, float vertical) {
        horizontalSpacing_ = horizontal;
        verticalSpacing_ = vertical;
    }
    int getHorizontalLayout() const { return horizontalLayout_; }
    int getVerticalLayout() const { return verticalLayout_; }
    int getBlockAlignment() const { return blockAlignment_; }
    float getHorizontalSpacing() const { return horizontalSpacing_; }
    float getVerticalSpacing() const { return verticalSpacing_; }

    void onFormReadyLogic() override;
    void onChildCreateComplete() override;
    // The items' own form-ready placement put them by the design screen: they flow again first.
    void beforeRunEnterAction() override;

private:
    void prune();
    void takeOut(UIBase* control);

    int horizontalLayout_ = FHL_LEFT;
    int verticalLayout_ = FVL_CENTER;
    int blockAlignment_ = 1;
    bool autoLayout_ = true;
    std::vector<WeakNodeRef<UIBase>> items_;
    float horizontalSpacing_ = 0;
    float verticalSpacing_ = 0;
};

}  // namespace cc
