/*
 * Plays a finite child along an easing curve. The wrapper takes over the child's duration when it
 * is built, starts the child together with itself, and passes it eased progress instead of its
 * own.
 */
#include "engine/core/actions/eased.h"

#include "engine/services/log.h"

namespace engine::act {

Eased::Eased(Ease kind, Action* child, float param)
    : Timed(child->duration()), kind_(kind), child_(child), param_(param) {}

Action* Eased::clone() const {
    // The child is cloned too, because a bound action cannot serve a second target.
    auto* copy = make<Eased>(kind_, child_->clone(), param_);
    copyBaseInto(*copy);
    return copy;
}

void Eased::start(Node* target) {
    Timed::start(target);
    child_->start(target);
}

void Eased::progress(double t) {
    drive(child_.get(), easeAt(kind_, t, param_));
}

void Eased::stop() {
    // The child may have been stopped already, so it is stopped only while it counts as started.
    if (child_->isStarted()) child_->stop();
    Timed::stop();
}

Eased* ease(Ease kind, Action* child, float param) {
    if (!child) {
        log::tagged("engine", log::Level::Warn, "ease %s: no action", easeName(kind));
        return nullptr;
    }
    if (!child->isFinite()) {
        log::tagged("engine", log::Level::Warn, "ease %s: the action never ends", easeName(kind));
        return nullptr;
    }
    return make<Eased>(kind, child, param);
}

}  // namespace engine::act
