// The feature forms open from the sample data set (its layouts and game tables) with their classes
// and the elements they look up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeatureFixture.h"
#include "engine/services/files.h"
#include "forms/feature/UIFormChallenge.h"
#include "forms/feature/UIFormDMission.h"
#include "forms/feature/UIFormDTimeMission.h"
#include "forms/feature/UIFormDailybonus.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "player/Tools.h"
#include "player/rundata/RunDataReaders.h"

namespace {

// Opens the feature forms from the data set in ORV_SAMPLE_DATA_DIR instead of layouts written into
// the test. SetUp loads the game tables, the run data, the two UI files and the form registry, and
// then builds the scene. Each test puts its system singleton into a known state, opens a form by
// name, casts it to its class and looks up the elements. A wrong class therefore shows up as a
// null form. The numbers expected afterwards, such as 50 coins, come from the sample tables and
// change with them.
class SampleFeatureFormsTest : public featuretest::FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        // The sample data, then the test fonts (the sample data set ships none).
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR, roots().resourceDir()});
        cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin");
        orv::RunDataManager::getInstance()->initDatas();
        ui()->initUIDataWithFile("UI/uiform.bin");
        ui()->initUIControlDataWithFile("UI/uicontrol.bin");
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
    }
    // Gives "?" when the element is absent or is no label, so a comparison with an expected text
    // fails with a readable message instead of dereferencing null.
    static std::string text(cc::UIBase* form, const std::string& name) {
        auto* label = dynamic_cast<cc::UILabelBase*>(child(form, name));
        return label ? label->getString() : "?";
    }
    // ASSERT_NE leaves this helper only, not the calling test, so a test that goes on to
    // dereference the form asserts it again. A missing element is reported as form/element and the
    // loop goes on to the next.
    void expectElements(cc::UIBase* form, const std::vector<const char*>& elements) {
        ASSERT_NE(form, nullptr);
        for (const char* element : elements)
            EXPECT_NE(child(form, element), nullptr) << form->getFormName() << "/" << element;
    }
};

TEST_F(SampleFeatureFormsTest, TheDailyBonusOpensWithSevenDaysAndClaimsDayOne) {
    DBSystem::getInstance()->load();
    auto* form = dynamic_cast<orv::UIFormDailybonus*>(ui()->popUpFormByName("dailybonus", false));
    expectElements(form, {"or8", "or9", "or10", "or11", "or12", "or13", "or14", "bt2", "bt3", "bt4", "bt5",
                          "or16", "or18", "tb2"});
    // Day indices run from 0 to 6, and getDayStr turns an index into the name of that day's
    // holder, which must have exactly one child.
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(child(form, orv::UIFormDailybonus::getDayStr(day))->childCount(), 1u) << day;
    ASSERT_TRUE(click(child(form, "bt4")));
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 50);  // day 1 of the sample table
    EXPECT_EQ(DBSystem::getInstance()->proIdx, 1);
}

TEST_F(SampleFeatureFormsTest, TheMissionPanelAndTheTimeMissionOpenWithTheSampleMissions) {
    UserManager::getInstance()->setTopLevelId(20);
    MissionSystem* missions = MissionSystem::getInstance();
    missions->load();
    missions->checkMissionOpen(20);  // opens them (sample unlock level 12)
    ASSERT_TRUE(missions->isMissionOpen);
    // createFormByName does not put the panel on the stage here; the test adds it itself further
    // down, once its lock state and texts are checked.
    auto* panel = dynamic_cast<orv::UIFormDMission*>(ui()->createFormByName("d_mission", true));
    expectElements(panel, {"bt1",  "bt2",  "or3",  "or4",  "or5",  "or6",  "or7",  "or8",  "or9",  "or10",
                           "or11", "or12", "tb3",  "tb5",  "tb6",  "tb7",  "tb8",  "tb9",  "tb10", "tb11",
                           "tb12", "tb13", "tb14", "tb15", "tb16", "tb17", "tb18", "tb19", "tb20"});
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isLockState());
    EXPECT_EQ(text(panel, "tb5"), "0/20");
    stage()->add(panel);

    auto* form = dynamic_cast<orv::UIFormDTimeMission*>(ui()->popUpFormByName("t_mission", false));
    expectElements(form, {"or4", "tb1", "tb2", "tb4", "bt1", "bt2"});
    ASSERT_NE(form, nullptr);
    form->switchState(false);
    EXPECT_FALSE(form->getRecord().text.empty());
}

TEST_F(SampleFeatureFormsTest, TheChallengeCalendarOpensWithItsMonth) {
    // A fixed date makes the month's layout predictable. The cells count from Sunday as 0, so a
    // month that starts on a Friday leaves cells 0 to 4 before its first day.
    time().setLocal(2024, 3, 13, 12, 0, 0);
    ChallengeSystem* challenge = ChallengeSystem::getInstance();
    challenge->load();
    challenge->levelCount = 5000;
    auto* form = dynamic_cast<orv::UIFormChallenge*>(ui()->popUpFormByName("chanllenge", false));
    expectElements(form, {"bt1", "bt2", "bt3", "bt4", "or3", "tb10", "or64", "or66", "tb3", "tb13", "or60",
                          "or65", "or55", "or63", "or11", "or52"});
    ASSERT_NE(form, nullptr);
    for (int cell = 0; cell < orv::UIFormChallenge::kCellCount; ++cell)
        ASSERT_NE(form->getDayCell(cell), nullptr) << cell;
    EXPECT_TRUE(form->getDayCell(5)->isVisible());  // Friday, 1 March 2024
    EXPECT_FALSE(form->getDayCell(4)->isVisible());
    // date2Days is given the year since 1900 and the month from 0, so 13 March 2024 is (124, 2,
    // 13). The + 1 makes the day kStartDays itself level 1.
    EXPECT_EQ(form->getSelectedLevel(), Tools::date2Days(124, 2, 13) - ChallengeSystem::kStartDays + 1);
    EXPECT_EQ(text(form, "tb3"), "0/5");
}

}  // namespace
