// The feature forms open from the sample data set (its layouts and game tables) with their classes
// and the elements they look up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeatureFixture.h"
#include "engine/services/files.h"
#include "forms/feature/UIFormDailybonus.h"
#include "player/rundata/RunDataReaders.h"

namespace {

class SampleFeatureFormsTest : public featuretest::FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
        cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin");
        orv::RunDataManager::getInstance()->initDatas();
        ui()->initUIDataWithFile("UI/uiform.bin");
        ui()->initUIControlDataWithFile("UI/uicontrol.bin");
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
    }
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
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(child(form, orv::UIFormDailybonus::getDayStr(day))->childCount(), 1u) << day;
    ASSERT_TRUE(click(child(form, "bt4")));
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 50);  // day 1 of the sample table
    EXPECT_EQ(DBSystem::getInstance()->proIdx, 1);
}

}  // namespace
