// ShapeNode: recorded drawing primitives (dots, segments, lines, polygons, rectangles, circles and
// curves), kept readable. Nothing is rasterised: drawing records one "shape" command whose quad
// count is the number of primitives, none when empty.
#pragma once

#include <vector>

#include "engine/core/node.h"

namespace engine {

struct ShapePrimitive {
    enum class Kind { Dot, Segment, Line, Polygon, Circle };
    Kind kind = Kind::Dot;
    // Dot: the centre. Segment and Line: the two ends (Line: also strips of curves). Polygon: its
    // corners. Circle: the centre.
    std::vector<Vec2> points;
    float radius = 0;  // dot and circle radius, half the width of a segment
    Color4F fill;      // the colour of dots, segments, lines and filled shapes
    float borderWidth = 0;
    Color4F border;
    bool filled = false;
    bool closed = true;  // polygons and line strips
    float lineWidth = 1;
};

class ShapeNode : public Node {
public:
    static ShapeNode* create(float lineWidth = 1);
    bool init() override { return true; }
    bool init(float lineWidth);

    void drawDot(Vec2 centre, float radius, Color4F color);
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawLine(Vec2 from, Vec2 to, Color4F color);
    // An outline through the points (closed or open).
    void drawPoly(const std::vector<Vec2>& points, bool closed, Color4F color);
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border);
    void drawSolidPoly(const std::vector<Vec2>& points, Color4F color);
    void drawRect(Vec2 origin, Vec2 destination, Color4F color);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    void drawCircle(Vec2 centre, float radius, float angle, int segments, bool lineToCentre, Color4F color);
    void drawSolidCircle(Vec2 centre, float radius, float angle, int segments, Color4F color);
    // Curves become open line strips of `segments` pieces.
    void drawQuadBezier(Vec2 from, Vec2 control, Vec2 to, int segments, Color4F color);
    void drawCubicBezier(Vec2 from, Vec2 control1, Vec2 control2, Vec2 to, int segments, Color4F color);

    void clear() { primitives_.clear(); }
    const std::vector<ShapePrimitive>& primitives() const { return primitives_; }
    float lineWidth() const { return lineWidth_; }
    void setLineWidth(float width) { lineWidth_ = width > 0 ? width : 1; }
    Blend blend() const { return blend_; }
    void setBlend(Blend blend) { blend_ = blend; }

    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

private:
    ShapePrimitive& push(ShapePrimitive::Kind kind, std::vector<Vec2> points, Color4F fill);

    std::vector<ShapePrimitive> primitives_;
    float lineWidth_ = 1;
    Blend blend_ = Blend::premultiplied();
};

}  // namespace engine
