/*
 * Turns a final place and league level into the name of one tip node through a small lookup table,
 * then makes that node visible if the form has it.
 */
#include "forms/feature/UIFormRankTips.h"

#include <array>

namespace orv {

namespace {

// By 3 x row + band: rows are leagues 4, 3, 2, 1; bands go up (0), stay (1), go down (2).
constexpr std::array<const char*, 12> kTips = {"or3", "or3", "or4",  "or6",  "or5",  "or7",
                                               "or9", "or8", "or10", "or12", "or11", "or11"};

}  // namespace

std::string UIFormRankTips::tipName(int place, int league) {
    int band = 0;
    if (league == 1) {
        band = place < 50 ? 0 : 2;
    } else {
        band = place < 30 ? 0 : (place < 50 ? 1 : 2);
    }
    int row = league;
    if (league == 4) row = 0;
    if (league == 3) row = 1;
    if (league == 1) row = 3;
    // League 2 needs no remapping, as its row is already 2. Place 35 in league 3 gives row 1 and
    // band 1, so index 4 and "or5"; league 5 gives at least 15, past the table, and an empty name.
    const int index = 3 * row + band;
    if (index < 0 || static_cast<size_t>(index) >= kTips.size()) return {};
    return kTips[static_cast<size_t>(index)];
}

void UIFormRankTips::initWithRanking(int place, int league) {
    place_ = place;
    league_ = league;
    const std::string name = tipName(place, league);
    if (name.empty()) return;
    if (cc::UIBase* tip = findChildByName(kFormName, name)) tip->setVisible(true);
}

}  // namespace orv
