// The scheduler: per-frame updates (frame phase 1) and keyed timers (phase 2) on any target.
//
// A target is any pointer; a Counted target is held (retained) while its callback runs, so a node
// removed in its own update lives until the update returns. Non-node targets must unscheduleAll(this)
// before they die; nodes are cleared by their cleanup and destructor and paused while not running.
//
// Each pass serves the entries that exist when it starts, with the frame's dt. Entries added during
// a pass wait for the next frame; entries removed or paused during a pass are skipped.
//
// Timers: elapsed grows by dt each pass. The first call comes at `delay` (when > 0) or `interval`,
// then every `interval` (0 = every frame), at most once per pass; the remainder carried over stays
// below one interval. The callback receives the time since its previous call (or since scheduling).
// A timer is marked finished before its last call, so isScheduled() is false inside it and the key
// may be rescheduled there. Rescheduling an existing (target, key) replaces and restarts it in place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Counted;

// Identifies a scheduling target. Counted objects are recognised (and held during their callbacks);
// any other pointer is an opaque key.
struct TargetRef {
    const void* id = nullptr;
    Counted* counted = nullptr;

    TargetRef(const void* p) : id(p) {}
    TargetRef(Counted* c) : id(c), counted(c) {}
};

inline constexpr int kForever = -1;

struct TimerPlan {
    double interval = 0;  // seconds between calls; 0 = every frame
    int runs = kForever;  // how many calls in all; negative = forever; 0 schedules nothing
    double delay = 0;     // when > 0, the time of the first call (instead of interval)
};

class Scheduler {
public:
    using Fn = std::function<void(float dt)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the current context (null without one). The context installs it.
    static Scheduler* current();
    static void setCurrent(Scheduler* scheduler);

    // Per-frame updates: ascending priority, then order of scheduling. One per target; starting
    // again replaces the previous one. `paused` applies when the target is new to the scheduler.
    void startUpdates(TargetRef target, int priority, Fn fn, bool paused = false);
    void stopUpdates(TargetRef target);
    bool hasUpdates(TargetRef target) const;

    // Keyed timers, served in order of first scheduling.
    void schedule(TargetRef target, const std::string& key, Fn fn, TimerPlan plan, bool paused = false);
    void scheduleOnce(TargetRef target, const std::string& key, Fn fn, double delay, bool paused = false);
    void unschedule(TargetRef target, const std::string& key);
    bool isScheduled(TargetRef target, const std::string& key) const;

    // Removes the target's update and every timer of it.
    void unscheduleAll(TargetRef target);
    // Removes everything (context teardown).
    void clear();

    // Pausing holds a target's update and timers in place; their time does not advance.
    void pause(TargetRef target);
    void resume(TargetRef target);
    bool isPaused(TargetRef target) const;

    // Frame phases 1 and 2.
    void runUpdates(double dt);
    void runTimers(double dt);

    size_t updateCount() const;
    size_t timerCount() const;
    // Timers with a finite run count whose target is not paused: what settling waits for.
    size_t activeFiniteTimerCount() const;
    // One line per active finite timer, for "what is still pending" reports.
    std::vector<std::string> describeActiveFiniteTimers() const;

private:
    struct Update;
    struct Timer;
    struct TargetInfo;

    TargetInfo& info(TargetRef target, bool paused);
    TargetInfo* find(const void* id);
    const TargetInfo* find(const void* id) const;
    void forgetIfEmpty(const void* id);
    void killTimer(Timer* timer);
    void killUpdate(Update* update);
    void insertUpdate(std::unique_ptr<Update> update);
    void compactUpdates();
    void compactTimers();

    std::vector<std::unique_ptr<Update>> updates_;  // sorted by (priority, sequence)
    std::vector<std::unique_ptr<Update>> addedDuringPass_;
    std::vector<std::unique_ptr<Timer>> timers_;  // order of first scheduling
    std::unordered_map<const void*, std::unique_ptr<TargetInfo>> targets_;
    uint64_t nextSequence_ = 1;
    uint64_t pass_ = 0;  // number of the current or last timer pass
    bool inUpdates_ = false;
    bool inTimers_ = false;
    bool deadUpdates_ = false;
    bool deadTimers_ = false;
};

}  // namespace engine
