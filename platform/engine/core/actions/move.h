// Movement: straight moves, jumps and cubic Bezier curves.
//
// "To" actions capture the start at their first step and write absolute positions. "By" actions
// move by an offset from where they began and follow other changes made meanwhile, so several of
// them on one node add up.
#pragma once

#include "engine/core/actions/timed.h"
#include "engine/core/actions/values.h"
#include "engine/core/math.h"

namespace engine::act {

class MoveTo : public Timed {
public:
    MoveTo(double duration, Vec2 to) : Timed(duration), to_(to) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec2 to_;
    Vec2 from_;
};

// Moves by (x, y, z); the z part moves positionZ.
class MoveBy : public Timed {
public:
    MoveBy(double duration, Vec3 delta) : Timed(duration), delta_(delta) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec3 delta_;
    Stacked2 position_;
    Stacked z_;
};

// Hops along a line: `jumps` parabolic arcs of `height` over the move.
class JumpBy : public Timed {
public:
    JumpBy(double duration, Vec2 delta, float height, int jumps);
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

protected:
    Vec2 offsetAt(double t) const;

    Vec2 delta_;
    float height_;
    int jumps_;
    Stacked2 position_;
};

class JumpTo : public JumpBy {
public:
    JumpTo(double duration, Vec2 to, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), to_(to) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Vec2 to_;
    Vec2 from_;
};

struct BezierPath {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

// The control points and end relative to the start.
class BezierBy : public Timed {
public:
    BezierBy(double duration, BezierPath path) : Timed(duration), path_(path) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    BezierPath path_;
    Stacked2 position_;
};

// Absolute control points and end; the curve starts where the node is at the first step.
class BezierTo : public Timed {
public:
    BezierTo(double duration, BezierPath path) : Timed(duration), path_(path) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    BezierPath path_;
    Vec2 from_;
};

MoveTo* moveTo(double duration, Vec2 position);
MoveBy* moveBy(double duration, Vec2 delta);
MoveBy* move3dBy(double duration, Vec3 delta);
JumpTo* jumpTo(double duration, Vec2 position, float height, int jumps);
JumpBy* jumpBy(double duration, Vec2 delta, float height, int jumps);
BezierTo* bezierTo(double duration, BezierPath path);
BezierBy* bezierBy(double duration, BezierPath path);

}  // namespace engine::act
