// Circle: the value type with which placement and collision test board cells and shots against each
// other (a board cell is a circle of radius 31).
#pragma once

#include "engine/core/math.h"

class Circle {
public:
    Circle() = default;
    Circle(const engine::Vec2& centre, float radius) : centre_(centre), radius_(radius) {}

    const engine::Vec2& centre() const { return centre_; }
    float radius() const { return radius_; }

    // True when the outlines cross: other.radius - radius < d < other.radius + radius for the distance
    // d of the centres, both strict. Equal circles on one centre, or this circle wholly inside the
    // other, do not intersect.
    bool intersectsCircle(const Circle& other) const;

private:
    engine::Vec2 centre_;
    float radius_ = 0;
};
