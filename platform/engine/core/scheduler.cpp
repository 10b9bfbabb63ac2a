/*
 * Keeps two lists, updates sorted by priority and timers in scheduling order, and runs their
 * callbacks once per frame pass. A map from target pointer to TargetInfo links both lists, so
 * pausing or removing a target needs no search through them. Entries removed by a callback are
 * only marked dead and are freed by the compact step once the pass is over, which is what lets
 * callbacks schedule and unschedule freely. New updates are parked in a side list during an update
 * pass, while new timers are appended beyond the range being served.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/counted.h"
#include "engine/core/timing.h"
#include "engine/services/log.h"

namespace engine {

// Owned by updates_ or addedDuringPass_. The owner pointer is cleared whenever dead is set,
// because the TargetInfo may be freed long before the entry itself.
struct Scheduler::Update {
    const void* id = nullptr;
    Counted* counted = nullptr;
    int priority = 0;
    uint64_t sequence = 0;
    Fn fn;
    TargetInfo* owner = nullptr;
    bool dead = false;
};

// Owned by timers_; the TargetInfo only points at it. A dead timer stays allocated until
// compactTimers(), so a running pass can still read it after its callback removed it.
struct Scheduler::Timer {
    const void* id = nullptr;
    Counted* counted = nullptr;
    std::string key;
    Fn fn;
    TimerPlan plan;
    double elapsed = 0;    // towards the next call
    double sinceLast = 0;  // since the previous call (or scheduling)
    int calls = 0;
    uint64_t generation = 0;  // bumped by every (re)schedule
    // Equals the current pass number when the timer was scheduled during that pass, which makes
    // the pass skip it. Otherwise it is 0, which matches no pass because the counter is raised
    // before it is first compared.
    uint64_t startedPass = 0;
    TargetInfo* owner = nullptr;
    bool dead = false;
};

// Per-target record, present only while the target has an update or a timer. Its pointers do not
// own anything and must be dropped before the entries are freed.
struct Scheduler::TargetInfo {
    bool paused = false;
    Update* update = nullptr;
    std::vector<Timer*> timers;
};

namespace {
Scheduler* gCurrent = nullptr;
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    if (gCurrent == this) gCurrent = nullptr;
}

Scheduler* Scheduler::current() {
    return gCurrent;
}

void Scheduler::setCurrent(Scheduler* scheduler) {
    gCurrent = scheduler;
}

// Finds or creates the record; the paused argument is ignored for a known target. Records sit
// behind unique_ptr, so the returned reference survives a rehash of the map, but not
// forgetIfEmpty().
Scheduler::TargetInfo& Scheduler::info(TargetRef target, bool paused) {
    auto& slot = targets_[target.id];
    if (!slot) {
        slot = std::make_unique<TargetInfo>();
        slot->paused = paused;
    }
    return *slot;
}

Scheduler::TargetInfo* Scheduler::find(const void* id) {
    auto it = targets_.find(id);
    return it == targets_.end() ? nullptr : it->second.get();
}

const Scheduler::TargetInfo* Scheduler::find(const void* id) const {
    auto it = targets_.find(id);
    return it == targets_.end() ? nullptr : it->second.get();
}

void Scheduler::forgetIfEmpty(const void* id) {
    auto it = targets_.find(id);
    if (it != targets_.end() && !it->second->update && it->second->timers.empty()) targets_.erase(it);
}

// Marks the timer and unlinks it from its target, leaving the object in timers_. Removing the last
// entry of a target frees its TargetInfo, so callers must not touch that record or iterate its
// list afterwards.
void Scheduler::killTimer(Timer* timer) {
    if (timer->dead) return;
    timer->dead = true;
    deadTimers_ = true;
    if (TargetInfo* owner = timer->owner) {
        auto& list = owner->timers;
        list.erase(std::remove(list.begin(), list.end(), timer), list.end());
        timer->owner = nullptr;
        forgetIfEmpty(timer->id);
    }
}

void Scheduler::killUpdate(Update* update) {
    if (update->dead) return;
    update->dead = true;
    deadUpdates_ = true;
    if (TargetInfo* owner = update->owner) {
        // The owner may already point at a newer update, which must stay linked.
        if (owner->update == update) owner->update = nullptr;
        update->owner = nullptr;
        forgetIfEmpty(update->id);
    }
}

void Scheduler::insertUpdate(std::unique_ptr<Update> update) {
    // Finds the first entry that sorts after the new one. With priorities 0, 0, 5 in the list, a
    // new update of priority 0 has the highest sequence and lands just before the 5.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), update, [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
    });
    updates_.insert(pos, std::move(update));
}

void Scheduler::startUpdates(TargetRef target, int priority, Fn fn, bool paused) {
    if (!target.id || !fn) {
        log::tagged("engine", log::Level::Warn, "startUpdates without a target or function");
        return;
    }
    TargetInfo& owner = info(target, paused);
    if (owner.update) killUpdate(owner.update);
    // killUpdate may have dropped the info of a target without timers; take it again.
    TargetInfo& fresh = info(target, paused);
    auto update = std::make_unique<Update>();
    update->id = target.id;
    update->counted = target.counted;
    update->priority = priority;
    // Taken at scheduling time, so updates parked during a pass still sort in the order they were
    // started.
    update->sequence = nextSequence_++;
    update->fn = std::move(fn);
    update->owner = &fresh;
    fresh.update = update.get();
    // Inserting into updates_ now would shift the entries that runUpdates() is indexing, and one
    // could be served twice.
    if (inUpdates_) {
        addedDuringPass_.push_back(std::move(update));
    } else {
        insertUpdate(std::move(update));
    }
}

void Scheduler::stopUpdates(TargetRef target) {
    if (TargetInfo* owner = find(target.id)) {
        if (owner->update) killUpdate(owner->update);
    }
}

bool Scheduler::hasUpdates(TargetRef target) const {
    const TargetInfo* owner = find(target.id);
    return owner && owner->update;
}

void Scheduler::schedule(TargetRef target, const std::string& key, Fn fn, TimerPlan plan, bool paused) {
    if (!target.id || !fn) {
        log::tagged("engine", log::Level::Warn, "schedule('%s') without a target or function", key.c_str());
        return;
    }
    if (plan.runs == 0) {
        log::tagged("engine", log::Level::Warn, "schedule('%s') with 0 runs does nothing", key.c_str());
        unschedule(target, key);
        return;
    }
    // Written as a negated comparison so that NaN becomes 0 too, not just negative values.
    if (!(plan.interval >= 0)) plan.interval = 0;
    if (!(plan.delay >= 0)) plan.delay = 0;
    if (plan.runs < 0) plan.runs = kForever;
    TargetInfo& owner = info(target, paused);
    for (Timer* timer : owner.timers) {
        if (timer->key == key) {
            // Replace and restart in place: the timer keeps its place in the serving order.
            timer->fn = std::move(fn);
            timer->plan = plan;
            timer->counted = target.counted;
            timer->elapsed = 0;
            timer->sinceLast = 0;
            timer->calls = 0;
            ++timer->generation;
            // A replaced timer keeps its slot, which the running pass may not have reached yet.
            // The mark stops it from being served in the pass that restarted it.
            timer->startedPass = inTimers_ ? pass_ : 0;
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->id = target.id;
    timer->counted = target.counted;
    timer->key = key;
    timer->fn = std::move(fn);
    timer->plan = plan;
    timer->startedPass = inTimers_ ? pass_ : 0;
    timer->owner = &owner;
    owner.timers.push_back(timer.get());
    timers_.push_back(std::move(timer));
}

void Scheduler::scheduleOnce(TargetRef target, const std::string& key, Fn fn, double delay, bool paused) {
    // One run with interval 0: when the delay is 0 or less, the call comes in the next timer pass
    // that serves the target.
    schedule(target, key, std::move(fn), TimerPlan{0, 1, delay}, paused);
}

void Scheduler::unschedule(TargetRef target, const std::string& key) {
    TargetInfo* owner = find(target.id);
    if (!owner) return;
    for (Timer* timer : owner->timers) {
        if (timer->key == key) {
            killTimer(timer);  // may erase the info; return at once
            return;
        }
    }
}

bool Scheduler::isScheduled(TargetRef target, const std::string& key) const {
    const TargetInfo* owner = find(target.id);
    if (!owner) return false;
    return std::any_of(owner->timers.begin(), owner->timers.end(),
                       [&](const Timer* t) { return t->key == key; });
}

void Scheduler::unscheduleAll(TargetRef target) {
    TargetInfo* owner = find(target.id);
    if (!owner) return;
    // The entries are marked directly instead of through killTimer(), which would edit the owner's
    // list and could free the record halfway through.
    std::vector<Timer*> timers = owner->timers;
    Update* update = owner->update;
    for (Timer* timer : timers) {
        timer->dead = true;
        timer->owner = nullptr;
    }
    if (update) {
        update->dead = true;
        update->owner = nullptr;
    }
    deadTimers_ = deadTimers_ || !timers.empty();
    deadUpdates_ = deadUpdates_ || update;
    // The paused state goes with the record, so a target scheduled again later starts from the
    // paused argument of that call.
    targets_.erase(target.id);
}

void Scheduler::clear() {
    for (auto& u : updates_) {
        u->dead = true;
        u->owner = nullptr;
    }
    for (auto& u : addedDuringPass_) {
        u->dead = true;
        u->owner = nullptr;
    }
    for (auto& t : timers_) {
        t->dead = true;
        t->owner = nullptr;
    }
    targets_.clear();
    deadUpdates_ = deadTimers_ = true;
    // Inside a pass the entries must outlive the running callback, so the end of that pass does
    // the compaction instead.
    if (!inUpdates_) compactUpdates();
    if (!inTimers_) compactTimers();
}

// Has no effect on a target without entries; nothing is remembered for later scheduling.
void Scheduler::pause(TargetRef target) {
    if (TargetInfo* owner = find(target.id)) owner->paused = true;
}

void Scheduler::resume(TargetRef target) {
    if (TargetInfo* owner = find(target.id)) owner->paused = false;
}

bool Scheduler::isPaused(TargetRef target) const {
    const TargetInfo* owner = find(target.id);
    return owner && owner->paused;
}

void Scheduler::compactUpdates() {
    if (deadUpdates_) {
        updates_.erase(
            std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->dead; }),
            updates_.end());
        deadUpdates_ = false;
    }
    // Merges the parked updates once no pass is running. Those stopped before they ever ran are
    // dropped here.
    if (!inUpdates_ && !addedDuringPass_.empty()) {
        auto added = std::move(addedDuringPass_);
        addedDuringPass_.clear();
        for (auto& u : added) {
            if (!u->dead) insertUpdate(std::move(u));
        }
    }
}

void Scheduler::compactTimers() {
    if (!deadTimers_) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }),
                  timers_.end());
    deadTimers_ = false;
}

void Scheduler::runUpdates(double dt) {
    if (inUpdates_) return;  // no nested passes
    inUpdates_ = true;
    const float fdt = static_cast<float>(dt);
    // Entries are never destroyed during the pass (removal only marks them), so indexing is safe;
    // additions go to addedDuringPass_ and wait for the next frame.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Update* u = updates_[i].get();
        if (u->dead || !u->owner || u->owner->paused) continue;
        // Keeps a counted target alive until the end of this iteration, even if its callback gives
        // up the last other reference.
        Ptr<Counted> hold(u->counted);
        u->fn(fdt);
    }
    inUpdates_ = false;
    compactUpdates();
}

void Scheduler::runTimers(double dt) {
    if (inTimers_) return;
    inTimers_ = true;
    ++pass_;
    const size_t count = timers_.size();  // timers added during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        // The callback may append timers and make the vector reallocate, but the Timer object
        // itself does not move, so this pointer holds for the whole iteration.
        Timer* t = timers_[i].get();
        if (t->dead || !t->owner || t->owner->paused || t->startedPass == pass_) continue;
        t->elapsed += dt;
        t->sinceLast += dt;
        // With delay 1 and interval 0.5 the calls fall due at 1, 1.5, 2 and so on.
        const double due = (t->calls == 0 && t->plan.delay > 0) ? t->plan.delay : t->plan.interval;
        if (!reached(t->elapsed, due)) continue;
        // Subtracting instead of zeroing carries the remainder over, so the rhythm does not drift
        // with the frame length. With interval 0.1 and a pass of 0.35, 0.25 is left, which fmod
        // cuts to 0.05: one call is made, and it receives 0.35.
        t->elapsed -= due;
        if (t->plan.interval <= 0) {
            t->elapsed = 0;
        } else if (t->elapsed >= t->plan.interval) {
            t->elapsed = std::fmod(t->elapsed, t->plan.interval);  // at most one call per pass
        }
        ++t->calls;
        const float since = static_cast<float>(t->sinceLast);
        t->sinceLast = 0;
        const bool last = t->plan.runs >= 0 && t->calls >= t->plan.runs;
        if (last) killTimer(t);  // finished before its last call: the key may be rescheduled inside it
        // Must come before the call, since the callback may release its own target.
        Ptr<Counted> hold(t->counted);
        // The callback may reschedule its own key, which replaces fn; run a moved-out copy.
        const uint64_t generation = t->generation;
        Fn fn = std::move(t->fn);
        fn(since);
        // Puts the function back unless the callback removed the timer or rescheduled it. A
        // changed generation means the plan and function now belong to the new schedule.
        if (!t->dead && t->generation == generation && !t->fn) t->fn = std::move(fn);
    }
    inTimers_ = false;
    compactTimers();
}

// Skips dead entries, which can linger until the next compaction, and includes the updates still
// parked during a pass.
size_t Scheduler::updateCount() const {
    size_t n = 0;
    for (const auto& u : updates_)
        n += u->dead ? 0 : 1;
    for (const auto& u : addedDuringPass_)
        n += u->dead ? 0 : 1;
    return n;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& t : timers_)
        n += t->dead ? 0 : 1;
    return n;
}

size_t Scheduler::activeFiniteTimerCount() const {
    size_t n = 0;
    for (const auto& t : timers_) {
        // Finished timers are already dead here, so one that is making its last call is not
        // counted.
        if (!t->dead && t->owner && !t->owner->paused && t->plan.runs >= 0) ++n;
    }
    return n;
}

std::vector<std::string> Scheduler::describeActiveFiniteTimers() const {
    std::vector<std::string> lines;
    for (const auto& t : timers_) {
        if (t->dead || !t->owner || t->owner->paused || t->plan.runs < 0) continue;
        char buf[160];
        // snprintf cuts the line at 159 characters, so a very long key loses the figures behind
        // it.
        std::snprintf(buf, sizeof buf, "timer '%s' on %p: %d of %d calls, interval %.3f s, delay %.3f s",
                      t->key.c_str(), t->id, t->calls, t->plan.runs, t->plan.interval, t->plan.delay);
        lines.emplace_back(buf);
    }
    return lines;
}

}  // namespace engine
