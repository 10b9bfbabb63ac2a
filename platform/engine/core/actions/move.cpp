/*
 * Writes a node's position from t along straight lines, jump arcs and cubic Bezier curves. The To
 * forms compute each position from the captured from_ and the target alone, overwriting what
 * others set meanwhile. The By forms compute an offset from the start of the move and pass it to
 * position_ together with the node's current position. JumpTo borrows the arc of JumpBy through
 * offsetAt(), but writes absolute positions itself.
 */
#include "engine/core/actions/move.h"

#include <cmath>

#include "engine/core/actions/curves.h"
#include "engine/core/node.h"

namespace engine::act {

// --- MoveTo ---

Action* MoveTo::clone() const {
    auto* copy = make<MoveTo>(duration(), to_);
    copyBaseInto(*copy);
    return copy;
}

void MoveTo::start(Node* target) {
    Timed::start(target);
    from_ = target->position();
}

void MoveTo::progress(double t) {
    node()->setPosition(Vec2{lerpf(from_.x, to_.x, t), lerpf(from_.y, to_.y, t)});
}

// --- MoveBy ---

Action* MoveBy::clone() const {
    auto* copy = make<MoveBy>(duration(), delta_);
    copyBaseInto(*copy);
    return copy;
}

void MoveBy::start(Node* target) {
    Timed::start(target);
    position_.begin(target->position());
    z_.begin(target->positionZ());
}

void MoveBy::progress(double t) {
    Node* target = node();
    // The offset passed is the whole distance since the start, not the part added by this update:
    // with delta_.x = 80, t = 0.5 passes 40 however many updates came before.
    target->setPosition(position_.at(target->position(), delta_.x * t, delta_.y * t));
    // A move without a z part never writes positionZ, so it leaves that field to other code.
    if (delta_.z != 0) target->setPositionZ(z_.at(target->positionZ(), delta_.z * t));
}

// --- JumpBy ---

JumpBy::JumpBy(double duration, Vec2 delta, float height, int jumps)
    : Timed(duration), delta_(delta), height_(height), jumps_(jumps > 0 ? jumps : 0) {}

Action* JumpBy::clone() const {
    auto* copy = make<JumpBy>(duration(), delta_, height_, jumps_);
    copyBaseInto(*copy);
    return copy;
}

void JumpBy::start(Node* target) {
    Timed::start(target);
    position_.begin(target->position());
}

Vec2 JumpBy::offsetAt(double t) const {
    // Each hop is the parabola 4 h f (1 - f) over its share f of the way.
    const double hop = std::fmod(t * jumps_, 1.0);
    // With height 40 and 2 jumps, t = 0.25 gives hop 0.5 and lift 40, the top of the first arc; t
    // = 0.5 gives hop 0 and lift 0, the landing between the arcs. The constructor turns negative
    // jump counts into 0, for which hop stays 0 and the path is a straight line.
    const double lift = height_ * 4 * hop * (1 - hop);
    return {static_cast<float>(delta_.x * t), static_cast<float>(delta_.y * t + lift)};
}

void JumpBy::progress(double t) {
    Node* target = node();
    const Vec2 offset = offsetAt(t);
    target->setPosition(position_.at(target->position(), offset.x, offset.y));
}

// --- JumpTo ---

Action* JumpTo::clone() const {
    // Passes to_ and not delta_, since delta_ belongs to the node this action started on; the copy
    // works out its own in start().
    auto* copy = make<JumpTo>(duration(), to_, height_, jumps_);
    copyBaseInto(*copy);
    return copy;
}

void JumpTo::start(Node* target) {
    JumpBy::start(target);
    from_ = target->position();
    // The distance is known only once the node's start is, and offsetAt() reads it from delta_.
    // From (30, 20) to (100, 20) it becomes (70, 0).
    delta_ = to_ - from_;
}

void JumpTo::progress(double t) {
    // The end is written as given, so rounding in from_ plus offset cannot leave the node slightly
    // beside it. Only an exact 1 counts: a t beyond 1 goes on along the formula below.
    if (t == 1) {
        node()->setPosition(to_);
        return;
    }
    const Vec2 offset = offsetAt(t);
    node()->setPosition(Vec2{static_cast<float>(from_.x + static_cast<double>(offset.x)),
                             static_cast<float>(from_.y + static_cast<double>(offset.y))});
}

// --- BezierBy ---

Action* BezierBy::clone() const {
    auto* copy = make<BezierBy>(duration(), path_);
    copyBaseInto(*copy);
    return copy;
}

void BezierBy::start(Node* target) {
    Timed::start(target);
    position_.begin(target->position());
}

void BezierBy::progress(double t) {
    Node* target = node();
    // The curve starts at 0 because the control points and the end are offsets; position_ supplies
    // the place they are relative to.
    const double x = curve::bezier(0, path_.control1.x, path_.control2.x, path_.end.x, t);
    const double y = curve::bezier(0, path_.control1.y, path_.control2.y, path_.end.y, t);
    target->setPosition(position_.at(target->position(), x, y));
}

// --- BezierTo ---

Action* BezierTo::clone() const {
    auto* copy = make<BezierTo>(duration(), path_);
    copyBaseInto(*copy);
    return copy;
}

void BezierTo::start(Node* target) {
    Timed::start(target);
    from_ = target->position();
}

void BezierTo::progress(double t) {
    if (t == 1) {
        node()->setPosition(path_.end);
        return;
    }
    const double x = curve::bezier(from_.x, path_.control1.x, path_.control2.x, path_.end.x, t);
    const double y = curve::bezier(from_.y, path_.control1.y, path_.control2.y, path_.end.y, t);
    node()->setPosition(Vec2{static_cast<float>(x), static_cast<float>(y)});
}

// --- factories ---

MoveTo* moveTo(double duration, Vec2 position) {
    return make<MoveTo>(duration, position);
}
MoveBy* moveBy(double duration, Vec2 delta) {
    return make<MoveBy>(duration, Vec3{delta.x, delta.y, 0});
}
MoveBy* move3dBy(double duration, Vec3 delta) {
    return make<MoveBy>(duration, delta);
}
JumpTo* jumpTo(double duration, Vec2 position, float height, int jumps) {
    return make<JumpTo>(duration, position, height, jumps);
}
JumpBy* jumpBy(double duration, Vec2 delta, float height, int jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}
BezierTo* bezierTo(double duration, BezierPath path) {
    return make<BezierTo>(duration, path);
}
BezierBy* bezierBy(double duration, BezierPath path) {
    return make<BezierBy>(duration, path);
}

}  // namespace engine::act
