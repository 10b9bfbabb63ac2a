// Input injector: touches and keys through the view's input entries, as the device would send them.
//
//   input.tap({360, 640});                       // design coordinates (the default)
//   input.press({100, 100}); input.move({120, 100}); input.release({120, 100});
//   input.drag({100, 100}, {100, 400}, 10);      // press, 10 moves each followed by a frame, release
//   input.key(engine::kKeyBack);                 // press and release
//   input.inPixels().tap({10, 10});              // pixel coordinates, origin top left
#pragma once

#include <map>

#include "engine/core/math.h"

namespace engine {
class Context;
class View;
}  // namespace engine

namespace engine::test {

class FrameDriver;

class InputInjector {
public:
    InputInjector(Context& context, FrameDriver& frames) : context_(context), frames_(frames) {}

    // Coordinates of the following calls: design points (y up) or pixels (origin top left).
    InputInjector& inPixels() {
        pixels_ = true;
        return *this;
    }
    InputInjector& inDesign() {
        pixels_ = false;
        return *this;
    }

    void press(Vec2 p, int finger = 0);
    void move(Vec2 p, int finger = 0);
    void release(Vec2 p, int finger = 0);
    // Cancels the finger at its last position.
    void cancel(int finger = 0);
    void tap(Vec2 p, int finger = 0);
    void drag(Vec2 from, Vec2 to, int frames, int finger = 0);
    void key(int code);
    void keyDown(int code);
    void keyUp(int code);

    // The pixel position of a point in the current coordinates.
    Vec2 toPixels(Vec2 p) const;

private:
    View* view() const;

    Context& context_;
    FrameDriver& frames_;
    bool pixels_ = false;
    std::map<int, Vec2> last_;  // finger -> last pixel position
};

}  // namespace engine::test
