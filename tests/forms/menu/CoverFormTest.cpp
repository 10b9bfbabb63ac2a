// The cover: loading with a percentage, the start button when done, and where a tap leads a new and
// a returning player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/RecordingSdkCalls.h"
#include "MenuFixture.h"
#include "app/config/RemoteConfig.h"
#include "app/resources/ResourceManager.h"
#include "engine/view/scene.h"
#include "forms/menu/UIFormCover.h"
#include "orvCore/component/ui/CommonTools.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"

namespace {

// Runs the cover form from a small text layout on a stepped frame clock and reads back what the
// player would see. The fixture resets the resource list and a static menu switch, loads this
// layout and registers scenes whose names reveal where a tap ended. Each form test then shows the
// cover and steps frames until loading is over; the navigation tests go on to call the start
// button's callback and let about two seconds pass. Remote texts, player flags and resource lists
// are set before the cover opens.
const char* kCoverForm =
    "form cover\n"
    "  or5  UIAniBox   rect 160 1010 400 60 values 0 -1 -1\n"
    "  or3  UIProgressBar rect 160 1020 400 40 z 1 values 0 -1 -1 \"ui/cover_bar.png\"\n"
    "  tb1  UILabelFNT rect 260 960 200 50 z 2 values 0 -1 -1 \"0%\" \"fonts/number.fnt\"\n"
    "  or4  UIAniBox   rect 110 160 500 300 values 0 -1 -1\n"
    "  bt1  UIButton   rect 210 980 300 110 z 3 hidden values 0 -1 -1\n"
    "  or8  UIAniBox   rect 160 1120 400 60 hidden values 0 -1 -1\n"
    "  tb2  UILabelTTF rect 160 1120 400 60 hidden values 0 -1 -1 \"Loading...\" \"fonts/main.ttf\"\n";

class CoverFormTest : public menutest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The resource manager is a singleton, so a list loaded by one test would otherwise still
        // be there to load in the next.
        ResourceManager::destroyInstance();
        // This static outlives the test, and one test below makes the cover flow clear it;
        // TearDown puts the saved value back.
        savedSubfield = RemoteConfig::_useSubfield;
        RemoteConfig::_useSubfield = true;
        loadMenuLayout(kCoverForm);
        // Stand-in scenes, named by id.
        for (int id : {3, 4, 6}) {
            // The id is captured by value because the factory runs long after the loop variable is
            // gone.
            cc::GameStateManager::getInstance()->regiterGameState(id, [id] {
                engine::Scene* scene = engine::Scene::create();
                scene->setName("scene" + std::to_string(id));
                return scene;
            });
        }
    }
    void TearDown() override {
        RemoteConfig::_useSubfield = savedSubfield;
        ResourceManager::destroyInstance();
        MenuFixture::TearDown();
    }

    // Gives null when the running form was not built as a UIFormCover, which also catches a
    // missing class registration.
    orv::UIFormCover* showCover() {
        ui()->runWithFormByName("cover", 0);
        return dynamic_cast<orv::UIFormCover*>(ui()->getRunningForm(0));
    }
    cc::UIBase* element(cc::UIBase* cover, const char* name) { return cover->findChildByName("cover", name); }
    // An empty name when no scene runs, so a comparison fails with a readable message instead of
    // dereferencing null.
    std::string runningScene() {
        engine::Scene* scene = context().scenes().running();
        return scene ? scene->name() : "";
    }
    // Invokes the touch-end callback directly with the button as its argument, so no touch
    // position or hit test is involved.
    void tapStart(cc::UIBase* cover) {
        cc::UIBase* start = element(cover, "bt1");
        start->getTouchEndCallback()(start);
    }

    orv_test::ScopedSdk sdk;
    bool savedSubfield = true;
};

// The fraction is cut, not rounded: 99.99 gives "99%", where rounding would already claim "100%".
TEST_F(CoverFormTest, PercentagesShowTheirWholePart) {
    EXPECT_EQ(orv::UIFormCover::percentText(42.7f), "42%");
    EXPECT_EQ(orv::UIFormCover::percentText(0), "0%");
    EXPECT_EQ(orv::UIFormCover::percentText(99.99f), "99%");
}

TEST_F(CoverFormTest, LoadingCountsOneResourcePerFrame) {
    // The list must be loaded before the cover runs; its four entries make each resource worth 25
    // percent.
    roots().writeResource("resourceConfig.json", R"({"json": ["a.json", "b.json", "c.json", "d.json"]})");
    ResourceManager::getInstance()->loadResourceConfig("resourceConfig.json");
    orv::UIFormCover* cover = showCover();
    auto* percent = dynamic_cast<cc::UILabelBase*>(element(cover, "tb1"));
    ASSERT_NE(percent, nullptr);
    auto* bar = dynamic_cast<orv::LocalProgressBar*>(element(cover, "or3"));
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> shown;
    std::vector<float> filled;
    for (int i = 0; i < 4; ++i) {
        frames().step();
        shown.push_back(percent->getString());
        filled.push_back(bar->getPercent());
    }
    // The first frame still shows 0, and the next two add 25 each. The fourth ends the loading and
    // jumps to 100, so "75%" reaches only the bar.
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", "25%", "50%", "100%"}));
    // The bar follows each loaded percentage; at the end it is hidden and the label says 100 %.
    EXPECT_EQ(filled, (std::vector<float>{0, 25, 50, 75}));
    // The swap from percentage to start button comes one frame after the label reads 100.
    frames().step();
    EXPECT_TRUE(element(cover, "bt1")->isVisible());
    EXPECT_FALSE(percent->isVisible());
}

TEST_F(CoverFormTest, WhenLoadingEndsTheStartButtonShows) {
    orv::UIFormCover* cover = showCover();
    ASSERT_NE(cover, nullptr);
    // With no resource list loaded, three frames are enough to get through loading.
    frames().steps(3);
    EXPECT_FALSE(element(cover, "or3")->isVisible());
    EXPECT_FALSE(element(cover, "or5")->isVisible());
    EXPECT_FALSE(element(cover, "tb1")->isVisible());
    EXPECT_TRUE(element(cover, "bt1")->isVisible());
    EXPECT_TRUE(element(cover, "or8")->isVisible());
}

TEST_F(CoverFormTest, ANewPlayerGoesStraightIntoTheGameAndOnlyOnce) {
    orv::UIFormCover* cover = showCover();
    frames().steps(3);
    ASSERT_TRUE(player().userRef->isNewPlayer);
    tapStart(cover);
    EXPECT_FALSE(element(cover, "bt1")->isVisible());
    EXPECT_TRUE(element(cover, "tb2")->isVisible());
    // The two advances bracket the delay after the tap: nothing has changed at 1.9 s, and by 2.1 s
    // the flag is cleared and the scene replaced.
    frames().advance(1.9);
    EXPECT_TRUE(player().userRef->isNewPlayer);
    frames().advance(0.2);
    EXPECT_FALSE(player().userRef->isNewPlayer);
    EXPECT_EQ(runningScene(), "scene4");
}

TEST_F(CoverFormTest, AReturningPlayerGoesToTheMenu) {
    // Only this flag differs from the new player's test, so it alone decides between scene 3 and
    // scene 4.
    player().setNewPlayer(false);
    orv::UIFormCover* cover = showCover();
    frames().steps(3);
    tapStart(cover);
    frames().advance(2.2);
    EXPECT_EQ(runningScene(), "scene3");
}

TEST_F(CoverFormTest, ANewPlayerWhomThePagedMenuIsSwitchedOffForGetsTheSingleMapMenu) {
    sdk->remoteTexts["page_ui"] = "{\"show\":0}";
    orv::UIFormCover* cover = showCover();
    frames().steps(3);
    tapStart(cover);
    frames().advance(2.2);
    EXPECT_EQ(runningScene(), "scene4");
    // SetUp set this to true, so false here shows that the cover's flow applied the remote "show"
    // of 0.
    EXPECT_FALSE(RemoteConfig::_useSubfield);
    // The next request for the main menu gives scene 6.
    CommonTools::replaceScene<CommonTools::PlainTransition>(3, 0);
    frames().step();
    EXPECT_EQ(runningScene(), "scene6");
}

}  // namespace
