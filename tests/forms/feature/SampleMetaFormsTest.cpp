// The achievement, win-streak and league forms open from the sample data set (its layouts and game
// tables) with their classes and the elements they look up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFormsFixture.h"
#include "engine/services/files.h"
#include "forms/feature/UIFormAchievementd.h"
#include "forms/feature/UIFormAchievements.h"
#include "forms/feature/UIFormStreakShow.h"
#include "forms/feature/UIFormWinStreak.h"
#include "forms/feature/UIFormWinStreakTips.h"
#include "player/rundata/RunDataReaders.h"

namespace {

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
    AchievementArchive& a = achievements->archives[0];
    a.total = 150;
    a.stage = 1;
    a.stageDays = {738002};
    auto* detail = dynamic_cast<orv::UIFormAchievementd*>(ui()->popUpFormByName("achieve_d", false));
    expectElements(detail, {"or1", "or2", "bt1", "bt2", "bt3", "bt4", "bt5", "or10", "tb14"});
    detail->initUI(0);
    ASSERT_NE(detail->getSparePage(), nullptr);
    EXPECT_EQ(detail->getRewardCells().size(), 1u);
    ASSERT_TRUE(click(child(detail, "bt3")));
    EXPECT_EQ(coins(), 50);  // stage 1 of the sample table
    frames().advance(2.5);
    EXPECT_TRUE(detail->isTouchEnable());
    EXPECT_EQ(detail->getShownStage(), 1);
}

TEST_F(SampleMetaFormsTest, TheStreakFormsOpenWithTheirMarkersAndIcons) {
    WinStreakSystem* streak = WinStreakSystem::getInstance();
    streak->rdData = orv::RunDataManager::find<orv::RDWinStreakData>();
    ASSERT_NE(streak->rdData, nullptr);
    streak->stage = 1;
    auto* bar = dynamic_cast<orv::UIFormWinStreak*>(ui()->popUpFormByName("streak", false));
    expectElements(bar, {"tb5", "tb6", "tb7", "bt1"});
    EXPECT_EQ(bar->getStageCount(), 2);
    EXPECT_NE(bar->getMarker(1), nullptr);
    auto* tips = dynamic_cast<orv::UIFormWinStreakTips*>(ui()->popUpFormByName("streaktips", false));
    expectElements(tips, {"tb2", "bt2", "bt3"});
    tips->initWithIconById({1, 2});
    EXPECT_EQ(child(tips, "tb2")->childCount(), 2u);
    auto* show = dynamic_cast<orv::UIFormStreakShow*>(ui()->popUpFormByName("streakshow", false));
    expectElements(show, {"tb1"});
    show->initWithIconById({1});
    EXPECT_EQ(child(show, "tb1")->childCount(), 1u);
}

}  // namespace
