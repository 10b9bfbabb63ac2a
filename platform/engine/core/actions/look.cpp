/*
 * Animates a node's opacity, colour and visibility from a progress value t. start() captures the
 * node's state after the base start, and the fades and tints compute each value from that capture
 * rather than from the last one written, so rounding does not build up between updates. Clones
 * carry only the construction parameters and capture their own state when they start.
 */
#include "engine/core/actions/look.h"

#include <cmath>

#include "engine/core/node.h"

namespace engine::act {

// --- FadeTo ---

Action* FadeTo::clone() const {
    auto* copy = make<FadeTo>(duration(), to_);
    copyBaseInto(*copy);
    return copy;
}

void FadeTo::start(Node* target) {
    Timed::start(target);
    from_ = target->opacity();
}

void FadeTo::progress(double t) {
    node()->setOpacity(toByte(lerp(from_, to_, t)));
}

// --- TintTo ---

Action* TintTo::clone() const {
    auto* copy = make<TintTo>(duration(), to_);
    copyBaseInto(*copy);
    return copy;
}

void TintTo::start(Node* target) {
    Timed::start(target);
    from_ = target->color();
}

void TintTo::progress(double t) {
    node()->setColor(
        {toByte(lerp(from_.r, to_.r, t)), toByte(lerp(from_.g, to_.g, t)), toByte(lerp(from_.b, to_.b, t))});
}

// --- TintBy ---

Action* TintBy::clone() const {
    auto* copy = make<TintBy>(duration(), delta_[0], delta_[1], delta_[2]);
    copyBaseInto(*copy);
    return copy;
}

void TintBy::start(Node* target) {
    Timed::start(target);
    from_ = target->color();
}

void TintBy::progress(double t) {
    // The sum is formed before toByte() clamps it: a channel at 200 with a delta of 100 gives 250
    // at t = 0.5 and 300, stored as 255, at t = 1.
    node()->setColor(
        {toByte(from_.r + delta_[0] * t), toByte(from_.g + delta_[1] * t), toByte(from_.b + delta_[2] * t)});
}

// --- Blink ---

Action* Blink::clone() const {
    auto* copy = make<Blink>(duration(), times_);
    copyBaseInto(*copy);
    return copy;
}

void Blink::start(Node* target) {
    Timed::start(target);
    wasVisible_ = target->isVisible();
    // Set only here, so a stop() without an earlier start() does not write the default wasVisible_
    // to a node.
    restore_ = true;
}

void Blink::progress(double t) {
    if (times_ <= 0) return;
    // Each of the `times` slices is hidden in its first half and shown in its second.
    const double slice = 1.0 / times_;
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, at most 0.25, so the node is hidden; t =
    // 0.8 leaves 0.3 and it is shown. At t = 1 the remainder is 0, which hides the node, so the
    // final visibility depends on stop().
    const double into = std::fmod(t, slice);
    node()->setVisible(into > slice / 2);
}

void Blink::stop() {
    if (restore_) {
        if (Node* target = node()) target->setVisible(wasVisible_);
    }
    Timed::stop();
}

// --- factories ---

FadeTo* fadeIn(double duration) {
    return make<FadeTo>(duration, 255);
}
FadeTo* fadeOut(double duration) {
    return make<FadeTo>(duration, 0);
}
FadeTo* fadeTo(double duration, uint8_t opacity) {
    return make<FadeTo>(duration, opacity);
}
TintTo* tintTo(double duration, uint8_t r, uint8_t g, uint8_t b) {
    return make<TintTo>(duration, Color3B{r, g, b});
}
TintTo* tintTo(double duration, Color3B color) {
    return make<TintTo>(duration, color);
}
TintBy* tintBy(double duration, int16_t dr, int16_t dg, int16_t db) {
    return make<TintBy>(duration, dr, dg, db);
}
Blink* blink(double duration, int times) {
    return make<Blink>(duration, times);
}

}  // namespace engine::act
