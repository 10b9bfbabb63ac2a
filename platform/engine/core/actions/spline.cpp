/*
 * Moves a node along a curve through a list of points. start() records the node's position as the
 * base for relative paths; progress() asks pointAt() for the place on the curve and writes it
 * either directly or as an offset from that base. The four factories differ only in tension and
 * the relative flag, and share one check that rejects an empty list, which pointAt() relies on.
 */
#include "engine/core/actions/spline.h"

#include "engine/core/actions/curves.h"
#include "engine/core/node.h"
#include "engine/services/log.h"

namespace engine::act {

CardinalSpline::CardinalSpline(double duration, std::vector<Vec2> points, float tension, bool relative)
    : Timed(duration), points_(std::move(points)), tension_(tension), relative_(relative) {}

Action* CardinalSpline::clone() const {
    auto* copy = make<CardinalSpline>(duration(), points_, tension_, relative_);
    copyBaseInto(*copy);
    return copy;
}

void CardinalSpline::start(Node* target) {
    Timed::start(target);
    position_.begin(target->position());
}

Vec2 CardinalSpline::pointAt(double t) const {
    const size_t count = points_.size();
    // A single point has no segment to interpolate.
    if (count == 1) return points_[0];
    const curve::SplineSpot spot = curve::splineSpot(count, t);
    // At the very end of a segment the stored point is returned as it is, free of rounding from
    // the curve formula.
    if (spot.local == 1) return points_[spot.segment + 1];
    const auto at = [&](long offset) {
        // The sum is signed because segment 0 asks for index -1, which would wrap around as a
        // size_t.
        return points_[curve::clampedIndex(static_cast<long>(spot.segment) + offset, count)];
    };
    // The curve runs from p1 to p2; the outer two only shape its slope at those ends.
    const Vec2 p0 = at(-1), p1 = at(0), p2 = at(1), p3 = at(2);
    return {static_cast<float>(curve::cardinal(p0.x, p1.x, p2.x, p3.x, tension_, spot.local)),
            static_cast<float>(curve::cardinal(p0.y, p1.y, p2.y, p3.y, tension_, spot.local))};
}

void CardinalSpline::progress(double t) {
    Node* target = node();
    const Vec2 p = pointAt(t);
    if (relative_) {
        // If the base is 10 and the offset 5, x becomes 15. Should another action then move it to
        // 18, the base shifts to 13 and an offset of 6 gives 19.
        target->setPosition(position_.at(target->position(), p.x, p.y));
    } else {
        target->setPosition(p);
    }
}

namespace {
CardinalSpline* makeSpline(const char* what, double duration, std::vector<Vec2> points, float tension,
                           bool relative) {
    if (points.empty()) {
        log::tagged("engine", log::Level::Warn, "%s: no points", what);
        return nullptr;
    }
    return make<CardinalSpline>(duration, std::move(points), tension, relative);
}
}  // namespace

CardinalSpline* cardinalTo(double duration, std::vector<Vec2> points, float tension) {
    return makeSpline("cardinalTo", duration, std::move(points), tension, false);
}
CardinalSpline* cardinalBy(double duration, std::vector<Vec2> points, float tension) {
    return makeSpline("cardinalBy", duration, std::move(points), tension, true);
}
CardinalSpline* catmullRomTo(double duration, std::vector<Vec2> points) {
    return makeSpline("catmullRomTo", duration, std::move(points), 0, false);
}
CardinalSpline* catmullRomBy(double duration, std::vector<Vec2> points) {
    return makeSpline("catmullRomBy", duration, std::move(points), 0, true);
}

}  // namespace engine::act
