/*
 * Turns touches and keys written in test code into calls on the context's view, one finger per
 * call. Points become pixels first, and a finger's last pixel position is kept from press or move
 * until release or cancel. When the context has no view, an injected event records a test failure
 * instead of being sent.
 */
#include "testing/input_injector.h"

#include <gtest/gtest.h>

#include "engine/view/context.h"
#include "testing/frame_driver.h"

namespace engine::test {

View* InputInjector::view() const {
    View* v = context_.view();
    if (!v) ADD_FAILURE() << "input injection needs a view (ContextOptions::createView or the app's view)";
    return v;
}

Vec2 InputInjector::toPixels(Vec2 p) const {
    if (pixels_) return p;
    View* v = context_.view();
    return v ? v->toPixels(p) : p;
}

void InputInjector::press(Vec2 p, int finger) {
    if (View* v = view()) {
        const Vec2 px = toPixels(p);
        last_[finger] = px;
        v->touchesBegin({finger}, {px.x}, {px.y});
    }
}

void InputInjector::move(Vec2 p, int finger) {
    if (View* v = view()) {
        const Vec2 px = toPixels(p);
        last_[finger] = px;
        v->touchesMove({finger}, {px.x}, {px.y});
    }
}

void InputInjector::release(Vec2 p, int finger) {
    if (View* v = view()) {
        const Vec2 px = toPixels(p);
        last_.erase(finger);
        v->touchesEnd({finger}, {px.x}, {px.y});
    }
}

void InputInjector::cancel(int finger) {
    if (View* v = view()) {
        // A cancel is given no point, so the remembered one is sent, or a default Vec2 for a
        // finger without one.
        const Vec2 px = last_.count(finger) ? last_[finger] : Vec2{};
        last_.erase(finger);
        v->touchesCancel({finger}, {px.x}, {px.y});
    }
}

void InputInjector::tap(Vec2 p, int finger) {
    press(p, finger);
    release(p, finger);
}

void InputInjector::drag(Vec2 from, Vec2 to, int frames, int finger) {
    press(from, finger);
    // A count of zero or less still makes one move, so the drag reaches its end point before the
    // release.
    const int n = frames > 0 ? frames : 1;
    for (int i = 1; i <= n; ++i) {
        // Counting from 1 avoids sending the start point twice: with n = 4, t is 0.25, 0.5, 0.75
        // and 1.
        const float t = static_cast<float>(i) / n;
        move(from + (to - from) * t, finger);
        frames_.step();
    }
    release(to, finger);
}

void InputInjector::key(int code) {
    keyDown(code);
    keyUp(code);
}

void InputInjector::keyDown(int code) {
    if (View* v = view()) v->key(code, true);
}

void InputInjector::keyUp(int code) {
    if (View* v = view()) v->key(code, false);
}

}  // namespace engine::test
