/*
 * Forwards a child's life to a second node while this action keeps its own target and timing. The
 * second node is a raw pointer, so start, step, progress and stop use it only after the token
 * shows that it still exists. Finite children are driven by progress, endless ones by dt.
 */
#include "engine/core/actions/targeted.h"

#include "engine/core/node.h"
#include "engine/services/log.h"

namespace engine::act {

Targeted::Targeted(Node* other, Action* child) : Targeted(other, other->aliveToken(), child) {}

Targeted::Targeted(Node* other, std::weak_ptr<void> token, Action* child)
    : Timed(child->duration()), other_(other), token_(std::move(token)), child_(child) {}

Action* Targeted::clone() const {
    if (!alive()) {
        // The node is gone; the copy targets nothing, like this action.
        log::tagged("engine", log::Level::Warn, "targeted: cloned after its node was destroyed");
    }
    // The stored token is passed on because asking a destroyed node for a new one would read freed
    // memory.
    auto* copy = make<Targeted>(other_, token_, child_->clone());
    copyBaseInto(*copy);
    return copy;
}

void Targeted::start(Node* target) {
    Timed::start(target);
    if (!alive()) return;
    Ptr<Node> hold(other_);
    child_->start(other_);
}

void Targeted::step(double dt) {
    // Timed::step() counts the time and calls progress(); an endless child has no duration to
    // divide by, so it takes dt itself.
    if (child_->isFinite()) {
        Timed::step(dt);
        return;
    }
    if (!alive()) return;
    Ptr<Node> hold(other_);
    StepScope scope(other_);
    child_->step(dt);
}

void Targeted::progress(double t) {
    if (!alive()) return;
    Ptr<Node> hold(other_);
    // Nested in the scope of this action's own target, so halt checks inside the child look at the
    // other node.
    StepScope scope(other_);
    drive(child_.get(), t);
}

void Targeted::stop() {
    if (alive() && child_->isStarted()) {
        Ptr<Node> hold(other_);
        child_->stop();
    }
    Timed::stop();
}

Targeted* targeted(Node* other, Action* child) {
    if (!other || !child) {
        log::tagged("engine", log::Level::Warn, "targeted: %s", other ? "no action" : "no node");
        return nullptr;
    }
    return make<Targeted>(other, child);
}

}  // namespace engine::act
