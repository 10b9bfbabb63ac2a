/*
 * Drives the scheduler frame by frame and compares the frames or the order of the calls with exact
 * traces. Timers are keyed by a target address and a string, per-frame updates by the target alone
 * with a priority, so local variables serve as targets just for their addresses. Many callbacks
 * schedule, replace, pause or remove entries while a pass is serving them, and the traces show
 * from which frame each change counts. A frame lasts 1/60 s unless the test passes another length.
 */
#include <string>
#include <vector>

#include "core_world.h"

namespace engine::test {
namespace {

using Scheduling = CoreWorld;

// A timer plan and the frames in which it must call. A delay, when given, takes the place of the
// first interval: delay 0.3 and interval 0.3 call at frames 18 and 36, while interval 0.1 without
// a delay first calls at frame 6.
struct TimerCase {
    const char* label;
    double interval;
    int runs;
    double delay;
    std::vector<int> frames;  // frames of the calls within the first 40
    // GoogleTest finds this overload by argument lookup and prints the label in place of the raw
    // bytes of the struct.
    friend void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.label; }
};

class TimerFrames : public CoreWorld, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFrames, CallsComeAtTheExpectedFrames) {
    const TimerCase& c = GetParam();
    std::vector<int> calls;
    int key = 0;
    scheduler.schedule(
        &key, "t", [&](float) { calls.push_back(frameIndex); }, TimerPlan{c.interval, c.runs, c.delay});
    // Running on after the last expected call lets a surplus one show: a fifth run of the 0.1 s
    // timer would land on frame 30.
    frames(40);
    EXPECT_EQ(calls, c.frames) << c.label;
}

// double(0.1f) is slightly more than 0.1, so a strict comparison after six frames would push its
// first call to frame 7; the row demands 6. With interval 0 the delay still applies once: 0.05 s
// is three frames, hence 3, 4, 5.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerFrames,
    ::testing::Values(TimerCase{"0.3 s delay then every 0.3 s, twice", 0.3, 2, 0.3, {18, 36}},
                      TimerCase{"every 0.1 s, four times", 0.1, 4, 0, {6, 12, 18, 24}},
                      TimerCase{"0.1f acts as 0.1", double(0.1f), 2, 0, {6, 12}},
                      TimerCase{"every frame, three times", 0, 3, 0, {1, 2, 3}},
                      TimerCase{"once after 0.5 s", 0, 1, 0.5, {30}},
                      TimerCase{"delay 0.05, then every frame", 0, 3, 0.05, {3, 4, 5}},
                      TimerCase{"an interval below dt gives one call per frame", 0.005, 4, 0, {1, 2, 3, 4}}));

TEST_F(Scheduling, CallbackReceivesTheTimeSinceItsPreviousCall) {
    std::vector<float> got;
    int key = 0;
    // The delay of 0.25 s is 15 frames and the interval of 0.1 s is 6 more, so the callback gets
    // 0.25 first and 0.1 second, not the length of a frame.
    scheduler.schedule(
        &key, "t", [&](float dt) { got.push_back(dt); }, TimerPlan{0.1, 2, 0.25});
    frames(30);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 0.25, 1e-6);  // frame 15
    EXPECT_NEAR(got[1], 0.1, 1e-6);   // frame 21
}

TEST_F(Scheduling, OneCallPerFrameWhenDtExceedsTheInterval) {
    int calls = 0;
    int key = 0;
    scheduler.schedule(
        &key, "t", [&](float) { ++calls; }, TimerPlan{0.01, kForever, 0});
    // Each 0.1 s frame spans ten intervals of 0.01 s, yet missed intervals are not made up: five
    // frames give five calls, not fifty.
    frames(5, 0.1);
    EXPECT_EQ(calls, 5);
}

TEST_F(Scheduling, LastCallSeesItselfUnscheduledAndMayRescheduleTheKey) {
    int key = 0;
    std::vector<int> calls;
    bool scheduledInside = true;
    // A named std::function lets the body schedule itself again. The key is queried before that
    // happens, so the answer reflects a single-run timer that is already gone during its last
    // call. The first run falls on frame 6, and the second starts afresh there and falls on frame
    // 12.
    std::function<void(float)> fn = [&](float) {
        calls.push_back(frameIndex);
        scheduledInside = scheduler.isScheduled(&key, "t");
        if (calls.size() == 1) scheduler.schedule(&key, "t", fn, TimerPlan{0, 1, 0.1});
    };
    scheduler.schedule(&key, "t", fn, TimerPlan{0, 1, 0.1});
    frames(20);
    EXPECT_FALSE(scheduledInside);
    EXPECT_EQ(calls, (std::vector<int>{6, 12}));
    EXPECT_FALSE(scheduler.isScheduled(&key, "t"));
}

TEST_F(Scheduling, RescheduleReplacesAndRestartsInPlace) {
    int a = 0, b = 0;
    std::vector<std::string> trace;
    scheduler.schedule(
        &a, "x", [&](float) { trace.push_back("a-old"); }, TimerPlan{0, kForever, 0});
    scheduler.schedule(
        &b, "x", [&](float) { trace.push_back("b"); }, TimerPlan{0, kForever, 0});
    frame();
    // Replaced: new function, restarted (first call after the new delay), still before b.
    scheduler.schedule(
        &a, "x", [&](float) { trace.push_back("a-new"); }, TimerPlan{0, kForever, 2.0 / 60});
    trace.clear();
    frames(2);
    // In the first frame a-new is still waiting out its two-frame delay, so b runs alone. In the
    // second a-new is due and runs ahead of b, because replacing a timer keeps its place in the
    // order.
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a-new", "b"}));
    EXPECT_EQ(scheduler.timerCount(), 2u);
}

TEST_F(Scheduling, RescheduleFromInsideItsOwnCallbackIsSafe) {
    int key = 0;
    int calls = 0;
    std::function<void(float)> fn = [&](float) {
        ++calls;
        scheduler.schedule(
            &key, "t", [&](float) { calls += 100; }, TimerPlan{0, kForever, 0});
    };
    scheduler.schedule(&key, "t", fn, TimerPlan{0, kForever, 0});
    frames(3);
    // Frame 1 adds 1 and swaps in the replacement, which adds 100 in frames 2 and 3. A replacement
    // served in the pass that made it would give 301.
    EXPECT_EQ(calls, 201);
}

// A timer started from an earlier timer's callback waits for the next pass, whether its key is new
// or replaces a timer later in the serving order that has not been served in this pass yet: it
// starts counting its delay or interval in the next frame, not in the pass that started it.
TEST_F(Scheduling, ATimerStartedByAnEarlierTimerWaitsForTheNextFrame) {
    struct Case {
        const char* label;
        bool replaceExisting;
        double delay;
        std::vector<std::string> trace;
    };
    // No delay and a delay of one frame give the same trace: counting starts in frame 2, and that
    // frame's 1/60 s already fills the delay. Two frames' delay ends in frame 3.
    const Case cases[] = {
        {"replaces a later timer, every frame", true, 0, {"a1", "b-new2", "b-new3"}},
        {"replaces a later timer, one frame's delay", true, 1.0 / 60, {"a1", "b-new2", "b-new3"}},
        {"new key, every frame", false, 0, {"a1", "b-new2", "b-new3"}},
        {"new key, two frames' delay", false, 2.0 / 60, {"a1", "b-new3"}},
    };
    for (const Case& c : cases) {
        int a = 0, b = 0;
        std::vector<std::string> trace;
        // frameIndex runs on from case to case, so the trace holds frames relative to the start of
        // the case.
        const int start = frameIndex;
        auto record = [&](const char* name) { trace.push_back(name + std::to_string(frameIndex - start)); };
        scheduler.schedule(
            &a, "x",
            [&](float) {
                record("a");
                scheduler.schedule(
                    &b, "y", [&](float) { record("b-new"); }, TimerPlan{0, kForever, c.delay});
            },
            TimerPlan{0, 1, 0});
        // This timer comes after a in the serving order, so a replaces it before its turn and
        // b-old must not appear in the trace.
        if (c.replaceExisting) {
            scheduler.schedule(
                &b, "y", [&](float) { record("b-old"); }, TimerPlan{0, kForever, 0});
        }
        frames(3);
        EXPECT_EQ(trace, c.trace) << c.label;
        // The repeating timer captures locals of this iteration by reference; left in place, it
        // would run in the next case with those locals gone.
        scheduler.clear();
    }
}

TEST_F(Scheduling, UnscheduleFromInsideItsOwnCallback) {
    int key = 0;
    int calls = 0;
    scheduler.schedule(
        &key, "t",
        [&](float) {
            ++calls;
            scheduler.unschedule(&key, "t");
        },
        TimerPlan{0, kForever, 0});
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(Scheduling, CallbackMayDeleteItsNonNodeTarget) {
    // Owns two timers keyed by its own address and deletes itself in the second call of one of
    // them. The destructor then removes both, including the one being served, so frames 3 and 4
    // must not reach the dead object.
    struct Loader {
        Scheduler& s;
        int* steps;
        explicit Loader(Scheduler& sch, int* n) : s(sch), steps(n) {
            s.schedule(
                this, "load", [this](float) { step(); }, TimerPlan{0, kForever, 0});
            s.schedule(
                this, "other", [](float) {}, TimerPlan{0, kForever, 0});
        }
        ~Loader() { s.unscheduleAll(this); }
        void step() {
            // Nothing may use the object after the delete, so it is the last thing step and its
            // callback do.
            if (++*steps == 2) delete this;
        }
    };
    int steps = 0;
    new Loader(scheduler, &steps);
    frames(4);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST_F(Scheduling, UpdatesRunByPriorityThenSchedulingOrder) {
    int a, b, c, d;
    std::string trace;
    scheduler.startUpdates(&a, 5, [&](float) { trace += "a"; });
    scheduler.startUpdates(&b, -1, [&](float) { trace += "b"; });
    scheduler.startUpdates(&c, 5, [&](float) { trace += "c"; });
    scheduler.startUpdates(&d, 0, [&](float) { trace += "d"; });
    frame();
    // Lower priorities run first: b at -1, d at 0, then a and c, which share 5 and keep the order
    // they were added in.
    EXPECT_EQ(trace, "bdac");
}

TEST_F(Scheduling, EntriesAddedDuringAPassWaitForTheNextFrame) {
    int a, b;
    std::vector<std::string> trace;
    scheduler.startUpdates(&a, 0, [&](float) {
        trace.push_back("a" + std::to_string(frameIndex));
        if (frameIndex == 1)
            scheduler.startUpdates(&b, -10,
                                   [&](float) { trace.push_back("b" + std::to_string(frameIndex)); });
    });
    frames(2);
    // Though b's priority of -10 places it ahead of a, it is added during frame 1 and starts in
    // frame 2, where it does run first.
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b2", "a2"}));
}

TEST_F(Scheduling, EntriesRemovedOrPausedDuringAPassAreSkipped) {
    int a, b, c;
    std::string trace;
    scheduler.startUpdates(&a, 0, [&](float) {
        trace += "a";
        // Acting in the first frame only keeps a from pausing c again after the resume below.
        if (frameIndex > 1) return;
        scheduler.stopUpdates(&b);
        scheduler.pause(&c);
    });
    scheduler.startUpdates(&b, 1, [&](float) { trace += "b"; });
    scheduler.startUpdates(&c, 2, [&](float) { trace += "c"; });
    frame();
    EXPECT_EQ(trace, "a");
    scheduler.resume(&c);
    frame();
    EXPECT_EQ(trace, "aac");
}

TEST_F(Scheduling, PausedTimersKeepTheirTime) {
    int key = 0;
    std::vector<int> calls;
    scheduler.schedule(
        &key, "t", [&](float) { calls.push_back(frameIndex); }, TimerPlan{0.1, 1, 0});
    frames(3);
    scheduler.pause(&key);
    frames(10);
    scheduler.resume(&key);
    frames(10);
    // The 0.1 s interval needs six frames: three count before the pause, ten do not, and three
    // more after the resume make frame 16.
    EXPECT_EQ(calls, (std::vector<int>{16}));
}

TEST_F(Scheduling, ANodeRemovedInItsOwnUpdateLivesUntilTheUpdateReturns) {
    struct Self : Node {
        int* after = nullptr;
        void update(float) override {
            // Once the pool below is drained, the parent's reference is the last one, and detach
            // gives it up. The node must therefore be held by whoever calls update until it
            // returns.
            detach();
            *after = tag();  // touches the node after its removal: ASan would flag a freed node
        }
    };
    int after = 0;
    auto* node = create<Self>();
    node->after = &after;
    node->setTag(7);
    stage()->add(node);
    node->startUpdates();
    ReleasePool::frame().drain();  // only the parent holds it now
    frame();
    EXPECT_EQ(after, 7);
    EXPECT_EQ(stage()->childCount(), 0u);
}

TEST_F(Scheduling, NodeTimersWaitWhileTheNodeIsNotRunning) {
    Ptr<Node> node = Node::create();
    std::vector<int> calls;
    node->schedule(
        "t", [&](float) { calls.push_back(frameIndex); }, TimerPlan{0, 1, 0.05});
    frames(5);
    EXPECT_TRUE(calls.empty());
    stage()->add(node);
    frames(5);
    // The five frames off the stage count for nothing; the 0.05 s delay takes three frames from
    // joining it, giving 5 + 3 = 8.
    EXPECT_EQ(calls, (std::vector<int>{8}));
}

TEST_F(Scheduling, ZeroRunsSchedulesNothing) {
    int key = 0;
    scheduler.schedule(
        &key, "t", [](float) {}, TimerPlan{0, 0, 0});
    // Zero runs means no calls, unlike an interval of zero, which means a call in every frame.
    EXPECT_FALSE(scheduler.isScheduled(&key, "t"));
}

}  // namespace
}  // namespace engine::test
