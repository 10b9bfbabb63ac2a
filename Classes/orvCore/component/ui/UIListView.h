// cc::UIListView: control type 8, the scrolling list of the editor forms (leaderboard, ranking, shop
// and reward lists). It wraps the framework's list (cc::CustomListView), turns its editor children
// into items, and offers a pool mode in which a few cells are reused for a long list:
//
//   auto* list = dynamic_cast<cc::UIListView*>(form->findChildByName("shop", "tb1"));
//   list->removeAllItems();
//   list->pushBackCustomItem(cc::UIManager::getInstance()->createUIControlByName("shoplist", "bt1", true));
//   list->setUseItemPoolMode(true, true, 12, rows, [] { return Row::create(); },
//                            [](engine::Node* row, int index) { ... fill the row ... }, 0);
//
// Each item sits in a cell (a touch-enabled panel of the item's size, swallowing touches unless
// bListViewDefaultNotSwallowTouch is set); the cells forward their touches to the list, which drags.
//
// Pool mode (vertical lists): only the rows near the visible window have cells; each frame the list
// finds the visible rows, grows the pool by one cell when it is too small, keeps the container as
// long as the list, and hands every row that comes into view a free cell, calling the updater with
// (item, row). Rows stand from the top, each taking the prototype's height plus the margin; rows
// that take no room (height plus margin 0 or less) give no pool mode.
//
// Values (type 8 records): 0 anchor type, 1 enter action, 2 out action, 3 direction (1 vertical,
// 2 horizontal), 4 bounce (1), 5 gravity, 6 margin (float), 7 inertia (1), 8 magnetic type, 9 scroll
// bar (not 0), 10-11 its offset from the corner, 12 swallow touches (1; records of 13 values).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/widgets/panel.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/CustomListView.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UIListView : public CreateSimpleT<UIListView, UIBase> {
public:
    using ItemFactory = std::function<engine::Node*()>;
    using ItemUpdater = std::function<void(engine::Node* item, int row)>;
    using EventCallback = engine::ui::Scroller::EventCallback;
    using Direction = engine::ui::ScrollDirection;

    // When set, lists and their cells do not swallow touches.
    static bool bListViewDefaultNotSwallowTouch;
    static constexpr const char* UIListViewPauseScrollEventSTR = "_UIListViewPauseScrollEvent_";
    static constexpr const char* UIListViewResumeScrollEventSTR = "_UIListViewResumeScrollEvent_";
    static constexpr int kUpdaterZOrder = 10;

    UIListView() = default;
    UIListView(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);
    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    virtual void jumpToBottom();
    virtual void jumpToTop();
    virtual void jumpToLeft();
    virtual void jumpToRight();

    // ---- Items ----
    // Wraps the control in a new cell of its size, placed by its anchor type so that it fills the
    // cell, and appends the cell; the control's place in the cell becomes its home position.
    void pushBackCustomItem(UIBase* control);
    void insertCustomItem(UIBase* control, int index);
    // The same for a plain node (no anchor placement: its anchor point at the cell's).
    void pushBackCustomItem(engine::Node* node);
    void insertCustomItem(engine::Node* node, int index);
    // Every item and cell goes, with the pool state (pool mode ends).
    void removeAllItems();
    // The cells, in list order (pool mode: the pool's cells).
    std::vector<engine::ui::Panel*> getCells() const;
    // The item a cell holds, or null.
    static engine::Node* itemOfCell(const engine::ui::Panel* cell);

    // ---- Scrolling ----
    // Percent 0 is the top (vertical) or the left (horizontal).
    void scrollToPercent(float percent, float seconds, bool attenuated);
    void jumpToPercent(float percent);
    // Vertical: ((L - V) + p) * 100 / (L - V), clamped to 0..100 (container length L, view length V,
    // container position p); horizontal: the same measured from the left. 0 when L <= V.
    float getCurrentScrollPercent();
    void setDirection(Direction direction);
    Direction getDirection() const;

    // ---- Pool mode ----
    // Ends any pool mode and empties the list; with `use`, builds the pool (a vertical list only).
    void setUseItemPoolMode(bool use, bool allowEmptyPool, int poolSize, int itemCount, ItemFactory factory,
                            ItemUpdater updater, int preAddedCount);
    // A new row count; the rows in view stay in view.
    void setItemPoolAllShowCount(int count);
    // Every cell goes back to the free cells; the next frame fills the visible rows again.
    void forceRefreshInPoolMode();
    // The item now showing the row, or null.
    engine::Node* getItemByIndexInPoolMode(int row) const;
    bool isItemPoolMode() const { return poolMode_; }
    int getItemPoolAllShowCount() const { return itemCount_; }
    int getItemPoolSize() const { return static_cast<int>(poolCells_.size()); }
    // The first and last visible rows (last < first when none).
    std::pair<int, int> getVisibleRowsInPoolMode() const;

    // ---- The inner list ----
    engine::ui::Panel* getInnerContainer() const;
    void forceDoLayout();
    int addEventListener(EventCallback callback);
    CustomListView* getListView() const { return list_.get(); }

    void onFormReadyLogic() override;
    void setAnchorType(int type) override;
    void onChildCreateComplete() override;
    void alignWith(bool vertical, UIBase* a, UIBase* b) override;
    void beforeRunEnterAction() override;
    // The pool's per-frame work.
    void update(float dt) override;
    void onStageExit() override;

private:
    engine::ui::Panel* makeCell(engine::Node* item, bool placeByAnchor, bool swallow);
    void insertCell(engine::ui::Panel* cell, int index);
    void placeItems();
    void placeList();
    bool vertical() const;
    float viewLength() const;
    float containerLength() const;
    float listLength() const;
    float rowStride() const;
    engine::Vec2 rowPosition(const engine::ui::Panel* cell, int row) const;
    void growPool();
    // False (pool mode ended, one log line) when the pool's rows take no room.
    bool keepPoolModeForRows();
    void setContainerLength(float length, bool keepPosition);
    void clearPool();

    WeakNodeRef<CustomListView> list_;
    std::vector<WeakNodeRef<engine::ui::Panel>> cells_;

    bool poolMode_ = false;
    bool allowEmptyPool_ = false;
    int poolSize_ = 0;
    int itemCount_ = 0;
    engine::Size prototypeSize_;
    std::vector<engine::Ptr<engine::ui::Panel>> poolCells_;
    std::vector<engine::ui::Panel*> freeCells_;
    std::map<engine::ui::Panel*, int> cellRows_;
    std::map<int, engine::ui::Panel*> rowCells_;
    ItemFactory factory_;
    ItemUpdater updater_;
    bool relayoutPending_ = false;
};

}  // namespace cc
