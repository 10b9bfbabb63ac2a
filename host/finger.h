// Finger: touches on the app's view as a player's finger makes them, through the view's input
// entries (pixels, origin top left), given in design points (origin bottom left).
//
//   Finger finger(session);
//   finger.tap(button->toWorld(centre));          // press and release in one frame's input
//   finger.press(p); finger.move(q); finger.release(q);
//
// Every touch is pointer 0. Without a view nothing happens and the call answers false.
#pragma once

#include "engine/core/math.h"

namespace orv::host {

class HostSession;

class Finger {
public:
    explicit Finger(HostSession& session) : session_(session) {}

    bool press(engine::Vec2 design);
    bool move(engine::Vec2 design);
    bool release(engine::Vec2 design);
    bool tap(engine::Vec2 design);

private:
    HostSession& session_;
};

}  // namespace orv::host
