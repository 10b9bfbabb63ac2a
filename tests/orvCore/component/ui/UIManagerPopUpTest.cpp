#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/UIFixture.h"
#include "actionwriter/ActionWriter.h"
#include "engine/nodes/render_target.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/UIManager.h"

namespace {

const char* kPopUps = R"(
type UIAniBox I I I
form shop
  panel UIAniBox rect 100 100 500 500
    bt1 UIAniBox rect 120 120 50 50
form rateus
  panel UIAniBox rect 100 100 500 500
form comesoon
)";

class UIManagerPopUpTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        loadLayout(kPopUps);
        registerPlainControls(0);
    }

    std::vector<std::string> stackNames() {
        std::vector<std::string> names;
        for (cc::UIBase* form : ui()->getPopUpForms())
            names.push_back(form->getFormName());
        return names;
    }
};

TEST_F(UIManagerPopUpTest, NoPopUpBeforeAnySceneSetUp) {
    EXPECT_EQ(ui()->popUpFormByName("shop", false), nullptr);
    EXPECT_FALSE(ui()->isPopUpFormExit());
}

TEST_F(UIManagerPopUpTest, PopUpsStackNewestOnTop) {
    setUpScene();
    cc::UIBase* shop = ui()->popUpFormByName("shop", false);
    cc::UIBase* rate = ui()->popUpFormByName("rateus", false);
    cc::UIBase* soon = ui()->popUpFormByName("comesoon", false);
    ASSERT_TRUE(shop && rate && soon);
    EXPECT_EQ(shop->parent(), ui()->getPopUpLayer());
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"shop", "rateus", "comesoon"}));
    EXPECT_EQ(ui()->getTopPopUpForm(), soon);
    EXPECT_TRUE(ui()->isPopUpFormExit("rateus"));
    EXPECT_FALSE(ui()->isPopUpFormExit("win"));
    EXPECT_EQ(ui()->getPopUpFormOf(shop->findChildByName("shop", "bt1")), shop);
    EXPECT_EQ(ui()->getPopUpFormOf(ui()->getPopUpLayer()), nullptr);
}

TEST_F(UIManagerPopUpTest, RemovalLeavesTheStackAtOnceAndTheSceneOnTheNextTurn) {
    setUpScene();
    cc::UIBase* older = ui()->popUpFormByName("shop", false);
    cc::UIBase* newer = ui()->popUpFormByName("shop", false);
    ui()->removePopUpFormByName("shop");  // the newer one only
    EXPECT_TRUE(ui()->isPopUpFormExit("shop"));
    EXPECT_EQ(ui()->getTopPopUpForm(), older);
    EXPECT_EQ(newer->parent(), ui()->getPopUpLayer());  // still on screen until the next turn
    frames().step();
    EXPECT_EQ(ui()->getPopUpLayer()->childCount(), 1u);

    ui()->removePopUpFormByName("nowhere");  // changes nothing
    EXPECT_EQ(ui()->getTopPopUpForm(), older);
    ui()->removePopUpForm();
    EXPECT_FALSE(ui()->isPopUpFormExit());
    ui()->removePopUpForm();  // empty: nothing
    frames().step();
    EXPECT_EQ(ui()->getPopUpLayer()->childCount(), 0u);
}

TEST_F(UIManagerPopUpTest, RemovalByIdentityTakesThatFormWhereverItStands) {
    setUpScene();
    cc::UIBase* first = ui()->popUpFormByName("shop", false);
    cc::UIBase* second = ui()->popUpFormByName("shop", false);
    ui()->popUpFormByName("rateus", false);
    ui()->removePopUpForm(first);
    EXPECT_EQ(ui()->getPopUpForms(), (std::vector<cc::UIBase*>{second, ui()->getTopPopUpForm()}));
    ui()->removePopUpForm(first);  // not on the stack any more: nothing
    EXPECT_EQ(ui()->getPopUpForms().size(), 2u);
}

TEST_F(UIManagerPopUpTest, AFormClosesThroughItsOutAction) {
    // The editor's out action plays for 0.2 s and ends with the close step.
    installActionRunner(0.2, {42});
    setUpScene();
    cc::UIBase* shop = ui()->popUpFormByName("shop", true);
    ASSERT_NE(shop, nullptr);
    shop->findChildByName("shop", "panel")->setOutActionId(42);
    frames().step();
    cc::WeakNodeRef<cc::UIBase> alive(shop);
    shop->runOutAction();
    EXPECT_TRUE(ui()->isPopUpForm(shop));  // the action takes it away when it ends
    frames().advance(0.2);
    EXPECT_FALSE(ui()->isPopUpFormExit());
    frames().step();
    EXPECT_FALSE(alive);  // removed with clean-up, and gone
    frames().advance(0.2);
    EXPECT_FALSE(ui()->getBlurBackdrop()->isVisible());
}

TEST_F(UIManagerPopUpTest, AnEditorOutActionPlaysAndKeepsTheFormOnTheStack) {
    // Record 0 of the editor actions: a 0.3 s delay.
    std::string error;
    const std::vector<uint8_t> bytes =
        actionwriter::gameActionsFromText("types standard\naction 0 out\n  delay 0.3\n", &error);
    ASSERT_TRUE(error.empty()) << error;
    cc::VelmActionCreater::getInstance()->init();
    cc::InputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(cc::VelmActionDataManager::getInstance()->initWithStream(stream));
    setUpScene();
    cc::UIBase* shop = ui()->popUpFormByName("shop", false);
    cc::UIBase* panel = shop->findChildByName("shop", "panel");
    panel->setOutActionId(0);
    shop->runOutAction();
    EXPECT_TRUE(panel->hasActionTagged(cc::UIBase::kOutActionTag));
    EXPECT_TRUE(ui()->isPopUpForm(shop));  // its own close step takes it away, not the manager
    EXPECT_TRUE(shop->isTouchEnable());
    frames().advance(0.3);
    EXPECT_FALSE(panel->isRunningEnterOrOutAction());
    cc::VelmActionDataManager::destroyInstance();  // its cache holds built actions
    cc::VelmActionCreater::destroyInstance();
}

TEST_F(UIManagerPopUpTest, AFormWithoutOutActionLeavesAtOnceWithItsTouchOff) {
    setUpScene();
    cc::UIBase* shop = ui()->popUpFormByName("shop", false);
    cc::UIBase* rate = ui()->popUpFormByName("rateus", false);
    // An id the editor actions lack ends at once too.
    shop->setOutActionId(12);
    bool delegateRan = false;
    shop->onOutActionDelegate += [&](cc::UIBase*) { delegateRan = true; };
    shop->runOutAction();
    EXPECT_TRUE(delegateRan);
    EXPECT_FALSE(shop->isTouchEnable());
    EXPECT_EQ(ui()->getPopUpForms(), (std::vector<cc::UIBase*>{rate}));  // the named form under the top
    frames().step();
    EXPECT_EQ(ui()->getPopUpLayer()->childCount(), 1u);
}

TEST_F(UIManagerPopUpTest, AMainFormsOutActionClosesNothing) {
    setUpScene();
    ui()->runWithFormByName("shop", 0);
    cc::UIBase* rate = ui()->popUpFormByName("rateus", false);
    ui()->getRunningForm(0)->runOutAction();
    EXPECT_EQ(ui()->getTopPopUpForm(), rate);
    EXPECT_TRUE(ui()->getRunningForm(0)->isTouchEnable());
}

TEST_F(UIManagerPopUpTest, TheBackdropFadesInBehindTheFirstPopUpAndOutAfterTheLast) {
    setUpScene();
    ui()->popUpFormByName("shop", true);
    EXPECT_EQ(ui()->getBlurBackdrop(), nullptr);  // shown on the next turn
    frames().step();
    engine::Node* backdrop = ui()->getBlurBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->parent(), ui()->getPopUpLayer());
    EXPECT_EQ(backdrop->z(), cc::UIManager::kBackdropZOrder);
    EXPECT_LT(backdrop->opacity(), 255);
    frames().advance(0.3);
    EXPECT_EQ(backdrop->opacity(), 255);

    ui()->popUpFormByName("rateus", true);  // not the first: no new backdrop work
    frames().step();
    EXPECT_EQ(ui()->getBlurBackdrop(), backdrop);
    EXPECT_EQ(backdrop->opacity(), 255);

    ui()->removePopUpForm();
    frames().advance(0.3);
    EXPECT_TRUE(backdrop->isVisible());
    ui()->removePopUpForm();
    frames().step();
    EXPECT_TRUE(backdrop->isVisible());  // fading out
    frames().advance(0.2);
    EXPECT_FALSE(backdrop->isVisible());
}

TEST_F(UIManagerPopUpTest, TheBackdropShowsABlurredScreenshotTakenWithoutThePopUps) {
    setUpScene();
    ui()->runWithFormByName("shop", 0);
    auto* underneath = engine::ColorLayer::create(engine::Color4B{10, 20, 30, 255});
    ui()->getRunningForm(0)->addChild(underneath);
    cc::UIBase* rate = ui()->popUpFormByName("rateus", true);
    auto* onTop = engine::ColorLayer::create(engine::Color4B{200, 0, 0, 255});
    rate->addChild(onTop);
    frames().step();

    engine::RenderTarget* shot = ui()->getBlurScreenshot();
    ASSERT_NE(shot, nullptr);
    auto drew = [](engine::RenderTarget* target, const engine::Node* node) {
        for (const engine::DrawCommand& command : target->commands())
            if (command.node == node) return true;
        return false;
    };
    EXPECT_TRUE(drew(shot, underneath));
    EXPECT_FALSE(drew(shot, onTop));
    EXPECT_TRUE(ui()->getPopUpLayer()->isVisible());  // shown again after the capture
    // The backdrop's picture is the second (blurred) texture, flipped and centred in the window.
    ASSERT_NE(ui()->getBlurredScreenshot(), nullptr);
    ASSERT_EQ(ui()->getBlurBackdrop()->childCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(ui()->getBlurBackdrop()->children()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture(), ui()->getBlurredScreenshot()->texture());
    EXPECT_EQ(picture->position(), engine::Vec2(360, 640));
    EXPECT_FLOAT_EQ(picture->rotationX(), 180);
    EXPECT_FALSE(ui()->getBlurredScreenshot()->commands().empty());

    // A later first pop-up takes a new picture into the same textures.
    ui()->removePopUpForm();
    frames().advance(0.3);
    ui()->popUpFormByName("rateus", true);
    frames().step();
    EXPECT_EQ(ui()->getBlurScreenshot(), shot);
    EXPECT_EQ(ui()->getBlurBackdrop()->childCount(), 1u);
}

TEST_F(UIManagerPopUpTest, HidingANeverShownBackdropDoesNothing) {
    setUpScene();
    ui()->showBlurEffect(false);
    ui()->popUpFormByName("shop", false);
    ui()->removePopUpForm();
    frames().step();
    EXPECT_EQ(ui()->getBlurBackdrop(), nullptr);
}

TEST_F(UIManagerPopUpTest, APopUpOpenedWhileTheBackdropFadesOutKeepsItShown) {
    setUpScene();
    ui()->popUpFormByName("shop", true);
    frames().advance(0.5);
    ui()->removePopUpForm();
    frames().step();  // the fade-out starts
    ui()->popUpFormByName("shop", true);
    frames().advance(0.5);
    ASSERT_NE(ui()->getBlurBackdrop(), nullptr);
    EXPECT_TRUE(ui()->getBlurBackdrop()->isVisible());
    EXPECT_EQ(ui()->getBlurBackdrop()->opacity(), 255);
}

TEST_F(UIManagerPopUpTest, TheVisibleLimitFadesOutTheOldestPopUps) {
    setUpScene();
    ui()->setPopUpFormVisibleLimit(1);
    cc::UIBase* shop = ui()->popUpFormByName("shop", false);
    cc::UIBase* rate = ui()->popUpFormByName("rateus", false);
    EXPECT_TRUE(shop->hasActionTagged(cc::UIManager::kVisibleLimitActionTag));
    frames().advance(1.0);
    frames().step();
    EXPECT_FALSE(shop->isVisible());
    EXPECT_TRUE(rate->isVisible());
    ui()->removePopUpForm();  // the older one comes back
    EXPECT_TRUE(shop->isVisible());
    frames().advance(1.0);
    frames().step();
    EXPECT_EQ(shop->opacity(), 255);
}

TEST_F(UIManagerPopUpTest, ASceneSetUpForgetsTheLastScenesPopUpsAndMainForms) {
    setUpScene();
    ui()->runWithFormByName("shop", 0);
    ui()->popUpFormByName("rateus", true);
    frames().step();
    engine::ReleasePool::Scope pool;
    engine::Scene* next = engine::Scene::create();
    ui()->initUISystem(next);
    EXPECT_EQ(ui()->getTopPopUpForm(), nullptr);
    EXPECT_EQ(ui()->getRunningForm(0), nullptr);
    EXPECT_EQ(ui()->getBlurBackdrop(), nullptr);
    ASSERT_NE(ui()->getUIRootNode(), nullptr);
    EXPECT_EQ(ui()->getUIRootNode()->parent(), next);
    EXPECT_EQ(ui()->getUIRootNode()->z(), cc::UIManager::kRootZOrder);
    EXPECT_EQ(ui()->getMainFormLayer()->z(), 100);
    EXPECT_EQ(ui()->getMiddleLayer()->z(), 101);
    EXPECT_EQ(ui()->getPopUpLayer()->z(), 102);
    EXPECT_EQ(ui()->getTopLayer()->z(), 103);
    EXPECT_TRUE(ui()->getMainFormLayer()->isScheduled(cc::UIManager::kTouchGuardTimerKey));
}

TEST_F(UIManagerPopUpTest, TheTouchGuardCountsDownOncePerFrame) {
    setUpScene();
    ui()->setSingleTouchCounter(3);
    frames().step();
    EXPECT_EQ(ui()->getSingleTouchCounter(), 2);
    frames().steps(5);
    EXPECT_EQ(ui()->getSingleTouchCounter(), 0);
}

}  // namespace
