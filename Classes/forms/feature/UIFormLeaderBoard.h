// orv::UIFormLeaderBoard: the monthly leaderboard "top_player" (page 3 of the paged main menu, or
// popped up by the single-map menu, which then calls enterForm). The check boxes "bt1" (country)
// and "bt2" (global) choose between the lists "tb1" (global) and "tb11" (country); each list is
// pooled (12 LeaderBoardItem rows) and built when LeaderboardSystem broadcasts that its list has
// arrived. Entering asks the client to register, push and pull; the first visit first asks for a
// nick name ("edit_name") and goes on when that form closes. The loading node "or16" covers a list
// not yet built; "or19" (locked by level), "or20" (no network) and "or21" (off) tell why there is
// none. "bt3" and "bt4" scroll to the top and the bottom; they fade in while the list scrolls and
// out three seconds after the scrolling stops.
#pragma once

#include <utility>

#include "forms/menu/CXPageDelegate.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {
class UIListView;
}

namespace orv {

class UIFormLeaderBoard : public cc::CreateSimpleT<UIFormLeaderBoard, cc::UICustomBase>,
                          public CXPageDelegate {
public:
    static constexpr const char* kFormName = "top_player";
    static constexpr const char* kButtonTimerKey = "showDoubleBtn";
    static constexpr const char* kGlobalBroadcast = "UIFormLeaderBoardGlobalInitList";
    static constexpr const char* kCountryBroadcast = "UIFormLeaderBoardLocalInitList";
    static constexpr int kPoolSize = 12;
    static constexpr int kBlankRows = 2;
    static constexpr double kButtonTimerInterval = 0.05;

    explicit UIFormLeaderBoard(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormLeaderBoard() override;

    // Hides or shows the close button "bt5".
    void enableCloseBtn(bool show) override;
    // The page became current (or the form was popped up).
    void enterForm() override;

    // Shows the global (true) or the country list; the second flag keeps an unbuilt list from being
    // asked for.
    void switchList(bool global, bool withoutPull);
    void initGlobalList();
    void initLocalList();
    void setLoadingVisible(bool visible);

    void showDoubleBtn();
    void hideDoubleBtnNow();
    void showTop();
    void showBottom();
    void hideTop(bool animated);
    void hideBottom(bool animated);

    bool isGlobalBuilt() const { return globalBuilt_; }
    bool isCountryBuilt() const { return countryBuilt_; }
    bool getSelection() const { return selection_; }
    float getRemainingShowTime() const { return remainingShowTime_; }

private:
    void initBase();
    void initBtn();
    void initCheckBox();
    void registRefershFunc();
    // What entering does once the nick-name prompt is out of the way.
    void continueEnter();
    // Pools a list over the current global or country entries (nothing while there are none).
    void buildList(bool global);
    void onListMoved(cc::UIListView* list, bool scrolling);
    void scrollBuiltListsTo(float percent);
    void show(cc::UIBase* button);
    void hide(cc::UIBase* button, bool animated);

    bool globalBuilt_ = false;
    bool countryBuilt_ = false;
    cc::WeakNodeRef<cc::UIListView> globalList_;
    cc::WeakNodeRef<cc::UIListView> countryList_;
    cc::WeakNodeRef<cc::UIBase> loading_;
    cc::WeakNodeRef<cc::UIBase> topButton_;
    cc::WeakNodeRef<cc::UIBase> bottomButton_;
    bool selection_ = true;
    float fadeTime_ = 0.3f;
    float showTime_ = 3.0f;
    float scrollTime_ = 0.5f;
    float remainingShowTime_ = 0;
};

}  // namespace orv
