/*
 * Keeps an action's running state and turns elapsed frame time into progress for update(). start()
 * clears what an earlier run left behind, so one object can be run again.
 */
#include "engine/core/action.h"

#include "engine/core/timing.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    originalTarget_ = target;
    elapsed_ = 0;
    done_ = false;
    stopped_ = false;
    started_ = true;
}

void Action::step(double dt) {
    elapsed_ += dt;
    const bool end = reached(elapsed_, duration_);
    float t = 1.0f;
    if (!end) {
        const double progress = elapsed_ / duration_;  // duration > 0 here: 0 is always reached
        t = progress < 0 ? 0.0f : progress > 1 ? 1.0f : static_cast<float>(progress);
    }
    update(t);
    // update() may run code that stops this action; it then counts as stopped, not done.
    if (end && !stopped_) done_ = true;
}

void Action::stop() {
    target_ = nullptr;
    stopped_ = true;
    started_ = false;
}

}  // namespace engine
