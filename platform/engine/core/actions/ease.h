// Easing curves: linear plus in, out and in-out forms of ten families.
//
// Every family is defined by its "in" curve; out(t) = 1 - in(1 - t), and in-out(t) is in(2t)/2
// below 0.5 and 1 - in(2 - 2t)/2 from 0.5 on. Bounce is defined by its "out" curve (four parabolic
// arcs) and in(t) = 1 - out(1 - t). Curves accept t outside [0, 1] (nested overshooting eases feed
// them such values) and never produce NaN there.
#pragma once

namespace engine::act {

enum class Ease {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::BounceInOut) + 1;

// Overshoot of the back family.
inline constexpr double kBackOvershoot = 1.70158;
// Default period of the elastic family; the only curve that takes a parameter.
inline constexpr double kElasticPeriod = 0.3;

// The eased value of progress t. `param` is the elastic period; a period <= 0 means the default.
double easeAt(Ease kind, double t, double param = kElasticPeriod);

// A short lowercase name ("sineInOut"), for log lines and test names.
const char* easeName(Ease kind);

}  // namespace engine::act
