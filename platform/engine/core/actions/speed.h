// Speed: runs its child with dt scaled by a factor. At 0 (or with an endless child) it never ends.
#pragma once

#include "engine/core/actions/timed.h"
#include "engine/core/counted.h"

namespace engine::act {

class Speed : public Timed {
public:
    // The child must be non-null (the factory sees to it).
    Speed(Action* child, float speed);

    Action* clone() const override;
    bool isFinite() const override { return speed_ > 0 && child_->isFinite(); }
    void start(Node* target) override;
    void step(double dt) override;
    void progress(double t) override;
    void stop() override;

    float speed() const { return speed_; }
    // Negative factors act as 0 (logged).
    void setSpeed(float speed);
    Action* child() const { return child_.get(); }

private:
    Ptr<Action> child_;
    float speed_ = 1;
};

// Null for a null child (logged).
Speed* speed(Action* child, float factor);

}  // namespace engine::act
