// TrailNode: a fading ribbon behind a moving node (the shot's "motion" trail).
//
// Once per frame, in its visit, it samples its own position in world space and keeps it as a new
// point when it lies at least minSegment from the last one. Its update (from entering the stage)
// ages the points by the frame's dt and drops those older than the fade time (a point exactly the
// fade time old, within 1e-6 s, stays for that frame). Offscreen captures do
// not sample. Drawing records one "trail" command (in world space) with a quad per piece between
// points, none with fewer than two points.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/texture.h"
#include "engine/nodes/textured_node.h"

namespace engine {

class TrailNode : public Node, public TexturedNode {
public:
    struct Point {
        Vec2 position;   // world space
        double age = 0;  // seconds
    };
    static constexpr size_t kMaxPoints = 4096;

    // The texture is an image file (a missing file leaves the trail without one, logged) or a texture.
    static TrailNode* create(float fade, float minSegment, float stroke, Color3B color,
                             const std::string& textureFile);
    static TrailNode* create(float fade, float minSegment, float stroke, Color3B color, Texture* texture);
    bool init(float fade, float minSegment, float stroke, Color3B color, Texture* texture);

    float fadeTime() const { return fade_; }
    float minSegment() const { return minSegment_; }
    void setMinSegment(float v) { minSegment_ = v > 0 ? v : 0; }
    float stroke() const { return stroke_; }
    void setStroke(float v) { stroke_ = v; }
    bool isFastMode() const { return fastMode_; }
    void setFastMode(bool on) { fastMode_ = on; }
    bool isStartingPositionInitialized() const { return startInitialized_; }
    void setStartingPositionInitialized(bool on) { startInitialized_ = on; }
    Texture* texture() const override { return texture_.get(); }
    void setTexture(Texture* texture) override { texture_ = texture; }
    Blend blend() const override { return blend_; }
    void setBlend(Blend blend) override { blend_ = blend; }

    const std::vector<Point>& points() const { return points_; }
    // Forgets every point.
    void reset() { points_.clear(); }

    void onStageEnter() override;
    void onStageExit() override;
    void update(float dt) override;
    void visit(DrawRecorder& recorder, const Mat4& parentWorld, uint32_t flags) override;
    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

private:
    float fade_ = 0;
    float minSegment_ = 0;
    float stroke_ = 0;
    bool fastMode_ = false;
    bool startInitialized_ = false;
    Ptr<Texture> texture_;
    Blend blend_ = Blend::nonPremultiplied();
    std::vector<Point> points_;
};

}  // namespace engine
