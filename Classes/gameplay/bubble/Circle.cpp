/*
 * Compares the distance of two centres with the difference and sum of the radii.
 */
#include "gameplay/bubble/Circle.h"

bool Circle::intersectsCircle(const Circle& other) const {
    const float d = centre_.distance(other.centre_);
    // For two circles of radius 31 this means 0 < d < 62, so cells that just touch at 62 do not
    // count.
    return other.radius_ - radius_ < d && d < other.radius_ + radius_;
}
