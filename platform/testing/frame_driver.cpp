/*
 * Drives a context's frame loop by count, by time or until a condition holds. Both waiting methods
 * alternate a check, an optional wait for activity and one frame, bounded by a frame limit.
 */
#include "testing/frame_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/core/timing.h"
#include "engine/view/context.h"

namespace engine::test {

void FrameDriver::step() {
    context_.loop().step();
}

void FrameDriver::step(double dt) {
    context_.loop().step(dt);
}

void FrameDriver::steps(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

int FrameDriver::advance(double seconds) {
    const double interval = context_.loop().frameInterval();
    // Written as a negated test so that NaN also runs no frames.
    if (!(seconds > 0)) return 0;
    // Rounds up to whole frames; the epsilon keeps floating-point error from adding one. At 1/60
    // s, 1.5 s gives just under 90, so 90 frames.
    const int n = static_cast<int>(std::ceil((seconds - kTimeEpsilon) / interval));
    steps(n);
    return n;
}

bool FrameDriver::runUntil(const std::function<bool()>& pred, int maxFrames, double wallSeconds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        // A reply over loopback can take longer than a burst of frames on a busy machine; waiting for
        // socket activity (only while requests are in flight) keeps the frame count meaningful.
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Once the wall-clock budget is spent, the remaining frames run without waiting.
        if (spent < wallSeconds) context_.waitForActivity(10);
        step();
    }
    // The last frame may have satisfied the condition, so it is checked once more.
    return pred();
}

std::vector<std::string> FrameDriver::pending() const {
    return context_.pendingWork();
}

bool FrameDriver::settle(int maxFrames, double wallSeconds) {
    const auto start = std::chrono::steady_clock::now();
    // One pass more than the limit: the extra one only checks the result of the last frame.
    for (int i = 0; i <= maxFrames; ++i) {
        const auto left = pending();
        if (left.empty()) return true;
        if (i == maxFrames) break;
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (spent < wallSeconds) context_.waitForActivity(10);
        step();
    }
    std::string list;
    for (const auto& line : pending())
        list += "\n  " + line;
    if (context_.loop().isStopped()) list += "\n  (the frame loop is stopped)";
    // This failure is non-fatal, so the test goes on; callers that depend on a settled context
    // must check the result.
    ADD_FAILURE() << "not settled after " << maxFrames << " frames; pending:" << list;
    return false;
}

uint64_t FrameDriver::frame() const {
    return context_.loop().frameIndex();
}

double FrameDriver::frameTime() const {
    return context_.loop().elapsed();
}

}  // namespace engine::test
