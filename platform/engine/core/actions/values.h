// Value helpers of the interval actions.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace engine::act {

// a -> b at progress t; exactly b at t = 1, so "To" actions land on their targets.
inline double lerp(double a, double b, double t) {
    return t == 1 ? b : a + (b - a) * t;
}
inline float lerpf(float a, float b, double t) {
    return static_cast<float>(lerp(a, b, t));
}

// A byte from an interpolated value: clamped to [0, 255], then truncated (NaN gives 0).
inline uint8_t toByte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v);
}

// The shortest turn from `from` to `to`, in (-180, 180].
inline float shortTurn(float from, float to) {
    double d = std::fmod(static_cast<double>(to) - from, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return static_cast<float>(d);
}

// One float that a "By" action moves by an offset from where it began. Changes made to the value
// by others between two updates shift the base, so several actions on one value add up.
class Stacked {
public:
    void begin(float current) {
        base_ = current;
        written_ = current;
    }
    // The value to write for `offset` from the base, given the value now in place.
    float at(float current, double offset) {
        if (current != written_) base_ += current - written_;
        written_ = static_cast<float>(base_ + offset);
        return written_;
    }

private:
    float base_ = 0;
    float written_ = 0;
};

class Stacked2 {
public:
    void begin(Vec2 current) {
        x_.begin(current.x);
        y_.begin(current.y);
    }
    Vec2 at(Vec2 current, double dx, double dy) { return {x_.at(current.x, dx), y_.at(current.y, dy)}; }

private:
    Stacked x_;
    Stacked y_;
};

}  // namespace engine::act
