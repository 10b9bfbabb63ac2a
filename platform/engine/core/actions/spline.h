// Cardinal spline paths (Catmull-Rom is tension 0) through a list of points.
//
// The segments between consecutive points get equal shares of the duration. "To" paths go through
// the absolute points; "By" paths through points relative to the start and add up with other
// moves. A single point holds the node on it; no points gives no action.
#pragma once

#include <vector>

#include "engine/core/actions/timed.h"
#include "engine/core/actions/values.h"
#include "engine/core/math.h"

namespace engine::act {

class CardinalSpline : public Timed {
public:
    CardinalSpline(double duration, std::vector<Vec2> points, float tension, bool relative);

    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

    const std::vector<Vec2>& points() const { return points_; }
    float tension() const { return tension_; }
    bool isRelative() const { return relative_; }

private:
    Vec2 pointAt(double t) const;

    std::vector<Vec2> points_;
    float tension_;
    bool relative_;
    Stacked2 position_;
};

// Null without points.
CardinalSpline* cardinalTo(double duration, std::vector<Vec2> points, float tension);
CardinalSpline* cardinalBy(double duration, std::vector<Vec2> points, float tension);
CardinalSpline* catmullRomTo(double duration, std::vector<Vec2> points);
CardinalSpline* catmullRomBy(double duration, std::vector<Vec2> points);

}  // namespace engine::act
