/*
 * Plays children one after another on a single timeline. The constructor turns their durations
 * into cumulative ends_; progress() then walks from the first child on each update, finishes those
 * whose end is reached and drives the first one still open to its share of the time. current_
 * records how far the walk has come, which tells rewindAfter() which children to take back when
 * time moves backwards.
 */
#include "engine/core/actions/sequence.h"

#include "engine/core/actions/composite_list.h"
#include "engine/core/timing.h"

namespace engine::act {

Sequence::Sequence(const std::vector<Action*>& children) {
    double end = 0;
    children_.reserve(children.size());
    ends_.reserve(children.size());
    for (Action* child : children) {
        children_.emplace_back(child);
        end += child->duration();
        ends_.push_back(end);
    }
    setDuration(end);
}

Action* Sequence::clone() const {
    std::vector<Action*> copies;
    copies.reserve(children_.size());
    for (const Child& child : children_)
        copies.push_back(child.action()->clone());
    auto* copy = make<Sequence>(copies);
    copyBaseInto(*copy);
    return copy;
}

void Sequence::start(Node* target) {
    Timed::start(target);
    for (Child& child : children_)
        child.reset();
    current_ = 0;
}

void Sequence::progress(double t) {
    const double time = t * duration();
    Node* target = node();
    for (size_t i = 0; i < children_.size(); ++i) {
        Child& child = children_[i];
        const double end = ends_[i];
        if (child.zeroLength()) {
            // A zero-length child shares its end with the child before it, so it waits here only
            // when that moment has not come.
            if (!reached(time, end)) {
                rewindAfter(i, target);
                return;
            }
            child.finish(target);
            if (stepHalted(*this)) return;
            if (i > current_) current_ = i;
            continue;
        }
        const bool last = i + 1 == children_.size();
        // Children of 2 s and 3 s have ends 2 and 5. At time 3.5 the first finishes and the second
        // is driven to (3.5 - 2) / 3 = 0.5; at 5.5 the second is driven on to about 1.17 instead
        // of being finished.
        if (reached(time, end) && !(last && time > end)) {
            child.finish(target);
            if (stepHalted(*this)) return;
            if (i > current_) current_ = i;
            continue;
        }
        if (!rewindAfter(i, target)) return;
        const double begin = end - child.duration();
        child.driveTo(target, (time - begin) / child.duration());
        return;
    }
}

bool Sequence::rewindAfter(size_t i, Node* target) {
    // Moving back: the timed children after i return to their start, latest first.
    for (size_t later = current_; later > i; --later) {
        Child& undone = children_[later];
        // A zero-length child has no progress to rewind, and one that has not started has nothing
        // to undo.
        if (undone.zeroLength() || !undone.started()) continue;
        undone.driveTo(target, 0);
        if (stepHalted(*this)) return false;
    }
    current_ = i;
    return true;
}

void Sequence::stop() {
    for (Child& child : children_)
        child.abandon();
    Timed::stop();
}

Action* sequence(const std::vector<Action*>& children) {
    std::vector<Action*> kept = keepFiniteChildren("sequence", children);
    if (kept.empty()) return delay(0);
    if (kept.size() == 1) return kept.front();
    return make<Sequence>(kept);
}

}  // namespace engine::act
