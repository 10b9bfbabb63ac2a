// AimWalk: the path of a shot from the shooter's loaded ball, as plain arithmetic. The aim line
// draws it and the shot flies along it, so what the player is shown is where the ball goes.
//
// The walk runs in the aim line's node space (origin at the loaded ball, y up). It advances in steps
// of 16.6 in the aimed direction, bounces off the side walls (and off the top when the board's top
// line is off screen), and stops at the first bubble a step touches, at the top or at the bottom.
// Angles are degrees with 270 straight up, 0 right and 180 left; only 200 to 340 are accepted.
//
// Outputs: the path points (bounce points and end point, in the play layer's space once the walk
// is done), the dot points (every step, node space), the part of the path that is drawn, the cell
// hit and a point near the last bounce. Bounce points are taken within one step of the true wall
// crossing, as the ball's flight expects them.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "gameplay/board/IntCoord.h"

class BoardCollider;

struct AimLimits {
    float left = 0;    // x of the left wall
    float right = 0;   // x of the right wall
    float top = 0;     // y at which the walk stops or bounces
    float bottom = 0;  // y at which the walk stops
};

struct AimWalkInput {
    engine::Vec2 origin;     // the aim line's position in the play layer
    float angle = 270;       // degrees
    AimLimits limits;        // node space
    float fireBallTop = 0;   // a fire ball's top: the board's real top line, node space
    bool fireBall = false;   // flies through the board to wider limits
    bool longLine = true;    // when off, the drawn line ends 7 steps after the first bounce
    bool laserStyle = true;  // the line is drawn as a beam through the path points
    bool topLineInScreen = true;
};

struct AimWalkResult {
    bool accepted = false;                 // the angle lies in the band; else nothing was walked
    std::vector<engine::Vec2> pathPoints;  // play-layer space
    std::vector<engine::Vec2> dotPoints;   // node space
    std::vector<engine::Vec2> drawPoints;  // node space: the path points that are drawn
    IntCoord hitCell = IntCoord::NPOS;
    engine::Vec2 lastBouncePoint;  // play-layer space; the origin when the walk did not bounce
    float angle = 270;             // direction of the last step
    bool bounced = false;

    void clear();
};

class AimWalk {
public:
    static constexpr float kStep = 16.6f;
    static constexpr float kMinAngle = 200.0f;
    static constexpr float kMaxAngle = 340.0f;
    static constexpr float kDegreesToRadians = 0.0174533f;
    static constexpr float kRadiansToDegrees = 57.29578f;
    // Steps after the first bounce that a short line shows.
    static constexpr int kShortLineSteps = 7;
    // A fire ball's walls and bottom lie this much further out.
    static constexpr float kFireBallMargin = 200.0f;
    // A fire ball stopping at the top runs this many steps past it.
    static constexpr int kFireBallOvershootSteps = 20;
    // A walk never takes more steps than this (a board is far shorter).
    static constexpr int kMaxSteps = 100000;

    // The aim angle of a point in the line's node space: atan2(-y, x) in degrees, in [0, 360).
    static float aimAngle(engine::Vec2 nodePoint);
    static bool isAccepted(float angle) { return angle >= kMinAngle && angle <= kMaxAngle; }
    // One step in the direction of the angle: (16.6 cos a, -16.6 sin a).
    static engine::Vec2 stepOf(float angle);

    // Walks from the origin; the result is cleared first (its storage is reused).
    static void walk(const AimWalkInput& input, const BoardCollider& collider, AimWalkResult& out);
};
