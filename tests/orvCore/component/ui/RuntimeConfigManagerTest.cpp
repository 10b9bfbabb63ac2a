/*
 * Checks that the registry gives each form name, control type and scene id something to build it
 * with. The fixture makes its layout from the registry's own list of names, runs the three
 * registrations and then sets up a scene. The tests open forms by name and look at the class that
 * comes back, or ask the managers whether a creator exists.
 */
#include "orvCore/component/ui/RuntimeConfigManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../../support/UIFixture.h"
#include "forms/level/UIFormItemshop.h"
#include "forms/menu/UIFormExitGame.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace {

// The layout text follows formNames(), so a newly registered name gets a form here without a
// change to the fixture; the counts of 47 below do need one.
class RuntimeConfigManagerTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Every registered form name and "comesoon", each with one button.
        std::string text = "type UIAniBox I I I\ntype UIButton I I I\n";
        for (const std::string& name : orv::RuntimeConfigManager::formNames())
            text += "form " + name + "\n  bt1 UIButton rect 10 10 100 40\n";
        text += "form comesoon\n  bt1 UIButton rect 10 10 100 40\n";
        loadLayout(text);
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        registry->registerScenes();
        setUpScene();
    }
};

TEST_F(RuntimeConfigManagerTest, EveryFormNameOpensItsOwnClass) {
    const auto& names = orv::RuntimeConfigManager::formNames();
    EXPECT_EQ(names.size(), 47u);
    // A set drops duplicates, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 47u);
    std::set<std::string> classes;
    for (const std::string& name : names) {
        cc::UIBase* form = ui()->popUpFormByName(name, false);
        ASSERT_NE(form, nullptr) << name;
        EXPECT_NE(dynamic_cast<cc::UICustomBase*>(form), nullptr) << name;
        EXPECT_EQ(form->getFormName(), name);
        EXPECT_NE(form->findChildByName(name, "bt1"), nullptr) << name;
        // typeid on the dereferenced pointer gives the class of the object, not UIBase. Two names
        // sharing one class would leave fewer than 47 entries.
        classes.insert(typeid(*form).name());
    }
    EXPECT_EQ(classes.size(), 47u);
    EXPECT_NE(dynamic_cast<orv::UIFormItemshop*>(ui()->popUpFormByName("itemshop", false)), nullptr);
    EXPECT_NE(dynamic_cast<orv::UIFormExitGame*>(ui()->popUpFormByName("exitgame", false)), nullptr);
}

// The form comesoon is in the layout but has no class registered, so it opens as a form that is
// not a UICustomBase and still has its button.
TEST_F(RuntimeConfigManagerTest, ANameWithoutClassOpensAPlainForm) {
    cc::UIBase* soon = ui()->popUpFormByName("comesoon", false);
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(dynamic_cast<cc::UICustomBase*>(soon), nullptr);
    EXPECT_NE(soon->findChildByName("comesoon", "bt1"), nullptr);
}

TEST_F(RuntimeConfigManagerTest, EveryControlTypeAndSceneIdHasACreator) {
    for (int type = 0; type <= 23; ++type)
        EXPECT_TRUE(ui()->hasUIControlCreateFunc(type)) << type;
    // Control types run from 0 to 23, so 24 is the first id past the end.
    EXPECT_FALSE(ui()->hasUIControlCreateFunc(24));
    cc::GameStateManager* states = cc::GameStateManager::getInstance();
    for (int id : orv::RuntimeConfigManager::sceneIds())
        EXPECT_TRUE(states->hasGameState(id)) << id;
    // Ids 1 and 7 have no scene, which shows that hasGameState does not simply answer true.
    EXPECT_FALSE(states->hasGameState(1));
    EXPECT_FALSE(states->hasGameState(7));
}

}  // namespace
