/*
 * Runs several children against one clock. The constructor takes the longest child's duration as
 * its own, start() resets the per-child state, and progress() turns the shared progress into
 * seconds and then into each child's own progress. Children are visited in list order, and the
 * pass ends early when a child halts the step.
 */
#include "engine/core/actions/spawn.h"

#include <algorithm>

#include "engine/core/actions/composite_list.h"
#include "engine/core/timing.h"

namespace engine::act {

Spawn::Spawn(const std::vector<Action*>& children) {
    double longest = 0;
    children_.reserve(children.size());
    for (Action* child : children) {
        children_.emplace_back(child);
        longest = std::max(longest, child->duration());
    }
    setDuration(longest);
}

Action* Spawn::clone() const {
    std::vector<Action*> copies;
    copies.reserve(children_.size());
    for (const Child& child : children_)
        copies.push_back(child.action()->clone());
    auto* copy = make<Spawn>(copies);
    copyBaseInto(*copy);
    return copy;
}

void Spawn::start(Node* target) {
    Timed::start(target);
    for (Child& child : children_)
        child.reset();
}

void Spawn::progress(double t) {
    const double time = t * duration();
    Node* target = node();
    for (Child& child : children_) {
        if (child.zeroLength()) {
            // Handled first because a zero duration must not reach the division below.
            child.finish(target);
        } else if (reached(time, child.duration()) && !(t > 1 && child.duration() >= duration())) {
            child.finish(target);
        } else {
            // With children of 1 s and 4 s, t = 0.125 is 0.5 s, so they get 0.5 and 0.125.
            child.driveTo(target, time / child.duration());
        }
        if (stepHalted(*this)) return;
    }
}

void Spawn::stop() {
    for (Child& child : children_)
        child.abandon();
    Timed::stop();
}

Action* spawn(const std::vector<Action*>& children) {
    std::vector<Action*> kept = keepFiniteChildren("spawn", children);
    if (kept.empty()) return delay(0);
    if (kept.size() == 1) return kept.front();
    return make<Spawn>(kept);
}

}  // namespace engine::act
