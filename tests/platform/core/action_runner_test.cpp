/*
 * Runs actions on nodes through simulated frames and checks when they step, in what order targets
 * are served and how actions end. A test usually puts nodes on the stage, hands them actions with
 * run(), advances with frame() or frames(n), and compares counters or traces against frameIndex.
 * An action given to run() between frames first steps in the next frame, so expected frame numbers
 * count from there. Completion, an explicit stop, removal with cleanup and destruction of the
 * target end an action in different ways, and the tests tell them apart by which callbacks fire.
 */
#include <string>
#include <vector>

#include "core_world.h"
#include "testing/test_actions.h"

namespace engine::test {
namespace {

using Actions = CoreWorld;

// Frame of completion of a timed action run before the first frame.
struct TimingCase {
    double seconds;
    double dt;
    int completesInFrame;
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.seconds << " s at dt " << c.dt; }
};

class ActionTiming : public CoreWorld, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTiming, CompletesInTheStepWhereElapsedReachesItsDuration) {
    const auto c = GetParam();
    Node* node = Node::create();
    stage()->add(node);
    int doneAt = 0;
    float lastT = -1;
    node->run(ProbeAction::create(c.seconds, [&](float t) {
        lastT = t;
        if (t >= 1) doneAt = frameIndex;
    }));
    // The cap of 200 frames ends the loop even if an action never completes; the longest case
    // needs 90.
    for (int i = 0; i < 200 && node->runningActionCount() > 0; ++i)
        frame(c.dt);
    EXPECT_EQ(doneAt, c.completesInFrame);
    EXPECT_EQ(lastT, 1.0f);
}

// With 0.25 s at dt 0.1 the elapsed time goes 0.1, 0.2, 0.3, so the third step completes it. A
// zero duration still takes one step. 0.1f widened to double lies slightly above 0.1, yet six
// steps of 1/60 must complete it, so that tiny shortfall may not cost a seventh frame.
INSTANTIATE_TEST_SUITE_P(Table, ActionTiming,
                         ::testing::Values(TimingCase{0.5, 1.0 / 60, 30}, TimingCase{1.5, 1.0 / 60, 90},
                                           TimingCase{double(0.1f), 1.0 / 60, 6}, TimingCase{0, 1.0 / 60, 1},
                                           TimingCase{0.25, 0.1, 3}));

TEST_F(Actions, RunNeverStepsAtOnce) {
    Node* node = Node::create();
    stage()->add(node);
    bool called = false;
    node->run(CallAction::create([&] { called = true; }));
    EXPECT_FALSE(called);
    // The action counts as running from the call to run(), before its first step.
    EXPECT_EQ(node->runningActionCount(), 1u);
    frame();
    EXPECT_TRUE(called);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Actions, ProgressGrowsByDtFromTheFirstStep) {
    Node* node = Node::create();
    stage()->add(node);
    std::vector<float> ts;
    node->run(ProbeAction::create(0.1, [&](float t) { ts.push_back(t); }));
    frames(6);
    ASSERT_EQ(ts.size(), 6u);
    // The first step already includes its own dt: one of six steps gives 1/6, not 0. The last
    // value is compared exactly, because completion must deliver 1 without rounding error.
    EXPECT_NEAR(ts[0], 1.0 / 6, 1e-6);
    EXPECT_NEAR(ts[2], 0.5, 1e-6);
    EXPECT_EQ(ts[5], 1.0f);
}

TEST_F(Actions, AnActionRunDuringThePhaseStepsInTheNextFrame) {
    Node* a = Node::create();
    Node* b = Node::create();
    stage()->add(a);
    stage()->add(b);
    std::vector<std::string> trace;
    b->run(ForeverAction::create([&](double) { trace.push_back("b" + std::to_string(frameIndex)); }));
    // In frame 1 a steps before b, so b's new action is already in place when b's turn comes and
    // must still wait.
    a->run(CallAction::create([&] {
        // Runs on a target that steps after a in this phase, and on a itself.
        b->run(CallAction::create([&] { trace.push_back("b-call" + std::to_string(frameIndex)); }));
        a->run(CallAction::create([&] { trace.push_back("a-call" + std::to_string(frameIndex)); }));
    }));
    frames(2);
    // In frame 2 b goes first: a's original action has ended, and the one that replaced it is
    // newer than b's endless action.
    EXPECT_EQ(trace, (std::vector<std::string>{"b1", "b2", "b-call2", "a-call2"}));
}

TEST_F(Actions, TargetsStepInTheOrderOfTheirFirstCurrentAction) {
    Node* a = Node::create();
    Node* b = Node::create();
    stage()->add(a);
    stage()->add(b);
    std::string trace;
    a->run(CallAction::create([&] { trace += "a"; }));
    b->run(ForeverAction::create([&](double) { trace += "b"; }));
    frame();  // a's only action ends: a leaves the order
    a->run(ForeverAction::create([&](double) { trace += "A"; }));
    b->run(ForeverAction::create([&](double) { trace += "B"; }));
    frame();
    // Frame 1 gives "ab". In frame 2 b has kept its place and runs both its actions in the order
    // they were added, then a follows from the back: "bBA".
    EXPECT_EQ(trace, "abbBA");
}

TEST_F(Actions, StopGivesNoFinalStep) {
    Node* node = Node::create();
    stage()->add(node);
    int updates = 0, stops = 0;
    Action* a = node->run(ProbeAction::create(
        1.0, [&](float) { ++updates; }, [&] { ++stops; }));
    frames(3);
    node->stopAction(a);
    frames(3);
    // Three frames give three updates; stopping adds no update with progress 1, but does call the
    // stop callback once.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Actions, AStepMayStopItsOwnActionOrRemoveItsTarget) {
    Node* node = Node::create();
    stage()->add(node);
    ReleasePool::frame().drain();  // only the stage holds the node
    int after = 0;
    node->run(ForeverAction::create([&](double) {
        node->stopActions();
        node->detach();  // the node dies after the step; the runner holds it until then
    }));
    // Queued behind the endless action on the same node, this would run in the same frame if the
    // removal did not take it away first.
    node->run(CallAction::create([&] { ++after; }));
    frame();
    EXPECT_EQ(after, 0);  // removed with cleanup before its turn
    EXPECT_EQ(runner.totalCount(), 0u);
}

TEST_F(Actions, RunningOnASecondTargetIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    stage()->add(a);
    stage()->add(b);
    Action* action = ProbeAction::create(1.0);
    EXPECT_EQ(a->run(action), action);
    EXPECT_EQ(b->run(action), nullptr);
    // A refused run returns null and leaves the existing run alone; the clone below is a separate
    // action without a target, so b accepts it.
    EXPECT_EQ(a->run(action), nullptr);  // nor twice on the same node
    EXPECT_EQ(b->runningActionCount(), 0u);
    Action* copy = action->clone();
    EXPECT_EQ(b->run(copy), copy);
    EXPECT_EQ(b->runningActionCount(), 1u);
}

TEST_F(Actions, ACompletedActionMayRunAgain) {
    Node* node = Node::create();
    stage()->add(node);
    int calls = 0;
    // The Ptr keeps the action alive once its run has ended, so the same object can be run a
    // second time.
    Ptr<Action> call = CallAction::create([&] { ++calls; });
    node->run(call);
    frame();
    EXPECT_EQ(node->run(call), call.get());
    frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(Actions, TagsAndCounts) {
    Node* node = Node::create();
    stage()->add(node);
    auto tagged = [](int tag) {
        Action* a = ProbeAction::create(1.0);
        a->setTag(tag);
        return a;
    };
    Action* first100 = node->run(tagged(100));
    node->run(tagged(101));
    node->run(tagged(100));
    node->run(tagged(Action::kNoTag));
    EXPECT_EQ(node->runningActionCount(), 4u);
    EXPECT_EQ(node->runningActionCount(100), 2u);
    // kNoTag matches nothing in a lookup: the untagged action is part of the total of 4 but cannot
    // be found by tag.
    EXPECT_EQ(node->runningActionCount(Action::kNoTag), 0u);
    EXPECT_EQ(node->actionTagged(100), first100);
    EXPECT_FALSE(node->hasActionTagged(Action::kNoTag));
    // Takes only the earliest action with the tag, so the second one becomes the match;
    // stopActionsTagged() below takes all that are left.
    node->stopActionTagged(100);
    EXPECT_EQ(node->runningActionCount(100), 1u);
    EXPECT_NE(node->actionTagged(100), first100);
    node->stopActionsTagged(100);
    EXPECT_FALSE(node->hasActionTagged(100));
    EXPECT_TRUE(node->hasActionTagged(101));
    EXPECT_EQ(node->runningActionCount(), 2u);
}

TEST_F(Actions, ActionsWaitWhileTheTargetIsNotRunningAndCountMeanwhile) {
    Ptr<Node> node = Node::create();
    std::vector<int> steps;
    node->run(ProbeAction::create(3.0 / 60, [&](float) { steps.push_back(frameIndex); }));
    frames(2);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(node->runningActionCount(), 1u);
    stage()->add(node);
    frame();
    node->pause();
    frames(2);
    node->resume();
    frames(3);
    // Frames 1 and 2 pass before the node is on the stage, and 4 and 5 while it is paused. Neither
    // wait uses up time, so the three steps of 1/60 s fall in frames 3, 6 and 7, and frame 8 has
    // nothing left to do.
    EXPECT_EQ(steps, (std::vector<int>{3, 6, 7}));
}

TEST_F(Actions, RemovalWithoutCleanupKeepsPausedActionsForReAdding) {
    Node* node = Node::create();
    stage()->add(node);
    int steps = 0;
    node->run(ForeverAction::create([&](double) { ++steps; }));
    frame();
    // Holds the node while it is off the stage, so that it can be added again.
    Ptr<Node> keep(node);
    node->detach(false);
    frames(2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(node->runningActionCount(), 1u);
    stage()->add(node);
    frame();
    EXPECT_EQ(steps, 2);
    // With cleanup the actions are dropped instead of kept paused.
    node->detach(true);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Actions, DestroyingATargetDropsItsActionsWithoutCallingThem) {
    int stops = 0;
    Ptr<Action> probe = ProbeAction::create(1.0, {}, [&] { ++stops; });
    {
        Ptr<Node> node = Node::create();
        node->run(probe);
        // Lets go of the pool's hold, so that the end of this scope destroys the node.
        ReleasePool::frame().drain();
    }
    // Unlike stopAction(), destruction of the target does not call the stop callback. The action
    // outlives its node here through probe, so its target must be cleared.
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(probe->target(), nullptr);
    EXPECT_EQ(runner.totalCount(), 0u);
}

}  // namespace
}  // namespace engine::test
