/*
 * Applies one-shot changes to a node: running a function, setting visibility, detaching it or
 * placing it. Each action holds its parameter from construction and applies it in fire(); only the
 * toggle also depends on the node's state at that moment. clone() builds a new action from the
 * same parameter, then copyBaseInto() carries over the base part.
 */
#include "engine/core/actions/instant.h"

#include "engine/core/node.h"

namespace engine::act {

Action* Call::clone() const {
    auto* copy = make<Call>(fn_);
    copyBaseInto(*copy);
    return copy;
}

void Call::fire(Node* target) {
    if (fn_) fn_(target);
}

Action* SetVisible::clone() const {
    auto* copy = make<SetVisible>(change_);
    copyBaseInto(*copy);
    return copy;
}

void SetVisible::fire(Node* target) {
    switch (change_) {
        case Visibility::Hide:
            target->setVisible(false);
            break;
        case Visibility::Show:
            target->setVisible(true);
            break;
        case Visibility::Toggle:
            target->setVisible(!target->isVisible());
            break;
    }
}

Action* RemoveSelf::clone() const {
    auto* copy = make<RemoveSelf>(cleanup_);
    copyBaseInto(*copy);
    return copy;
}

void RemoveSelf::fire(Node* target) {
    target->detach(cleanup_);
}

Action* Place::clone() const {
    auto* copy = make<Place>(position_);
    copyBaseInto(*copy);
    return copy;
}

void Place::fire(Node* target) {
    target->setPosition(position_);
}

Call* call(std::function<void()> fn) {
    // An empty function has to stay empty: wrapped in the lambda below it would make fn_
    // non-empty, pass the test in fire() and throw std::bad_function_call when invoked.
    if (!fn) return make<Call>(nullptr);
    return make<Call>([fn = std::move(fn)](Node*) { fn(); });
}
Call* call(std::function<void(Node*)> fn) {
    return make<Call>(std::move(fn));
}
SetVisible* hide() {
    return make<SetVisible>(Visibility::Hide);
}
SetVisible* show() {
    return make<SetVisible>(Visibility::Show);
}
SetVisible* toggleVisible() {
    return make<SetVisible>(Visibility::Toggle);
}
RemoveSelf* removeSelf(bool cleanup) {
    return make<RemoveSelf>(cleanup);
}
Place* place(Vec2 position) {
    return make<Place>(position);
}

}  // namespace engine::act
