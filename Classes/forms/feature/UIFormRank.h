// orv::UIFormRank: the league table "rank". It shows the race's tier ("or4", "or25".."or27" by the
// league level, badges "or5" and "or28", texts "tb3" and "tb8" from the tier table row of the league
// level), the count-down "tb4", and the group's table in the pooled list "tb1" (9 row controls copied
// from "or7": place, name, points, race icon "or18", medals, promotion and demotion marks). Without a
// tier row the tier's badges, texts and every row's race icon are hidden. A copy of the player's own
// row ("UserSelf") is pinned to the list's top or bottom edge while the own row is out of view. The
// play button "bt2" closes a popped-up table and opens the next level's pre-level form. The form
// reads RankSystem and never changes it; it fills itself again on "RefreshUIRank".
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

class RankSystem;

namespace orv {

class RDRankData;
struct RankData;

class UIFormRank : public cc::CreateSimpleT<UIFormRank, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "rank";
    static constexpr const char* kCountDownKey = "updateCntDown";
    static constexpr const char* kPinnedRowName = "UserSelf";
    static constexpr int kPoolSize = 9;
    static constexpr float kPinMargin = 10;

    explicit UIFormRank(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormRank() override;

    // Fills the form when the league is open for the player and has entries; else leaves the layout.
    void initWithUI();
    void initWithData();
    void initWithRank();
    void startUpdateCntDown();
    void initWithUser();
    // One row control for the entry at `place` (a place outside the table fills nothing).
    void initItemByRanking(cc::UIBase* row, int place);

    // The pinned copy of the own row, or null.
    cc::UIBase* getPinnedRow();
    // The distance of the pinned row from the list's centre.
    float getPinDistance() const { return pinDistance_; }

    // Promotion ("or10") and demotion ("or12") of a place in a league, and the league it leads to.
    static bool promotes(int league, int place);
    static bool demotes(int league, int place);
    static int targetLeague(int league, int place);

private:
    // The tier table's row of the league level, or null.
    const RankData* tierRow() const;

    RankSystem* leagueData_ = nullptr;
    RDRankData* tierTable_ = nullptr;
    float pinDistance_ = 0;
};

}  // namespace orv
