/*
 * Switches between the registered scenes by id and checks which scene and main form result, what
 * the back key does in each, and how the developer panel's events reach them. The fixture builds a
 * small layout, registers forms and scenes, and supplies one level; tests then call open(), which
 * requests a switch and steps the frame in which it happens. A switch asked for without that frame
 * is still pending. The menu flag, the current level and the lists of form names are static state
 * shared by the tests, so they are saved or cleared around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/LevelFiles.h"
#include "../../support/UIFixture.h"
#include "app/config/RemoteConfig.h"
#include "app/scenes/CoverScene.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/LoadingScene.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/TempMainScene.h"
#include "devpanel/SunflowerBible.h"
#include "engine/core/events.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/CommonTools.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"

namespace {

class ScenesTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The layout as text: two element types, then one form with a single button for each name.
        // A scene's main form or a pop-up used below must be in this list, or there is no layout
        // to build it from.
        std::string text = "type UIAniBox I I I\ntype UIButton I I I\n";
        for (const char* name : {"cover", "top_ui", "battleui", "zhuanchang", "map_a", "exitgame", "pause",
                                 "win", "item_get", "streak", "cdkey", "shop", "retry"})
            text += std::string("form ") + name + "\n  bt1 UIButton rect 10 10 100 40\n";
        loadLayout(text);
        orv::RuntimeConfigManager::getInstance()->registerUI();
        orv::RuntimeConfigManager::getInstance()->registerScenes();
        // The game scene's HUD plays level 1; without it the HUD goes back to the main menu.
        orv_test::loadLevels(roots(), 1, 0);
        // Saved here and put back in TearDown(), because these values outlive the fixture and
        // tests change them freely.
        savedSubfield_ = RemoteConfig::_useSubfield;
        savedLevel_ = GameData::getInstance()->currentLevel;
        orv::MainScene::_tempForm.clear();
        orv::TempMainScene::_tempForm.clear();
        CommonTools::formNameStack.clear();
    }

    void TearDown() override {
        RemoteConfig::_useSubfield = savedSubfield_;
        GameData::getInstance()->currentLevel = savedLevel_;
        orv::MainScene::_tempForm.clear();
        orv::TempMainScene::_tempForm.clear();
        // Drops the levels loaded in SetUp(), so that later tests do not find them.
        LevelManager::destroyInstance();
        UIFixture::TearDown();
    }

    // Switches to the scene of the id at once and lets the switch happen.
    engine::Scene* open(int id) {
        // With a time of 0 the scene is replaced without a transition. The call returns the new
        // scene at once, but it becomes the running one in the next frame, hence the step.
        engine::Scene* scene = CommonTools::replaceScene<CommonTools::PlainTransition>(id, 0);
        frames().step();
        return scene;
    }

    std::string mainForm() {
        cc::UIBase* form = ui()->getRunningForm(0);
        // No form gives an empty text, so a failed switch shows up as a failed comparison and not
        // as a null access.
        return form ? form->getFormName() : "";
    }

    void back() { input().key(engine::kKeyBack); }

private:
    bool savedSubfield_ = true;
    int savedLevel_ = 1;
};

TEST_F(ScenesTest, ScenesSwitchByIdAndShowTheirMainForm) {
    // Scene 3 depends on this flag: with it off, the id leads to the map_a menu and the top_ui
    // case would fail.
    RemoteConfig::_useSubfield = true;
    struct Case {
        int id;
        const char* form;
    };
    for (const Case& c : {Case{2, "cover"}, Case{3, "top_ui"}, Case{4, "battleui"}, Case{5, "zhuanchang"},
                          Case{6, "map_a"}}) {
        engine::Scene* scene = open(c.id);
        ASSERT_NE(scene, nullptr) << c.id;
        EXPECT_EQ(context().scenes().running(), scene) << c.id;
        EXPECT_EQ(mainForm(), c.form) << c.id;
        // There is one UI root for the whole app, and it moves under the new scene with each
        // switch.
        EXPECT_EQ(ui()->getUIRootNode()->parent(), scene) << c.id;
    }
    EXPECT_NE(dynamic_cast<orv::CoverScene*>(open(2)), nullptr);
    EXPECT_NE(dynamic_cast<orv::LoadingScene*>(open(5)), nullptr);
    engine::Scene* before = context().scenes().running();
    EXPECT_EQ(CommonTools::replaceScene(1, 0), nullptr);  // no such scene: nothing changes
    frames().step();
    EXPECT_EQ(context().scenes().running(), before);
}

TEST_F(ScenesTest, ThePagedMenuBecomesTheSingleMapMenuWhileSwitchedOff) {
    RemoteConfig::_useSubfield = false;
    // The flag redirects id 3 only. Id 6 leads to the single map menu whether it is on or off.
    EXPECT_NE(dynamic_cast<orv::TempMainScene*>(open(3)), nullptr);
    EXPECT_EQ(mainForm(), "map_a");
    EXPECT_NE(dynamic_cast<orv::TempMainScene*>(open(6)), nullptr);
    RemoteConfig::_useSubfield = true;
    EXPECT_NE(dynamic_cast<orv::MainScene*>(open(3)), nullptr);
    EXPECT_NE(dynamic_cast<orv::TempMainScene*>(open(6)), nullptr);
}

TEST_F(ScenesTest, ATimedSwitchFadesAndEmptiesTheFormNameStack) {
    open(2);
    CommonTools::formNameStack = {"shop"};
    // The plain switch with time 0 leaves the stack alone. The timed one below empties it during
    // the call, before any frame has run.
    CommonTools::replaceScene<CommonTools::PlainTransition>(4, 0);
    EXPECT_EQ(CommonTools::formNameStack.size(), 1u);
    frames().step();
    EXPECT_FALSE(context().scenes().isTransitioning());

    engine::Scene* game = CommonTools::replaceScene<CommonTools::FadeTransition>(3, 1.0f);
    EXPECT_NE(dynamic_cast<orv::MainScene*>(game), nullptr);  // the scene, not its transition
    EXPECT_TRUE(CommonTools::formNameStack.empty());
    frames().step();
    ASSERT_TRUE(context().scenes().isTransitioning());
    EXPECT_TRUE(context().scenes().transition()->isFade());
    EXPECT_DOUBLE_EQ(context().scenes().transition()->duration(), 1.0);
    // The incoming scene already counts as the running one while the fade is still on screen.
    EXPECT_EQ(context().scenes().running(), game);
    frames().advance(1.0);
    EXPECT_FALSE(context().scenes().isTransitioning());
}

// ---- The back key ----

struct BackCase {
    // One row of the back key table. Where popUp is null, closes is not looked at; the expected
    // result then follows from the scene id.
    int scene;
    const char* popUp;  // null: no pop-up open
    bool closes;
};

class BackKeyTest : public ScenesTest, public testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, FollowsEachScenesRule) {
    RemoteConfig::_useSubfield = true;
    const BackCase& c = GetParam();
    open(c.scene);
    if (c.popUp) ASSERT_NE(ui()->popUpFormByName(c.popUp, false), nullptr);
    back();
    if (c.popUp) {
        // Checked without stepping a frame: a pop-up that has no out action stops counting as open
        // within the key press itself.
        EXPECT_EQ(ui()->isPopUpFormExit(c.popUp), !c.closes);
    } else {
        // Menus open the quit dialog; the cover and a level change nothing.
        const bool menu = c.scene == 3 || c.scene == 6;
        EXPECT_EQ(ui()->isPopUpFormExit("exitgame"), menu);
        EXPECT_EQ(ui()->getPopUpForms().size(), menu ? 1u : 0u);
    }
}

// The rules differ by scene. The cover (2) closes nothing; a level (4) closes pause but keeps win,
// retry and streak; the paged menu (3) keeps item_get yet closes streak; the map menu (6) keeps
// both.
INSTANTIATE_TEST_SUITE_P(Scenes, BackKeyTest,
                         testing::Values(BackCase{2, nullptr, false}, BackCase{2, "shop", false},
                                         BackCase{4, nullptr, false}, BackCase{4, "pause", true},
                                         BackCase{4, "win", false}, BackCase{4, "retry", false},
                                         BackCase{4, "streak", false}, BackCase{3, nullptr, false},
                                         BackCase{3, "shop", true}, BackCase{3, "exitgame", true},
                                         BackCase{3, "item_get", false}, BackCase{3, "streak", true},
                                         BackCase{6, nullptr, false}, BackCase{6, "shop", true},
                                         BackCase{6, "item_get", false}, BackCase{6, "streak", false}));

TEST_F(ScenesTest, BackInAMenuOpensTheQuitDialogAndBackAgainClosesIt) {
    open(6);
    back();
    ASSERT_TRUE(ui()->isPopUpFormExit("exitgame"));
    back();
    EXPECT_FALSE(ui()->isPopUpFormExit());
    // The closed form is no longer reported as open, but its node may stay in the layer until the
    // next frame.
    frames().step();
    EXPECT_EQ(ui()->getPopUpLayer()->childCount(), 0u);
}

TEST_F(ScenesTest, TheMenusOwnNameListProtectsAPopUpWhileItHoldsTheName) {
    RemoteConfig::_useSubfield = true;
    open(3);
    ui()->popUpFormByName("cdkey", false);
    orv::MainScene::pushFormToTempVec("cdkey");
    // The list takes a name once, so the single removal further down is enough to lift the
    // protection.
    orv::MainScene::pushFormToTempVec("cdkey");
    EXPECT_EQ(orv::MainScene::_tempForm.size(), 1u);
    // Each menu has its own static list. A name in this one has no effect while the paged menu is
    // running.
    orv::TempMainScene::pushFormToTempVec("shop");  // the other menu's list does not count here
    back();
    EXPECT_TRUE(ui()->isPopUpFormExit("cdkey"));
    orv::MainScene::removeFormToTempVec("cdkey");
    EXPECT_FALSE(orv::MainScene::nameInTempVec("cdkey"));
    back();
    EXPECT_FALSE(ui()->isPopUpFormExit("cdkey"));
}

TEST_F(ScenesTest, PressingBackTwiceRunsTheOutActionOnce) {
    // Lets action 42 run for half a second, which keeps the form open long enough for a second key
    // press to arrive.
    installActionRunner(0.5, {42});
    open(4);
    cc::UIBase* pause = ui()->popUpFormByName("pause", false);
    pause->setOutActionId(42);
    // Forgets the calls made while the pop-up opened, so that only those caused by the back key
    // are counted.
    actionCalls.clear();
    back();
    back();
    // Both the element and the tag are compared, since other elements or actions may be logged
    // too. A second out action would start the closing again, so exactly one is expected.
    int outActions = 0;
    for (const ActionCall& call : actionCalls)
        outActions += call.element == "pause" && call.tag == cc::UIBase::kOutActionTag ? 1 : 0;
    EXPECT_EQ(outActions, 1);
    EXPECT_TRUE(ui()->isPopUpFormExit("pause"));  // until its out action ends
    frames().advance(0.5);
    EXPECT_FALSE(ui()->isPopUpFormExit("pause"));
}

TEST_F(ScenesTest, APopUpWithItsTouchOffIsNotClosed) {
    open(4);
    cc::UIBase* pause = ui()->popUpFormByName("pause", false);
    // A pop-up that takes no touches is not closed by the back key either, although "pause"
    // otherwise is in this scene.
    pause->setTouchEnable(false);
    back();
    EXPECT_TRUE(ui()->isPopUpFormExit("pause"));
}

// ---- The developer panel's events ----

TEST_F(ScenesTest, TheJumpLevelEventStartsThatLevelFromTheCover) {
    open(2);
    context().events().dispatchNamed(SunflowerBible::EVENT_JUMP_LEVEL, nullptr);  // no data: nothing
    frames().step();
    EXPECT_NE(dynamic_cast<orv::CoverScene*>(context().scenes().running()), nullptr);

    // The event carries its level as a pointer to an int; the null sent above is ignored and
    // leaves the cover running.
    int level = 120;
    context().events().dispatchNamed(SunflowerBible::EVENT_JUMP_LEVEL, &level);
    EXPECT_NE(GameData::getInstance()->currentLevel, 120);  // the work is posted
    frames().step();
    EXPECT_EQ(GameData::getInstance()->currentLevel, 120);
    EXPECT_NE(dynamic_cast<orv::GameScene*>(context().scenes().running()), nullptr);
    ASSERT_TRUE(context().scenes().isTransitioning());
    EXPECT_DOUBLE_EQ(context().scenes().transition()->duration(), 1.5);
    // Lets the 1.5 s transition finish, so that the test does not end in the middle of a switch.
    frames().settle();
}

TEST_F(ScenesTest, DeveloperEventListenersEndWithTheirNode) {
    engine::Node* node = engine::Node::create();
    stage()->add(node);
    std::vector<std::string> heard;
    // Both listeners are tied to the node and need no call to remove them; detaching the node,
    // which only the stage holds, ends them.
    SunflowerBible::registJumpLevel(node,
                                    [&](int level) { heard.push_back("jump " + std::to_string(level)); });
    SunflowerBible::registCustomEvent(node, [&](const std::string& name, int value) {
        heard.push_back(name + " " + std::to_string(value));
    });
    int seven = 7;
    context().events().dispatchNamed("EVENT_ADD_STEP", &seven);
    context().events().dispatchNamed("EVENT_REPLAY", nullptr);
    context().events().dispatchNamed("EVENT_JUMP_LEVEL", &seven);
    // The jump event reaches the jump listener alone and is not repeated by the custom one. An
    // event without data arrives there with the value 0.
    EXPECT_EQ(heard, (std::vector<std::string>{"EVENT_ADD_STEP 7", "EVENT_REPLAY 0", "jump 7"}));
    node->detach();
    context().events().dispatchNamed("EVENT_JUMP_LEVEL", &seven);
    // Still three entries: the jump sent after the detach was heard by nobody.
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
