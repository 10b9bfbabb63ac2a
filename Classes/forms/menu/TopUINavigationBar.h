// TopUINavigationBar: the row of five tabs of the paged main menu, one per MainSceneUIType page. It
// is no node: it drives elements of the menu form "top_ui" below the bar node "or1". The current tab
// is drawn wide, with the highlight panel "or3" under it and its selected icon ("or5".."or9") in place
// of its button ("bt1".."bt5"); the other four share the rest of the width, with separators between
// them. A change glides everything to its new place in 0.3 s (or at once) and plays a switch sound;
// the buttons refuse touches until the move is over.
//
//   auto* bar = new TopUINavigationBar(menuForm->findChildByName("top_ui", "or1"));
//   pager->initNavigationBar(bar);        // the pager owns and deletes it; a tab touch shows its page
//   bar->changeUITo(MAIN_SCENE_UI_MAP, true);
//
// Places are in the bar node's space, x measured from the screen centre, y that of element "or10".
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "player/rundata/MainSceneUIType.h"

namespace cc {
class UIBase;
}
namespace engine {
class Node;
}

class TopUINavigationBar {
public:
    static constexpr int kTabCount = 5;
    static constexpr int kSeparatorCount = 4;
    static constexpr const char* kFormName = "top_ui";
    static constexpr const char* kSwitchSound = "sounds/top_ui_swith.mp3";

    using TabCallback = std::function<void(MainSceneUIType tab, bool immediate)>;

    explicit TopUINavigationBar(cc::UIBase* barNode);
    // The construction steps again; answers true.
    bool init();

    // Makes the tab current; tabs outside 0..4 are ignored.
    void changeUITo(MainSceneUIType tab, bool immediate);
    // World position of the tab's origin: its button while that is shown, else its selected icon.
    engine::Vec2 getBtnWorldPositionWithType(MainSceneUIType tab) const;
    // Shifts the panel left by fraction x slot width from the current tab's place.
    void scrollMovablePanelWithPercent(float fraction);

    // The steps of changeUITo.
    void setUIVisible(MainSceneUIType tab);
    void setBtnTouchTemporaryClosure(bool immediate);
    void moveIconTo(MainSceneUIType tab, bool immediate);
    void moveLineTo(MainSceneUIType tab, bool immediate);
    void moveMovablePanelTo(MainSceneUIType tab, bool immediate);

    // Whether the tab's selected icon shows.
    bool isOnFormWithType(MainSceneUIType tab) const;
    // The current-tab look for one tab (selected icon, button hidden without touch), and the reverse.
    void showBigIcon(MainSceneUIType tab);
    void showSmallIcon(MainSceneUIType tab);
    // User touch of all five buttons.
    void setBtnEnable(bool enable);
    // Immediate: placed at once. Otherwise a running node's actions stop and an eased 0.3 s move runs.
    void runMoveToActionStopCurrent(engine::Node* node, float duration, engine::Vec2 place, bool immediate);

    void setTabCallback(TabCallback callback) { tabCallback_ = std::move(callback); }
    MainSceneUIType getCurrentTab() const { return currentTab_; }

    // Places of tab k: left of the current tab, right of it, and as the current tab (also the panel's).
    engine::Vec2 leftPlace(int k) const { return leftPlaces_[k]; }
    engine::Vec2 rightPlace(int k) const { return rightPlaces_[k]; }
    engine::Vec2 currentPlace(int k) const { return currentPlaces_[k]; }
    // Separator i left of the current tab (first four) and at or right of it (last four).
    engine::Vec2 separatorPlace(int i) const { return separatorPlaces_[i]; }
    float getPanelWidth() const { return panelWidth_; }
    float getSlotWidth() const { return slotWidth_; }

private:
    static bool validTab(int tab) { return tab >= 0 && tab < kTabCount; }
    cc::UIBase* element(const char* name) const;
    void buildBaseElements();
    void showGreyCovers();
    void computePlaces();
    void wireButtons();
    void moveTo(engine::Node* node, engine::Vec2 place, bool immediate);

    cc::UIBase* barNode_ = nullptr;
    engine::Node* panel_ = nullptr;
    float panelWidth_ = 0;
    float slotWidth_ = 0;
    std::array<engine::Vec2, kTabCount> leftPlaces_{};
    std::array<engine::Vec2, kTabCount> rightPlaces_{};
    std::array<engine::Vec2, kTabCount> currentPlaces_{};
    std::array<engine::Node*, kTabCount> selectedIcons_{};
    std::array<cc::UIBase*, kTabCount> tabButtons_{};
    // Copies of "or19" (pair member 0) and "or16" (pair member 1) for separators 0..3; null when a
    // copy could not be made.
    std::array<cc::UIBase*, 2 * kSeparatorCount> separators_{};
    std::array<engine::Vec2, 2 * kSeparatorCount> separatorPlaces_{};
    MainSceneUIType currentTab_ = MAIN_SCENE_UI_SHOP;
    TabCallback tabCallback_;
    // The buttons' callbacks outlive a replaced bar; they hold this weakly.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
