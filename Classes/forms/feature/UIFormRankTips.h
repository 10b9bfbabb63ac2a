// orv::UIFormRankTips: "ranktips", the message at the end of a league race. It makes one node
// visible by the finished race's league level and the player's final place (from 0): "or3", "or6",
// "or9", "or12" go up or stay at the top, "or5", "or8" stay, "or4", "or7", "or10" go down and "or11"
// stays in the lowest league. The map forms' end-of-league flow pops it up and closes it 4 s later.
#pragma once

#include <string>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormRankTips : public cc::CreateSimpleT<UIFormRankTips, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "ranktips";

    explicit UIFormRankTips(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
    ~UIFormRankTips() override = default;

    // Shows the tip of that place (the player's 0-based final place) and league (the finished race's
    // league level); nothing is hidden.
    void initWithRanking(int place, int league);
    int getPlace() const { return place_; }
    int getLeague() const { return league_; }

    // The tip node's name for the place and league, or "" when there is none.
    static std::string tipName(int place, int league);

private:
    int place_ = 0;
    int league_ = 0;
};

}  // namespace orv
