// Eased: a finite action whose progress goes through an easing curve.
#pragma once

#include "engine/core/actions/ease.h"
#include "engine/core/actions/timed.h"
#include "engine/core/counted.h"

namespace engine::act {

class Eased : public Timed {
public:
    // The child must be non-null and finite (the factory sees to it).
    Eased(Ease kind, Action* child, float param);

    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;
    void stop() override;

    Ease kind() const { return kind_; }
    Action* child() const { return child_.get(); }

private:
    Ease kind_;
    Ptr<Action> child_;
    float param_;
};

// `param` is the elastic period (default 0.3); the other curves ignore it. Null for a null or
// endless child (logged).
Eased* ease(Ease kind, Action* child, float param = static_cast<float>(kElasticPeriod));

}  // namespace engine::act
