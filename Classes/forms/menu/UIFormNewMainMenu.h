// orv::UIFormNewMainMenu: the form "top_ui", the main form of the paged main menu. It holds the pager
// with the five page forms (shop, achievements, level map, leaderboard, daily challenge) under the
// navigation bar "or1", opens on the map (or on the challenge page after a challenge level or while a
// month's trophy waits), keeps the red dots of the achievement and challenge tabs, and offers the
// other forms a nesting touch lock and the two action sets the pre-level form plays on the map page.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "player/rundata/MainSceneUIType.h"

class CXPageDelegate;
class CXPageView;

namespace orv {

class UIFormNewMainMenu : public cc::CreateSimpleT<UIFormNewMainMenu, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "top_ui";

    explicit UIFormNewMainMenu(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormNewMainMenu() override;

    void onStageEnter() override;

    // The daily login-streak achievement check.
    void checkData();
    void initUI();
    void initPageName();
    void initPage();
    void initUIRefreshFunc();
    // One step of the nesting touch lock: the form takes touches while the counter is at least 0.
    void setCustomTouchEnable(bool on);
    // The pre-level form's actions on the map page when it opens and when it closes.
    void runStandByEnterAction();
    void runStandByOutAction();
    void enterForm(int page);
    void resetForm(int page);

    CXPageView* getPager() const { return pager_; }
    CXPageDelegate* getPage(int type) const;
    int getCurrentPage() const { return currentPage_; }
    int getTouchCounter() const { return touchCounter_; }

private:
    void hookMapPage();
    // After a challenge level's finish animation: a running time-limited mission of list 0 opens
    // done, and its window closes.
    void checkTimeLimitMission();
    void runMapActions(const std::array<std::pair<const char*, int>, 6>& actions);

    std::array<std::string, 5> pageNames_;
    std::map<int, CXPageDelegate*> pages_;
    int currentPage_ = MAIN_SCENE_UI_MAP;
    CXPageView* pager_ = nullptr;
    int touchCounter_ = 0;
};

}  // namespace orv
