/*
 * Flows a panel's child controls into rows and keeps them placed as items come and go. Items are
 * held as weak references next to the node tree, and one counts only while it is alive and still a
 * child of this panel. Adding and removing edit that list and then run the layout unless
 * auto-layout is off; the form's creation, ready and enter steps run it regardless. The layout
 * works in two passes: it first breaks the items into rows and measures them, then positions each
 * row from the top down.
 */
#include "orvCore/component/ui/UIFlowLayoutPanel.h"

#include <algorithm>

#include "engine/core/queue.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"

namespace cc {

UIFlowLayoutPanel::UIFlowLayoutPanel(const std::string& formName, const std::string& elementName,
                                     const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool UIFlowLayoutPanel::initWith(const std::string& formName, const std::string& elementName,
                                 const UISourceControlData& record) {
    UIBase::init();
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    placeAtEditorRect(this, formName, elementName);
    setAnchorType(UIAT_CENTER);
    setEnterActionId(values.getInt(0, -1));
    setOutActionId(values.getInt(1, -1));
    horizontalSpacing_ = values.getFloat(2);
    verticalSpacing_ = values.getFloat(3);
    horizontalLayout_ = values.getInt(4);
    verticalLayout_ = values.getInt(5, FVL_CENTER);
    // Shorter records keep the member's default of 1, a block centred in the panel.
    if (values.size() >= 7) blockAlignment_ = values.getInt(6);
    applyEditorHidden(this, formName, elementName);
    return true;
}

bool UIFlowLayoutPanel::initWith(engine::Size size, int horizontalLayout, int verticalLayout,
                                 int blockAlignment, int horizontalSpacing, int verticalSpacing) {
    UIBase::init();
    setAnchorType(UIAT_CENTER);
    setContentSize(size);
    setPosition(size.width / 2, size.height / 2);
    setHomePosition(position());
    horizontalLayout_ = horizontalLayout;
    verticalLayout_ = verticalLayout;
    blockAlignment_ = blockAlignment;
    horizontalSpacing_ = static_cast<float>(horizontalSpacing);
    verticalSpacing_ = static_cast<float>(verticalSpacing);
    return true;
}

// Drops references whose control is gone or now hangs under another parent, so items_ holds just
// what getItems would return.
void UIFlowLayoutPanel::prune() {
    std::erase_if(items_, [this](const WeakNodeRef<UIBase>& ref) {
        UIBase* item = ref.get();
        return !item || item->parent() != this;
    });
}

std::vector<UIBase*> UIFlowLayoutPanel::getItems() const {
    std::vector<UIBase*> items;
    for (const auto& ref : items_) {
        UIBase* item = ref.get();
        if (item && item->parent() == this) items.push_back(item);
    }
    return items;
}

void UIFlowLayoutPanel::pushBack(UIBase* control) {
    if (!control) return;
    // Only a control without a parent is adopted. One that belongs to another parent is left
    // there, and the check below ends the call before it gets into the list.
    if (!control->parent()) addElement(control);
    if (control->parent() != this) return;
    prune();
    items_.emplace_back(control);
    control->setAnchorType(UIAT_CENTER);
    if (autoLayout_) doLayout();
}

// Hiding and unlisting take effect at once, so the next layout closes the gap, while the control
// stays a child until the queued removal runs. Callers must pass a control that is not null.
void UIFlowLayoutPanel::takeOut(UIBase* control) {
    control->setVisible(false);
    std::erase_if(items_, [control](const WeakNodeRef<UIBase>& ref) { return ref.is(control); });
    engine::Ptr<UIBase> keep(control);
    engine::MainQueue::shared().postFor(control, [control] { control->removeFromParent(); });
}

void UIFlowLayoutPanel::remove(UIBase* control) {
    if (!control) return;
    const std::vector<UIBase*> items = getItems();
    if (std::find(items.begin(), items.end(), control) == items.end()) return;
    takeOut(control);
    if (autoLayout_) doLayout();
}

void UIFlowLayoutPanel::remove(int index) {
    // The index counts live items in list order, as getItems returns them, not slots of items_,
    // which may still hold dead references.
    const std::vector<UIBase*> items = getItems();
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    remove(items[index]);
}

void UIFlowLayoutPanel::removeAll() {
    // getItems returns a separate vector, so takeOut can erase from items_ during the loop. The
    // layout waits until all are out.
    for (UIBase* item : getItems())
        takeOut(item);
    if (autoLayout_) doLayout();
}

void UIFlowLayoutPanel::doLayout() {
    prune();
    const float W = contentSize().width;
    const float H = contentSize().height;
    struct Row {
        std::vector<UIBase*> items;
        float width = 0;
        float height = 0;
    };
    std::vector<Row> rows;
    float running = 0;  // the row's width so far, with a spacing after each item
    for (UIBase* item : getItems()) {
        const engine::Size size = item->contentSize();
        // With W 100, spacing 10 and three items 40 wide, running goes 0, 50, 100: the second item
        // fits (50 + 40 <= 100), the third does not (100 + 40) and opens a new row. The test for
        // an empty row lets an item wider than W stand alone instead of opening rows forever.
        if (rows.empty() || (!rows.back().items.empty() && running + size.width > W)) {
            // running carries a spacing after the last item too, which is taken off here: 100 - 10
            // leaves a row width of 90.
            if (!rows.empty()) rows.back().width = running - horizontalSpacing_;
            rows.emplace_back();
            running = 0;
        }
        Row& row = rows.back();
        row.items.push_back(item);
        running += size.width + horizontalSpacing_;
        row.height = std::max(row.height, size.height);
    }
    if (!rows.empty()) rows.back().width = running - horizontalSpacing_;

    float total = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        total += rows[r].height + (r ? verticalSpacing_ : 0);

    float top = H / 2;
    // y grows upwards from the panel's centre. With H 200 and a total of 120, centring starts at
    // 100 - 40 = 60 and bottom alignment at 100 - 80 = 20, which ends the block at -100.
    if (blockAlignment_ == 1) top = H / 2 - (H - total) / 2;
    if (blockAlignment_ == 2) top = H / 2 - (H - total);
    for (const Row& row : rows) {
        float x = -W / 2;
        if (horizontalLayout_ == FHL_CENTER) x = -row.width / 2;
        if (horizontalLayout_ == FHL_RIGHT) x = W / 2 - row.width;
        for (UIBase* item : row.items) {
            const engine::Size size = item->contentSize();
            float y = top - row.height / 2;
            if (verticalLayout_ == FVL_TOP) y = top - size.height / 2;
            if (verticalLayout_ == FVL_BOTTOM) y = top - row.height + size.height / 2;
            const engine::Vec2 position{x + size.width / 2, y};
            item->setPosition(position);
            // The home position moves along, so both name the same flowed place.
            item->setHomePosition(position);
            x += size.width + horizontalSpacing_;
        }
        top -= row.height + verticalSpacing_;
    }
    // Only the height ever grows. Taking items out later does not shrink the panel back.
    if (total > H) setContentSize({W, total});
}

void UIFlowLayoutPanel::onChildCreateComplete() {
    UIBase::onChildCreateComplete();
    std::vector<UIBase*> children = getChildElements();
    // Items flow in z order, and the stable sort keeps children of equal z in the order they were
    // listed.
    std::stable_sort(children.begin(), children.end(),
                     [](const UIBase* a, const UIBase* b) { return a->z() < b->z(); });
    for (UIBase* child : children) {
        if (child->parent() != this) continue;
        items_.emplace_back(child);
        child->setAnchorType(UIAT_CENTER);
    }
    doLayout();
}

void UIFlowLayoutPanel::onFormReadyLogic() {
    UIBase::onFormReadyLogic();
    doLayout();
}

void UIFlowLayoutPanel::beforeRunEnterAction() {
    doLayout();
    UIBase::beforeRunEnterAction();
}

}  // namespace cc
