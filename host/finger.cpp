/*
 * Turns a point in design coordinates into pixels and passes it to the view's touch entries as a
 * one-finger event. Press, move and release share one helper and differ only in the phase;
 * stepping frames between them is left to the caller.
 */
#include "finger.h"

#include "engine/view/view.h"
#include "host_session.h"

namespace orv::host {
namespace {

enum class Phase { Press, Move, Release };

bool touch(HostSession& session, Phase phase, engine::Vec2 design) {
    // Looked up on each touch, because the application makes its view after the session has
    // started.
    engine::View* view = session.context().view();
    if (!view) return false;
    const engine::Vec2 px = view->toPixels(design);
    const std::vector<int> ids = {0};
    const std::vector<float> xs = {px.x};
    const std::vector<float> ys = {px.y};
    switch (phase) {
        case Phase::Press:
            view->touchesBegin(ids, xs, ys);
            break;
        case Phase::Move:
            view->touchesMove(ids, xs, ys);
            break;
        case Phase::Release:
            view->touchesEnd(ids, xs, ys);
            break;
    }
    return true;
}

}  // namespace

bool Finger::press(engine::Vec2 design) {
    return touch(session_, Phase::Press, design);
}

bool Finger::move(engine::Vec2 design) {
    return touch(session_, Phase::Move, design);
}

bool Finger::release(engine::Vec2 design) {
    return touch(session_, Phase::Release, design);
}

bool Finger::tap(engine::Vec2 design) {
    // A refused press skips the release, and no frame runs between the two.
    return press(design) && release(design);
}

}  // namespace orv::host
