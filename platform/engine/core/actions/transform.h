// Scale, rotation and skew actions.
//
// Scales act on one, two or three axes: one factor sets all three, two set x and y, three set x, y
// and z. "By" scales multiply by their factors, spread over the duration, and add up with other
// changes. rotateTo takes the short way and ends exactly on its angle. The 3D rotations act on
// (tiltX, tiltY, rotation).
#pragma once

#include "engine/core/actions/timed.h"
#include "engine/core/actions/values.h"
#include "engine/core/math.h"

namespace engine::act {

class ScaleTo : public Timed {
public:
    ScaleTo(double duration, Vec3 to, int axes) : Timed(duration), to_(to), axes_(axes) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec3 to_;
    int axes_;
    Vec3 from_;
};

class ScaleBy : public Timed {
public:
    ScaleBy(double duration, Vec3 factors, int axes) : Timed(duration), factors_(factors), axes_(axes) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec3 factors_;
    int axes_;
    Vec3 gain_;  // start x (factor - 1) per axis
    Stacked x_, y_, z_;
};

// Turns rotationX and rotationY (the 2D rotation) or, in 3D, tiltX, tiltY and the rotation.
class RotateTo : public Timed {
public:
    RotateTo(double duration, Vec3 to, bool threeD) : Timed(duration), to_(to), threeD_(threeD) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec3 to_;
    bool threeD_;
    Vec3 turn_;  // the short way from the start
};

class RotateBy : public Timed {
public:
    RotateBy(double duration, Vec3 delta, bool threeD) : Timed(duration), delta_(delta), threeD_(threeD) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec3 delta_;
    bool threeD_;
    Stacked a_, b_, c_;
};

class SkewTo : public Timed {
public:
    SkewTo(double duration, Vec2 to) : Timed(duration), to_(to) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec2 to_;
    Vec2 from_;
};

class SkewBy : public Timed {
public:
    SkewBy(double duration, Vec2 delta) : Timed(duration), delta_(delta) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec2 delta_;
    Stacked x_, y_;
};

ScaleTo* scaleTo(double duration, float scale);
ScaleTo* scaleTo(double duration, float sx, float sy);
ScaleTo* scaleTo(double duration, float sx, float sy, float sz);
ScaleBy* scaleBy(double duration, float factor);
ScaleBy* scaleBy(double duration, float fx, float fy);
ScaleBy* scaleBy(double duration, float fx, float fy, float fz);
// Both rotation axes to one angle, or each to its own.
RotateTo* rotateTo(double duration, float degrees);
RotateTo* rotateTo(double duration, float degreesX, float degreesY);
RotateBy* rotateBy(double duration, float degrees);
RotateBy* rotateBy(double duration, float degreesX, float degreesY);
// (tiltX, tiltY, rotation).
RotateTo* rotate3dTo(double duration, Vec3 degrees);
RotateBy* rotate3dBy(double duration, Vec3 degrees);
SkewTo* skewTo(double duration, float sx, float sy);
SkewBy* skewBy(double duration, float dx, float dy);

}  // namespace engine::act
