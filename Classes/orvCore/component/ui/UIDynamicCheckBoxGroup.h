// cc::UIDynamicCheckBoxGroup: control type 23, a horizontal bar of tabs over a row of form pages. The
// chosen tab widens to S = W x (selected-width percent) / 100 and the others share the rest,
// U = (W - S) / (count - 1); each tab shows a stretched image, an optional title and an animation, and
// a marker may slide under the chosen tab. Each tab may own a page, a whole form created by name; the
// pages stand side by side in a horizontal paged list under the bar, so the player changes page by
// tapping a tab or by swiping the list, and the bar follows. Locked tabs show their own image and
// animation, have no page in the list and cannot be chosen.
//
// Tab centres (container x, truncated): j < s: U j + U/2; j = s: U j + S/2; j > s: S + U (j - 1) + U/2.
// A change of tab re-lays the bar on the next frame: every move and scale animates over the re-layout
// duration with the editor's eases (action tag 9001).
//
// Values (type 23 records): 0/1 enter and out actions, 2 tab count, 3/4 normal and selected image,
// 5 initial tab, 6 selected width percent, 7 "|" list of animation actions (normal, selected, locked
// per tab; block field 3 is added to each), 8-9 normal and 10-11 selected animation position, 12-13
// the animation's move duration and ease, 14 "|" list of titles (translated as a whole), 15 the label
// whose style the titles copy ("form|element"), 16-17 title position, 18 title visibility (0 always,
// 1 never, 2 selected only, 3 the others only), 19-20 re-layout duration and ease, 21 "|" list of page
// form names ("empty": none), 22 page behind (stacked pages), 23 z-order of the page list, 24 keep
// touch during a switch (1), 26 action run when a tab is chosen, 27 locked image, 28 "|" list of
// locked tabs, 29-30 locked animation position, 31 marker image ("empty": none), 32 marker ease,
// 33 "|" list of four page actions (stacked pages). Block fields 1 container z-order, 2 UI animation
// file of the tab animations, 3 action offset, 9-12 rectangle, 15-17 fitting when the form is ready.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/events.h"
#include "engine/media/texture.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/widgets/panel.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/CustomListView.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

// The width of one page slot of the page list.
extern int designItemWidth;

class UIDynamicCheckBoxGroup : public CreateSimpleT<UIDynamicCheckBoxGroup, UIBase> {
public:
    enum TabState : int { TS_NORMAL = 0, TS_SELECTED = 1, TS_LOCKED = 2 };
    enum TitleVisibility : int { TV_ALWAYS = 0, TV_NEVER = 1, TV_SELECTED = 2, TV_OTHERS = 3 };
    // Where a tip icon stands on a tab: a 3 x 3 grid (x: 0-2 left, 3-5 middle, 6-8 right; y in each
    // group: middle, top, bottom).
    enum TipNodePosType : int {};
    static constexpr int kLayoutActionTag = 9001;
    static constexpr int kPageTag = 111;
    static constexpr float kPageScrollSeconds = 0.2f;

    // The pages always live in the swipeable list.
    static bool bTouchScroll;
    // Extra x offset of the chosen tab's tip node.
    static float tipNodeOffsetXInSelect;

    // One tab of the bar.
    class DynamicControlNode : public CreateSimpleT<DynamicControlNode, engine::Node> {
    public:
        DynamicControlNode() = default;
        int index = 0;
        WeakNodeRef<engine::Sprite> sprite;
        WeakNodeRef<engine::Label> title;
        WeakNodeRef<AniPlayer> player;
        std::array<float, 3> scales{};  // by TabState
        engine::Rect touchRect;         // container coordinates
    };

    UIDynamicCheckBoxGroup() = default;
    UIDynamicCheckBoxGroup(const std::string& formName, const std::string& elementName,
                           const UISourceControlData& record);
    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    void onFormReadyLogic() override;
    void onChildCreateComplete() override;
    void onStageExit() override;
    // The bar's re-layout after a change of tab.
    void update(float dt) override;

    // Shows the tab's page (when the tab differs from the current page tab, or forced).
    void setCurrentLayerByIndex(int tab, bool force);
    // Chooses a tab (-1 and the chosen tab are ignored); the bar re-lays on the next frame.
    void setCurLayerIndex(int tab);
    // Locks a tab (its page leaves the list) or unlocks it (its page comes back in its place).
    void setControlUnOpen(int tab);
    void removeControlUnOpen(int tab);
    void jumpToIndex(int tab);
    void setCurrentListViewIndex(int position);
    // Tip icons on the tabs' tip nodes.
    void setNodeTipIcon(UIBase* icon, int tab, int tag, int positionType);
    void setNodeTipIconPosOffset(int tab, int tag, engine::Vec2 offset);
    void showNodeTipIcon(int tab, int tag, bool show);
    UIBase* getTipIcon(int tab, int tag) const;

    std::function<void(int)> tabChangedCallback;
    std::function<void(int)> lockedTabCallback;

    // ---- State, for owners and tests ----
    int getTabCount() const { return tabCount_; }
    int getSelectedTab() const { return selectedTab_; }
    int getCurrentPageTab() const { return currentPageTab_; }
    float getSelectedWidth() const { return selectedWidth_; }
    float getNormalWidth() const { return normalWidth_; }
    bool isDirty() const { return dirty_; }
    bool isLocked(int tab) const { return locked_.count(tab) != 0; }
    bool hasPages() const { return hasPages_; }
    // Kept for stacked pages, which this bar never uses (its pages always live in the list).
    bool isPageBehind() const { return pageBehind_; }
    const std::array<int, 4>& getPageActions() const { return pageActions_; }
    int getBlockValue() const { return blockValue_; }
    DynamicControlNode* getTab(int tab) const;
    engine::Node* getTabContainer() const { return container_.get(); }
    engine::Sprite* getMarker() const { return marker_.get(); }
    CustomListView* getPageList() const { return pageList_.get(); }
    UIBase* getPage(int tab) const;
    // -1 where absent.
    int getListPosition(int tab) const;
    int getTabOfListPosition(int position) const;
    engine::Node* getTipNode(int tab) const;
    // The x of tab j's centre with tab s chosen.
    float tabCentreX(int tab, int selected) const;

private:
    void readData(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void buildTabs();
    void buildPages();
    void rebuildPageMaps();
    void placePageList();
    void installTouch();
    void onListEvent(engine::ui::ScrollEvent event);
    void followMarker();
    int stateOf(int tab) const;
    float widthOf(int tab) const;
    engine::Texture* textureOf(int state) const;
    engine::Vec2 aniPositionOf(int state) const;
    int actionOf(int tab, int state) const;
    bool titleVisible(int tab) const;
    void computeWidths();
    void applyStaticLayout();
    engine::Action* eased(int type, engine::Action* action) const;
    void runLayoutAction(engine::Node* node, engine::Action* action);
    engine::ui::Panel* makePageItem(int tab);

    WeakNodeRef<engine::Sprite> marker_;
    int selectActionId_ = -1;
    bool dirty_ = false;
    bool animatedMove_ = false;
    bool hasPages_ = false;
    bool pageBehind_ = false;
    float selectedWidth_ = 0;
    float reLayoutDuration_ = 0;
    float aniMoveDuration_ = 0;
    float normalWidth_ = 0;
    int pageListZ_ = 0;
    int uiAniId_ = -1;
    int actionOffset_ = 0;
    int blockValue_ = 0;
    int tabCount_ = 0;
    int initialTab_ = 0;
    int selectedTab_ = 0;
    engine::Vec2 selectedAniPosition_;
    engine::Vec2 normalAniPosition_;
    engine::Vec2 lockedAniPosition_;
    int reLayoutEase_ = -1;
    int aniMoveEase_ = -1;
    int markerEase_ = -1;
    int titleVisibility_ = TV_ALWAYS;
    engine::Ptr<engine::Texture> selectedTexture_;
    engine::Ptr<engine::Texture> normalTexture_;
    engine::Ptr<engine::Texture> lockedTexture_;
    std::vector<int> aniActions_;
    std::vector<WeakNodeRef<DynamicControlNode>> tabs_;
    std::vector<engine::Ptr<UIBase>> pages_;
    std::vector<int> tabToList_;
    std::vector<int> listToTab_;
    std::map<int, std::string> pageNameByTab_;
    std::map<std::string, int> tabByPageName_;
    int currentPageTab_ = -1;
    WeakNodeRef<engine::Node> container_;
    int selectedWidthPercent_ = 0;
    std::unordered_set<int> locked_;
    std::array<int, 4> pageActions_{-1, -1, -1, -1};
    bool keepTouch_ = false;
    WeakNodeRef<CustomListView> pageList_;
    std::vector<WeakNodeRef<engine::Node>> tipNodes_;

    // Editor data kept for building.
    std::string normalImage_, selectedImage_, lockedImage_, markerImage_;
    std::vector<std::string> titles_;
    std::string titleStyleForm_, titleStyleElement_;
    engine::Vec2 titlePosition_;
    std::vector<std::string> pageNames_;
    int fitMode_ = 0;
    int scalePercentX_ = 100;
    int scalePercentY_ = 100;
    float lastContainerX_ = 0;
};

}  // namespace cc
