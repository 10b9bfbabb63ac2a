// orv::UIFormAchievement: the achievement list "achieve" (page 1 of the paged main menu, or a pop-up).
// Every achievement of the table with a stage, but those of kind 2, has a cell (a copy of "or15"; its
// stages are as many as its shortest per-stage list holds) in the vertical
// list "tb1", three cells to a row (a flow panel copied from "or3"), each row followed by a spacer
// ("or14") and the list by a footer ("or16"). A cell shows the stage in work: its icon ("tb4", or the
// locked "tb2" under the cover "or12" with the unlock level "tb8" while locked), its progress "tb6",
// the all-claimed mark "or8", the red dot "or6" of a stage waiting to be claimed, and the detail
// button "bt2" that opens "achieve_d". The list is rebuilt on "RefreshUIAchieve" and keeps its
// scroll position.
#pragma once

#include <utility>
#include <vector>

#include "forms/menu/CXPageDelegate.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

class AchievementSystem;

namespace orv {

struct AchievementData;

class UIFormAchievement : public cc::CreateSimpleT<UIFormAchievement, cc::UICustomBase>,
                          public CXPageDelegate {
public:
    static constexpr const char* kFormName = "achieve";
    static constexpr int kCellsPerRow = 3;
    static constexpr int kUnlistedKind = 2;

    explicit UIFormAchievement(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormAchievement() override;

    // Shows or hides the close button "bt1" (the paged menu hides it).
    void enableCloseBtn(bool show) override;

    void initData();
    // Rebuilds the whole list and jumps back to the saved scroll percent.
    void initUI();
    void initAchieveById(cc::UIBase* cell, int index);

    // The stages of a row: the length of its shortest per-stage list.
    static int stageCount(const AchievementData& row);
    // A row has a cell when it is not of kind 2 and has a stage.
    static bool isListed(const AchievementData& row);

    float getSavedScrollPercent() const { return savedScrollPercent_; }

private:
    AchievementSystem* achievements_ = nullptr;
    const std::vector<AchievementData>* rows_ = nullptr;
    int rowCount_ = 0;
    int topLevel_ = 0;
    float savedScrollPercent_ = 0;
};

}  // namespace orv
