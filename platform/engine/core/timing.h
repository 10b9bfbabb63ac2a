// Shared timing rules of the frame loop, timers and actions.
#pragma once

namespace engine {

// A threshold T counts as reached once elapsed >= T - kTimeEpsilon, so 30 steps of 1/60 reach 0.5 s
// and a float 0.1f acts as 0.1.
inline constexpr double kTimeEpsilon = 1e-6;

inline constexpr bool reached(double elapsed, double threshold) {
    return elapsed >= threshold - kTimeEpsilon;
}

// The default frame interval.
inline constexpr double kDefaultFrameInterval = 1.0 / 60.0;

}  // namespace engine
