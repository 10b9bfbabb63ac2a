// The achievement, win-streak and league forms open from the sample data set (its layouts and game
// tables) with their classes and the elements they look up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFormsFixture.h"
#include "app/sdk/SDKConfig.h"
#include "engine/services/files.h"
#include "forms/feature/UIFormAchievement.h"
#include "forms/feature/UIFormAchievementd.h"
#include "forms/feature/UIFormAchievements.h"
#include "forms/feature/UIFormLeaderBoard.h"
#include "forms/feature/UIFormRank.h"
#include "forms/feature/UIFormRankTips.h"
#include "forms/feature/UIFormStreakShow.h"
#include "forms/feature/UIFormWinStreak.h"
#include "forms/feature/UIFormWinStreakTips.h"
#include "orvCore/component/ui/UIFlowLayoutPanel.h"
#include "orvCore/component/ui/UIListView.h"
#include "player/rundata/RunDataReaders.h"

namespace {

// Opens the achievement, win-streak and league forms with the sample layouts and tables, so that a
// renamed element or a changed table row fails here. SetUp loads tables, run data, UI files and
// registry in turn, builds the scene and then sets the remote text for achievements. The tests
// fill the system singletons directly, open the forms by name or through a static popUp, and check
// the elements, the cell counts and one claim. State has to be in place before the form that reads
// it is opened or initialised.
class SampleMetaFormsTest : public featuretest::MetaFormsFixture {
protected:
    void SetUp() override {
        MetaFormsFixture::SetUp();
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
        cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin");
        orv::RunDataManager::getInstance()->initDatas();
        ui()->initUIDataWithFile("UI/uiform.bin");
        ui()->initUIControlDataWithFile("UI/uicontrol.bin");
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
        // The remote text is set for every test of this fixture, with the achievements shown from
        // level 1.
        sdk->remoteTexts["achievement_open"] = R"({"show":true,"level":1})";
    }
    void expectElements(cc::UIBase* form, const std::vector<const char*>& elements) {
        ASSERT_NE(form, nullptr);
        for (const char* element : elements)
            EXPECT_NE(child(form, element), nullptr) << form->getFormName() << "/" << element;
    }
};

TEST_F(SampleMetaFormsTest, TheToastAndTheDetailOpenAndTheFirstStageIsClaimed) {
    auto* toast =
        dynamic_cast<orv::UIFormAchievements*>(orv::UIFormAchievements::popUp({"Stage 1_Burst", {}}));
    expectElements(toast, {"tb1", "tb2", "tb3"});

    AchievementSystem* achievements = AchievementSystem::getInstance();
    achievements->load();
    ASSERT_NE(achievements->rows, nullptr);
    // A reference, so the edits below change the system's own archive. They come before initUI(0),
    // which fills the detail form for this same index 0.
    AchievementArchive& a = achievements->archives[0];
    a.total = 150;
    a.stage = 1;
    // One recorded day goes with the one stage reached.
    a.stageDays = {738002};
    auto* detail = dynamic_cast<orv::UIFormAchievementd*>(ui()->popUpFormByName("achieve_d", false));
    expectElements(detail, {"or1", "or2", "bt1", "bt2", "bt3", "bt4", "bt5", "or10", "tb14"});
    detail->initUI(0);
    ASSERT_NE(detail->getSparePage(), nullptr);
    EXPECT_EQ(detail->getRewardCells().size(), 1u);
    // The claim pays stage 1 as soon as the button is clicked: the coins are checked before
    // another frame runs.
    ASSERT_TRUE(click(child(detail, "bt3")));
    EXPECT_EQ(coins(), 50);  // stage 1 of the sample table
    // After 2.5 seconds the form must take touches again and still show stage 1.
    frames().advance(2.5);
    EXPECT_TRUE(detail->isTouchEnable());
    EXPECT_EQ(detail->getShownStage(), 1);
}

TEST_F(SampleMetaFormsTest, TheStreakFormsOpenWithTheirMarkersAndIcons) {
    WinStreakSystem* streak = WinStreakSystem::getInstance();
    // The test connects the system to the sample table by hand, and a table missing from the
    // sample data stops the test here rather than inside a form.
    streak->rdData = orv::RunDataManager::find<orv::RDWinStreakData>();
    ASSERT_NE(streak->rdData, nullptr);
    streak->stage = 1;
    auto* bar = dynamic_cast<orv::UIFormWinStreak*>(ui()->popUpFormByName("streak", false));
    expectElements(bar, {"tb5", "tb6", "tb7", "bt1"});
    // The sample table has two stages, so marker 1, counted from 0, is the last one.
    EXPECT_EQ(bar->getStageCount(), 2);
    EXPECT_NE(bar->getMarker(1), nullptr);
    auto* tips = dynamic_cast<orv::UIFormWinStreakTips*>(ui()->popUpFormByName("streaktips", false));
    expectElements(tips, {"tb2", "bt2", "bt3"});
    // Each id adds one child to the holder: two ids give two children here, and the single id for
    // "streakshow" below gives one.
    tips->initWithIconById({1, 2});
    EXPECT_EQ(child(tips, "tb2")->childCount(), 2u);
    auto* show = dynamic_cast<orv::UIFormStreakShow*>(ui()->popUpFormByName("streakshow", false));
    expectElements(show, {"tb1"});
    show->initWithIconById({1});
    EXPECT_EQ(child(show, "tb1")->childCount(), 1u);
}

TEST_F(SampleMetaFormsTest, TheAchievementListShowsTheTableInRowsOfThree) {
    AchievementSystem::getInstance()->load();
    auto* list = dynamic_cast<orv::UIFormAchievement*>(ui()->popUpFormByName("achieve", false));
    expectElements(list, {"tb1", "bt1"});
    auto* view = dynamic_cast<cc::UIListView*>(child(list, "tb1"));
    ASSERT_NE(view, nullptr);
    // 16 achievements: six rows of up to three, a spacer after each, and the footer.
    EXPECT_EQ(view->getCells().size(), 13u);
    // Cell 0 is the first row and must be full. With 16 achievements in threes, five rows are full
    // and the sixth has one item, so the cells come to 6 + 6 + 1 = 13.
    auto* first = dynamic_cast<cc::UIFlowLayoutPanel*>(cc::UIListView::itemOfCell(view->getCells()[0]));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getItems().size(), 3u);
}

TEST_F(SampleMetaFormsTest, TheLeaderboardAndTheLeagueFormsOpenWithTheirElements) {
    auto* board = dynamic_cast<orv::UIFormLeaderBoard*>(ui()->popUpFormByName("top_player", false));
    expectElements(
        board, {"tb1", "tb11", "or16", "bt1", "bt2", "bt3", "bt4", "bt5", "tb12", "or19", "or20", "or21"});

    // This id has to match the "me" row added to the table below, which is how the player's own
    // entry is told from the others.
    SDKConfig::uuid = "me";
    sdk->remoteTexts["race_open_level"] = R"({"show":true,"level":1})";
    RankSystem& league = *RankSystem::getInstance();
    // Twenty players with falling scores, 100 down to 81. Index 5 is the player with 95, in
    // agreement with selfRank, which counts from 0 as well.
    for (int i = 0; i < 20; ++i)
        league.table.push_back({i == 5 ? "me" : "u" + std::to_string(i), 100 - i, "", {}});
    league.selfRank = 5;
    league.level = 2;
    auto* rank = dynamic_cast<orv::UIFormRank*>(ui()->popUpFormByName("rank", false));
    expectElements(rank, {"or4", "or25", "or26", "or27", "or5", "or28", "tb3", "tb4", "tb8", "tb1", "bt2"});
    // Two frames run before the countdown schedule, the visible "or26" and the pinned row are
    // checked.
    frames().steps(2);
    EXPECT_TRUE(rank->isScheduled(orv::UIFormRank::kCountDownKey));
    EXPECT_TRUE(shown(rank, "or26"));
    EXPECT_NE(rank->getPinnedRow(), nullptr);
    // The id is static and outlives the test, so it is cleared for the tests that run after this
    // one in the same process.
    SDKConfig::uuid.clear();

    auto* tips = dynamic_cast<orv::UIFormRankTips*>(ui()->popUpFormByName("ranktips", false));
    expectElements(tips, {"or3", "or4", "or5", "or6", "or7", "or8", "or9", "or10", "or11", "or12"});
    tips->initWithRanking(31, 2);
    EXPECT_TRUE(shown(tips, "or8"));
}

}  // namespace
