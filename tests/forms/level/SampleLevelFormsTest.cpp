// The forms of a level's end and interruptions open from the sample data set (its layouts and game
// tables) with their classes and the elements they look up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../feature/FeatureFixture.h"
#include "engine/services/files.h"
#include "forms/level/UIFormAdd10Balls.h"
#include "forms/level/UIFormAdd3Balls.h"
#include "forms/level/UIFormAddBalls.h"
#include "forms/level/UIFormExit.h"
#include "forms/level/UIFormGameGuide.h"
#include "forms/level/UIFormMore5.h"
#include "forms/level/UIFormPause.h"
#include "forms/level/UIFormRestart.h"
#include "forms/level/UIFormTeach.h"
#include "orvCore/component/ui/UILabelBase.h"

namespace {

// Runs the forms against the sample data instead of layouts written in the tests. A form passes if
// it opens as its own class and every element named in the test can be found in it.
class SampleLevelFormsTest : public featuretest::FeatureFixture {
protected:
    // The order matters: search paths before the files, and data, layouts and registrations before
    // any form opens. Level 12 is the one the titles are checked against.
    void SetUp() override {
        FeatureFixture::SetUp();
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR, roots().resourceDir()});
        cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin");
        orv::RunDataManager::getInstance()->initDatas();
        ui()->initUIDataWithFile("UI/uiform.bin");
        ui()->initUIControlDataWithFile("UI/uicontrol.bin");
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
        GameData::getInstance()->currentLevel = 12;
    }
    // Opens a form and reports each missing element by form and name, without stopping at the
    // first. The caller gets null if the form did not open as the given class.
    template <class Form>
    Form* expectForm(const std::string& name, const std::vector<const char*>& elements) {
        auto* form = dynamic_cast<Form*>(ui()->popUpFormByName(name, false));
        EXPECT_NE(form, nullptr) << name;
        // A fatal gtest assertion cannot be used in a function that returns a value, so the null
        // case leaves by hand.
        if (!form) return nullptr;
        for (const char* element : elements)
            EXPECT_NE(child(form, element), nullptr) << name << "/" << element;
        return form;
    }
    static std::string text(cc::UIBase* form, const std::string& name) {
        auto* label = dynamic_cast<cc::UILabelBase*>(child(form, name));
        // The question mark stands for a missing or wrongly typed label, so a comparison fails
        // with a readable value instead of a crash.
        return label ? label->getString() : "?";
    }
};

// The forms are opened one after another without closing the earlier ones. Only the first result
// is kept, since its title is read as well.
TEST_F(SampleLevelFormsTest, TheContinueOfferAndThePauseFormsOpenWithTheirElements) {
    auto* more5 = expectForm<orv::UIFormMore5>(
        "more5", {"tb3", "tb8", "tb9", "or5", "or8", "or15", "or18", "tb5", "tb4", "tb6", "bt1", "bt5", "bt6",
                  "or12", "or13", "bt2", "tb2"});
    ASSERT_NE(more5, nullptr);
    EXPECT_EQ(text(more5, "tb3"), "Level 12");
    expectForm<orv::UIFormPause>("pause", {"bt3", "or5", "bt2", "bt6"});
    expectForm<orv::UIFormRestart>("restart", {"bt1", "bt2", "bt3", "bt4", "bt5", "or5", "tb3", "tb4", "tb5",
                                               "tb6", "or7", "or10", "or12", "or15"});
    expectForm<orv::UIFormExit>(
        "exit", {"bt2", "bt3", "bt4", "bt5", "tb3", "tb4", "tb5", "tb6", "or7", "or10", "or12", "or15"});
}

// Besides its elements, the guide is checked for turning a page: it opens on "Aim", and one press
// of "bt3" must bring "Match" together with an incoming icon.
TEST_F(SampleLevelFormsTest, TheOffersTheTipAndTheGuideOpenWithTheirElements) {
    expectForm<orv::UIFormAdd10Balls>("+10balls", {"tb5", "tb2", "bt3"});
    expectForm<orv::UIFormAdd3Balls>("+3balls", {"bt3", "or7"});
    expectForm<orv::UIFormAddBalls>("addballs", {"bt1", "bt2"});
    expectForm<orv::UIFormTeach>("teach", {"tb1", "bt2"});
    auto* guide = expectForm<orv::UIFormGameGuide>("guide", {"or3", "tb1", "tb3", "tb4", "bt2", "bt3"});
    // The guide is used after this point, so a form that did not open must end the test here.
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(text(guide, "tb3"), "Aim");
    ASSERT_TRUE(click(child(guide, "bt3")));
    EXPECT_EQ(text(guide, "tb3"), "Match");
    EXPECT_NE(guide->getIncomingIcon(), nullptr);
}

}  // namespace
