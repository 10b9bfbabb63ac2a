/*
 * Scales time for one child. When stepped directly, it multiplies dt and lets the child count its
 * own elapsed time, then takes over the child's done state. When a composite drives it, progress()
 * is used instead, and the factor acts only through the duration.
 */
#include "engine/core/actions/speed.h"

#include <limits>

#include "engine/services/log.h"

namespace engine::act {

Speed::Speed(Action* child, float speed) : child_(child) {
    setSpeed(speed);
}

Action* Speed::clone() const {
    auto* copy = make<Speed>(child_->clone(), speed_);
    copyBaseInto(*copy);
    return copy;
}

void Speed::setSpeed(float speed) {
    // The negated test also catches NaN.
    if (!(speed >= 0)) {
        log::tagged("engine", log::Level::Warn, "speed: factor %f taken as 0", static_cast<double>(speed));
        speed = 0;
    }
    speed_ = speed;
    const bool finite = speed_ > 0 && child_->isFinite();
    // A 3 s child at factor 2 lasts 1.5 s; factor 0 never reaches the division.
    setDuration(finite ? child_->duration() / speed_ : std::numeric_limits<double>::infinity());
}

void Speed::start(Node* target) {
    Timed::start(target);
    child_->start(target);
}

void Speed::step(double dt) {
    // At 0 the child gets no step at all, so even a zero-length child does not complete.
    if (speed_ <= 0) return;
    StepScope scope(originalTarget());
    child_->step(dt * speed_);
    if (stepHalted(*this)) return;
    if (child_->isDone()) setDone();
}

void Speed::progress(double t) {
    drive(child_.get(), t);
}

void Speed::stop() {
    if (child_->isStarted()) child_->stop();
    Timed::stop();
}

Speed* speed(Action* child, float factor) {
    if (!child) {
        log::tagged("engine", log::Level::Warn, "speed: no action");
        return nullptr;
    }
    return make<Speed>(child, factor);
}

}  // namespace engine::act
