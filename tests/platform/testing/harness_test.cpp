/*
 * Checks the test fixture itself: each case drives the engine through the frame driver and
 * compares clock, draw record, pending work and stage with exact values. A frame lasts 1/60 s, so
 * every duration here turns into a frame count. The leak case builds a harness by hand instead,
 * because the failure it provokes has to be raised inside a statement that can catch it.
 */
#include <gtest/gtest-spi.h>

#include "engine/core/actions/act.h"
#include "engine/core/queue.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/random.h"
#include "engine/view/scene.h"
#include "engine/view/transition.h"
#include "testing/harness.h"
#include "testing/test_actions.h"

namespace engine::test {
namespace {

class Harnessed : public EngineTest {};

TEST_F(Harnessed, DefaultsAreDeterministic) {
    EXPECT_EQ(clock().unixSeconds(), 1704067200);  // 2024-01-01 00:00 UTC
    Random expected(1);
    EXPECT_EQ(random().next(), expected.next());
    ASSERT_NE(context().view(), nullptr);
    EXPECT_EQ(context().view()->frameSize(), (Size{720, 1280}));
    EXPECT_EQ(Files::instance().writableDir(), roots().writableDir());
    EXPECT_TRUE(context().recorder().isRecording());
}

TEST_F(Harnessed, AdvanceRunsFramesOfTheInterval) {
    EXPECT_EQ(frames().advance(1.5), 90);
    EXPECT_EQ(frames().frame(), 90u);
    // 0.1f is slightly more than 0.1, so times 60 it lands just above 6; the result must still be
    // 6, not 7.
    EXPECT_EQ(frames().advance(0.1f), 6);
}

TEST_F(Harnessed, RunUntilChecksBeforeEachFrame) {
    int n = 0;
    context().scheduler().startUpdates(stage(), 0, [&](float) { ++n; });
    // The fifth frame raises n to 5 and the check before a sixth ends the run, so the frame count
    // stays at 5.
    EXPECT_TRUE(frames().runUntil([&] { return n == 5; }, 100));
    EXPECT_EQ(frames().frame(), 5u);
    EXPECT_FALSE(frames().runUntil([] { return false; }, 3));
}

TEST_F(Harnessed, SettleWaitsForQueueActionsTimersAndSwitches) {
    Node* node = Node::create();
    stage()->add(node);
    node->run(ProbeAction::create(0.5));
    node->scheduleOnce(
        "later", [](float) {}, 0.75);
    node->run(ForeverAction::create());  // not finite: not waited for
    node->startUpdates();                // neither are updates
    context().scenes().replace(Transition::fade(1.0, Scene::create()));
    MainQueue::shared().post([] {});
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(frames().frame(), 61u);  // the switch in frame 1, then the 1 s fade
    EXPECT_TRUE(frames().pending().empty());
}

TEST_F(Harnessed, SettleFailsAtItsLimitListingWhatIsPending) {
    Node* node = Node::create();
    node->setName("slow");
    stage()->add(node);
    node->run(ProbeAction::create(100));
    // The action needs 100 s, or 6000 frames. The macro passes only if exactly one non-fatal
    // failure holds this text.
    EXPECT_NONFATAL_FAILURE(frames().settle(10), "node 'slow'");
}

TEST_F(Harnessed, DrawQueriesSeeTheLastFrame) {
    auto* back = ColorLayer::create({0, 0, 0, 255});
    back->setName("back");
    auto* front = ColorLayer::create({255, 255, 255, 255}, 10, 10);
    front->setName("front");
    // Added front first, so only the z order can put "back" first.
    stage()->add(front, 1);
    stage()->add(back, -1);
    frames().step();
    EXPECT_EQ(draws().names(), (std::vector<std::string>{"back", "front"}));
    const uint64_t h = draws().hash();
    frames().step();
    EXPECT_EQ(draws().hash(), h);
    front->setPosition(1, 0);
    frames().step();
    EXPECT_NE(draws().hash(), h);
}

TEST_F(Harnessed, CatalogueActionsRunOnTheFrames) {
    auto* bubble = Node::create();
    stage()->add(bubble);
    bubble->run(act::sequence({act::fadeOut(0.25), act::removeSelf()}));
    // 0.25 s is 15 frames: the node survives 14, and the fifteenth both ends the fade and removes
    // it.
    frames().steps(14);
    EXPECT_EQ(stage()->childCount(), 1u);
    frames().step();
    EXPECT_EQ(stage()->childCount(), 0u);
}

TEST(HarnessLeaks, TheTallyCatchesAnObjectThatOutlivesTheTest) {
    Node* leaked = nullptr;
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            leaked = Node::create();
            leaked->retain();
        },
        "outlived the test");
    // Gives back the extra reference taken above, now that the harness has counted the object.
    leaked->release();
}

}  // namespace
}  // namespace engine::test
