/*
 * Implements three actions that forward to callbacks, so tests can watch how the platform drives
 * an action. Each create passes its arguments to init through engine::create, and each clone goes
 * through create again and then copies the tag. Empty callbacks are allowed and skipped.
 */
#include "testing/test_actions.h"

#include "engine/core/counted.h"

namespace engine::test {

ProbeAction* ProbeAction::create(double seconds, std::function<void(float)> onUpdate,
                                 std::function<void()> onStop) {
    return engine::create<ProbeAction>(seconds, std::move(onUpdate), std::move(onStop));
}

bool ProbeAction::init(double seconds, std::function<void(float)> onUpdate, std::function<void()> onStop) {
    setDuration(seconds);
    onUpdate_ = std::move(onUpdate);
    onStop_ = std::move(onStop);
    return true;
}

ProbeAction* ProbeAction::clone() const {
    // Only the duration, callbacks and tag carry over: the copy starts with updates at 0 and lastT
    // at -1. Objects the callbacks capture by reference are shared by both.
    auto* copy = create(duration(), onUpdate_, onStop_);
    copy->setTag(tag());
    return copy;
}

void ProbeAction::update(float t) {
    ++updates;
    lastT = t;
    if (onUpdate_) onUpdate_(t);
}

void ProbeAction::stop() {
    // The base class stops first, so the callback sees an action that has already been through
    // Action::stop.
    Action::stop();
    if (onStop_) onStop_();
}

CallAction* CallAction::create(std::function<void()> fn) {
    return engine::create<CallAction>(std::move(fn));
}

bool CallAction::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

CallAction* CallAction::clone() const {
    auto* copy = create(fn_);
    copy->setTag(tag());
    return copy;
}

void CallAction::update(float) {
    if (fn_) fn_();
}

ForeverAction* ForeverAction::create(std::function<void(double)> fn) {
    return engine::create<ForeverAction>(std::move(fn));
}

bool ForeverAction::init(std::function<void(double)> fn) {
    fn_ = std::move(fn);
    return true;
}

ForeverAction* ForeverAction::clone() const {
    auto* copy = create(fn_);
    copy->setTag(tag());
    return copy;
}

// Overrides step itself rather than update, so fn gets the raw dt and no progress value.
void ForeverAction::step(double dt) {
    if (fn_) fn_(dt);
}

}  // namespace engine::test
