// orv::UIFormRankTips: the league result tips "ranktips", built from its editor layout by the form
// registry. The map forms' end-of-league flow pops it up with the finished race's place and league
// level and closes it 4 s later; so far it keeps both, and the tips themselves come with the league
// forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormRankTips : public cc::CreateSimpleT<UIFormRankTips, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "ranktips";

    explicit UIFormRankTips(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }

    // place: the player's 0-based final place; league: the finished race's league level.
    void initWithRanking(int place, int league) {
        place_ = place;
        league_ = league;
    }
    int getPlace() const { return place_; }
    int getLeague() const { return league_; }

private:
    int place_ = 0;
    int league_ = 0;
};

}  // namespace orv
