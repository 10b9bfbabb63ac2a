// Spawn: children at the same time; it lasts as long as its longest child.
//
// Zero-length children run once, at the first step. A shorter child finishes (update(1), stop()) in
// the step where its own end is reached; progress beyond the end extends the longest children only.
#pragma once

#include <vector>

#include "engine/core/actions/child.h"
#include "engine/core/actions/timed.h"

namespace engine::act {

class Spawn : public Timed {
public:
    // Children must be non-null and finite (the factory sees to it).
    explicit Spawn(const std::vector<Action*>& children);

    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;
    void stop() override;

private:
    std::vector<Child> children_;
};

// The children together. Null and endless children are skipped with a log line; no child left gives
// a no-op (a 0 s delay), a single child is returned itself.
Action* spawn(const std::vector<Action*>& children);

}  // namespace engine::act
