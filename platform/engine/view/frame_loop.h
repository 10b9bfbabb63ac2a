// The frame loop and the frame order (a contract with a test of its own).
//
//   phase 0  intake: a linked manual clock advances; intake hooks (HTTP pump, media clocks) run.
//   phase 1  node updates: ascending priority, then order of scheduling.
//   phase 2  keyed timers: order of first scheduling.
//   phase 3  actions: targets in the order of their first current action, each in run order.
//   phase 4  main-thread queue: a snapshot of what was posted so far, FIFO.
//   phase 5  scene switch: a pending replace; a transition advances or ends.
//   phase 6  visit: the running scene, the transition overlay, the context overlay; after-visit hooks
//            (render-target saves).
//   phase 7  the frame release pool is drained.
//
// Phases 1 to 4 serve what exists when the phase starts, with the frame's dt. A stopped loop runs no
// phase (posts and replies wait). The first frame is 1. Input is dispatched when injected, outside
// the phases.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Context;

enum class Phase : int { None = -1, Intake = 0, Updates, Timers, Actions, Queue, Switch, Visit, Release };

class FrameLoop {
public:
    using Hook = std::function<void(double dt)>;

    explicit FrameLoop(Context& context);

    // Runs one frame of dt seconds; false when the loop is stopped (nothing ran) or already inside a frame.
    bool step(double dt);
    bool step() { return step(interval_); }
    void stop() { stopped_ = true; }
    void start() { stopped_ = false; }
    bool isStopped() const { return stopped_; }

    void setFrameInterval(double seconds);
    double frameInterval() const { return interval_; }
    // Frames run so far (the number of the current frame during a frame).
    uint64_t frameIndex() const { return frame_; }
    // Frame time run so far.
    double elapsed() const { return elapsed_; }
    Phase phase() const { return phase_; }

    // Hooks run in phase 0 (after the clock) and at the end of phase 6, in order of registration.
    int addIntake(Hook hook);
    int addAfterVisit(Hook hook);
    void removeHook(int id);

private:
    struct Entry {
        int id;
        Hook hook;
    };
    void runHooks(std::vector<Entry>& hooks, double dt);

    Context& context_;
    double interval_ = 1.0 / 60.0;
    uint64_t frame_ = 0;
    double elapsed_ = 0;
    bool stopped_ = false;
    Phase phase_ = Phase::None;
    std::vector<Entry> intake_;
    std::vector<Entry> afterVisit_;
    int nextHook_ = 1;
};

}  // namespace engine
