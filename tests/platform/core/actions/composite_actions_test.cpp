// Sequences, spawns, repeats, speed, targeted and eased actions: frames of calls and values.
#include <cmath>
#include <string>
#include <vector>

#include "action_world.h"

namespace engine::test {
namespace {

using namespace engine::act;
using Trace = std::vector<std::string>;
using Composites = ActionWorld;

// Each wait is counted at 60 frames a second: 0.5 s ends in frame 30, 0.25 s more in frame 45, and
// the nested 0.1 s in frame 51. Instants and zero-length children between two waits run within the
// step that reaches them, so b, c and d share frame 45.
TEST_F(Composites, ACallRunsInTheStepWhereThePreviousChildEnds) {
    Node* node = makeNode();
    node->run(sequence({delay(0.5), mark("a"), moveBy(0.25, {60, 0}), mark("b"), delay(0), mark("c"),
                        sequence({mark("d"), delay(0.1)}), mark("e")}));
    EXPECT_EQ(runOut(node), 51);
    EXPECT_EQ(trace, (Trace{"a@30", "b@45", "c@45", "d@45", "e@51"}));
    EXPECT_FLOAT_EQ(node->x(), 60);
}

TEST_F(Composites, ZeroLengthSequencesCompleteOnTheirFirstStep) {
    Node* node = makeNode();
    node->run(sequence({delay(0), mark("a"), mark("b")}));
    node->run(sequence({}));  // a no-op
    // Even an empty sequence counts as running until the first step, because run only registers it
    // and completion happens while stepping.
    EXPECT_EQ(node->runningActionCount(), 2u);
    EXPECT_EQ(runOut(node), 1);
    EXPECT_EQ(trace, (Trace{"a@1", "b@1"}));
}

TEST_F(Composites, NullAndEndlessChildrenAreSkipped) {
    Node* node = makeNode();
    Action* only = mark("only");
    // The pointer itself comes back, not a wrapper around it, so a tag or other setting made on
    // the result lands on the child.
    EXPECT_EQ(sequence({nullptr, only}), only);  // one child acts as that child
    node->run(sequence({mark("a"), nullptr, repeatForever(delay(1)), delay(0.1), mark("b")}));
    EXPECT_EQ(runOut(node), 6);
    EXPECT_EQ(trace, (Trace{"a@1", "b@6"}));
    // The logged index is the zero-based position in the list as passed, nulls included. The
    // skipped children add no time, so b follows a by just the 0.1 s delay.
    EXPECT_TRUE(logs().contains("sequence: child 1 is null; skipped", "engine"));
    EXPECT_TRUE(logs().contains("sequence: child 2 never ends; skipped", "engine"));
}

// The spawn lasts 1 s, the length of its longest child, so "end" waits for frame 60. The 0.5 s
// move is complete at frame 30 and y then stays at 100 while x goes on.
TEST_F(Composites, SpawnLastsAsLongAsItsLongestChild) {
    Node* node = makeNode();
    node->run(sequence({spawn({mark("start"), moveBy(0.5, {0, 100}), sequence({delay(0.25), mark("quarter")}),
                               moveBy(1, {100, 0})}),
                        mark("end")}));
    steps(30);
    EXPECT_FLOAT_EQ(node->y(), 100);
    EXPECT_NEAR(node->x(), 50, 1e-3);
    EXPECT_EQ(runOut(node), 30);
    EXPECT_EQ(trace, (Trace{"start@1", "quarter@15", "end@60"}));
    EXPECT_FLOAT_EQ(node->x(), 100);
}

TEST_F(Composites, RepeatRestartsItsChildEachPass) {
    Node* node = makeNode();
    node->setPosition(0, 0);
    // One pass is 0.1 s, or 6 frames. The place call puts the node back at 0 at the end of each
    // pass, and moveTo takes its start afresh, so frames 3 and 9 both find it halfway, at 5.
    node->run(
        sequence({repeat(sequence({moveTo(0.1, {10, 0}), place({0, 0}), mark("r")}), 3), mark("done")}));
    steps(3);
    EXPECT_NEAR(node->x(), 5, 1e-4);  // each pass moves from where it starts
    steps(6);
    EXPECT_NEAR(node->x(), 5, 1e-4);
    EXPECT_EQ(runOut(node), 9);
    EXPECT_EQ(trace, (Trace{"r@6", "r@12", "r@18", "done@18"}));
}

TEST_F(Composites, RepeatOfInstantsRunsEveryPassInOneStep) {
    Node* node = makeNode();
    node->run(repeat(mark("i"), 3));
    EXPECT_EQ(runOut(node), 1);
    EXPECT_EQ(trace, (Trace{"i@1", "i@1", "i@1"}));
}

TEST_F(Composites, RepeatOfNoPassesCompletesAtOnce) {
    for (int times : {0, -2}) {
        Node* node = makeNode();
        Repeat* r = repeat(sequence({delay(1), mark("never")}), times);
        // Zero and negative counts both give a duration of 0 and never start the child, yet the
        // action still needs one step to be removed.
        EXPECT_EQ(r->duration(), 0);
        node->run(r);
        EXPECT_EQ(runOut(node), 1) << times;
    }
    EXPECT_TRUE(trace.empty());
}

// A pass that ends on a frame starts the next pass in that same step, which is why "head" runs at
// frame 30 and not 31. Within one frame the two actions are stepped in the order they were run, so
// tick comes before head.
TEST_F(Composites, RepeatForeverKeepsItsBoundariesOnFrameTime) {
    Node* node = makeNode();
    RepeatForever* forever = repeatForever(sequence({delay(0.5), mark("tick")}));
    EXPECT_FALSE(forever->isFinite());
    node->run(forever);
    node->run(repeatForever(sequence({mark("head"), delay(0.5)})));
    steps(91);
    EXPECT_EQ(trace, (Trace{"head@1", "tick@30", "head@30", "tick@60", "head@60", "tick@90", "head@90"}));
    EXPECT_EQ(node->runningActionCount(), 2u);
}

TEST_F(Composites, RepeatForeverOfAnInstantRunsOncePerFrame) {
    Node* node = makeNode();
    // An instant has no length to use up the step's time, so passes must be limited to one per
    // step or the loop would never return.
    node->run(repeatForever(mark("i")));
    steps(3);
    EXPECT_EQ(trace, (Trace{"i@1", "i@2", "i@3"}));
}

TEST_F(Composites, RepeatForeverCarriesTimeBeyondTheBoundary) {
    Node* node = makeNode();
    node->run(repeatForever(moveBy(0.25, {100, 0})));
    steps(3, 0.1);  // 0.3 s: one pass and 0.05 s into the next
    // The leftover 0.05 s is a fifth of the next 0.25 s pass and adds 20 to the 100 already
    // covered. Dropping it at the boundary would leave x at 100.
    EXPECT_NEAR(node->x(), 120, 1e-3);
}

TEST_F(Composites, SpeedScalesTime) {
    Node* node = makeNode();
    Speed* fast = speed(moveBy(1, {100, 0}), 2);
    EXPECT_DOUBLE_EQ(fast->duration(), 0.5);
    node->run(fast);
    steps(15);
    EXPECT_NEAR(node->x(), 50, 1e-3);
    // Changing the factor in mid-run keeps the progress made: 0.25 s at double speed covers half
    // the move, then 0.25 s at normal speed covers another quarter, leaving 15 frames.
    fast->setSpeed(1);
    steps(15);
    EXPECT_NEAR(node->x(), 75, 1e-3);
    EXPECT_EQ(runOut(node), 15);
    EXPECT_NEAR(node->x(), 100, 1e-3);
}

TEST_F(Composites, SpeedZeroNeverEnds) {
    Node* node = makeNode();
    Speed* stopped = speed(moveBy(1, {100, 0}), 0);
    EXPECT_FALSE(stopped->isFinite());
    EXPECT_FALSE(speed(delay(1), -1)->isFinite());
    EXPECT_TRUE(logs().contains("speed: factor -1.000000 taken as 0", "engine"));
    node->run(stopped);
    steps(120);
    EXPECT_EQ(node->x(), 0);
    EXPECT_EQ(node->runningActionCount(), 1u);
    // The clone keeps the zero factor and so is endless too. With it left out, only the instant
    // call remains and the duration is 0.
    EXPECT_EQ(sequence({stopped->clone(), mark("x")})->duration(), 0);  // skipped as endless
}

TEST_F(Composites, TargetedRunsItsChildOnTheOtherNode) {
    Node* runner = makeNode();
    Node* other = makeNode();
    // The runner's own action drives the move, so the other node never lists an action. The call
    // after it receives the runner, which shows that the redirection covers only the wrapped
    // child.
    runner->run(sequence({targeted(other, moveBy(0.5, {100, 0})),
                          call([&](Node* n) { trace.push_back(n == runner ? "runner" : "other"); })}));
    EXPECT_EQ(runOut(runner), 30);
    EXPECT_FLOAT_EQ(other->x(), 100);
    EXPECT_EQ(runner->x(), 0);
    EXPECT_EQ(other->runningActionCount(), 0u);
    EXPECT_EQ(trace, (Trace{"runner"}));
}

TEST_F(Composites, TargetedLeavesADestroyedNodeAlone) {
    Node* runner = makeNode();
    Node* other = makeNode();
    runner->run(sequence({targeted(other, sequence({moveBy(0.5, {100, 0}), mark("moved")})), mark("done")}));
    steps(10);
    // From here on the pointer is dangling and must not be read. The targeted child still takes up
    // its full 0.5 s, so "done" stays at frame 30, but its inner "moved" call no longer runs.
    stage()->remove(other);  // destroyed: the stage held the only reference
    EXPECT_EQ(runOut(runner), 20);
    EXPECT_EQ(trace, (Trace{"done@30"}));
}

TEST_F(Composites, EasesReshapeProgress) {
    Node* node = makeNode();
    // The two moves use separate axes so that each curve can be read alone. At half time QuadIn
    // gives 0.5 squared, or 25 of 100, and BounceOut gives 0.765625.
    node->run(ease(Ease::QuadIn, moveBy(1, {100, 0})));
    node->run(ease(Ease::BounceOut, moveBy(1, {0, 100})));
    steps(30);
    EXPECT_NEAR(node->x(), 25, 1e-3);
    EXPECT_NEAR(node->y(), 76.5625, 1e-3);
    runOut(node);
    EXPECT_FLOAT_EQ(node->x(), 100);
    EXPECT_FLOAT_EQ(node->y(), 100);
}

TEST_F(Composites, EaseNeedsAFiniteAction) {
    EXPECT_EQ(ease(Ease::SineIn, nullptr), nullptr);
    EXPECT_EQ(ease(Ease::SineIn, repeatForever(delay(1))), nullptr);
    EXPECT_EQ(repeat(nullptr, 2), nullptr);
    // A factor of 0 means that even a single pass would never finish, so there is nothing to
    // repeat.
    EXPECT_EQ(repeatForever(speed(delay(1), 0)), nullptr);
    EXPECT_TRUE(logs().contains("ease sineIn: the action never ends", "engine"));
}

TEST_F(Composites, OvershootingProgressUpdatesTheChildItLandsInAgain) {
    Node* node = makeNode();
    // Elastic out: progress 1.25 at t = 0.1 (frame 6), 0.875 at t = 0.3 (frame 18).
    node->run(ease(Ease::ElasticOut, sequence({moveBy(0.9, {90, 0}), mark("m"), moveBy(0.1, {0, 10})})));
    steps(6);
    EXPECT_NEAR(node->x(), 90, 1e-3);
    // Progress 1.25 lies 0.35 s past the last child's start at 0.9. With a length of 0.1 s that is
    // 3.5 times its move of 10, hence 35.
    EXPECT_NEAR(node->y(), 35, 1e-3);  // the last child extended beyond its end
    steps(12);
    EXPECT_NEAR(node->x(), 87.5, 1e-3);  // back in the first child, updated again
    EXPECT_NEAR(node->y(), 0, 1e-3);     // the later child back at its start
    runOut(node);
    EXPECT_NEAR(node->x(), 90, 1e-3);
    EXPECT_NEAR(node->y(), 10, 1e-3);
    EXPECT_EQ(trace, (Trace{"m@5"}));  // progress first passed 0.9 in frame 5; instants run once
}

TEST_F(Composites, ProgressBeforeTheStartExtendsTheFirstChild) {
    Node* node = makeNode();
    node->run(ease(Ease::BackIn, sequence({moveBy(0.5, {100, 0}), moveBy(0.5, {0, 100})})));
    steps(30);  // back in at 0.5: -0.0876975
    // The first child fills half of the sequence, so its own progress is -0.0876975 / 0.5 =
    // -0.175395, which times 100 gives the value below.
    EXPECT_NEAR(node->x(), -17.5395, 1e-3);
    runOut(node);
    EXPECT_NEAR(node->x(), 100, 1e-3);
    EXPECT_NEAR(node->y(), 100, 1e-3);
}

TEST_F(Composites, ClonesAreDeepAndRunIndependently) {
    Node* a = makeNode();
    Node* b = makeNode();
    b->setPosition(0, 50);
    // The lambda captures this counter by reference and the clone copies the lambda, so both runs
    // count here and the total is 2.
    int calls = 0;
    Action* original =
        sequence({moveTo(0.5, {100, 100}), call([&] { ++calls; }), repeat(rotateBy(0.1, 10), 2)});
    original->setTag(7);
    Ptr<Action> copy = original->clone();  // run later: held past the frame
    EXPECT_EQ(copy->tag(), 7);
    EXPECT_DOUBLE_EQ(copy->duration(), original->duration());
    a->run(original);
    steps(15);
    b->run(copy);
    steps(15);
    EXPECT_FLOAT_EQ(a->x(), 100);
    // The copy starts 15 frames later and takes its start from its own node at (0, 50). Halfway to
    // (100, 100) it stands at (50, 75), untouched by the original's progress.
    EXPECT_NEAR(b->x(), 50, 1e-3);
    EXPECT_NEAR(b->y(), 75, 1e-3);
    runOut(b);
    EXPECT_FLOAT_EQ(b->position().x, 100);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(a->rotation(), 20, 1e-3);
    EXPECT_NEAR(b->rotation(), 20, 1e-3);
}

}  // namespace
}  // namespace engine::test
