/*
 * Keeps the recent path of a moving node as world-space points and records it as one draw command.
 * visit() appends at the back, update() ages the points and removes them from the front, and
 * draw() reads what is left. The list therefore stays ordered oldest first, which expiry and the
 * size cap both rely on.
 */
#include "engine/nodes/trail_node.h"

#include <algorithm>
#include <cmath>

#include "engine/media/texture_store.h"
#include "engine/services/log.h"

namespace engine {

TrailNode* TrailNode::create(float fade, float minSegment, float stroke, Color3B color,
                             const std::string& textureFile) {
    Texture* texture = textureFile.empty() ? nullptr : TextureStore::current().load(textureFile);
    if (!texture && !textureFile.empty()) {
        log::tagged("engine", log::Level::Warn, "trail: texture \"%s\" does not load", textureFile.c_str());
    }
    return create(fade, minSegment, stroke, color, texture);
}

TrailNode* TrailNode::create(float fade, float minSegment, float stroke, Color3B color, Texture* texture) {
    return engine::create<TrailNode>(fade, minSegment, stroke, color, texture);
}

bool TrailNode::init(float fade, float minSegment, float stroke, Color3B color, Texture* texture) {
    // NaN, infinite and negative values become 0 here and for the segment length below.
    fade_ = std::isfinite(fade) && fade > 0 ? fade : 0;
    minSegment_ = std::isfinite(minSegment) && minSegment > 0 ? minSegment : 0;
    stroke_ = stroke;
    setColor(color);
    texture_ = texture;
    // The trail is drawn in world space: the node's own anchor and size play no part.
    setIgnoresAnchorForPosition(true);
    return true;
}

void TrailNode::onStageEnter() {
    Node::onStageEnter();
    startUpdates(0);
}

void TrailNode::onStageExit() {
    stopUpdates();
    Node::onStageExit();
}

// With a fade of 0.5, ages 0.52, 0.5 and 0.1 lose only the first: the search stops at the first
// point still young enough and erases all before it.
void TrailNode::update(float dt) {
    Node::update(dt);
    for (Point& p : points_)
        p.age += dt;
    // Older than the fade time: gone (points are oldest first).
    auto alive = std::find_if(points_.begin(), points_.end(),
                              [&](const Point& p) { return p.age <= double(fade_) + 1e-6; });
    points_.erase(points_.begin(), alive);
}

void TrailNode::visit(DrawRecorder& recorder, const Mat4& parentWorld, uint32_t flags) {
    if (!isVisible()) return;
    if (!(flags & kOffscreen)) {
        const Vec2 here = parentWorld.transformPoint(position());
        // With a segment length of 0 even a node standing still adds a point on each visit. At the
        // cap the oldest point makes room.
        if (points_.empty() || points_.back().position.distance(here) >= minSegment_) {
            if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
            points_.push_back({here, 0});
        }
        startInitialized_ = true;
    }
    // Sampling comes first, so drawing started from here already includes this frame's point.
    Node::visit(recorder, parentWorld, flags);
}

void TrailNode::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (points_.size() < 2 || !recorder.isRecording()) return;
    // The points are already in world space, so applying the node's matrix would transform them
    // twice.
    DrawCommand c = makeCommand("trail", Mat4::identity());
    c.textureId = texture_ ? texture_->id() : 0;
    c.blend = blend_;
    c.quadCount = static_cast<int>(points_.size() - 1);
    recorder.add(std::move(c));
}

}  // namespace engine
