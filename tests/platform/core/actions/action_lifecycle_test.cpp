// Lifetimes around the catalogue: removal and cleanup from callbacks, stops, tags, ownership and
// nodes that are not running yet.
#include <memory>
#include <string>
#include <vector>

#include "action_world.h"

namespace engine::test {
namespace {

using namespace engine::act;
using Trace = std::vector<std::string>;
using ActionLifecycle = ActionWorld;

TEST_F(ActionLifecycle, RemoveSelfDetachesTheNodeAndSkipsTheRestOfTheStep) {
    Node* node = makeNode();
    // Watches the node's lifetime without prolonging it.
    std::weak_ptr<void> alive = node->aliveToken();
    node->run(sequence({delay(0.1), removeSelf(), mark("after")}));
    node->run(sequence({delay(0.5), mark("other action")}));
    // The 0.1 s delay ends in step 6, so after five steps the node is still on the stage.
    steps(5);
    EXPECT_EQ(stage()->childCount(), 1u);
    frame();
    EXPECT_EQ(stage()->childCount(), 0u);
    EXPECT_TRUE(alive.expired());  // cleaned up and released
    // Thirty more steps go past the 0.5 s delay, so an empty trace shows that the node's other
    // action was dropped too.
    steps(30);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ActionLifecycle, RemoveSelfWithoutCleanupKeepsThePausedRest) {
    Ptr<Node> node = makeNode();
    // The removal happens in frame 1 and the node is back for frame 4, where the sequence goes on
    // with the entry after removeSelf.
    node->run(sequence({removeSelf(false), mark("after")}));
    steps(3);
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(node->runningActionCount(), 1u);  // stopped mid-step, waiting for the node to come back
    stage()->add(node);
    frame();
    EXPECT_EQ(trace, (Trace{"after@4"}));
}

TEST_F(ActionLifecycle, CleanupFromACallbackStopsTheRestOfTheSequence) {
    Node* parent = makeNode();
    Node* child = Node::create();
    parent->add(child);
    // The callback removes the child while its spawn is in the middle of a step, with two more
    // branches still to come. The parent's own sequence must be unaffected and end its delay in
    // frame 6.
    child->run(spawn({sequence({call([&] { parent->remove(child); }), mark("skipped")}), moveBy(1, {100, 0}),
                      blink(1, 4)}));
    parent->run(sequence({delay(0.1), mark("parent goes on")}));
    steps(6);
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_EQ(trace, (Trace{"parent goes on@6"}));
}

TEST_F(ActionLifecycle, AStepThatStopsItsOwnActionEndsThere) {
    Node* node = makeNode();
    // Declared before the sequence is built, because the callback captures it by reference and
    // reads it only when it runs.
    Ptr<Action> own;
    // The zero-length move would take effect within the same step, so an x of 0 shows that the
    // step ended at the stop.
    own = sequence({delay(0.1), call([&] { node->stopAction(own); }), moveBy(0, {50, 0}), mark("after")});
    node->run(own);
    steps(10);
    EXPECT_EQ(node->x(), 0);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionLifecycle, StoppedActionsGetNoFinalStepAndBlinkRestoresVisibility) {
    Node* node = makeNode();
    node->run(sequence({delay(0.1), blink(1, 2), mark("never")}));
    node->run(moveTo(1, {100, 0}));
    steps(16);  // 0.1 s into the blink: in the hidden half of its slice
    EXPECT_FALSE(node->isVisible());
    node->stopActions();
    EXPECT_TRUE(node->isVisible());
    const float x = node->x();
    // Sixty steps would be enough to finish the one-second move, so an unchanged x proves it was
    // dropped where it stood.
    steps(60);
    EXPECT_EQ(node->x(), x);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ActionLifecycle, TagsAndCountsCoverCatalogueActions) {
    Node* node = makeNode();
    Action* enter = sequence({fadeIn(0.2), mark("entered")});
    enter->setTag(100);
    Action* out = fadeOut(0.2);
    out->setTag(101);
    Action* spin = repeatForever(rotateBy(1, 360));
    spin->setTag(101);
    node->run(enter);
    node->run(out);
    node->run(spin);
    EXPECT_EQ(node->runningActionCount(), 3u);
    EXPECT_EQ(node->runningActionCount(101), 2u);
    EXPECT_EQ(node->actionTagged(101), out);
    EXPECT_TRUE(node->hasActionTagged(100));
    node->stopActionTagged(101);  // the first only
    EXPECT_EQ(node->actionTagged(101), spin);
    // Twelve steps of 1/60 s make up the 0.2 s fade, and the mark follows in the same step. Only
    // the endless spin is left.
    steps(12);
    EXPECT_EQ(trace, (Trace{"entered@12"}));
    EXPECT_EQ(node->runningActionCount(), 1u);
    EXPECT_FALSE(node->hasActionTagged(100));
    node->stopActionsTagged(101);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionLifecycle, AZeroLengthDelayBeforeEnteringCompletesAfterTheNodeEnters) {
    Ptr<Node> node = Node::create();
    // Even a zero-length delay needs a step to complete, and a node off the stage gets none, so
    // the mark waits for frame 4.
    node->run(sequence({delay(0), mark("entered")}));
    steps(3);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(node->runningActionCount(), 1u);
    stage()->add(node);  // enters at once; the delay steps in the next phase 3
    EXPECT_TRUE(trace.empty());
    frame();
    EXPECT_EQ(trace, (Trace{"entered@4"}));
}

TEST_F(ActionLifecycle, RunningOnASecondTargetIsRefusedButACloneRuns) {
    Node* a = makeNode();
    Node* b = makeNode();
    Action* move = moveBy(0.5, {100, 0});
    EXPECT_EQ(a->run(move), move);
    EXPECT_EQ(b->run(move), nullptr);
    EXPECT_TRUE(logs().contains("run: the action already runs on a node", "engine"));
    // The clone carries the same offset but runs independently, so both nodes cover the full 100
    // in 30 steps.
    EXPECT_NE(b->run(move->clone()), nullptr);
    steps(30);
    EXPECT_FLOAT_EQ(a->x(), 100);
    EXPECT_FLOAT_EQ(b->x(), 100);
}

TEST_F(ActionLifecycle, ACompletedActionRunsAgainFromItsNewStart) {
    Node* node = makeNode();
    Ptr<Action> move = sequence({moveBy(0.1, {10, 0}), mark("m")});
    node->run(move);
    runOut(node);
    node->run(move);
    runOut(node);
    // The move takes its start from the node at each run, going 0 to 10 and then 10 to 20; a start
    // kept from the first run would end at 10 again.
    EXPECT_FLOAT_EQ(node->x(), 20);
    EXPECT_EQ(trace, (Trace{"m@6", "m@12"}));
}

TEST_F(ActionLifecycle, TargetedCanRemoveItsOwnNode) {
    Node* runner = makeNode();
    Node* other = makeNode();
    // The inner sequence acts on the other node although this one runs it. When that node is
    // removed in step 6 the inner rest is skipped, but the outer sequence counts it as finished
    // and reaches "done" in the same step.
    runner->run(
        sequence({targeted(other, sequence({delay(0.1), removeSelf(), mark("skipped")})), mark("done")}));
    EXPECT_EQ(runOut(runner), 6);
    EXPECT_EQ(stage()->childCount(), 1u);
    EXPECT_EQ(trace, (Trace{"done@6"}));
}

}  // namespace
}  // namespace engine::test
