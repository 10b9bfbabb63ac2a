// The frame order contract: a probe in every phase, and the cross-phase orders system code relies on.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/queue.h"
#include "engine/services/clock.h"
#include "engine/view/scene.h"
#include "testing/harness.h"
#include "testing/test_actions.h"

namespace engine::test {
namespace {

class FrameOrder : public EngineTest {
protected:
    std::vector<std::string> trace;
    // The count already includes the running frame: it reads 1 during the first one, so a note
    // made there ends in "@1".
    void note(const std::string& what) { trace.push_back(what + "@" + std::to_string(frames().frame())); }
};

// A node that reports its visit.
class VisitProbe : public Node {
public:
    std::function<void()> onDraw;
    void draw(DrawRecorder&, const Mat4&, uint32_t) override {
        if (onDraw) onDraw();
    }
};

// Reports its destruction (phase 7 when made during the frame).
struct DeathProbe : Counted {
    std::function<void()> onDeath;
    ~DeathProbe() override {
        if (onDeath) onDeath();
    }
};

// Reports entering the stage (scene switches happen in phase 5).
class EnterProbe : public Scene {
public:
    std::function<void()> onEnter;
    void onStageEnter() override {
        Scene::onStageEnter();
        if (onEnter) onEnter();
    }
};

TEST_F(FrameOrder, EveryPhaseRunsInOrder) {
    Node* node = Node::create();
    stage()->add(node);
    context().loop().addIntake([&](double) {
        trace.push_back("0 intake");
        // Posted in phase 0 and drained in phase 4 of the same frame.
        MainQueue::shared().post([&] { trace.push_back("4 queue"); });
        auto* death = new DeathProbe();
        death->onDeath = [&] { trace.push_back("7 release"); };
        // Hands the reference to the pool, so the object dies when the pool is drained at the end
        // of the frame.
        death->autorelease();
    });
    context().scheduler().startUpdates(node, 0, [&](float) { trace.push_back("1 update"); });
    node->schedule(
        "t", [&](float) { trace.push_back("2 timer"); }, TimerPlan{});
    node->run(ForeverAction::create([&](double) { trace.push_back("3 action"); }));
    // The scene switched to in phase 5 is the one visited in phase 6.
    auto* next = create<EnterProbe>();
    next->onEnter = [&] { trace.push_back("5 switch"); };
    auto* drawn = create<VisitProbe>();
    drawn->onDraw = [&] { trace.push_back("6 visit"); };
    next->add(drawn);
    // Asked for before the frame but carried out in its phase 5, so the node on the old stage
    // still gets its update, timer and action first.
    context().scenes().replace(next);
    frames().step();
    EXPECT_EQ(trace, (std::vector<std::string>{"0 intake", "1 update", "2 timer", "3 action", "4 queue",
                                               "5 switch", "6 visit", "7 release"}));
}

// One row per cross-phase rule: what is started where, and the frame in which it first runs.
struct Rule {
    const char* label;
    // Called before the first frame with the fixture and a node already on the stage. It takes the
    // base fixture because FrameRules needs Rule complete as its parameter type and so can only be
    // defined later.
    std::function<void(FrameOrder&, Node*)> arrange;
    std::vector<std::string> expected;
    // GoogleTest finds this through the argument's type and prints the label instead of the raw
    // bytes of the struct.
    friend void PrintTo(const Rule& r, std::ostream* os) { *os << r.label; }
};

// Makes the protected trace and note public, since the rule lambdas and the helper below are not
// members of the fixture.
class FrameRules : public FrameOrder, public ::testing::WithParamInterface<Rule> {
public:
    using FrameOrder::note;
    using FrameOrder::trace;
    Context& ctx() { return context(); }
    FrameDriver& driver() { return frames(); }
};

TEST_P(FrameRules, StartsInTheExpectedFrame) {
    // Made as a VisitProbe, although passed on as a Node, because the rules about visits cast it
    // back to set onDraw.
    auto* node = create<VisitProbe>();
    stage()->add(node);
    GetParam().arrange(*this, node);
    // The expected entries fall in frame 1 or 2; the third frame would expose a callback that runs
    // again, as the whole trace is compared.
    frames().steps(3);
    EXPECT_EQ(trace, GetParam().expected) << GetParam().label;
}

// Runs fn from the update phase of the first frame. The update unregisters itself, so later frames
// add no further entries.
void onceInUpdate(FrameRules& t, Node* node, std::function<void()> fn) {
    t.ctx().scheduler().startUpdates(node, 0, [&t, node, fn](float) {
        t.ctx().scheduler().stopUpdates(node);
        fn();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Contract, FrameRules,
    ::testing::Values(
        Rule{"a post from an update runs in the same frame",
             [](FrameOrder& f, Node* n) {
                 // The cast holds because StartsInTheExpectedFrame passes itself, a FrameRules, to
                 // arrange.
                 auto& t = static_cast<FrameRules&>(f);
                 // Updates are phase 1 and the queue is drained in phase 4, so the post is still
                 // in time for frame 1.
                 onceInUpdate(t, n, [&t] { MainQueue::shared().post([&t] { t.note("post"); }); });
             },
             {"post@1"}},
        Rule{"a post from a visit runs in the next frame",
             [](FrameOrder& f, Node* n) {
                 auto& t = static_cast<FrameRules&>(f);
                 // A visit is phase 6, after the drain of phase 4, which is why the post is
                 // expected one frame later.
                 auto* probe = static_cast<VisitProbe*>(n);
                 probe->onDraw = [&t, probe] {
                     probe->onDraw = nullptr;
                     MainQueue::shared().post([&t] { t.note("post"); });
                 };
             },
             {"post@2"}},
        Rule{"a post from the queue drain runs in the next frame",
             [](FrameOrder& f, Node*) {
                 auto& t = static_cast<FrameRules&>(f);
                 // The outer post is waiting before frame 1 and runs in its drain. The inner one
                 // joins while that drain is under way and is left for frame 2, so a task that
                 // posts itself again cannot hold up a frame forever.
                 MainQueue::shared().post([&t] { MainQueue::shared().post([&t] { t.note("post"); }); });
             },
             {"post@2"}},
        Rule{"an action run from an update steps in the same frame",
             [](FrameOrder& f, Node* n) {
                 auto& t = static_cast<FrameRules&>(f);
                 // Actions step in phase 3, after the updates, so the new action gets its first
                 // step in frame 1.
                 onceInUpdate(t, n, [&t, n] { n->run(CallAction::create([&t] { t.note("step"); })); });
             },
             {"step@1"}},
        Rule{"an action run from a call step steps in the next frame",
             [](FrameOrder& f, Node* n) {
                 auto& t = static_cast<FrameRules&>(f);
                 // The inner action is added while phase 3 is stepping actions, and that pass does
                 // not pick it up.
                 n->run(
                     CallAction::create([&t, n] { n->run(CallAction::create([&t] { t.note("step"); })); }));
             },
             {"step@2"}},
        Rule{"an update scheduled from a call step starts in the next frame",
             [](FrameOrder& f, Node* n) {
                 auto& t = static_cast<FrameRules&>(f);
                 // The call step is phase 3 and the updates of frame 1 are already over, hence
                 // frame 2.
                 n->run(CallAction::create([&t, n] {
                     t.ctx().scheduler().startUpdates(n, 0, [&t, n](float) {
                         t.note("update");
                         t.ctx().scheduler().stopUpdates(n);
                     });
                 }));
             },
             {"update@2"}},
        Rule{"a timer scheduled from an update is served in the same frame",
             [](FrameOrder& f, Node* n) {
                 auto& t = static_cast<FrameRules&>(f);
                 onceInUpdate(t, n, [&t, n] {
                     // Even with a delay of 0 the callback is not made on the spot; it waits for
                     // the timers of phase 2, which follow the updates.
                     n->scheduleOnce(
                         "k", [&t](float) { t.note("timer"); }, 0);
                 });
             },
             {"timer@1"}},
        Rule{"a replace from an update switches in the same frame",
             [](FrameOrder& f, Node* n) {
                 auto& t = static_cast<FrameRules&>(f);
                 onceInUpdate(t, n, [&t] {
                     auto* s = create<EnterProbe>();
                     s->onEnter = [&t] { t.note("enter"); };
                     t.ctx().scenes().replace(s);
                 });
             },
             {"enter@1"}},
        Rule{"a replace from a visit switches in the next frame",
             [](FrameOrder& f, Node* n) {
                 auto& t = static_cast<FrameRules&>(f);
                 // Visits come after the switches of phase 5, so this replace is expected to wait
                 // for the next frame's phase 5.
                 auto* probe = static_cast<VisitProbe*>(n);
                 probe->onDraw = [&t, probe] {
                     probe->onDraw = nullptr;
                     auto* s = create<EnterProbe>();
                     s->onEnter = [&t] { t.note("enter"); };
                     t.ctx().scenes().replace(s);
                 };
             },
             {"enter@2"}}));

// The preload's timing: the first scene runs at once; a 0.5 s wait then starts an update (frame 31)
// that takes one step per frame; step 12 replaces the scene, which switches in frame 43.
TEST_F(FrameOrder, PreloadTiming) {
    auto* preload = Scene::create();
    int step = 0;
    preload->run(ProbeAction::create(0.5, [&, preload](float t) {
        // The callback receives the action's progress, which reaches 1 on the last step: 0.5 s is
        // 30 frames, so the wait ends in frame 30.
        if (t < 1) return;
        note("wait over");
        // Started from an action in phase 3 of frame 30, when phase 1 has passed, so the first
        // step comes in frame 31 and step n in frame 31 + n.
        context().scheduler().startUpdates(preload, 0, [&](float) {
            note("step " + std::to_string(step));
            // The old value is compared before the increment, so the replace happens in the update
            // that noted "step 12". The counter then moves on to 13 and the replace cannot be
            // repeated.
            if (step++ == 12) {
                auto* next = create<EnterProbe>();
                next->onEnter = [&] { note("switch"); };
                context().scenes().replace(next);
            }
        });
    }));
    context().scenes().run(preload);
    // Two frames more than the switch needs: a surviving update would add "step 13" and "step 14".
    frames().steps(45);
    // One wait, 13 steps (0 to 12) and one switch make 15 entries. The assertion stops the test
    // before the indexing below could run past the end.
    ASSERT_GE(trace.size(), 15u);
    EXPECT_EQ(trace[0], "wait over@30");
    EXPECT_EQ(trace[1], "step 0@31");
    EXPECT_EQ(trace[13], "step 12@43");
    EXPECT_EQ(trace[14], "switch@43");
    EXPECT_EQ(trace.size(), 15u);  // the preload scene was cleaned up: no more steps
}

TEST_F(FrameOrder, AStoppedLoopRunsNoPhase) {
    int updates = 0, posts = 0;
    context().scheduler().startUpdates(stage(), 0, [&](float) { ++updates; });
    context().loop().stop();
    MainQueue::shared().post([&] { ++posts; });
    // A stopped loop counts no frames either. The post made meanwhile is not lost: it stays queued
    // until the first frame after the start.
    frames().steps(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(frames().frame(), 0u);
    context().loop().start();
    frames().step();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(frames().frame(), 1u);
}

TEST_F(FrameOrder, TheLinkedClockAdvancesInPhaseZero) {
    const int64_t start = clock().steadyNanos();
    const int64_t unix0 = clock().unixSeconds();
    double seenInUpdate = 0;
    context().scheduler().startUpdates(
        stage(), 0, [&](float) { seenInUpdate = double(clock().steadyNanos() - start) / 1e9; });
    frames().steps(60);
    // Each update overwrites the value, so this is what frame 60 saw. Were the clock moved on
    // after the updates, it would read 59/60, about 0.983. The tolerance of one microsecond leaves
    // room for rounding 1/60 s to whole nanoseconds.
    EXPECT_NEAR(seenInUpdate, 1.0, 1e-6);
    EXPECT_EQ(clock().unixSeconds(), unix0 + 1);
    EXPECT_NEAR(frames().frameTime(), 1.0, 1e-9);
}

}  // namespace
}  // namespace engine::test
