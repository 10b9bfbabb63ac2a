// The editor steps that act on forms through the form manager, and forms playing their editor enter
// and out actions: an out action's last step closes its own pop-up.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../../../support/UIFixture.h"
#include "actionwriter/ActionWriter.h"
#include "engine/core/node.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"

namespace {

using cc::UIBase;
using cc::VelmActionDataManager;

// Runs form steps from action files against live forms and checks which forms remain, which
// actions run and which touch switches changed. The fixture loads these three forms and sets up
// the scene; a test then loads its records, puts forms up, starts a record on a node and steps
// frames before looking. Records must be loaded before a step is started, and the forms a step
// refers to must be up by then. The action, creator and sound singletons are shared state, so they
// are dropped around a test and again between rounds.
const char* kForms = R"(
type UIAniBox I I I
form shop
  panel UIAniBox rect 100 100 500 500
    bt1 UIAniBox rect 120 120 50 50
form win
  panel UIAniBox rect 0 0 100 100
form cover
  bg UIAniBox rect 0 0 720 1280
)";

class FormStepsTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        resetActions();
        loadLayout(kForms);
        registerPlainControls(0);
        setUpScene();
    }
    void TearDown() override {
        resetActions();
        UIFixture::TearDown();
    }
    // Drops the records together with the creator set up from them, so loadActions has to run
    // again before another action is started.
    static void resetActions() {
        VelmActionDataManager::destroyInstance();
        cc::VelmActionCreater::destroyInstance();
        cc::SoundManager::destroyInstance();
    }

    VelmActionDataManager* actions() { return VelmActionDataManager::getInstance(); }

    // The creator's init comes after the records are in, and has to be repeated here because
    // resetActions destroys the creator as well.
    void loadActions(const std::vector<uint8_t>& bytes) {
        cc::InputStream stream(bytes.data(), bytes.size());
        ASSERT_TRUE(actions()->initWithStream(stream));
        cc::VelmActionCreater::getInstance()->init();
    }
    // Puts the standard type descriptions in front, so callers write only their records, starting
    // with "action 0".
    void loadActions(const std::string& text) {
        std::string error;
        const auto bytes = actionwriter::gameActionsFromText("types standard\n" + text, &error);
        ASSERT_EQ(error, "");
        loadActions(bytes);
    }

    UIBase* popUp(const std::string& name) { return ui()->popUpFormByName(name, false); }
    // Names of the open pop-ups, oldest first: after popping up shop and then win this is {"shop",
    // "win"}, with the top one last.
    std::vector<std::string> stack() {
        std::vector<std::string> names;
        for (UIBase* form : ui()->getPopUpForms())
            names.push_back(form->getFormName());
        return names;
    }
};

TEST_F(FormStepsTest, APopUpsOutActionEndsByClosingItsOwnForm) {
    // The sample data's pop-up actions: 0 grows in, 1 shrinks, fades and closes its own pop-up.
    std::ifstream in(std::string(ORV_SAMPLE_DATA_DIR) + "/gameaction.bin", std::ios::binary);
    loadActions(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    UIBase* older = popUp("shop");
    UIBase* newer = popUp("shop");
    ASSERT_TRUE(older && newer);
    // Both pop-ups get the same action ids, so only the form an action runs in can decide which of
    // them closes.
    for (UIBase* form : {older, newer}) {
        UIBase* panel = form->findChildByName("shop", "panel");
        panel->setEnterActionId(0);
        panel->setOutActionId(1);
    }
    newer->runEnterAction();
    UIBase* panel = older->findChildByName("shop", "panel");
    panel->runEnterAction();
    // The enter action is found on the panel under tag 100, the out action further down under tag
    // 101.
    EXPECT_TRUE(panel->hasActionTagged(100));
    frames().steps(15);
    EXPECT_EQ(panel->opacity(), 255);

    // The older one closes itself; the newer one of the same name stays.
    const engine::Ptr<UIBase> keep(older);
    // The action id sits on the panel but the call goes to the form, which passes it down to its
    // children. Closing detaches the form, so the pointer held above keeps it alive for the last
    // check.
    older->runOutAction();
    EXPECT_TRUE(panel->hasActionTagged(101));
    frames().steps(8);
    // The closing step waits for the shrinking and fading before it: both pop-ups are still open
    // after 8 frames, and one is left after 11.
    EXPECT_EQ(ui()->getPopUpForms().size(), 2u);
    frames().steps(3);
    EXPECT_EQ(ui()->getPopUpForms(), (std::vector<UIBase*>{newer}));
    EXPECT_EQ(older->parent(), nullptr);
}

TEST_F(FormStepsTest, EachFormStepActsOnTheFormsThatExistWhenItRuns) {
    // One row of the table below. The target is a function rather than a node because the forms it
    // looks into exist only once setup has run.
    struct Case {
        std::string name;
        std::string step;                       // record 0; record 1 moves its node by (10, 0)
        std::function<void()> setup;            // the forms before the step runs
        std::function<engine::Node*()> target;  // the node the step runs on
        std::function<void()> check;            // two frames later
    };
    // Set anew in each round; plainNode captures it by reference and so hands out the node of the
    // current round.
    engine::Node* plain = nullptr;
    auto shopButton = [this] { return ui()->getTopPopUpFormByName("shop")->findChildByName("shop", "bt1"); };
    auto plainNode = [&] { return plain; };
    // Leaves win on top of shop. A step run from shop's button then has different "own" and "top"
    // pop-ups, and the remaining stack shows which was chosen.
    auto shopAndWin = [this] {
        popUp("shop");
        popUp("win");
    };
    const std::vector<Case> cases = {
        {"45 drops a main form", "dropMainForm cover", [this] { ui()->runWithFormByName("cover", 0); },
         plainNode, [this] { EXPECT_EQ(ui()->getFormByName("cover", 0), nullptr); }},
        {"46 shows a main form", "showMainForm cover", [] {}, plainNode,
         [this] {
             // Guards the dereference in the next line; a failure leaves only this lambda, not the
             // test.
             ASSERT_NE(ui()->getRunningForm(0), nullptr);
             EXPECT_EQ(ui()->getRunningForm(0)->getFormName(), "cover");
         }},
        {"47 closes the node's own pop-up", "closePopUp", shopAndWin, shopButton,
         [this] { EXPECT_EQ(stack(), (std::vector<std::string>{"win"})); }},
        {"47 from a plain node closes the top pop-up", "closePopUp", shopAndWin, plainNode,
         [this] { EXPECT_EQ(stack(), (std::vector<std::string>{"shop"})); }},
        {"48 runs the out action of the node's pop-up", "outPopUp", shopAndWin, shopButton,
         [this] { EXPECT_EQ(stack(), (std::vector<std::string>{"win"})); }},
        {"48 from a plain node: the top pop-up's out action", "outPopUp", shopAndWin, plainNode,
         [this] { EXPECT_EQ(stack(), (std::vector<std::string>{"shop"})); }},
        {"49 pops up a form", "popUp win", [] {}, plainNode,
         [this] { EXPECT_EQ(stack(), (std::vector<std::string>{"win"})); }},
        {"54 closes the pop-up of a name", "closePopUpByName shop", shopAndWin, plainNode,
         [this] { EXPECT_EQ(stack(), (std::vector<std::string>{"win"})); }},
        {"55 runs the out action of the pop-up of a name", "outPopUpByName shop", shopAndWin, plainNode,
         [this] { EXPECT_EQ(stack(), (std::vector<std::string>{"win"})); }},
        {"55 with no such pop-up does nothing", "outPopUpByName rateus", shopAndWin, plainNode,
         [this] {
             EXPECT_EQ(stack(), (std::vector<std::string>{"shop", "win"}));
         }},
        {"57 switches the node's user touch", "userTouch 0", [this] { popUp("shop"); }, shopButton,
         [&] { EXPECT_FALSE(shopButton()->getEnableUserTouch()); }},
        {"57 with 2 changes nothing", "userTouch 2", [this] { popUp("shop"); }, shopButton,
         [&] { EXPECT_TRUE(shopButton()->getEnableUserTouch()); }},
        {"58 runs an action on an element of a pop-up", "runOnFormElement 1 shop bt1 1",
         [this] { popUp("shop"); }, plainNode, [&] { EXPECT_EQ(shopButton()->runningActionCount(), 1u); }},
        {"58 on an element of a main form", "runOnFormElement 0 cover bg 1",
         [this] { ui()->runWithFormByName("cover", 0); }, plainNode,
         [this] {
             // The first number of the step picks the place, 0 for main forms and 1 for pop-ups;
             // the last is the record to run. Record 1 moves for one second, so it is still
             // running after two frames and counts as 1.
             EXPECT_EQ(ui()->getFormByName("cover", 0)->findChildByName("cover", "bg")->runningActionCount(),
                       1u);
         }},
        {"58 with another place does nothing", "runOnFormElement 2 shop bt1 1", [this] { popUp("shop"); },
         plainNode, [&] { EXPECT_EQ(shopButton()->runningActionCount(), 0u); }},
        {"60 runs an action on an element of the node's form", "runOnOwnFormElement panel 1",
         [this] { popUp("shop"); }, shopButton,
         [this] {
             // The step runs on the button, but its action must land on the panel, found by name
             // within the same form.
             EXPECT_EQ(ui()->getTopPopUpForm()->findChildByName("shop", "panel")->runningActionCount(), 1u);
         }},
        {"61 switches the touch of the node's form", "formTouch 0", [this] { popUp("shop"); }, shopButton,
         [this] { EXPECT_FALSE(ui()->getTopPopUpForm()->isTouchEnable()); }},
        {"61 with 2 changes nothing", "formTouch 2", [this] { popUp("shop"); }, shopButton,
         [this] { EXPECT_TRUE(ui()->getTopPopUpForm()->isTouchEnable()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetActions();
        // Starts the round without the forms of the one before, since the checks compare the whole
        // stack.
        ui()->initUISystem(stage());
        loadActions("action 0\n  " + c.step + "\naction 1\n  moveBy 1 10,0\n");
        plain = engine::Node::create();
        stage()->add(plain);
        // Forms go up after the records are loaded and before the target is looked up in them.
        c.setup();
        engine::Node* node = c.target();
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(actions()->runActionByNode(node, 0, -1));
        frames().steps(2);
        c.check();
        plain->detach();
    }
}

// Steps 47 and 48 on a node of the older of two pop-ups of one name act on that pop-up.
TEST_F(FormStepsTest, TheNodesOwnPopUpIsTheOneThatHoldsIt) {
    // The loop variable is a std::string, not a char pointer, so that the text below can be joined
    // with +.
    for (const std::string step : {"closePopUp", "outPopUp"}) {
        resetActions();
        ui()->initUISystem(stage());
        loadActions("action 0\n  " + step + "\n");
        UIBase* older = popUp("shop");
        UIBase* newer = popUp("shop");
        // Both forms are called shop and the newer one is on top, so neither the name nor the
        // stack order leads to the right one; only the button's own parents do.
        ASSERT_TRUE(actions()->runActionByNode(older->findChildByName("shop", "bt1"), 0, -1));
        frames().steps(2);
        // Compares pointers, as the names of the two forms are equal.
        EXPECT_EQ(ui()->getPopUpForms(), (std::vector<UIBase*>{newer})) << step;
    }
}

TEST_F(FormStepsTest, ControlsRunTheirEnterAndOutActionsThroughTheCreator) {
    loadActions(
        "action 0\n  init color 0x00FFFFFF\n  fadeIn 0.5\naction 1\n  sequence\n    fadeOut 0.25\n    "
        "closePopUp\n");
    UIBase* shop = popUp("shop");
    UIBase* panel = shop->findChildByName("shop", "panel");
    panel->setEnterActionId(0);
    panel->setOutActionId(1);
    panel->runEnterAction();
    // Checked before any frame has passed: the alpha of 0 in 0x00FFFFFF is applied at once, so the
    // fade starts from invisible.
    EXPECT_EQ(panel->opacity(), 0);  // the record's initial state comes first
    frames().steps(30);
    EXPECT_EQ(panel->opacity(), 255);
    const engine::Ptr<UIBase> keep(shop);
    shop->runOutAction();
    // At 1/60 second a frame the fade of 0.25 takes 15 frames; the sixteenth leaves room for the
    // closing step after it.
    frames().steps(16);
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(shop->parent(), nullptr);
}

}  // namespace
