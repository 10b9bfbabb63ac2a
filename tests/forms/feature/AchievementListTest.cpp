// The achievement list: rows of three cells (kind 2 left out) with spacers and a footer, each cell's
// look by the achievement's archive and lock, the detail button, the close button, and the rebuild
// on "RefreshUIAchieve" that keeps the scroll position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFormsFixture.h"
#include "forms/feature/UIFormAchievement.h"
#include "forms/feature/UIFormAchievementd.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIFlowLayoutPanel.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"

namespace {

// Text of two forms: the list, and achieve_d, which the detail button opens. The templates or3,
// or14, or16 and or15 sit at x -1000, left of the 720 wide form. Their names matter to the helpers
// below: items() reports the item names, and look() asks for the children of or15 by name, so a
// rename here has to be made there too.
std::string listLayout() {
    return std::string(featuretest::kMoreControlTypes) +
           "form achieve rect 0 0 720 1130\n"
           "  tb1  UIListView rect 20 100 680 400 values 0 -1 -1 1 0 0 0 0 0 0 0 0\n"
           "  bt1  UIButton rect 630 20 70 70 values 0 -1 -1\n"
           "  or3  UIFlowLayoutPanel rect -1000 0 660 250 values -1 -1 15 0 1 1 1\n"
           "  or14 UIAniBox rect -1000 0 660 20 values 0 -1 -1\n"
           "  or16 UIAniBox rect -1000 0 660 80 values 0 -1 -1\n"
           "  or15 UIAniBox rect -1000 0 210 250 values 0 -1 -1\n"
           "    tb2  UIAniBox rect -1000 0 210 170 values 0 -1 -1\n"
           "    tb4  UIAniBox rect -1000 0 210 170 values 0 -1 -1\n"
           "    or12 UIAniBox rect -1000 0 210 170 values 0 -1 -1\n"
           "    tb8  UILabelTTF rect -1000 60 210 50 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
           "    or8  UIAniBox rect -960 180 130 50 values 0 -1 -1\n"
           "    tb6  UIProgressBar rect -990 190 190 30 values 0 -1 -1 \"\"\n"
           "    or6  UIAniBox rect -820 0 30 30 values 0 -1 -1\n"
           "    bt2  UIButton rect -1000 0 210 250 values 0 -1 -1\n"
           "form achieve_d\n"
           "  or1 UIAniBox rect 60 200 600 760 values 0 -1 -1\n"
           "    or2 UIAniBox rect 60 200 600 760 values 0 -1 -1\n";
}

// Achievements by kind and unlock level; each has `stages` stages of thresholds 10 (s + 1), locked
// icons (41, s) and unlocked icons (40, s).
std::map<int, std::string> listTables(const std::vector<std::pair<int, int>>& kindAndUnlock, int stages = 3) {
    std::string achievements = "  fields title:text text:text icon1:pair icon2:pair kind:int unlock:int\n";
    std::string stageRows =
        "  fields threshold:int icon1:pair icon2:pair text1:text text2:text icon5:pair number:text\n";
    // The same links go to each achievement, so they share one set of stage rows. With three
    // stages the string is " link 13 0 0 link 13 1 0 link 13 2 0", that is rows 0 to 2 of table
    // 13.
    std::string links;
    for (int s = 0; s < stages; ++s) {
        const std::string n = std::to_string(s);
        stageRows += "  row " + std::to_string(10 * (s + 1)) + " 40," + n + " 41," + n + " \"t\" \"n\" 42," +
                     n + " \"0\" link 1 0 5\n";
        links += " link 13 " + n + " 0";
    }
    for (const auto& [kind, unlock] : kindAndUnlock)
        achievements += "  row \"A\" \"a\" 50,0 51,0 " + std::to_string(kind) + " " + std::to_string(unlock) +
                        links + "\n";
    return {{1, featuretest::kItems}, {12, achievements}, {13, stageRows}};
}

class AchievementListTest : public featuretest::MetaFormsFixture {
protected:
    // Switches the feature on from level 1, so the unlock level in a test's own table decides
    // which cells are locked. A test may overwrite this text later.
    void SetUp() override {
        MetaFormsFixture::SetUp();
        sdk->remoteTexts["achievement_open"] = R"({"show":true,"level":1})";
    }
    // Runs before open(). Tests that need progress fill the archives between the two calls,
    // because a cell takes its look when the list is built; a later change needs the refresh. A
    // second call within a test replaces the tables.
    void prepare(const std::vector<std::pair<int, int>>& kindAndUnlock, int stages = 3) {
        tables(listTables(kindAndUnlock, stages));
        loadForms(listLayout());
        AchievementSystem::getInstance()->load();
    }
    orv::UIFormAchievement* open() {
        return dynamic_cast<orv::UIFormAchievement*>(ui()->popUpFormByName("achieve", false));
    }
    static cc::UIListView* list(cc::UIBase* form) {
        return dynamic_cast<cc::UIListView*>(child(form, "tb1"));
    }
    // The list's items by element name, and the cell count of each row panel.
    static std::vector<std::string> items(cc::UIBase* form) {
        // A row panel gives its name and cell count, such as "or3:3", while a spacer or the footer
        // gives the bare name. An item that is no UIBase becomes "?", so it shows up in the
        // comparison instead of being dropped.
        std::vector<std::string> out;
        for (engine::ui::Panel* cell : list(form)->getCells()) {
            auto* item = dynamic_cast<cc::UIBase*>(cc::UIListView::itemOfCell(cell));
            std::string name = item ? item->getElementName() : "?";
            if (auto* panel = dynamic_cast<cc::UIFlowLayoutPanel*>(item))
                name += ":" + std::to_string(panel->getItems().size());
            out.push_back(name);
        }
        return out;
    }
    // The cells in list order.
    static std::vector<cc::UIBase*> cells(cc::UIBase* form) {
        std::vector<cc::UIBase*> out;
        for (engine::ui::Panel* cell : list(form)->getCells()) {
            if (auto* panel = dynamic_cast<cc::UIFlowLayoutPanel*>(cc::UIListView::itemOfCell(cell))) {
                for (cc::UIBase* c : panel->getItems())
                    out.push_back(c);
            }
        }
        return out;
    }
    // Names the visible parts of a cell, joined by spaces in the fixed order of this array.
    // Expected strings must keep that order: "tb4 or8 bt2" matches, "or8 tb4 bt2" does not.
    static std::string look(cc::UIBase* cell) {
        std::string out;
        for (const char* name : {"tb2", "tb4", "or12", "tb8", "or8", "tb6", "or6", "bt2"})
            if (visibleIn(cell, "achieve", name)) out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
    // Gives -1 when the cell has no such bar, which keeps a missing bar apart from an empty one at
    // 0.
    static float percent(cc::UIBase* cell) {
        auto* bar = dynamic_cast<orv::LocalProgressBar*>(cell->findChildByName("achieve", "tb6"));
        return bar ? bar->getPercent() : -1;
    }
    // The pair (-9, -9) stands for a missing box; the test tables use no such icon, so it cannot
    // match by accident.
    static cc::AnimationID icon(cc::UIBase* cell, const char* name) {
        auto* box = dynamic_cast<cc::UIAniBox*>(cell->findChildByName("achieve", name));
        return box ? box->getAnimationID() : cc::AnimationID(-9, -9);
    }
};

TEST_F(AchievementListTest, RowsHoldThreeListedCellsEachFollowedByASpacer) {
    prepare({{0, 1}, {1, 1}, {0, 1}, {2, 1}, {0, 1}});
    auto* form = open();
    ASSERT_NE(form, nullptr);
    // Four of the five achievements are listed, which makes rows of 3 and 1. The spacer follows
    // the last row too, and the footer comes once at the end.
    EXPECT_EQ(items(form), (std::vector<std::string>{"or3:3", "or14", "or3:1", "or14", "or16"}));
    // Kind 2 only: one empty panel.
    prepare({{2, 1}});
    EXPECT_EQ(items(open()), (std::vector<std::string>{"or3:0", "or14", "or16"}));
}

TEST_F(AchievementListTest, EachCellShowsTheStageInWork) {
    prepare({{0, 1}, {0, 1}, {0, 1}, {0, 1}});
    AchievementSystem& a = *AchievementSystem::getInstance();
    a.archives[0] = {30, 3, {0, 1, 2}, {1, 2, 3}, 0};  // all claimed
    // The first list holds claimed stages counted from 0, the second reached stages counted from
    // 1. A total of 25 passes the thresholds 10 and 20 and leaves 5 over, so stage 1 is reached
    // but missing from the claimed list.
    a.archives[1] = {25, 2, {0}, {1, 2}, 5};           // stage 1 reached, unclaimed
    a.archives[2] = {15, 1, {0}, {1}, 5};              // stage 1 in work
    auto* form = open();
    std::vector<cc::UIBase*> all = cells(form);
    ASSERT_EQ(all.size(), 4u);

    EXPECT_EQ(look(all[0]), "tb4 or8 bt2");
    EXPECT_EQ(icon(all[0], "tb4"), cc::AnimationID(40, 2));

    // A reached stage stays on show until it is claimed: the bar is full and or6 is added. Once
    // all are claimed, as in the cell before, or8 takes the place of the bar.
    EXPECT_EQ(look(all[1]), "tb4 tb6 or6 bt2");
    EXPECT_EQ(icon(all[1], "tb4"), cc::AnimationID(40, 1));
    EXPECT_FLOAT_EQ(percent(all[1]), 100.0f);

    EXPECT_EQ(look(all[2]), "tb4 tb6 bt2");
    // The bar sets the surplus over the last threshold against the full next one: 15 - 10 = 5, and
    // 5 / 20 is 25 percent. Measuring the total would give 75, and measuring the gap between
    // thresholds 50.
    EXPECT_FLOAT_EQ(percent(all[2]), 25.0f);  // extra 5 of 20

    EXPECT_EQ(look(all[3]), "tb4 tb6 bt2");  // no archive: stage 0 at 0
    EXPECT_EQ(icon(all[3], "tb4"), cc::AnimationID(40, 0));
    EXPECT_FLOAT_EQ(percent(all[3]), 0.0f);

    // The button covers the whole 210 by 250 cell, so it must let touches through for the list
    // beneath to receive them as well.
    EXPECT_FALSE(child(all[0], "bt2")->isSwallowTouches());
}

// A stage needs all of its fields: the shortest per-stage list sets the number of stages, and an
// achievement without a whole stage is not listed.
TEST_F(AchievementListTest, TheShortestPerStageListSetsTheStages) {
    prepare({{0, 1}, {0, 1}, {0, 1}});
    AchievementSystem& a = *AchievementSystem::getInstance();
    // Works on a copy of the loaded rows, so the lists can be cut to unequal lengths, which the
    // table text cannot express here. The system is then pointed at the copy.
    std::vector<orv::AchievementData> rows = *a.rows;
    rows[0].thresholds.pop_back();  // two whole stages of three
    rows[1].stageTexts3.clear();    // none
    a.rows = &rows;
    a.archives[0] = {30, 2, {0, 1}, {1, 2}, 0};  // both whole stages reached and claimed
    auto* form = open();
    std::vector<cc::UIBase*> all = cells(form);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(look(all[0]), "tb4 or8 bt2");  // the last whole stage, all claimed
    EXPECT_EQ(icon(all[0], "tb4"), cc::AnimationID(40, 1));
    // This is achievement 2: achievement 1 has no whole stage and takes no place in the row.
    // Without an archive it shows stage 0 with its bar.
    EXPECT_EQ(look(all[1]), "tb4 tb6 bt2");
    EXPECT_EQ(items(form), (std::vector<std::string>{"or3:2", "or14", "or16"}));

    // Filling a cell for an achievement without stages shows nothing.
    cc::UIBase* cell = ui()->createUIControlByName("achieve", "or15", true);
    stage()->add(cell);
    form->initAchieveById(cell, 1);
    EXPECT_FALSE(cell->isVisible());
    // The pointer refers to the local vector above, so it has to be dropped before that vector
    // goes out of scope.
    a.rows = nullptr;
}

TEST_F(AchievementListTest, LockedCellsShowTheirUnlockLevel) {
    prepare({{0, 8}, {0, 9}});
    // The bound is inclusive: at top level 8 the achievement with unlock level 8 is open, and the
    // one with 9 is locked.
    player().setTopLevelId(8);
    auto* form = open();
    std::vector<cc::UIBase*> all = cells(form);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(look(all[0]), "tb4 tb6 bt2");
    EXPECT_EQ(look(all[1]), "tb2 or12 tb8");
    EXPECT_EQ(text(all[1], "achieve", "tb8"), "lv.9");
    EXPECT_EQ(icon(all[1], "tb2"), cc::AnimationID(41, 0));

    // With the feature switched off every cell is locked.
    sdk->remoteTexts["achievement_open"] = R"({"show":false})";
    // The changed text reaches the cells through the rebuild this call starts. The cells are then
    // fetched anew, since the pointers in "all" belong to the list before it. The first cell, open
    // until now, must lock too.
    ui()->callUIRefreshFunctionsWithName("RefreshUIAchieve", true);
    frames().step();
    for (cc::UIBase* cell : cells(form))
        EXPECT_EQ(look(cell), "tb2 or12 tb8");
}

// Achievement 0 is of kind 2 and not listed, so the second cell is achievement 2. Its claimed list
// holds stage 0 alone, which makes stage 1 the first unclaimed one. The detail form must get the
// table index 2, not the cell index 1.
TEST_F(AchievementListTest, TheDetailButtonOpensTheAchievementAtItsFirstUnclaimedStage) {
    prepare({{2, 1}, {0, 1}, {0, 1}});
    AchievementSystem::getInstance()->archives[2] = {25, 2, {0}, {1, 2}, 0};
    auto* form = open();
    std::vector<cc::UIBase*> all = cells(form);
    ASSERT_EQ(all.size(), 2u);
    ASSERT_TRUE(click(child(all[1], "bt2")));
    auto* detail = dynamic_cast<orv::UIFormAchievementd*>(ui()->getTopPopUpFormByName("achieve_d"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getIndex(), 2);
    EXPECT_EQ(detail->getShownStage(), 1);
}

TEST_F(AchievementListTest, ARefreshRebuildsTheListWhereItWasScrolled) {
    // Twelve cells make four rows. By the layout's heights that is 4 * 250 + 4 * 20 + 80 = 1160
    // against a view of 400, so there is enough to scroll.
    std::vector<std::pair<int, int>> many(12, {0, 1});
    prepare(many);
    auto* form = open();
    frames().step();
    EXPECT_FLOAT_EQ(list(form)->getCurrentScrollPercent(), 0.0f);
    list(form)->jumpToPercent(50);
    frames().step();
    // The position is read back instead of taken as 50, since the jump may land slightly off; the
    // rebuild is compared with where the list really stood.
    const float before = list(form)->getCurrentScrollPercent();
    EXPECT_NEAR(before, 50.0f, 0.5f);
    // A total of 10 just reaches the first threshold, and nothing is claimed. The or6 mark on cell
    // 4 at the end then proves that the list was rebuilt from new data and did not merely stay
    // where it was.
    AchievementSystem::getInstance()->archives[4] = {10, 1, {}, {1}, 0};
    ui()->callUIRefreshFunctionsWithName("RefreshUIAchieve", true);
    frames().step();
    EXPECT_FLOAT_EQ(form->getSavedScrollPercent(), before);
    EXPECT_NEAR(list(form)->getCurrentScrollPercent(), before, 0.5f);
    EXPECT_EQ(look(cells(form)[4]), "tb4 tb6 or6 bt2");
}

TEST_F(AchievementListTest, TheMenuHidesTheCloseButton) {
    prepare({{0, 1}});
    auto* form = open();
    EXPECT_TRUE(shown(form, "bt1"));
    form->enableCloseBtn(false);
    EXPECT_FALSE(shown(form, "bt1"));
    // Visibility changes at once, while the button's touch state is checked after a frame has run.
    frames().step();
    EXPECT_FALSE(child(form, "bt1")->isTouchEnable());
    form->enableCloseBtn(true);
    EXPECT_TRUE(shown(form, "bt1"));
}

}  // namespace
