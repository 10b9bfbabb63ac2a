// The tutorial runner and its step types: starting, advancing and ending tutorials on the frame
// driver; the framework's tap, drag, wait and mask steps and the game's control step, driven by
// touches through the input injector.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ExtraControlFixture.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "orvCore/component/ui/UIButton.h"
#include "orvCore/component/ui/tutorial/GameTeachStepTypes.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"
#include "orvCore/component/ui/tutorial/TeachManager.h"
#include "orvCore/component/ui/tutorial/TeachStepTypes.h"
#include "teachwriter/TeachWriter.h"

namespace {

using cc::TeachManager;
using cc::UITeachLayerBase;

// The step types with the kinds of their fields, in type-id order.
constexpr const char* kStepTypes = R"(
type tap rect choice int text float action action ani point action action int int choice text rect text point point point float action action choice
type drag choice choice rect rect choice int float text action action text action action ani choice float point action action int int choice text rect text point point point float action action
type wait int action action
type maskAction action
type showMask action
type unused
type tapControl choice int text float action action ani point action action int int choice text rect point text ani point point point float action action choice choice text point text text
type hold7
type hold8
)";

// A button "bt1" in a pop-up form "f", standing at (100..300, 100..200) in view coordinates.
constexpr const char* kForm = "form f\n  bt1 UIButton rect 100 100 200 100 values 0 -1 -1\n";

class TeachRunnerTest : public uitest::ExtraControlTest {
protected:
    void SetUp() override {
        ExtraControlTest::SetUp();
        TeachManager::destroyInstance();
        cc::TeachDataManager::destroyInstance();
        cc::TeachStepTypes::registerFrameworkTypes();
        orv::GameTeachStepTypes::registerGameTypes();
        load(kForm);
        form = popUp("f");
        button = child<cc::UIButton>(form, "bt1");
        button->setTouchEndCallback([this](cc::UIBase*) { ++clicks; });
    }
    void TearDown() override {
        TeachManager::destroyInstance();
        cc::TeachDataManager::destroyInstance();
        ExtraControlTest::TearDown();
    }

    void tutorials(const std::string& steps) {
        std::string error;
        const std::vector<uint8_t> bytes =
            teachwriter::teachDataFromText(std::string(kStepTypes) + steps, &error);
        ASSERT_TRUE(error.empty()) << error;
        cc::InputStream stream(bytes.data(), bytes.size());
        ASSERT_TRUE(cc::TeachDataManager::getInstance()->loadTeachData(stream, "teachData.bin"));
    }

    TeachManager* runner() { return TeachManager::getInstance(); }
    UITeachLayerBase* layer() { return runner()->getTeachLayer(); }

    // A point given in view coordinates (origin top left), as the steps give them.
    static engine::Vec2 view(float x, float y) { return {x, 1280 - y}; }

    cc::UIBase* form = nullptr;
    cc::UIButton* button = nullptr;
    int clicks = 0;
};

// Tap on the button's rectangle: mask (opacity 180) with a hole, pointer of UI animation 0, a text box;
// enter actions 1 (hole), 3 (pointer), 5 (box); exit actions 2, 4, 6; release counts from frame 61.
constexpr const char* kTapStep =
    "  step tap 100,100,200,100 1 180 \"hole.png\" 0.25 1 2 0,0 0,10 3 4 61 0 1 \"<b>Tap</b>\" "
    "100,300,400,100 "
    "\"\" 0,0 0,0 0,0 0 5 6 0\n";
constexpr const char* kWaitStep = "  step wait 10 -1 -1\n";

TEST_F(TeachRunnerTest, StartingShowsTheLayerAndEntersStepZeroOnly) {
    tutorials(std::string("teach\n") + kTapStep + kWaitStep);
    runner()->runTeachByIndex(1);  // the tutorial count: nothing
    runner()->runTeachByIndex(-1);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_FALSE(runner()->isRunning());
    runner()->runTeachByIndex(0);
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->parent(), ui()->getTopLayer());
    EXPECT_EQ(layer()->getElementName(), "_teach");
    EXPECT_EQ(runner()->getCurrentTeachIndex(), 0);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    EXPECT_TRUE(layer()->isTouchCallBackLocked());
    EXPECT_TRUE(layer()->getClippingNode()->isInverted());
    EXPECT_EQ(layer()->getClippingNode()->alphaThreshold(), 0.25f);
    engine::Node* mask = layer()->getClippingNode()->childByTag(UITeachLayerBase::kMaskTag);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->opacity(), 180);
    engine::Node* hole = layer()->getStencilNode()->childByTag(UITeachLayerBase::kFirstHoleTag);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->position(), view(200, 150));
    engine::Node* pointer = layer()->childByTag(UITeachLayerBase::kPointerTag);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->position(), view(200, 160));
    engine::Node* box = layer()->childByTag(UITeachLayerBase::kTextBoxTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->position(), view(300, 350));
    EXPECT_TRUE(ran(1) && ran(3) && ran(5));
    EXPECT_FALSE(ran(2));
}

TEST_F(TeachRunnerTest, ATapStepRefusesTouchesAtFirstThenCompletesOnARelease) {
    tutorials(std::string("teach\n") + kTapStep + kWaitStep);
    runner()->runTeachByIndex(0);
    frames().steps(30);
    // Refused, and nothing below gets it either.
    input().tap(view(200, 150));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    frames().steps(31);
    // Outside the rectangle: swallowed, the step stays.
    input().tap(view(500, 600));
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    // Inside: the step completes; the tap goes through when field 23 says so (here it does not).
    input().tap(view(200, 150));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ran(2) && ran(4) && ran(6));
    EXPECT_EQ(layer()->childByTag(UITeachLayerBase::kPointerTag), nullptr);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);  // the advance waits for the queue
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    EXPECT_EQ(layer()->getFramesInStep(), 0);
    // The wait step ends after 10 frames; the tutorial then ends and its layer goes.
    frames().steps(12);
    EXPECT_FALSE(runner()->isRunning());
    EXPECT_EQ(runner()->getCurrentStepIndex(), 2);  // kept after the end
    EXPECT_EQ(ui()->getTopLayer()->childCount(), 0u);
    // Touches reach the form again.
    input().tap(view(200, 150));
    EXPECT_EQ(clicks, 1);
}

TEST_F(TeachRunnerTest, ATapStepCompletesByItselfAtItsFrame) {
    tutorials(
        "teach\n"
        "  step tap 100,100,200,100 0 0 \"\" 0 -1 -1 -1,-1 0,0 -1 -1 0 120\n" +
        std::string(kWaitStep));
    runner()->runTeachByIndex(0);
    frames().steps(120);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    frames().step();  // the update that sees 120 frames in the step
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
}

TEST_F(TeachRunnerTest, APassThroughTapReachesTheControlAndTheTimedOneIsSimulated) {
    tutorials(
        "teach\n"
        "  step tap 100,100,200,100 0 0 \"\" 0 -1 -1 -1,-1 0,0 -1 -1 0 0 0 \"\" 0,0,0,0 \"\" 0,0 0,0 0,0 0 "
        "-1 -1 1\n"
        "  step tap 100,100,200,100 0 0 \"\" 0 -1 -1 -1,-1 0,0 -1 -1 0 90 0 \"\" 0,0,0,0 \"\" 0,0 0,0 0,0 0 "
        "-1 -1 1\n" +
        std::string(kWaitStep));
    runner()->runTeachByIndex(0);
    frames().steps(61);
    input().tap(view(200, 150));
    EXPECT_EQ(clicks, 1);
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    // At frame 90 of the second step a tap lands on the rectangle, through the view.
    frames().steps(92);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 2);
}

TEST_F(TeachRunnerTest, EndingKeepsTheStepAndAFreshStartBeginsAgain) {
    tutorials(std::string("teach\n") + kWaitStep + kWaitStep + kWaitStep);
    int ended = 0;
    runner()->setEndCallback([&] { ++ended; });
    runner()->runTeachByIndex(0);
    frames().steps(12);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    UITeachLayerBase* first = layer();
    runner()->setTeachEnd();
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(runner()->getCurrentTeachIndex(), -1);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    EXPECT_EQ(first->parent(), ui()->getTopLayer());  // until the queue runs
    frames().step();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ui()->getTopLayer()->childCount(), 0u);
    runner()->setTeachEnd();  // no layer: nothing
    frames().step();
    EXPECT_EQ(ended, 1);
    runner()->runTeachByIndex(0);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
}

TEST_F(TeachRunnerTest, AnAdvancePostedBeforeTheEndDoesNothing) {
    tutorials(std::string("teach\n") + kWaitStep + kWaitStep);
    runner()->runTeachByIndex(0);
    runner()->postNextTeachData();
    runner()->setTeachEnd();
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    EXPECT_FALSE(runner()->isRunning());
}

TEST_F(TeachRunnerTest, ASecondStartWhileOneRunsIsRefused) {
    tutorials(std::string("teach\n") + kWaitStep + kWaitStep + "teach\n" + kWaitStep);
    runner()->runTeachByIndex(0);
    UITeachLayerBase* first = layer();
    frames().steps(12);
    ASSERT_EQ(runner()->getCurrentStepIndex(), 1);
    runner()->runTeachByIndex(1);
    runner()->runTeachByIndex(-1);
    EXPECT_EQ(layer(), first);
    EXPECT_EQ(runner()->getCurrentTeachIndex(), 0);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    EXPECT_EQ(ui()->getTopLayer()->childCount(), 1u);
    // Once it has ended, the other one may start.
    frames().steps(12);
    ASSERT_FALSE(runner()->isRunning());
    runner()->runTeachByIndex(1);
    EXPECT_EQ(runner()->getCurrentTeachIndex(), 1);
}

TEST_F(TeachRunnerTest, AStepCompletesOnceWhenTwoCompletionsMeetInAFrame) {
    tutorials(std::string("teach\n") + kWaitStep + kWaitStep + kWaitStep);
    runner()->runTeachByIndex(0);
    // A release and the step's own timer in the same frame.
    runner()->postNextTeachData();
    runner()->postNextTeachData();
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
}

TEST_F(TeachRunnerTest, TheLayerOfAnEndedTutorialDrivesNothing) {
    tutorials(std::string("teach\n  step wait 100 -1 -1\n") + "teach\n  step wait 5 -1 -1\n" + kWaitStep);
    runner()->runTeachByIndex(0);
    frames().steps(5);
    engine::Ptr<UITeachLayerBase> ended(layer());
    runner()->setTeachEnd();
    runner()->runTeachByIndex(1);
    ASSERT_NE(layer(), ended.get());
    // The ended layer (5 frames into its step) has its last frame before it goes: the new
    // tutorial's wait of 5 frames counts on its own layer only.
    frames().step();
    EXPECT_EQ(ended->parent(), nullptr);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    frames().steps(4);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    frames().steps(2);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
}

TEST_F(TeachRunnerTest, ADragCompletesWhenTheTouchEntersTheEndOrOnRelease) {
    // 0: completes on entering the end rectangle; 1: on release; pointer moving between the two.
    tutorials(
        "teach\n"
        "  step drag 0 0 100,100,100,100 400,100,100,100 1 100 0.5 \"\" 1 2 \"\" 3 4 0,0 1 0.5 0,0 5 6 5 0\n"
        "  step drag 1 0 100,100,100,100 400,100,100,100 0 0 0.5 \"\" 1 2 \"\" 3 4 -1,-1 0 0 0,0 5 6 5 0\n" +
        std::string(kWaitStep));
    runner()->runTeachByIndex(0);
    engine::Node* pointer = layer()->childByTag(UITeachLayerBase::kPointerTag);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->runningActionCount(), 2u);  // its enter action and the endless move
    ASSERT_NE(layer()->getStencilNode()->childByTag(UITeachLayerBase::kSecondHoleTag), nullptr);
    frames().steps(5);
    // Starting outside the start rectangle counts for nothing.
    input().drag(view(300, 400), view(450, 150), 4);
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    input().press(view(150, 150));
    input().move(view(300, 150));
    input().move(view(450, 150));
    EXPECT_TRUE(ran(2) && ran(4) && ran(6));
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    input().release(view(450, 150));  // goes to the next step, which waits for its own touch
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    // Release mode: entering the end does nothing until the finger lifts.
    frames().steps(5);
    input().press(view(150, 150));
    input().move(view(450, 150));
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
    input().release(view(450, 150));
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 2);
}

TEST_F(TeachRunnerTest, ADragThatLeavesBothRectanglesLocksWhenAsked) {
    tutorials(
        "teach\n"
        "  step drag 0 1 100,100,100,100 400,100,100,100 0 0 0.5 \"\" -1 -1 \"\" -1 -1 -1,-1 0 0 0,0 -1 -1 0 "
        "0\n" +
        std::string(kWaitStep));
    runner()->runTeachByIndex(0);
    frames().step();
    input().press(view(150, 150));
    input().move(view(300, 150));  // between the rectangles
    input().move(view(450, 150));
    input().release(view(450, 150));
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    EXPECT_TRUE(layer()->isTouchCallBackLocked());
}

TEST_F(TeachRunnerTest, WaitMaskActionAndShowMaskAdvanceAfterTheirActions) {
    // Show the mask with action 7, run action 8 on it, wait 5 frames (actions 9 then 11 on the mask).
    tutorials(
        "teach\n"
        "  step showMask 7\n"
        "  step maskAction 8\n"
        "  step wait 5 9 11\n"
        "  step maskAction -1\n"
        "  step wait 0 -1 -1\n");
    installRecorder(0.1);  // actions take 6 frames
    runner()->runTeachByIndex(0);
    ASSERT_NE(layer()->getClippingNode()->childByTag(UITeachLayerBase::kMaskTag), nullptr);
    EXPECT_TRUE(layer()->isSwallowTouches());
    EXPECT_TRUE(ran(7));
    frames().steps(4);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    EXPECT_TRUE(frames().runUntil([&] { return runner()->getCurrentStepIndex() == 1; }, 10));
    EXPECT_TRUE(ran(8));
    EXPECT_TRUE(frames().runUntil([&] { return runner()->getCurrentStepIndex() == 2; }, 10));
    EXPECT_TRUE(ran(9));
    EXPECT_FALSE(ran(11));
    EXPECT_TRUE(frames().runUntil([&] { return ran(11); }, 10));
    EXPECT_TRUE(frames().runUntil([&] { return !runner()->isRunning(); }, 20));
    // Touches were swallowed throughout.
    EXPECT_EQ(clicks, 0);
}

TEST_F(TeachRunnerTest, AStepTypeWithoutRegistrationClaimsNothingAndStays) {
    tutorials("teach\n  step unused\n");
    runner()->runTeachByIndex(0);
    frames().steps(100);
    input().tap(view(200, 150));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
}

TEST_F(TeachRunnerTest, PlaceholderStepsHoldEveryTouchUntilTheEnd) {
    tutorials("teach\n  step hold7\n  step hold8\n");
    runner()->runTeachByIndex(0);
    frames().steps(300);
    input().tap(view(200, 150));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
}

// Tap on "bt1" of form "f": mask and hole, pointer, enter actions 1 (hole), 3 (pointer and box
// animation), 5 (box), exit actions 2, 4, 6; release counts from frame 30; skip button "skip.png".
std::string controlStep(int timed, int passThrough, int anywhere, const std::string& form = "f",
                        const std::string& element = "bt1") {
    return "  step tapControl 1 200 \"hole.png\" 0.5 1 2 0,0 0,0 3 4 30 " + std::to_string(timed) +
           " 1 \"Tap it\" 0,-300,300,80 0,0 \"\" -1,-1 0,0 0,0 0,0 0 5 6 " + std::to_string(passThrough) +
           " " + std::to_string(anywhere) + " \"skip.png\" 100,0 \"" + form + "\" \"" + element + "\"\n";
}

TEST_F(TeachRunnerTest, TheControlStepFindsTheElementOfAnOpenForm) {
    tutorials("teach\n" + controlStep(0, 0, 0) + kWaitStep);
    installRecorder(0.1);
    runner()->runTeachByIndex(0);
    engine::Node* hole = layer()->getStencilNode()->childByTag(UITeachLayerBase::kFirstHoleTag);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->position(), view(200, 150));
    // The layer takes no touch while the hole opens.
    EXPECT_FALSE(layer()->isTouchEnable());
    const std::optional<engine::Rect> rect = orv::GameTeachStepTypes::findControlRect(0, 0);
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(*rect, (engine::Rect{100, 1280 - 200, 200, 100}));
    engine::Node* box = layer()->childByTag(UITeachLayerBase::kTextBoxTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->position(), (engine::Vec2{360, 340}));
    // The first 20 frames leave touches to what lies below.
    frames().steps(10);
    EXPECT_TRUE(layer()->isTouchEnable());
    input().tap(view(200, 150));
    EXPECT_EQ(clicks, 1);
    frames().steps(25);
    input().tap(view(500, 600));  // outside: locked, nothing
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);
    input().tap(view(200, 150));
    EXPECT_EQ(clicks, 1);  // swallowed
    EXPECT_TRUE(ran(2) && ran(4) && ran(6));
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
}

TEST_F(TeachRunnerTest, AControlStepAcceptingTouchesAnywhereCompletesOnAnyRelease) {
    tutorials("teach\n" + controlStep(0, 0, 1, "f", "nothing") + kWaitStep);
    runner()->runTeachByIndex(0);
    // No such element: nothing is built for it.
    EXPECT_EQ(layer()->getStencilNode()->childByTag(UITeachLayerBase::kFirstHoleTag), nullptr);
    EXPECT_EQ(layer()->childByTag(UITeachLayerBase::kPointerTag), nullptr);
    frames().steps(25);
    input().tap(view(600, 1000));
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 0);  // before frame 30
    frames().steps(10);
    input().tap(view(600, 1000));
    frames().step();
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
}

TEST_F(TeachRunnerTest, TheSkipButtonEndsTheTutorial) {
    roots().writeResource("skip.png", media_writer::solidPng(40, 40, 0xffffffff));
    tutorials("teach\n" + controlStep(0, 0, 0) + kWaitStep);
    runner()->runTeachByIndex(0);
    engine::Node* box = layer()->childByTag(UITeachLayerBase::kTextBoxTag);
    ASSERT_NE(box, nullptr);
    engine::Node* skip = box->childByName(orv::GameTeachStepTypes::kSkipName);
    ASSERT_NE(skip, nullptr);
    frames().steps(25);
    input().tap(skip->toWorld({20, 20}));
    EXPECT_FALSE(runner()->isRunning());
    frames().step();
    EXPECT_EQ(ui()->getTopLayer()->childCount(), 0u);
}

TEST_F(TeachRunnerTest, ATimedControlStepSimulatesATapOnTheControl) {
    tutorials("teach\n" + controlStep(50, 1, 0) + kWaitStep);
    runner()->runTeachByIndex(0);
    frames().steps(52);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(runner()->getCurrentStepIndex(), 1);
}

TEST_F(TeachRunnerTest, StartUpRegistrationInstallsTheFrameworkAndGameStepTypes) {
    TeachManager::destroyInstance();
    orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
    registry->registerUI();
    for (int type : {0, 1, 2, 3, 4})
        EXPECT_TRUE(runner()->isTeachSourceTypeRegistered(type)) << type;
    for (int type : {5, 6, 7, 8})
        EXPECT_FALSE(runner()->isTeachSourceTypeRegistered(type)) << type;
    registry->registerCustomizeUI();
    for (int type : {6, 7, 8})
        EXPECT_TRUE(runner()->isTeachSourceTypeRegistered(type)) << type;
    EXPECT_FALSE(runner()->isTeachSourceTypeRegistered(5));
}

}  // namespace
