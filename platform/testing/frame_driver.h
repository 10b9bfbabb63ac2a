// Frame driver: steps a context's frame loop for tests.
//
//   frames.step();                      // one frame of the loop's interval (1/60 s)
//   frames.steps(30);
//   frames.advance(1.5);                // 90 frames
//   frames.runUntil([&] { return done; }, 120);
//   frames.settle();                    // until nothing is pending; fails listing what is left
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Context;
}

namespace engine::test {

class FrameDriver {
public:
    explicit FrameDriver(Context& context) : context_(context) {}

    void step();
    void step(double dt);
    void steps(int n);
    // Frames of the interval until `seconds` of frame time have passed; answers how many ran.
    int advance(double seconds);
    // Steps until pred() holds, checking before each frame; false (not a failure) at the limit.
    // While requests are in flight it waits for activity between frames, up to wallSeconds in all.
    bool runUntil(const std::function<bool()>& pred, int maxFrames = 600, double wallSeconds = 20);
    // Steps until the queue is empty, no finite action or timer remains, and no scene switch,
    // transition or request is pending. At the limit it adds a failure listing what is pending.
    // While requests are in flight it waits for activity between frames, up to wallSeconds in all.
    bool settle(int maxFrames = 600, double wallSeconds = 20);
    // What keeps the context from being settled (empty when settled).
    std::vector<std::string> pending() const;

    uint64_t frame() const;
    double frameTime() const;

private:
    Context& context_;
};

}  // namespace engine::test
