/*
 * Turns drawing calls into entries of one primitive list. The calls go through push(), which fills
 * the common fields, and then set what is special to their shape; rectangles, triangles and curves
 * are first reduced to point lists for the polygon and line calls. Drawing adds a single command
 * that carries the number of entries, not their geometry.
 */
#include "engine/nodes/shape_node.h"

#include <algorithm>
#include <cmath>

namespace engine {

ShapeNode* ShapeNode::create(float lineWidth) {
    return engine::create<ShapeNode>(lineWidth);
}

// A width that is not above 0 becomes 1 in setLineWidth.
bool ShapeNode::init(float lineWidth) {
    setLineWidth(lineWidth);
    return true;
}

// The line width is copied into the entry, so a later setLineWidth affects new primitives only.
// The returned reference is good until the list next changes, since growth may move the entries;
// callers finish with it at once.
ShapePrimitive& ShapeNode::push(ShapePrimitive::Kind kind, std::vector<Vec2> points, Color4F fill) {
    ShapePrimitive p;
    p.kind = kind;
    p.points = std::move(points);
    p.fill = fill;
    p.lineWidth = lineWidth_;
    primitives_.push_back(std::move(p));
    return primitives_.back();
}

void ShapeNode::drawDot(Vec2 centre, float radius, Color4F color) {
    push(ShapePrimitive::Kind::Dot, {centre}, color).radius = radius;
}

void ShapeNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    push(ShapePrimitive::Kind::Segment, {from, to}, color).radius = radius;
}

void ShapeNode::drawLine(Vec2 from, Vec2 to, Color4F color) {
    // A primitive is closed by default, so a two-point line has to switch that off.
    push(ShapePrimitive::Kind::Line, {from, to}, color).closed = false;
}

void ShapeNode::drawPoly(const std::vector<Vec2>& points, bool closed, Color4F color) {
    if (points.empty()) return;
    ShapePrimitive& p = push(ShapePrimitive::Kind::Line, points, color);
    p.closed = closed;
}

void ShapeNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth,
                            Color4F border) {
    if (points.empty()) return;
    ShapePrimitive& p = push(ShapePrimitive::Kind::Polygon, points, fill);
    p.filled = true;
    // A negative border width is stored as 0.
    p.borderWidth = std::max(0.f, borderWidth);
    p.border = border;
}

void ShapeNode::drawSolidPoly(const std::vector<Vec2>& points, Color4F color) {
    drawPolygon(points, color, 0, Color4F{0, 0, 0, 0});
}

// d is the opposite corner, not a size: origin (10, 10) with d (40, 30) gives (10, 10), (40, 10),
// (40, 30), (10, 30).
void ShapeNode::drawRect(Vec2 origin, Vec2 d, Color4F color) {
    drawPoly({origin, {d.x, origin.y}, d, {origin.x, d.y}}, true, color);
}

void ShapeNode::drawSolidRect(Vec2 origin, Vec2 d, Color4F color) {
    drawSolidPoly({origin, {d.x, origin.y}, d, {origin.x, d.y}}, color);
}

void ShapeNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) {
    drawSolidPoly({a, b, c}, color);
}

void ShapeNode::drawCircle(Vec2 centre, float radius, float angle, int segments, bool lineToCentre,
                           Color4F color) {
    ShapePrimitive& p = push(ShapePrimitive::Kind::Circle, {centre}, color);
    p.radius = radius;
    // For a circle the closed flag records whether a line to the centre is wanted.
    p.closed = lineToCentre;
    // Corner points, for readers that want the outline.
    const int n = std::clamp(segments, 1, 4096);
    // Corners follow the centre, which stays points[0]. The angle is in radians; at angle 0 with
    // radius 10 and 4 segments they lie at (10, 0), (0, 10), (-10, 0), (0, -10) from the centre.
    for (int i = 0; i < n; ++i) {
        const double a = angle + 2 * 3.141592653589793 * i / n;
        p.points.push_back({static_cast<float>(centre.x + radius * std::cos(a)),
                            static_cast<float>(centre.y + radius * std::sin(a))});
    }
}

void ShapeNode::drawSolidCircle(Vec2 centre, float radius, float angle, int segments, Color4F color) {
    drawCircle(centre, radius, angle, segments, false, color);
    // drawCircle always adds an entry, so back() is the circle just made.
    primitives_.back().filled = true;
}

void ShapeNode::drawQuadBezier(Vec2 from, Vec2 c, Vec2 to, int segments, Color4F color) {
    const int n = std::clamp(segments, 1, 4096);
    std::vector<Vec2> pts;
    // Both ends are included, so n pieces need n + 1 points. From (0, 0) over (10, 20) to (20, 0)
    // in 2 pieces, the middle point is (10, 10).
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        pts.push_back(from * (u * u) + c * (2 * u * t) + to * (t * t));
    }
    drawPoly(pts, false, color);
}

void ShapeNode::drawCubicBezier(Vec2 from, Vec2 c1, Vec2 c2, Vec2 to, int segments, Color4F color) {
    const int n = std::clamp(segments, 1, 4096);
    std::vector<Vec2> pts;
    // At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8. A segment count of 0 or less is
    // raised to 1, which leaves a straight line between the ends.
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        pts.push_back(from * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + to * (t * t * t));
    }
    drawPoly(pts, false, color);
}

void ShapeNode::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (primitives_.empty() || !recorder.isRecording()) return;
    DrawCommand c = makeCommand("shape", world);
    c.blend = blend_;
    c.quadCount = static_cast<int>(primitives_.size());
    recorder.add(std::move(c));
}

}  // namespace engine
