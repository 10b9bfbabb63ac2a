/*
 * Shows part of a sprite according to a percentage, either as a bar or as a clockwise or mirrored
 * radial sweep. The setters store cleaned-up values and mark the shape dirty; nothing is computed
 * until vertices() is called, which draw() does first. The shape is worked out in a unit square
 * with y pointing up, then scaled to the content size, which follows the sprite's.
 */
#include "engine/nodes/progress_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/services/log.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

// Clockwise angle from straight up, in [0, 2 pi).
double clockwiseFromUp(Vec2 from, Vec2 to) {
    // The arguments are x then y, the reverse of the usual order, so zero is straight up and
    // angles grow clockwise: right gives pi/2.
    double a = std::atan2(double(to.x) - from.x, double(to.y) - from.y);
    if (a < 0) a += kTwoPi;
    return a;
}

}  // namespace

ProgressSprite* ProgressSprite::create(Sprite* sprite) {
    return engine::create<ProgressSprite>(sprite);
}

bool ProgressSprite::init(Sprite* sprite) {
    if (!sprite) {
        log::tagged("engine", log::Level::Warn, "progress sprite: no sprite");
        return false;
    }
    setAnchor({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressSprite::setSprite(Sprite* sprite) {
    // A null sprite is refused and the previous one stays in place.
    if (!sprite) {
        log::tagged("engine", log::Level::Warn, "progress sprite \"%s\": no sprite given", name().c_str());
        return;
    }
    sprite_ = sprite;
    setContentSize(sprite->contentSize());
    markDirty();
}

void ProgressSprite::setType(Type type) {
    type_ = type;
    markDirty();
}

void ProgressSprite::setReverseDirection(bool reverse) {
    reverse_ = reverse;
    markDirty();
}

void ProgressSprite::setPercentage(float percent) {
    // NaN and infinities become 0, since clamp would let NaN through into the vertices.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
    markDirty();
}

void ProgressSprite::setMidpoint(Vec2 midpoint) {
    midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)};
    markDirty();
}

void ProgressSprite::setBarChangeRate(Vec2 rate) {
    rate_ = {clamp01(rate.x), clamp01(rate.y)};
    markDirty();
}

std::vector<Vec2> ProgressSprite::barVertices() const {
    const float alpha = percent_ / 100;
    // A rate of 0 keeps an axis at full length, 1 scales it with the percentage. At 50 percent
    // with rate (1, 0) and midpoint (0.5, 0.5), x runs from 0.25 to 0.75 and y from 0 to 1.
    if (alpha <= 0) return {};
    // The shown fraction of each axis, placed around the midpoint.
    const float fx = 1 - rate_.x + alpha * rate_.x;
    const float fy = 1 - rate_.y + alpha * rate_.y;
    const float x0 = midpoint_.x * (1 - fx), y0 = midpoint_.y * (1 - fy);
    const float x1 = x0 + fx, y1 = y0 + fy;
    return {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
}

std::vector<Vec2> ProgressSprite::radialVertices() const {
    const float alpha = percent_ / 100;
    if (alpha <= 0) return {};
    // Worked out clockwise; a reversed sweep is the mirror image about the midpoint's vertical.
    const Vec2 m{reverse_ ? 1 - midpoint_.x : midpoint_.x, midpoint_.y};
    const double sweep = alpha * kTwoPi;
    std::vector<Vec2> fan{m, {m.x, 1}};
    struct Corner {
        Vec2 p;
        double angle;
    };
    std::vector<Corner> corners;
    for (Vec2 c : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        if (c == m) continue;
        corners.push_back({c, clockwiseFromUp(m, c)});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    // Corners must be in angle order so that the fan's outline runs clockwise. At 25 percent from
    // the centre the sweep is pi/2: only (1, 1) is passed, and the edge point below is (1, 0.5).
    for (const Corner& c : corners) {
        if (c.angle < sweep) fan.push_back(c.p);
    }
    // Where the sweep's edge leaves the unit square.
    const double dx = std::sin(sweep), dy = std::cos(sweep);
    double t = 1e9;
    // The smallest t is the first side hit. The thresholds skip sides nearly parallel to the edge,
    // such as at 100 percent, where the sine is not exactly 0.
    if (dx > 1e-9) t = std::min(t, (1 - m.x) / dx);
    if (dx < -1e-9) t = std::min(t, -m.x / dx);
    if (dy > 1e-9) t = std::min(t, (1 - m.y) / dy);
    if (dy < -1e-9) t = std::min(t, -m.y / dy);
    if (t < 1e9) fan.push_back({static_cast<float>(m.x + t * dx), static_cast<float>(m.y + t * dy)});
    if (reverse_) {
        for (Vec2& p : fan)
            p.x = 1 - p.x;
    }
    return fan;
}

std::vector<Vec2> ProgressSprite::unitVertices() const {
    return type_ == Type::Bar ? barVertices() : radialVertices();
}

const std::vector<Vec2>& ProgressSprite::vertices() {
    // The size comparison catches a sprite resized directly, which sets no dirty flag here.
    if (dirty_ || (sprite_ && !(sprite_->contentSize() == contentSize()))) {
        if (sprite_) setContentSize(sprite_->contentSize());
        const Size size = contentSize();
        vertices_ = unitVertices();
        for (Vec2& p : vertices_)
            p = {p.x * size.width, p.y * size.height};
        dirty_ = false;
    }
    return vertices_;
}

void ProgressSprite::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    const auto& shown = vertices();
    if (shown.empty() || !sprite_ || !sprite_->hasPicture() || !recorder.isRecording()) return;
    DrawCommand c = makeCommand("progress", world);
    c.textureId = sprite_->texture()->id();
    c.blend = sprite_->blend();
    c.quadCount = static_cast<int>(shown.size());
    recorder.add(std::move(c));
}

}  // namespace engine
