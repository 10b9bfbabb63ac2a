/*
 * Drives the pop-up stack through opening, closing, backdrop, visible limit and scene change, then
 * sends touches to see which form receives them. Opening and removing change the stack at once,
 * but taking a form off the screen and starting the backdrop wait for the next turn, so the tests
 * step frames between an action and its visible result. The first fixture uses plain controls and
 * looks at the stack and the nodes. The second puts buttons of several forms on one spot and
 * counts clicks, along with the touches that get through to two listeners on the stage.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../../support/UIFixture.h"
#include "ControlFixture.h"
#include "actionwriter/ActionWriter.h"
#include "engine/nodes/render_target.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/UIButton.h"
#include "orvCore/component/ui/UIManager.h"

namespace {

// The form comesoon has no elements at all, so a pop-up need not have children to be stacked.
const char* kPopUps = R"(
type UIAniBox I I I
form shop
  panel UIAniBox rect 100 100 500 500
    bt1 UIAniBox rect 120 120 50 50
form rateus
  panel UIAniBox rect 100 100 500 500
form comesoon
)";

// Loads kPopUps and leaves the scene to the tests, because one of them needs the state before any
// scene is set up.
class UIManagerPopUpTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        loadLayout(kPopUps);
        registerPlainControls(0);
    }

    // Gives the names from the bottom of the stack to the top; the newest pop-up comes last.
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
    // Stops the test on a null form, since shop is dereferenced in the next lines.
    ASSERT_TRUE(shop && rate && soon);
    EXPECT_EQ(shop->parent(), ui()->getPopUpLayer());
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"shop", "rateus", "comesoon"}));
    EXPECT_EQ(ui()->getTopPopUpForm(), soon);
    EXPECT_TRUE(ui()->isPopUpFormExit("rateus"));
    EXPECT_FALSE(ui()->isPopUpFormExit("win"));
    // The button lies two levels below its form, under panel, so the search has to climb through
    // the parents. The pop-up layer itself is above the forms and belongs to none.
    EXPECT_EQ(ui()->getPopUpFormOf(shop->findChildByName("shop", "bt1")), shop);
    EXPECT_EQ(ui()->getPopUpFormOf(ui()->getPopUpLayer()), nullptr);
}

TEST_F(UIManagerPopUpTest, RemovalLeavesTheStackAtOnceAndTheSceneOnTheNextTurn) {
    setUpScene();
    cc::UIBase* older = ui()->popUpFormByName("shop", false);
    cc::UIBase* newer = ui()->popUpFormByName("shop", false);
    // Two forms share the name shop; the search by name takes the one nearest the top, so older
    // stays.
    ui()->removePopUpFormByName("shop");  // the newer one only
    EXPECT_TRUE(ui()->isPopUpFormExit("shop"));
    EXPECT_EQ(ui()->getTopPopUpForm(), older);
    EXPECT_EQ(newer->parent(), ui()->getPopUpLayer());  // still on screen until the next turn
    // The layer held two forms until here. The step carries out the delayed removal and one is
    // left.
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
    // The form first is at the bottom of shop, shop, rateus. Taking it by pointer leaves the
    // second shop and rateus in their old order, which a removal by name could not reach.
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
    // The action id sits on a child and not on the form, so runOutAction of the form must also
    // reach the controls below it.
    shop->findChildByName("shop", "panel")->setOutActionId(42);
    // The form was opened with the backdrop, which only appears on the next turn; without this
    // step there would be none to fade out at the end.
    frames().step();
    // A weak reference does not keep the form alive, so it can tell that the form was destroyed
    // and not just taken from its parent.
    cc::WeakNodeRef<cc::UIBase> alive(shop);
    shop->runOutAction();
    EXPECT_TRUE(ui()->isPopUpForm(shop));  // the action takes it away when it ends
    frames().advance(0.2);
    EXPECT_FALSE(ui()->isPopUpFormExit());
    frames().step();
    EXPECT_FALSE(alive);  // removed with clean-up, and gone
    // The backdrop begins to fade once the stack is empty and needs its own 0.2 s before it is
    // hidden.
    frames().advance(0.2);
    EXPECT_FALSE(ui()->getBlurBackdrop()->isVisible());
}

TEST_F(UIManagerPopUpTest, AnEditorOutActionPlaysAndKeepsTheFormOnTheStack) {
    // Record 0 of the editor actions: a 0.3 s delay.
    std::string error;
    const std::vector<uint8_t> bytes =
        actionwriter::gameActionsFromText("types standard\naction 0 out\n  delay 0.3\n", &error);
    // The writer reports through the error text, so a mistake in the action text ends the test
    // before the bytes are used.
    ASSERT_TRUE(error.empty()) << error;
    cc::VelmActionCreater::getInstance()->init();
    cc::InputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(cc::VelmActionDataManager::getInstance()->initWithStream(stream));
    setUpScene();
    cc::UIBase* shop = ui()->popUpFormByName("shop", false);
    cc::UIBase* panel = shop->findChildByName("shop", "panel");
    panel->setOutActionId(0);
    shop->runOutAction();
    // The tag sits on panel, the control that holds the id, and not on the form where runOutAction
    // was called.
    EXPECT_TRUE(panel->hasActionTagged(cc::UIBase::kOutActionTag));
    EXPECT_TRUE(ui()->isPopUpForm(shop));  // its own close step takes it away, not the manager
    // Touch stays on here because an action was started. A form with nothing to play has it
    // switched off, as the next test shows.
    EXPECT_TRUE(shop->isTouchEnable());
    frames().advance(0.3);
    EXPECT_FALSE(panel->isRunningEnterOrOutAction());
    // Both are singletons and would carry record 0 into later tests, where the same id is expected
    // to be absent or handled otherwise.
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
    // The delegate runs even though no action could be played, so code waiting for the end of the
    // form is still told.
    EXPECT_TRUE(delegateRan);
    EXPECT_FALSE(shop->isTouchEnable());
    // The closed form lies below rateus, so the manager has to remove that very form and not
    // simply the top one.
    EXPECT_EQ(ui()->getPopUpForms(), (std::vector<cc::UIBase*>{rate}));  // the named form under the top
    frames().step();
    EXPECT_EQ(ui()->getPopUpLayer()->childCount(), 1u);
}

TEST_F(UIManagerPopUpTest, AMainFormsOutActionClosesNothing) {
    setUpScene();
    ui()->runWithFormByName("shop", 0);
    cc::UIBase* rate = ui()->popUpFormByName("rateus", false);
    // The form shop is a main form here and has no out action. It must neither pop rateus from the
    // stack nor lose its touch.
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
    // The backdrop shares the layer with the pop-ups, so only its z order keeps it behind them.
    EXPECT_EQ(backdrop->z(), cc::UIManager::kBackdropZOrder);
    // After one frame the fade-in is under way, so the backdrop is there but not yet fully opaque.
    EXPECT_LT(backdrop->opacity(), 255);
    frames().advance(0.3);
    EXPECT_EQ(backdrop->opacity(), 255);

    ui()->popUpFormByName("rateus", true);  // not the first: no new backdrop work
    frames().step();
    EXPECT_EQ(ui()->getBlurBackdrop(), backdrop);
    EXPECT_EQ(backdrop->opacity(), 255);

    // One pop-up is still open after this removal, so the backdrop has to stay even after a time
    // that would cover a whole fade-out.
    ui()->removePopUpForm();
    frames().advance(0.3);
    EXPECT_TRUE(backdrop->isVisible());
    ui()->removePopUpForm();
    // The stack is empty now; this step starts the fade-out, and the backdrop is hidden only when
    // the fade is over.
    frames().step();
    EXPECT_TRUE(backdrop->isVisible());  // fading out
    frames().advance(0.2);
    EXPECT_FALSE(backdrop->isVisible());
}

TEST_F(UIManagerPopUpTest, TheBackdropShowsABlurredScreenshotTakenWithoutThePopUps) {
    setUpScene();
    ui()->runWithFormByName("shop", 0);
    // The two color layers serve as markers: one in the main form and one in the pop-up, each to
    // be looked for among the draw commands of the screenshot.
    auto* underneath = engine::ColorLayer::create(engine::Color4B{10, 20, 30, 255});
    ui()->getRunningForm(0)->addChild(underneath);
    cc::UIBase* rate = ui()->popUpFormByName("rateus", true);
    auto* onTop = engine::ColorLayer::create(engine::Color4B{200, 0, 0, 255});
    // Added before the step, since the capture happens on the next turn; the marker is therefore
    // in the tree when the picture is taken and is missing from it only because pop-ups are left
    // out.
    rate->addChild(onTop);
    frames().step();

    engine::RenderTarget* shot = ui()->getBlurScreenshot();
    ASSERT_NE(shot, nullptr);
    // Compares node pointers in the recorded commands, so the result does not depend on pixels or
    // on drawing order.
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
    // The position is half the window size, so the window here is 720 by 1280.
    EXPECT_EQ(picture->position(), engine::Vec2(360, 640));
    // Half a turn about the x axis is what flips the picture upside down.
    EXPECT_FLOAT_EQ(picture->rotationX(), 180);
    EXPECT_FALSE(ui()->getBlurredScreenshot()->commands().empty());

    // A later first pop-up takes a new picture into the same textures.
    ui()->removePopUpForm();
    // Gives the fade-out time to finish, so that the next pop-up counts as a first one again and
    // sets off a new capture.
    frames().advance(0.3);
    ui()->popUpFormByName("rateus", true);
    frames().step();
    EXPECT_EQ(ui()->getBlurScreenshot(), shot);
    // Still one child: the new picture takes the place of the old one and does not pile up on it.
    EXPECT_EQ(ui()->getBlurBackdrop()->childCount(), 1u);
}

TEST_F(UIManagerPopUpTest, HidingANeverShownBackdropDoesNothing) {
    setUpScene();
    // Tries the direct call first, then the way through closing the last pop-up. Neither may
    // create a backdrop merely to hide it.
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
    // Opening again before this step would not meet a running fade, and the test would miss the
    // case it is about.
    frames().step();  // the fade-out starts
    ui()->popUpFormByName("shop", true);
    // Longer than the 0.2 s fade-out, so a hide left over from it would have taken effect by now
    // and the check below would fail.
    frames().advance(0.5);
    ASSERT_NE(ui()->getBlurBackdrop(), nullptr);
    EXPECT_TRUE(ui()->getBlurBackdrop()->isVisible());
    EXPECT_EQ(ui()->getBlurBackdrop()->opacity(), 255);
}

TEST_F(UIManagerPopUpTest, TheVisibleLimitFadesOutTheOldestPopUps) {
    setUpScene();
    // With a limit of 1 the second pop-up is already one too many, so shop, the oldest, is faded
    // out while rateus stays.
    ui()->setPopUpFormVisibleLimit(1);
    cc::UIBase* shop = ui()->popUpFormByName("shop", false);
    cc::UIBase* rate = ui()->popUpFormByName("rateus", false);
    // The fade starts during the opening call, before any frame has passed.
    EXPECT_TRUE(shop->hasActionTagged(cc::UIManager::kVisibleLimitActionTag));
    frames().advance(1.0);
    frames().step();
    EXPECT_FALSE(shop->isVisible());
    EXPECT_TRUE(rate->isVisible());
    // One form is left and fits the limit of 1 again. It is visible at once, but its opacity needs
    // the time below to get back to 255.
    ui()->removePopUpForm();  // the older one comes back
    EXPECT_TRUE(shop->isVisible());
    frames().advance(1.0);
    frames().step();
    EXPECT_EQ(shop->opacity(), 255);
}

TEST_F(UIManagerPopUpTest, ASceneSetUpForgetsTheLastScenesPopUpsAndMainForms) {
    setUpScene();
    ui()->runWithFormByName("shop", 0);
    // Opened with the backdrop and stepped once, so a running form, a pop-up and a backdrop all
    // exist before the new scene is set up. The null checks below would prove little otherwise.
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
    // The four layers lie one above the other in steps of one: main forms, middle, pop-ups, top.
    EXPECT_EQ(ui()->getMainFormLayer()->z(), 100);
    EXPECT_EQ(ui()->getMiddleLayer()->z(), 101);
    EXPECT_EQ(ui()->getPopUpLayer()->z(), 102);
    EXPECT_EQ(ui()->getTopLayer()->z(), 103);
    // The timer sits on a layer node, so the new main form layer needs it scheduled afresh.
    EXPECT_TRUE(ui()->getMainFormLayer()->isScheduled(cc::UIManager::kTouchGuardTimerKey));
}

TEST_F(UIManagerPopUpTest, TheTouchGuardCountsDownOncePerFrame) {
    setUpScene();
    ui()->setSingleTouchCounter(3);
    frames().step();
    EXPECT_EQ(ui()->getSingleTouchCounter(), 2);
    // Five more frames from 2 would reach -3 if nothing stopped the count; it ends at 0.
    frames().steps(5);
    EXPECT_EQ(ui()->getSingleTouchCounter(), 0);
}

// ---- Touches while pop-ups are open ----

// A main form and two pop-ups whose buttons lie on one spot; "confirm" also holds a swallowing
// button over a plain one (value 8) and a multi-touch button, and the main form a multi-touch one.
const std::string kTouchForms = std::string(uitest::kControlTypes) + R"(
form hud
  pause UIButton rect 100 100 200 100
  multi UIButton rect 400 400 200 100 values 0 -1 -1 -1 -1 1 -1 -1 0 0
form shop
  buy UIButton rect 100 100 200 100
form confirm
  ok    UIButton rect 150 120 200 100 z 1
  plain UIButton rect 100 700 200 100 z 1
  keeps UIButton rect 100 700 200 100 z 2 values 0 -1 -1 -1 -1 0 -1 -1 1 0
  multi UIButton rect 400 400 200 100 values 0 -1 -1 -1 -1 1 -1 -1 0 0
)";

// Sets up the scene with hud as the main form and two listeners behind it. A test opens pop-ups
// with open, registers buttons with count, sends touches and compares the result of taken, which
// covers the time since its last call.
class PopUpTouchTest : public uitest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        loadLayout(kTouchForms);
        setUpScene();
        ui()->runWithFormByName("hud", 0);
        hud = ui()->getRunningForm(0);
        // What nobody took: a listener on the scene, behind every form, and one for all touches.
        auto* scene = engine::TouchListener::create();
        // The comma expression counts the touch and then returns true, so the listener claims it.
        scene->onBegan = [this](engine::Touch*, engine::Event*) { return ++sceneTouches, true; };
        context().events().add(scene, stage());
        auto* all = engine::MultiTouchListener::create();
        all->onBegan = [this](const std::vector<engine::Touch*>&, engine::Event*) { ++allTouches; };
        context().events().add(all, stage());
        frames().step();
    }

    // Opens without a backdrop and lets one frame pass, so the form has settled before touches
    // arrive.
    cc::UIBase* open(const std::string& name) {
        cc::UIBase* form = ui()->popUpFormByName(name, false);
        frames().step();
        return form;
    }
    // Counts the clicks of an element.
    void count(cc::UIBase* form, const std::string& element) {
        cc::UIBase* control = child(form, element);
        ASSERT_NE(control, nullptr) << element;
        const std::string key = form->getFormName() + "/" + element;
        // The entry is made before any click, so a button that gets no touch still shows up as 0
        // in the compared maps.
        clicks[key] = 0;
        // The key is captured by value because it is a local; the counter lives in the fixture,
        // which must outlast the control's callback.
        control->setTouchEndCallback([this, key](cc::UIBase*) { ++clicks[key]; });
    }
    // The clicks since the last call, and what reached the scene and the all-touches listener.
    std::map<std::string, int> taken() {
        std::map<std::string, int> seen = clicks;
        seen["scene"] = sceneTouches;
        seen["all"] = allTouches;
        // Sets the counts back but keeps the keys, so registered buttons stay in later results.
        for (auto& [key, n] : clicks)
            n = 0;
        sceneTouches = allTouches = 0;
        return seen;
    }

    cc::UIBase* hud = nullptr;
    std::map<std::string, int> clicks;
    int sceneTouches = 0;
    int allTouches = 0;
};

using Taken = std::map<std::string, int>;

TEST_F(PopUpTouchTest, ATouchReachesOnlyTheTopmostPopUpsControls) {
    // The button buy has the same rect as pause. The rect of ok has the same 200 by 100 size and
    // is shifted by 50 and 20, less than half of each side, so the centre of pause still lies
    // within it.
    const engine::Vec2 spot = centreOf(hud, "pause");  // inside buy and ok too
    count(hud, "pause");
    ASSERT_EQ(taken(), (Taken{{"hud/pause", 0}, {"scene", 0}, {"all", 0}}));
    input().tap(spot);
    // With no pop-up open, the button takes its click and both listeners see the touch as well.
    EXPECT_EQ(taken(), (Taken{{"hud/pause", 1}, {"scene", 1}, {"all", 1}}));  // no pop-up: the old way

    cc::UIBase* shop = open("shop");
    count(shop, "buy");
    input().tap(spot);
    EXPECT_EQ(taken(), (Taken{{"hud/pause", 0}, {"shop/buy", 1}, {"scene", 0}, {"all", 0}}));

    cc::UIBase* confirm = open("confirm");
    for (const char* element : {"ok", "plain", "keeps"})
        count(confirm, element);
    input().tap(spot);
    EXPECT_EQ(taken(), (Taken{{"hud/pause", 0},
                              {"shop/buy", 0},
                              {"confirm/ok", 1},
                              {"confirm/plain", 0},
                              {"confirm/keeps", 0},
                              {"scene", 0},
                              {"all", 0}}));
    // Away from every control: swallowed by the top pop-up all the same.
    input().tap({650, 50});
    // Only one entry is read, yet taken clears all counters, so the next comparison starts from
    // zero.
    EXPECT_EQ(taken()["scene"], 0);
    // Inside the form, value 8 still decides: the swallowing button keeps the touch from the one below.
    input().tap(centreOf(confirm, "keeps"));
    EXPECT_EQ(taken(), (Taken{{"hud/pause", 0},
                              {"shop/buy", 0},
                              {"confirm/ok", 0},
                              {"confirm/plain", 0},
                              {"confirm/keeps", 1},
                              {"scene", 0},
                              {"all", 0}}));
    // The buttons keeps and plain share one rect, with keeps on top at z 2 over z 1. Once it stops
    // swallowing, the same tap goes on to plain.
    child(confirm, "keeps")->setSwallowTouches(false);
    input().tap(centreOf(confirm, "keeps"));
    EXPECT_EQ(taken()["confirm/plain"], 1);

    // A hidden pop-up owns nothing: the one below it takes the touches.
    confirm->setVisible(false);
    // The form confirm is hidden but was not removed, so ownership must depend on visibility as
    // well as on stack position.
    input().tap(spot);
    EXPECT_EQ(taken()["shop/buy"], 1);
}

TEST_F(PopUpTouchTest, MultiTouchControlsTakeTouchesOnlyInTheTopmostPopUp) {
    const engine::Vec2 spot = centreOf(hud, "multi");
    count(hud, "multi");
    cc::UIBase* confirm = open("confirm");
    count(confirm, "multi");
    input().tap(spot, 3);
    // Kept in a variable because taken clears the counters; calling it again for each line would
    // read zeros after the first.
    Taken seen = taken();
    EXPECT_EQ(seen["confirm/multi"], 1);
    EXPECT_EQ(seen["hud/multi"], 0);
    EXPECT_EQ(seen["all"], 0);
    ui()->removePopUpForm(confirm);
    // No frame has passed since the removal, so leaving the stack is enough to let hud have its
    // touches back.
    input().tap(spot, 3);
    EXPECT_EQ(taken()["hud/multi"], 1);
}

TEST_F(PopUpTouchTest, APopUpOnItsWayOutGivesTheTouchesBack) {
    const engine::Vec2 spot = centreOf(hud, "pause");
    count(hud, "pause");
    cc::UIBase* shop = open("shop");
    count(shop, "buy");
    cc::UIBase* confirm = open("confirm");
    count(confirm, "ok");

    // The usual close: touch off, then the out action (0.2 s here, ending with nothing).
    confirm->setOutActionId(5);
    confirm->setTouchEnable(false);
    confirm->runOutAction();
    // The out action is still playing and the form is still on the stack, so it is the leaving
    // state that takes the touches from it.
    ASSERT_TRUE(ui()->isPopUpForm(confirm));
    EXPECT_TRUE(confirm->isLeaving());
    // Ownership passes to the next pop-up below and not straight to the main form.
    EXPECT_EQ(ui()->getTouchOwnerPopUp(), shop);
    input().tap(spot);
    EXPECT_EQ(taken(),
              (Taken{{"hud/pause", 0}, {"shop/buy", 1}, {"confirm/ok", 0}, {"scene", 0}, {"all", 0}}));

    // Off the stack, still on screen until the next turn: it blocks nothing either.
    ui()->removePopUpForm(confirm);
    ui()->removePopUpForm(shop);
    // Makes sure the tap below meets a form that is off the stack but still in the scene; after a
    // step the case would be a different one.
    ASSERT_EQ(shop->parent(), ui()->getPopUpLayer());
    input().tap(spot);
    EXPECT_EQ(taken(),
              (Taken{{"hud/pause", 1}, {"shop/buy", 0}, {"confirm/ok", 0}, {"scene", 1}, {"all", 1}}));

    // A pop-up that plays its enter action again owns the touches again.
    frames().step();
    cc::UIBase* again = open("confirm");
    again->setOutActionId(5);
    again->runOutAction();
    // Called while the out action is still in progress, so it has to clear the leaving state that
    // runOutAction set.
    again->runEnterAction();
    EXPECT_FALSE(again->isLeaving());
    EXPECT_EQ(ui()->getTouchOwnerPopUp(), again);
}

}  // namespace
