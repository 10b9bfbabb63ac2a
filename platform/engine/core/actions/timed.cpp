#include "engine/core/actions/timed.h"

#include "engine/core/node.h"
#include "engine/core/timing.h"

namespace engine::act {
namespace {
// Main thread only, like every action.
Node* stepNode = nullptr;
bool stepNodeWasRunning = false;
}  // namespace

StepScope::StepScope(Node* target) : previous_(stepNode), previousWasRunning_(stepNodeWasRunning) {
    stepNode = target;
    stepNodeWasRunning = target && target->isRunning();
}

StepScope::~StepScope() {
    stepNode = previous_;
    stepNodeWasRunning = previousWasRunning_;
}

bool stepNodeLeft() {
    return stepNode && stepNodeWasRunning && !stepNode->isRunning();
}

bool stepHalted(const Action& action) {
    return action.isStopped() || stepNodeLeft();
}

void Timed::step(double dt) {
    StepScope scope(originalTarget());
    setElapsed(elapsed() + dt);
    const bool end = reached(elapsed(), duration());
    double t = 1;
    if (!end) {
        t = elapsed() / duration();  // duration > 0: a 0 s duration is always reached
        if (t < 0) t = 0;
        if (t > 1) t = 1;
    }
    progress(t);
    // A step cut short by its node leaving the stage completes when the node is back.
    if (end && !stepHalted(*this)) setDone();
}

void drive(Action* action, double t) {
    if (action->isTimed()) {
        static_cast<Timed*>(action)->progress(t);
    } else if (!action->isStopped()) {
        // Other actions may rely on target(), which stop() clears.
        action->update(static_cast<float>(t));
    }
}

void Instant::start(Node* target) {
    Timed::start(target);
    fired_ = false;
}

void Instant::progress(double) {
    if (fired_) return;
    fired_ = true;
    fire(node());
}

Action* Delay::clone() const {
    return make<Delay>(duration());
}

Delay* delay(double seconds) {
    return make<Delay>(seconds);
}

}  // namespace engine::act
