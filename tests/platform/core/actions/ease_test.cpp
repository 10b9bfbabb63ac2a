/*
 * Checks the easing curves as plain functions that map progress t to eased progress, without an
 * engine or a node. A constant table gives each curve's expected values at five inner points, and
 * loops over all kinds then check the exact ends and the behaviour outside 0 to 1. Those loops
 * cast 0 up to kEaseCount - 1 to the enum, so they rely on its values being contiguous from zero.
 * The remaining tests cover the midpoint of the in-out forms and the elastic period.
 */
#include "engine/core/actions/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::act {
namespace {

// The columns pair by index with the ts array in ValuesAtFivePoints, so the two must change
// together. For QuadIn the third value is 0.45 squared, 0.2025.
struct EaseRow {
    Ease kind;
    double values[5];  // at t = 0.1, 0.3, 0.45, 0.8, 0.95
};

// Expected values worked out independently from the curve definitions; the points cover both
// halves of every in-out form and all four arcs of the bounce.
const EaseRow kRows[] = {
    {Ease::Linear, {0.1, 0.3, 0.45, 0.8, 0.95}},
    {Ease::SineIn, {0.0123116594049, 0.108993475812, 0.2395940344, 0.690983005625, 0.921540904272}},
    {Ease::SineOut, {0.15643446504, 0.45399049974, 0.64944804833, 0.951056516295, 0.996917333733}},
    {Ease::SineInOut, {0.0244717418524, 0.206107373854, 0.42178276748, 0.904508497187, 0.993844170298}},
    {Ease::QuadIn, {0.01, 0.09, 0.2025, 0.64, 0.9025}},
    {Ease::QuadOut, {0.19, 0.51, 0.6975, 0.96, 0.9975}},
    {Ease::QuadInOut, {0.02, 0.18, 0.405, 0.92, 0.995}},
    {Ease::CubicIn, {0.001, 0.027, 0.091125, 0.512, 0.857375}},
    {Ease::CubicOut, {0.271, 0.657, 0.833625, 0.992, 0.999875}},
    {Ease::CubicInOut, {0.004, 0.108, 0.3645, 0.968, 0.9995}},
    {Ease::QuartIn, {0.0001, 0.0081, 0.04100625, 0.4096, 0.81450625}},
    {Ease::QuartOut, {0.3439, 0.7599, 0.90849375, 0.9984, 0.99999375}},
    {Ease::QuartInOut, {0.0008, 0.0648, 0.32805, 0.9872, 0.99995}},
    {Ease::QuintIn, {1e-05, 0.00243, 0.0184528125, 0.32768, 0.7737809375}},
    {Ease::QuintOut, {0.40951, 0.83193, 0.9496715625, 0.99968, 0.9999996875}},
    {Ease::QuintInOut, {0.00016, 0.03888, 0.295245, 0.99488, 0.999995}},
    {Ease::ExpoIn, {0.001953125, 0.0078125, 0.0220970869121, 0.25, 0.707106781187}},
    {Ease::ExpoOut, {0.5, 0.875, 0.955805826176, 0.99609375, 0.998618932068}},
    {Ease::ExpoInOut, {0.001953125, 0.03125, 0.25, 0.9921875, 0.9990234375}},
    {Ease::CircIn, {0.00501256289338, 0.0460607985831, 0.106971445025, 0.4, 0.68775010008}},
    {Ease::CircOut, {0.435889894354, 0.714142842854, 0.835164654425, 0.979795897113, 0.998749217772}},
    {Ease::CircInOut, {0.0101020514434, 0.1, 0.282055052823, 0.958257569496, 0.997493718553}},
    {Ease::BackIn, {-0.01431422, -0.08019954, -0.0983884725, 0.29419776, 0.7805912025}},
    {Ease::BackOut, {0.40882798, 0.90713226, 1.0652525775, 1.04645056, 1.0039162525}},
    {Ease::BackInOut, {-0.02322528, -0.01451376, 0.29558601, 1.04967584, 1.00715711}},
    {Ease::ElasticIn, {0.001953125, -0.00390625, 0.011048543456, -0.125, 0.353553390593}},
    {Ease::ElasticOut, {1.25, 0.875, 1.04419417382, 1.001953125, 0.999309466034}},
    {Ease::ElasticInOut, {-0.0009765625, -0.015625, -0.125, 0.9921875, 0.9990234375}},
    {Ease::BounceIn, {0.011875, 0.069375, 0.24984375, 0.6975, 0.98109375}},
    {Ease::BounceOut, {0.075625, 0.680625, 0.81890625, 0.94, 0.98453125}},
    {Ease::BounceInOut, {0.03, 0.045, 0.4621875, 0.88625, 0.9940625}},
};

TEST(Ease, ValuesAtFivePoints) {
    const double ts[5] = {0.1, 0.3, 0.45, 0.8, 0.95};
    // A new curve without a row fails here, before any value is compared.
    ASSERT_EQ(std::size(kRows), static_cast<size_t>(kEaseCount));
    for (const EaseRow& row : kRows) {
        for (int i = 0; i < 5; ++i) {
            // The table is written to about 12 digits, so the tolerance absorbs its rounding and
            // nothing larger.
            EXPECT_NEAR(easeAt(row.kind, ts[i]), row.values[i], 1e-9)
                << easeName(row.kind) << " at " << ts[i];
        }
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int k = 0; k < kEaseCount; ++k) {
        const auto kind = static_cast<Ease>(k);
        // The comparison is exact on purpose, since some formulas miss their ends: 2^(10(t-1)),
        // which matches the ExpoIn row, would give 1/1024 at 0. Such a curve has to treat its ends
        // separately.
        EXPECT_EQ(easeAt(kind, 0.0), 0.0) << easeName(kind);
        EXPECT_EQ(easeAt(kind, 1.0), 1.0) << easeName(kind);
    }
}

TEST(Ease, InOutFormsPassThroughTheMiddle) {
    for (Ease kind :
         {Ease::SineInOut, Ease::QuadInOut, Ease::CubicInOut, Ease::QuartInOut, Ease::QuintInOut,
          Ease::ExpoInOut, Ease::CircInOut, Ease::BackInOut, Ease::ElasticInOut, Ease::BounceInOut}) {
        // Both halves meet here, so a wrong scale or offset in either half shows up as a jump.
        EXPECT_DOUBLE_EQ(easeAt(kind, 0.5), 0.5) << easeName(kind);
    }
}

TEST(Ease, ElasticTakesItsPeriod) {
    // Out form with a period of 0.5; a period of 0 or below falls back to the default 0.3.
    const double ts[5] = {0.1, 0.3, 0.45, 0.8, 0.95};
    // The first value is 2^(-1) * sin((0.1 - 0.125) * 2 pi / 0.5) + 1, about 0.8455, where 0.125
    // is a quarter of the period.
    const double expected[5] = {0.845491502813, 1.1011271243, 0.964246162324, 1.00316022263, 0.998882692573};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(easeAt(Ease::ElasticOut, ts[i], 0.5), expected[i], 1e-9);
        EXPECT_DOUBLE_EQ(easeAt(Ease::ElasticOut, ts[i], 0.0), easeAt(Ease::ElasticOut, ts[i]));
    }
}

// Such input is real: ElasticOut reaches 1.25 at t = 0.1, and an ease nested inside it would be
// handed that value.
TEST(Ease, ProgressOutsideTheUnitRangeStaysFinite) {
    for (int k = 0; k < kEaseCount; ++k) {
        const auto kind = static_cast<Ease>(k);
        for (double t : {-0.5, -0.1, 1.1, 1.5}) {
            EXPECT_TRUE(std::isfinite(easeAt(kind, t))) << easeName(kind) << " at " << t;
        }
    }
    // Polynomial curves just continue past the range, so a negative t squares to a positive
    // result.
    EXPECT_DOUBLE_EQ(easeAt(Ease::QuadIn, -0.5), 0.25);
    // The circle formula takes the root of 1 - t * t, which is -1.25 here. Holding it at 0 gives
    // 1.
    EXPECT_DOUBLE_EQ(easeAt(Ease::CircIn, 1.5), 1.0);  // clamped, not NaN
}

}  // namespace
}  // namespace engine::act
