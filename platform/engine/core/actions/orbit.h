// Orbit: turns a node as if a camera circled it on a sphere.
//
// There is no 3D projection here, so the orbit writes the node's tilt fields: tiltY follows the
// sphere's z angle (the turn about the node's vertical axis, as in a card flip) and tiltX its x
// angle. The radius is kept on the action.
#pragma once

#include "engine/core/actions/timed.h"

namespace engine::act {

struct OrbitPath {
    float radius = 1;
    float deltaRadius = 0;
    float angleZ = 0;
    float deltaAngleZ = 0;
    float angleX = 0;
    float deltaAngleX = 0;
};

class Orbit : public Timed {
public:
    Orbit(double duration, OrbitPath path) : Timed(duration), path_(path) {}
    Action* clone() const override;
    void progress(double t) override;

    const OrbitPath& path() const { return path_; }
    // The radius at the last update.
    float radius() const { return radius_; }

private:
    OrbitPath path_;
    float radius_ = 0;
};

Orbit* orbit(double duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
             float deltaAngleX);

}  // namespace engine::act
