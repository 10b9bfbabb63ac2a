// The menu dialogs and the map form's corners on the sample data set: every dialog opens with its
// class and the elements it looks up, the shop lists the sample shop table, the labels find the
// fonts the layouts name, and the short messages play the sample action 203.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "MapFixture.h"
#include "engine/services/files.h"
#include "forms/menu/UIFormCDKey.h"
#include "forms/menu/UIFormEnjoyGame.h"
#include "forms/menu/UIFormExitGame.h"
#include "forms/menu/UIFormFreeCoin.h"
#include "forms/menu/UIFormIconFly.h"
#include "forms/menu/UIFormMainMenuTemp.h"
#include "forms/menu/UIFormNickName.h"
#include "forms/menu/UIFormOneTimeGift.h"
#include "forms/menu/UIFormOption.h"
#include "forms/menu/UIFormRateus.h"
#include "forms/menu/UIFormShop.h"
#include "forms/menu/UIFormUserTips.h"
#include "forms/menu/UIFormVersionUpdateGift.h"
#include "forms/menu/UIFormVersionUpdateTips.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/RankSystem.h"
#include "player/WinStreakSystem.h"

namespace {

// Swaps the small generated layouts of the base fixture for the sample files, so these tests fail
// when a form class and the sample layout no longer agree on an element name or type.
class SampleMenuForms : public menutest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RankSystem::destroyInstance();
        WinStreakSystem::destroyInstance();
        // The sample data alone: its fonts included.
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
        // Each data file is loaded ahead of the manager step that follows it: the tables before
        // initDatas(), the actions before the creater's init(). Keep this order when adding
        // another file.
        cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin");
        orv::RunDataManager::getInstance()->initDatas();
        cc::VelmActionDataManager::destroyInstance();
        cc::VelmActionDataManager::getInstance()->initWithFile("gameaction.bin");
        cc::VelmActionCreater::destroyInstance();
        cc::VelmActionCreater::getInstance()->init();
        cc::UIEditorActions::setRunner(nullptr);  // the sample actions themselves
        ui()->initUIDataWithFile("UI/uiform.bin");
        ui()->initUIControlDataWithFile("UI/uicontrol.bin");
        // The casts to form classes in the tests rely on these registrations, so they have to come
        // before the first form is opened.
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
    }
    // The action managers now hold sample actions. They are destroyed so that a following test in
    // the same process does not start with them.
    void TearDown() override {
        cc::VelmActionDataManager::destroyInstance();
        cc::VelmActionCreater::destroyInstance();
        RankSystem::destroyInstance();
        WinStreakSystem::destroyInstance();
        DialogFixture::TearDown();
    }
    // Opens a form by name and checks its class, then its elements. A wrong class ends only this
    // helper, so the other dialogs of the test are still checked. Nothing is closed here: each
    // form opens on top of the earlier ones.
    template <class Form>
    void expectForm(const char* name, const std::vector<const char*>& elements) {
        cc::UIBase* form = ui()->popUpFormByName(name, false);
        ASSERT_NE(dynamic_cast<Form*>(form), nullptr) << name;
        for (const char* element : elements)
            EXPECT_NE(child(form, element), nullptr) << name << "/" << element;
    }
};

TEST_F(SampleMenuForms, EveryDialogOpensWithItsElements) {
    expectForm<orv::UIFormOption>("option", {"bt3", "tb3", "or5", "bt9", "bt10"});
    expectForm<orv::UIFormUserTips>("user_tips", {"bt1", "bt2", "bt3"});
    expectForm<orv::UIFormVersionUpdateGift>("updateget", {"bt2"});
    expectForm<orv::UIFormVersionUpdateTips>("update", {"bt3"});
    expectForm<orv::UIFormRateus>("rateus", {"bt1"});
    // An empty list checks the class alone.
    expectForm<orv::UIFormEnjoyGame>("enjoygame", {});
    expectForm<orv::UIFormOneTimeGift>("gift_1", {"bt2"});
    expectForm<orv::UIFormCDKey>("cdkey", {"tb2", "bt2", "or9", "or11"});
    expectForm<orv::UIFormNickName>("edit_name", {"tb2", "bt1", "bt2", "bt3", "or7"});
    expectForm<orv::UIFormFreeCoin>("freecoin", {"or3", "or8", "or7", "bt1", "bt3", "bt4", "bt5"});
    expectForm<orv::UIFormIconFly>("icon_fly", {"tb1", "or2"});
    expectForm<orv::UIFormExitGame>("exitgame", {"bt2"});
    // Every label found its font.
    EXPECT_FALSE(logs().contains("font \"fonts/"));
}

// The shop opens with its short list, so the cell count covers that state and not the whole table.
TEST_F(SampleMenuForms, TheShopListsTheSampleTableShort) {
    auto* shop = dynamic_cast<orv::UIFormShop*>(ui()->popUpFormByName("shop", false));
    ASSERT_NE(shop, nullptr);
    auto* list = dynamic_cast<cc::UIListView*>(child(shop, "tb1"));
    ASSERT_NE(list, nullptr);
    // One gift pack, one coin pack, the show-all item.
    EXPECT_EQ(list->getCells().size(), 3u);
    // The search text stops after the folder name, so a logged message about any font file in that
    // folder makes the test fail.
    EXPECT_FALSE(logs().contains("font \"fonts/"));
}

TEST_F(SampleMenuForms, TheShortMessagesPlayTheSampleActionAndGo) {
    auto* cdkey = dynamic_cast<orv::UIFormCDKey*>(ui()->popUpFormByName("cdkey", false));
    ASSERT_NE(cdkey, nullptr);
    // Called directly, so the message is tested without typing a code or waiting for an answer.
    cdkey->showError();
    cc::UIBase* holder = child(cdkey, "or9");
    ASSERT_EQ(holder->children().size(), 1u);
    // With the sample action the message is still there after 0.5 seconds and gone after 1.5 in
    // all. The action's length must stay between these two for the test to hold.
    frames().advance(0.5);
    EXPECT_EQ(holder->children().size(), 1u);  // still rising
    frames().advance(1.0);
    EXPECT_EQ(holder->children().size(), 0u);
}

TEST_F(SampleMenuForms, TheMapFindsItsLeagueAndWinStreakCorners) {
    menutest::writeStandardMap(roots());
    // The search path is set again after the helper has written the map files, so the sample
    // directory is the only one in force when the form opens, whatever the helper did to the path.
    engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
    // The map is a running form in slot 0, not a pop-up, so it is fetched back with
    // getRunningForm() and the same slot number.
    ui()->runWithFormByName("map_a", 0);
    auto* form = dynamic_cast<orv::UIFormMainMenuTemp*>(ui()->getRunningForm(0));
    ASSERT_NE(form, nullptr);
    // EXPECT keeps the loop going, so one run names every missing element instead of stopping at
    // the first.
    for (const char* element :
         {"bt4",  "or55", "tb7",  "or34", "tb8",  "or35", "or49", "or50", "or51", "or52", "or53", "tb9",
          "or59", "tb14", "bt11", "or57", "or60", "tb13", "bt12", "or62", "tb15", "bt13", "or64"})
        EXPECT_NE(form->findChildByName("map_a", element), nullptr) << element;
    // "or59" needs its class checked as well: finding an element by that name would not show that
    // it was built as a progress bar.
    EXPECT_NE(dynamic_cast<orv::LocalProgressBar*>(form->findChildByName("map_a", "or59")), nullptr);
    EXPECT_FALSE(logs().contains("font \"fonts/"));
}

}  // namespace
