// Sequence: children one after another; it lasts the sum of their durations.
//
// Every child whose end is reached finishes (update(1), stop()) in that step, so a call placed after
// a timed child runs in the step where that child ends. Progress that moves back (an overshooting
// ease) returns the timed children it passes to their start and updates the one it lands in again;
// zero-length children run once per pass. Progress beyond the end extends the last child, before
// the start the first.
#pragma once

#include <vector>

#include "engine/core/actions/child.h"
#include "engine/core/actions/timed.h"

namespace engine::act {

class Sequence : public Timed {
public:
    // Children must be non-null and finite (the factory sees to it).
    explicit Sequence(const std::vector<Action*>& children);

    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;
    void stop() override;

    size_t childCount() const { return children_.size(); }

private:
    // False when the action was stopped meanwhile.
    bool rewindAfter(size_t i, Node* target);

    std::vector<Child> children_;
    std::vector<double> ends_;  // cumulative end times; the last is the duration
    size_t current_ = 0;        // the furthest child reached in this pass
};

// The children in order. Null and endless children are skipped with a log line; no child left gives
// a no-op (a 0 s delay), a single child is returned itself.
Action* sequence(const std::vector<Action*>& children);

}  // namespace engine::act
