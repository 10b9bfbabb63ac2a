/*
 * Plays a child action again and again, a set number of times or without end. Repeat maps its own
 * progress onto passes: progress() finishes those whose end is reached, enters the next through
 * enterPass() and drives the child to its share of the current one. RepeatForever has no total to
 * map, so it steps the child directly and restarts it when done. Both consult stepHalted() between
 * ending one pass and beginning the next, and return if it is true.
 */
#include "engine/core/actions/repeat.h"

#include <cmath>
#include <limits>

#include "engine/core/timing.h"
#include "engine/services/log.h"

namespace engine::act {

// --- Repeat ---

Repeat::Repeat(Action* child, int times) : child_(child), times_(times) {
    setDuration(times > 0 ? times * child->duration() : 0);
}

Action* Repeat::clone() const {
    auto* copy = make<Repeat>(child_.action()->clone(), times_);
    copyBaseInto(*copy);
    return copy;
}

void Repeat::start(Node* target) {
    Timed::start(target);
    child_.reset();
    pass_ = 0;
}

void Repeat::enterPass(int pass, Node* target) {
    pass_ = pass;
    child_.reset();
    child_.begin(target);
}

void Repeat::progress(double t) {
    if (times_ <= 0) return;
    Node* target = node();
    if (child_.zeroLength()) {
        int passes = times_;
        if (passes > kMaxPassesPerUpdate) {
            // Once a pass has been counted this test fails, so later updates of the same run do
            // not log the cut again.
            if (pass_ == 0 && !child_.started()) {
                log::tagged("engine", log::Level::Warn, "repeat: %d passes of a zero-length action cut to %d",
                            passes, kMaxPassesPerUpdate);
            }
            passes = kMaxPassesPerUpdate;
        }
        while (pass_ < passes) {
            child_.finish(target);
            if (stepHalted(*this)) return;  // the pass finishes in a later step
            // After the last pass pass_ stays at the limit, so later updates no longer run the
            // child until start() sets it back to 0.
            if (++pass_ < passes) child_.reset();
        }
        return;
    }

    const double length = child_.duration();
    const double time = t * duration();
    int taken = 0;
    // The last pass is left to the code below. With a 2 s child and 3 passes, t = 0.75 gives time
    // 4.5: the passes ending at 2 and 4 finish, and the third is driven to (4.5 - 4) / 2 = 0.25.
    while (pass_ < times_ - 1 && reached(time, (pass_ + 1) * length)) {
        if (++taken > kMaxPassesPerUpdate) {
            const double passAt = std::floor(time / length);
            // The comparison is made in double before the cast, so a quotient too large for int is
            // never converted.
            const int landing = passAt >= times_ - 1 ? times_ - 1 : static_cast<int>(passAt);
            log::tagged("engine", log::Level::Warn, "repeat: skipped passes %d to %d in one step", pass_,
                        landing);
            enterPass(landing, target);
            break;
        }
        child_.finish(target);
        if (stepHalted(*this)) return;
        enterPass(pass_ + 1, target);
    }
    const bool lastPass = pass_ == times_ - 1;
    // A t above 1 does not finish the child but drives it past its end: in the same example t =
    // 1.1 gives time 6.6 and a local value of 1.3.
    if (lastPass && t <= 1 && reached(time, duration())) {
        child_.finish(target);
        return;
    }
    double local = (time - pass_ * length) / length;
    // pass_ does not go back within a run, so a t that falls back into an earlier pass is also
    // held at the start of the current one.
    if (t >= 0 && local < 0) local = 0;  // a boundary reached within the time epsilon
    child_.driveTo(target, local);
}

void Repeat::stop() {
    child_.abandon();
    Timed::stop();
}

// --- RepeatForever ---

RepeatForever::RepeatForever(Action* child) : child_(child) {
    setDuration(std::numeric_limits<double>::infinity());
}

Action* RepeatForever::clone() const {
    auto* copy = make<RepeatForever>(child_->clone());
    copyBaseInto(*copy);
    return copy;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    restartPending_ = false;
    child_->start(target);
}

void RepeatForever::step(double dt) {
    Node* target = originalTarget();
    StepScope scope(target);
    if (restartPending_) {
        restartPending_ = false;
        child_->start(target);
    }
    child_->step(dt);
    if (stepHalted(*this) || !child_->isDone()) return;

    const double length = child_->duration();
    // With a 0.5 s child at 1.75 s the excess is 1.25, of which fmod keeps 0.25; the two whole
    // passes between are dropped, not replayed.
    double excess = child_->elapsed() - length;
    child_->stop();
    if (stepHalted(*this)) return;
    if (length <= 0) {
        restartPending_ = true;  // one pass per frame
        return;
    }
    // The next pass begins in this step, carrying the time beyond the boundary.
    excess = excess > 0 ? std::fmod(excess, length) : 0;
    child_->start(target);
    child_->step(excess);
    if (stepHalted(*this)) return;
    if (child_->isDone()) {
        child_->stop();
        // If the carried time completes this pass too, the following one waits for the next step,
        // so one step runs at most two passes.
        restartPending_ = true;
    }
}

void RepeatForever::stop() {
    if (child_->isStarted()) child_->stop();
    Action::stop();
}

// --- factories ---

namespace {
// Has to run before make(): the Repeat constructor calls child->duration(), and an endless child
// would give progress() no pass length to divide by.
bool usableChild(const char* what, Action* child) {
    if (!child) {
        log::tagged("engine", log::Level::Warn, "%s: no action to repeat", what);
        return false;
    }
    if (!child->isFinite()) {
        log::tagged("engine", log::Level::Warn, "%s: the action never ends", what);
        return false;
    }
    return true;
}
}  // namespace

Repeat* repeat(Action* child, int times) {
    return usableChild("repeat", child) ? make<Repeat>(child, times) : nullptr;
}

RepeatForever* repeatForever(Action* child) {
    return usableChild("repeatForever", child) ? make<RepeatForever>(child) : nullptr;
}

}  // namespace engine::act
