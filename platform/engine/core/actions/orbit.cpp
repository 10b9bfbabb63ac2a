/*
 * Moves a node's two tilt angles linearly with t and keeps the matching radius on the action,
 * without applying it to the node. The path holds absolute start angles, so nothing is captured
 * from the node and its earlier tilt is overwritten.
 */
#include "engine/core/actions/orbit.h"

#include "engine/core/node.h"

namespace engine::act {

Action* Orbit::clone() const {
    auto* copy = make<Orbit>(duration(), path_);
    copyBaseInto(*copy);
    return copy;
}

void Orbit::progress(double t) {
    radius_ = static_cast<float>(path_.radius + path_.deltaRadius * t);
    Node* target = node();
    target->setTiltY(static_cast<float>(path_.angleZ + path_.deltaAngleZ * t));
    target->setTiltX(static_cast<float>(path_.angleX + path_.deltaAngleX * t));
}

Orbit* orbit(double duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
             float deltaAngleX) {
    return make<Orbit>(duration, OrbitPath{radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX});
}

}  // namespace engine::act
