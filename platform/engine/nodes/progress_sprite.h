// ProgressSprite: shows part of a sprite by a percentage, as a bar or as a radial sweep.
//
// Bar: the shown part grows from the midpoint along the axes whose bar rate is 1 (a rate of 0 keeps
// the axis whole; rates between blend). Midpoint (0, 0.5) with rate (1, 0) fills left to right.
// Radial: a sweep around the midpoint, clockwise from twelve o'clock (counter-clockwise when reversed),
// of percentage x 3.6 degrees.
//
// The percentage is clamped to [0, 100]; progress actions drive it (act::ProgressDisplay). vertices()
// is the shown area in node space: a quad of four points for a bar, a fan (midpoint first) for a
// radial sweep. Drawing records one "progress" command with the sprite's texture, whose quad count
// holds the number of vertices; nothing when no part is shown.
#pragma once

#include <vector>

#include "engine/core/actions/progress.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"

namespace engine {

class ProgressSprite : public Node, public act::ProgressDisplay {
public:
    enum class Type { Radial, Bar };

    // Null for a null sprite.
    static ProgressSprite* create(Sprite* sprite);
    bool init(Sprite* sprite);

    Sprite* sprite() const { return sprite_.get(); }
    // Null is refused (the sprite stays).
    void setSprite(Sprite* sprite);
    Type type() const { return type_; }
    void setType(Type type);
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse);
    float percentage() const override { return percent_; }
    void setPercentage(float percent) override;
    Vec2 midpoint() const { return midpoint_; }
    void setMidpoint(Vec2 midpoint);
    Vec2 barChangeRate() const { return rate_; }
    void setBarChangeRate(Vec2 rate);

    const std::vector<Vec2>& vertices();
    // The same in the unit square (0..1 on both axes, y up).
    std::vector<Vec2> unitVertices() const;

    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

private:
    std::vector<Vec2> barVertices() const;
    std::vector<Vec2> radialVertices() const;
    void markDirty() { dirty_ = true; }

    Ptr<Sprite> sprite_;
    Type type_ = Type::Radial;
    bool reverse_ = false;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    std::vector<Vec2> vertices_;
    bool dirty_ = true;
};

}  // namespace engine
