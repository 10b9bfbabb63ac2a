/*
 * Computes easing curves from a single "in" formula per family. easeAt() splits the enum value
 * into a family and a form, and apply() derives the out and in-out forms by mirroring and halving
 * the result of easeIn(). Bounce runs the other way, with its "out" arcs as the source.
 */
#include "engine/core/actions/ease.h"

#include <cmath>
#include <numbers>

namespace engine::act {
namespace {

enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Form { In, Out, InOut };

// Each arc reaches 1 where it meets the next, because d * d equals k. The added constants are the
// low points of the later arcs: 0.75, 0.9375 and 0.984375.
double bounceOut(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

// The "in" curve of a family. Every curve is 0 at 0 and 1 at 1; those ends are returned exactly so
// that "To" actions land on their targets without rounding residue.
double easeIn(Family family, double t, double period) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    switch (family) {
        case Family::Sine:
            return 1 - std::cos(t * std::numbers::pi / 2);
        case Family::Quad:
            return t * t;
        case Family::Cubic:
            return t * t * t;
        case Family::Quart:
            return t * t * t * t;
        case Family::Quint:
            return t * t * t * t * t;
        case Family::Expo:
            // At t = 0 the formula alone would give 2^-10, about 0.001, so the exact end values
            // above matter here.
            return std::exp2(10 * (t - 1));
        case Family::Circ:
            // Clamped so that progress beyond 1 gives 1 instead of NaN.
            return 1 - std::sqrt(std::fmax(0.0, 1 - t * t));
        case Family::Back:
            // Dips below zero before rising: t = 0.5 gives about -0.088.
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Family::Elastic:
            return -std::exp2(10 * (t - 1)) * std::sin((t - 1 - period / 4) * 2 * std::numbers::pi / period);
        case Family::Bounce:
            return 1 - bounceOut(1 - t);
    }
    return t;
}

double apply(Family family, Form form, double t, double period) {
    switch (form) {
        case Form::In:
            return easeIn(family, t, period);
        case Form::Out:
            // Uses the arcs directly instead of mirroring them twice, so the exact ends have to be
            // repeated here.
            if (family == Family::Bounce) return t == 0 ? 0 : t == 1 ? 1 : bounceOut(t);
            return 1 - easeIn(family, 1 - t, period);
        case Form::InOut:
            if (t < 0.5) return easeIn(family, 2 * t, period) / 2;
            // Both halves meet at 0.5. For Quad, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
            return 1 - easeIn(family, 2 - 2 * t, period) / 2;
    }
    return t;
}

}  // namespace

double easeAt(Ease kind, double t, double param) {
    if (kind == Ease::Linear) return t;
    // Relies on Ease listing In, Out and InOut per family in the order of Family and Form. QuadOut
    // is 5, so index 4 gives family 1 (Quad) and form 1 (Out).
    const int index = static_cast<int>(kind) - 1;
    if (index < 0 || index >= 30) return t;
    const double period = param > 0 ? param : kElasticPeriod;
    return apply(static_cast<Family>(index / 3), static_cast<Form>(index % 3), t, period);
}

const char* easeName(Ease kind) {
    // Indexed by the enum value, so the names must keep the order of Ease.
    static const char* const kNames[kEaseCount] = {
        "linear",    "sineIn",     "sineOut",     "sineInOut", "quadIn",    "quadOut",    "quadInOut",
        "cubicIn",   "cubicOut",   "cubicInOut",  "quartIn",   "quartOut",  "quartInOut", "quintIn",
        "quintOut",  "quintInOut", "expoIn",      "expoOut",   "expoInOut", "circIn",     "circOut",
        "circInOut", "backIn",     "backOut",     "backInOut", "elasticIn", "elasticOut", "elasticInOut",
        "bounceIn",  "bounceOut",  "bounceInOut",
    };
    const int index = static_cast<int>(kind);
    return index >= 0 && index < kEaseCount ? kNames[index] : "unknown";
}

}  // namespace engine::act
