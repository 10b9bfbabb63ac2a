// Progress actions: move a progress display's percentage over time.
//
// A node takes part by implementing ProgressDisplay (the radial and bar progress timers do). On other
// nodes the actions only log.
#pragma once

#include "engine/core/actions/timed.h"

namespace engine::act {

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual float percentage() const = 0;
    virtual void setPercentage(float percent) = 0;
};

// From the percentage at the first step (or a given one) to a target percentage.
class ProgressTo : public Timed {
public:
    ProgressTo(double duration, float to) : Timed(duration), to_(to) {}
    ProgressTo(double duration, float from, float to)
        : Timed(duration), to_(to), from_(from), fixedStart_(true) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    float to_;
    float from_ = 0;
    bool fixedStart_ = false;
    ProgressDisplay* display_ = nullptr;
};

ProgressTo* progressTo(double duration, float percent);
ProgressTo* progressFromTo(double duration, float from, float to);

}  // namespace engine::act
