/*
 * Traces a shot in fixed steps from the loaded ball until it meets a bubble, the bottom, the top
 * or, for a fire ball, a widened wall. walk() keeps a cursor and a step vector; each turn of the
 * loop tests the next position and either ends the path, reflects cursor and angle, or moves on.
 * All of this happens in node space, with the origin added for collision queries and, at the very
 * end, to the path points. Nothing is kept between calls except what lies in the caller's result
 * object.
 */
#include "gameplay/aim/AimWalk.h"

#include <cmath>

#include "engine/services/log.h"
#include "gameplay/aim/BoardCollider.h"

void AimWalkResult::clear() {
    accepted = false;
    pathPoints.clear();
    dotPoints.clear();
    drawPoints.clear();
    hitCell = IntCoord::NPOS;
    lastBouncePoint = {};
    angle = 270;
    bounced = false;
}

// The y is negated, so angles grow clockwise: a touch at (0, 100) gives -90, wrapped to 270, and
// (100, 100) gives 315. A touch exactly on the ball gives 0, which the accepted band refuses.
float AimWalk::aimAngle(engine::Vec2 nodePoint) {
    float angle = std::atan2(-nodePoint.y, nodePoint.x) * kRadiansToDegrees;
    if (angle < 0) angle += 360.0f;
    return angle;
}

// The angle need not lie in 0 to 360. After bounces it can be negative, and cosine and sine still
// give the right direction.
engine::Vec2 AimWalk::stepOf(float angle) {
    const float radians = angle * kDegreesToRadians;
    return {kStep * std::cos(radians), -kStep * std::sin(radians)};
}

void AimWalk::walk(const AimWalkInput& input, const BoardCollider& collider, AimWalkResult& out) {
    out.clear();
    out.angle = input.angle;
    out.lastBouncePoint = input.origin;
    if (!isAccepted(input.angle)) return;
    out.accepted = true;

    AimLimits limits = input.limits;
    if (input.fireBall) {
        limits.left -= kFireBallMargin;
        limits.right += kFireBallMargin;
        limits.bottom -= kFireBallMargin;
        limits.top = input.fireBallTop;
    }
    const bool shortLine = !input.longLine;
    int stepsAfterBounce = 0;
    // Dots are kept up to 7 steps after the first bounce, or all of them on a long line.
    auto keepDot = [&](engine::Vec2 p) {
        if (stepsAfterBounce < kShortLineSteps || input.longLine) out.dotPoints.push_back(p);
    };

    engine::Vec2 cursor;
    engine::Vec2 step = stepOf(out.angle);
    bool ended = false;
    for (int n = 0; n < kMaxSteps && !ended; ++n) {
        const engine::Vec2 p = cursor + step;
        // Bubbles are tested only strictly inside the limits, and before them, so a hit wins over
        // any bounce. A fire ball skips the test and flies through.
        const bool inside =
            p.x > limits.left && p.x < limits.right && p.y > limits.bottom && p.y < limits.top;
        if (inside && !input.fireBall) {
            const IntCoord hit = collider.getCollinsion(p + input.origin);
            if (hit.row != -1 && hit.col != -1) {
                out.pathPoints.push_back(p);
                out.hitCell = hit;
                keepDot(p);
                ended = true;
                continue;
            }
        }
        if (p.y <= limits.bottom) {
            out.pathPoints.push_back(p);
            ended = true;
        } else if (p.y >= limits.top) {
            if (input.fireBall) {
                // Twenty steps of 16.6 carry the end point 332 beyond the last position.
                out.pathPoints.push_back(cursor + step * static_cast<float>(kFireBallOvershootSteps));
                ended = true;
            } else if (input.topLineInScreen) {
                // The path ends at the last position below the top, not at the step that crossed
                // it.
                out.pathPoints.push_back(cursor);
                ended = true;
            } else {
                const float s = (p.x - cursor.x) / (p.y - cursor.y);
                const float over = std::fabs(p.y - limits.top);
                const engine::Vec2 from = cursor;
                // The cursor is set one step's height below the top, wherever the crossing fell:
                // with a top of 500 and a rise of 11.7 it lands at 488.3. That keeps it inside for
                // the next step.
                cursor = {p.x, limits.top - (p.y - from.y)};
                keepDot(cursor);
                out.pathPoints.push_back({from.x + s * over, limits.top});
                // Negating the angle flips the vertical part of the step and keeps the horizontal
                // one.
                out.angle = -out.angle;
                step = stepOf(out.angle);
                out.lastBouncePoint = input.origin + engine::Vec2{from.x + 0.5f * s * over, limits.top};
                out.bounced = true;
            }
        } else if (p.x >= limits.right || p.x <= limits.left) {
            if (input.fireBall) {
                out.pathPoints.push_back(p);
                ended = true;
            } else {
                const bool right = p.x >= limits.right;
                const float wall = right ? limits.right : limits.left;
                const float s = (p.y - cursor.y) / (p.x - cursor.x);
                const float d = (p.x - wall) * s;
                const engine::Vec2 from = cursor;
                // The cursor lands one step's width inside the wall and keeps the height it
                // reached. On the left both x values are negative, so the difference of their
                // sizes is the step's width: from -315 to -326.7 with the wall at -320 gives
                // -308.3.
                cursor = right ? engine::Vec2{wall - (p.x - from.x), p.y}
                               : engine::Vec2{wall + (std::fabs(p.x) - std::fabs(from.x)), p.y};
                keepDot(cursor);
                out.pathPoints.push_back({wall, from.y + d});
                // Taking the angle from 180 mirrors the step sideways: 315 becomes -135, which
                // still climbs but heads left.
                out.angle = 180.0f - out.angle;
                step = stepOf(out.angle);
                out.lastBouncePoint = input.origin + engine::Vec2{wall, from.y + 0.5f * d};
                out.bounced = true;
            }
        } else {
            cursor = p;
            // Counting begins with the first bounce and is not restarted by later ones; the
            // bouncing steps themselves are not counted.
            if (out.bounced) ++stepsAfterBounce;
            if (stepsAfterBounce < kShortLineSteps || input.longLine || input.fireBall) {
                out.dotPoints.push_back(cursor);
            }
            // The count passes 7 once: the short line's end joins the path there.
            if (out.bounced && stepsAfterBounce == kShortLineSteps && shortLine && input.laserStyle) {
                out.pathPoints.push_back(cursor);
            }
        }
    }
    if (!ended) engine::log::debug("aim walk stopped after %d steps", kMaxSteps);

    // The copy must come before the shift below, since the drawing needs node space.
    out.drawPoints = out.pathPoints;
    // A short line keeps its first bounce and the point after it, usually the seventh step. With
    // just two points the walk ended sooner and is drawn whole.
    if (out.bounced && shortLine && out.drawPoints.size() >= 3) out.drawPoints.resize(2);
    for (engine::Vec2& point : out.pathPoints)
        point += input.origin;
}
