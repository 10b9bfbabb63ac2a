/*
 * Changes scale, rotation and skew over time, in two styles. The "To" actions read the start
 * values in start() and interpolate towards a fixed end, overwriting what others wrote in between.
 * The "By" actions keep a Stacked per value and write base plus t times the total, so outside
 * changes are kept. Both need start() before progress(), as the start values are captured there;
 * clones are built from the constructor arguments and capture their own.
 */
#include "engine/core/actions/transform.h"

#include "engine/core/node.h"

namespace engine::act {

// --- ScaleTo ---

Action* ScaleTo::clone() const {
    auto* copy = make<ScaleTo>(duration(), to_, axes_);
    copyBaseInto(*copy);
    return copy;
}

void ScaleTo::start(Node* target) {
    Timed::start(target);
    // All three axes are read, though z goes unused when axes_ is 2.
    from_ = {target->scaleX(), target->scaleY(), target->scaleZ()};
}

void ScaleTo::progress(double t) {
    Node* target = node();
    target->setScaleX(lerpf(from_.x, to_.x, t));
    target->setScaleY(lerpf(from_.y, to_.y, t));
    // Only the two-axis form leaves z alone; the one-factor form has axes_ 1 and writes it too.
    if (axes_ != 2) target->setScaleZ(lerpf(from_.z, to_.z, t));
}

// --- ScaleBy ---

Action* ScaleBy::clone() const {
    auto* copy = make<ScaleBy>(duration(), factors_, axes_);
    copyBaseInto(*copy);
    return copy;
}

void ScaleBy::start(Node* target) {
    Timed::start(target);
    x_.begin(target->scaleX());
    y_.begin(target->scaleY());
    z_.begin(target->scaleZ());
    // The factor becomes a fixed amount to add: scale 2 with factor 1.5 gains 1, giving 2.5
    // halfway and 3 at the end. Two actions of factor 2 started together on scale 1 therefore end
    // at 3, not 4.
    gain_ = {target->scaleX() * (factors_.x - 1), target->scaleY() * (factors_.y - 1),
             target->scaleZ() * (factors_.z - 1)};
}

void ScaleBy::progress(double t) {
    Node* target = node();
    // The scale now in place is passed in so that Stacked can notice a change made since its last
    // write and move the base.
    target->setScaleX(x_.at(target->scaleX(), gain_.x * t));
    target->setScaleY(y_.at(target->scaleY(), gain_.y * t));
    if (axes_ != 2) target->setScaleZ(z_.at(target->scaleZ(), gain_.z * t));
}

// --- rotations ---

namespace {
// The three angles a rotation acts on: (rotationX, rotationY, -) in 2D, (tiltX, tiltY, rotation) in 3D.
Vec3 anglesOf(const Node* target, bool threeD) {
    if (threeD) return target->rotation3d();
    // The third angle is a filler in 2D; setAngles() drops it.
    return {target->rotationX(), target->rotationY(), 0};
}

void setAngles(Node* target, bool threeD, Vec3 angles) {
    if (threeD) {
        target->setRotation3d(angles);
    } else {
        target->setRotationX(angles.x);
        target->setRotationY(angles.y);
    }
}
}  // namespace

Action* RotateTo::clone() const {
    auto* copy = make<RotateTo>(duration(), to_, threeD_);
    copyBaseInto(*copy);
    return copy;
}

void RotateTo::start(Node* target) {
    Timed::start(target);
    const Vec3 from = anglesOf(target, threeD_);
    // From 350 to 10 the plain difference is -340, which shortTurn() makes 20, so the node turns
    // forward through 0.
    turn_ = {shortTurn(from.x, to_.x), shortTurn(from.y, to_.y), shortTurn(from.z, to_.z)};
}

void RotateTo::progress(double t) {
    // Counted back from the target, so the last step lands on it exactly; the start differs from the
    // node's angle by whole turns at most.
    const auto at = [t](float to, float turn) { return lerpf(to - turn, to, t); };
    // For that turn of 20 to 10, the angle written runs from -10 up to 10.
    setAngles(node(), threeD_, {at(to_.x, turn_.x), at(to_.y, turn_.y), at(to_.z, turn_.z)});
}

Action* RotateBy::clone() const {
    auto* copy = make<RotateBy>(duration(), delta_, threeD_);
    copyBaseInto(*copy);
    return copy;
}

void RotateBy::start(Node* target) {
    Timed::start(target);
    const Vec3 from = anglesOf(target, threeD_);
    a_.begin(from.x);
    b_.begin(from.y);
    // In 2D this starts at the filler 0 and is not used again.
    c_.begin(from.z);
}

void RotateBy::progress(double t) {
    Node* target = node();
    // The angles are read once, before any is written, so all offsets are worked out from the same
    // state.
    const Vec3 now = anglesOf(target, threeD_);
    setAngles(
        target, threeD_,
        {a_.at(now.x, delta_.x * t), b_.at(now.y, delta_.y * t), threeD_ ? c_.at(now.z, delta_.z * t) : 0});
}

// --- skews ---

Action* SkewTo::clone() const {
    auto* copy = make<SkewTo>(duration(), to_);
    copyBaseInto(*copy);
    return copy;
}

void SkewTo::start(Node* target) {
    Timed::start(target);
    from_ = {target->skewX(), target->skewY()};
}

void SkewTo::progress(double t) {
    // Skews interpolate the plain numbers and have no short way: 350 to 10 passes through 180.
    node()->setSkewX(lerpf(from_.x, to_.x, t));
    node()->setSkewY(lerpf(from_.y, to_.y, t));
}

Action* SkewBy::clone() const {
    auto* copy = make<SkewBy>(duration(), delta_);
    copyBaseInto(*copy);
    return copy;
}

void SkewBy::start(Node* target) {
    Timed::start(target);
    x_.begin(target->skewX());
    y_.begin(target->skewY());
}

void SkewBy::progress(double t) {
    Node* target = node();
    // With a delta of 30, t = 0.5 writes 15 above the base.
    target->setSkewX(x_.at(target->skewX(), delta_.x * t));
    target->setSkewY(y_.at(target->skewY(), delta_.y * t));
}

// --- factories ---

ScaleTo* scaleTo(double duration, float scale) {
    return make<ScaleTo>(duration, Vec3{scale, scale, scale}, 1);
}
ScaleTo* scaleTo(double duration, float sx, float sy) {
    // The z of 1 is a filler that progress() does not write for two axes.
    return make<ScaleTo>(duration, Vec3{sx, sy, 1}, 2);
}
ScaleTo* scaleTo(double duration, float sx, float sy, float sz) {
    return make<ScaleTo>(duration, Vec3{sx, sy, sz}, 3);
}
ScaleBy* scaleBy(double duration, float factor) {
    return make<ScaleBy>(duration, Vec3{factor, factor, factor}, 1);
}
ScaleBy* scaleBy(double duration, float fx, float fy) {
    // A filler factor of 1 means a gain of 0 on z, which is not written either.
    return make<ScaleBy>(duration, Vec3{fx, fy, 1}, 2);
}
ScaleBy* scaleBy(double duration, float fx, float fy, float fz) {
    return make<ScaleBy>(duration, Vec3{fx, fy, fz}, 3);
}
RotateTo* rotateTo(double duration, float degrees) {
    // One angle goes to both rotationX and rotationY, which turns the node as a whole; unequal
    // angles are left to the overload below.
    return make<RotateTo>(duration, Vec3{degrees, degrees, 0}, false);
}
RotateTo* rotateTo(double duration, float degreesX, float degreesY) {
    return make<RotateTo>(duration, Vec3{degreesX, degreesY, 0}, false);
}
RotateBy* rotateBy(double duration, float degrees) {
    return make<RotateBy>(duration, Vec3{degrees, degrees, 0}, false);
}
RotateBy* rotateBy(double duration, float degreesX, float degreesY) {
    return make<RotateBy>(duration, Vec3{degreesX, degreesY, 0}, false);
}
RotateTo* rotate3dTo(double duration, Vec3 degrees) {
    return make<RotateTo>(duration, degrees, true);
}
RotateBy* rotate3dBy(double duration, Vec3 degrees) {
    // The flag makes the third component count, unlike in the 2D factories.
    return make<RotateBy>(duration, degrees, true);
}
SkewTo* skewTo(double duration, float sx, float sy) {
    return make<SkewTo>(duration, Vec2{sx, sy});
}
SkewBy* skewBy(double duration, float dx, float dy) {
    return make<SkewBy>(duration, Vec2{dx, dy});
}

}  // namespace engine::act
