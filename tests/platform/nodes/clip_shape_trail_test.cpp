/*
 * Checks clipping, shape and trail nodes by what they record rather than by pixels. The tests
 * build nodes, hang them on the harness stage, step frames and then read the draw commands of the
 * latest frame, next to the state the nodes report themselves. Order matters: a change to a node
 * shows in the draw list after the next step, while running state follows the attach or detach at
 * once.
 */
#include <gtest/gtest.h>

#include "engine/nodes/clip_node.h"
#include "engine/nodes/shape_node.h"
#include "engine/nodes/trail_node.h"
#include "engine/view/scene.h"
#include "testing/harness.h"
#include "testing/test_actions.h"

namespace engine::test {
namespace {

class ClipNodes : public EngineTest {};

// Gives the node a filled rectangle because a shape without primitives records no command and
// would be missing from the draw list. The name is what the tests find it by.
Node* named(const std::string& name, Size size = {10, 10}) {
    auto* shape = ShapeNode::create();
    shape->setName(name);
    shape->drawSolidRect({0, 0}, {size.width, size.height}, Color4F{});
    return shape;
}

TEST_F(ClipNodes, RecordTheStencilAroundTheChildren) {
    ClipNode* clip = ClipNode::create();
    clip->setName("clip");
    clip->add(named("child"));
    stage()->add(clip);
    frames().step();
    EXPECT_EQ(draws().names(), (std::vector<std::string>{"child"}));  // no stencil: a plain node

    // The hole is never added as a child, yet it must be drawn: after the stencil begins and
    // before the children it cuts.
    clip->setStencil(named("hole"));
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    frames().step();
    std::vector<std::string> kinds;
    // Kind and name are joined so that one comparison checks the order, the kinds and the nesting
    // together.
    for (const auto& c : draws().all())
        kinds.push_back(std::string(c.kind) + ":" + c.name);
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"stencil-begin:clip", "shape:hole", "shape:child", "clip-end:clip"}));
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.05f);
}

TEST_F(ClipNodes, AStencilEntersWithTheClipOnlyOnce) {
    ClipNode* clip = ClipNode::create();
    // Held in a Ptr because the test still asks this node for its state after the clip has swapped
    // it for another.
    Ptr<Node> stencil = named("stencil");
    clip->setStencil(stencil);
    EXPECT_FALSE(stencil->isRunning());
    stage()->add(clip);
    EXPECT_TRUE(stencil->isRunning());
    // Changed at run time: the old stencil leaves, the new one enters.
    Ptr<Node> other = named("other");
    clip->setStencil(other);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(other->isRunning());
    // A stencil that is also a child enters through its parent alone.
    ClipNode* page = ClipNode::create();
    Node* both = named("both");
    page->add(both);
    page->setStencil(both);
    int entered = 0;
    // Scheduled before the page enters the stage. The node is reachable as child and as stencil,
    // and after one frame the probe must have run a single time.
    both->schedule(
        "probe", [&](float) { ++entered; }, 0.0, 1);
    stage()->add(page);
    EXPECT_TRUE(both->isRunning());
    frames().step();
    EXPECT_EQ(entered, 1);
    // Detaching the clip stops its current stencil too, though that stencil has no place among the
    // children.
    clip->detach();
    EXPECT_FALSE(other->isRunning());
}

class ShapeNodes : public EngineTest {};

TEST_F(ShapeNodes, PrimitivesAreReadableAndClearable) {
    ShapeNode* s = ShapeNode::create(2);
    s->drawDot({1, 2}, 3, Color4F{1, 0, 0, 1});
    s->drawSegment({0, 0}, {10, 0}, 1.5f, Color4F{});
    s->drawRect({0, 0}, {4, 2}, Color4F{});
    s->drawSolidCircle({5, 5}, 2, 0, 8, Color4F{});
    s->drawPolygon({{0, 0}, {1, 0}, {0, 1}}, Color4F{}, 2, Color4F{0, 0, 0, 1});
    s->drawQuadBezier({0, 0}, {5, 10}, {10, 0}, 4, Color4F{});
    const auto& p = s->primitives();
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].kind, ShapePrimitive::Kind::Dot);
    EXPECT_FLOAT_EQ(p[0].radius, 3);
    EXPECT_EQ(p[2].points.size(), 4u);
    EXPECT_TRUE(p[2].closed);
    EXPECT_EQ(p[3].kind, ShapePrimitive::Kind::Circle);
    EXPECT_TRUE(p[3].filled);
    EXPECT_EQ(p[3].points.size(), 9u);  // centre + 8 corners
    EXPECT_FLOAT_EQ(p[4].borderWidth, 2);
    // Four segments give five points. The middle one is at t = 0.5: a quarter of each end plus
    // half the control point, so x = 2.5 + 2.5 = 5 and y = 10 / 2 = 5.
    EXPECT_EQ(p[5].points.size(), 5u);
    EXPECT_EQ(p[5].points[2], Vec2(5, 5));
    // The width is the 2 given to create, not the 1.5 passed to drawSegment.
    EXPECT_FLOAT_EQ(p[1].lineWidth, 2);
    stage()->add(s);
    frames().step();
    ASSERT_EQ(draws().commandsOf("shape").size(), 1u);
    // The six primitives share one command, which counts one quad for each.
    EXPECT_EQ(draws().commandsOf("shape")[0]->quadCount, 6);
    s->clear();
    frames().step();
    EXPECT_TRUE(draws().commandsOf("shape").empty());
}

class TrailNodes : public EngineTest {};

TEST_F(TrailNodes, SampleOncePerFrameAndAgeOut) {
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    stage()->add(parent);
    TrailNode* trail = TrailNode::create(0.1f, 5, 40, {255, 255, 255}, std::string());
    parent->add(trail);
    frames().step();
    ASSERT_EQ(trail->points().size(), 1u);
    EXPECT_EQ(trail->points()[0].position, Vec2(100, 0));  // world space
    trail->setPosition(3, 0);                              // closer than the minimum segment: no point
    frames().step();
    EXPECT_EQ(trail->points().size(), 1u);
    // Local x 10, 20 and 30 are world 110, 120 and 130. Each step of 10 exceeds the minimum of 5,
    // so three points join the first, and four points span three quads.
    for (int i = 1; i <= 3; ++i) {
        trail->setPosition(10.f * i, 0);
        frames().step();
    }
    EXPECT_EQ(trail->points().size(), 4u);
    ASSERT_EQ(draws().commandsOf("trail").size(), 1u);
    EXPECT_EQ(draws().commandsOf("trail")[0]->quadCount, 3);
    // Standing still, the points age out after the fade time (0.1 s = 6 frames); an empty trail
    // starts again from where it stands, one point that draws nothing.
    frames().steps(4);
    EXPECT_EQ(trail->points().size(), 3u);  // the first point is older than 0.1 s
    frames().steps(6);
    ASSERT_EQ(trail->points().size(), 1u);
    EXPECT_EQ(trail->points()[0].position, Vec2(130, 0));
    EXPECT_TRUE(draws().commandsOf("trail").empty());
}

}  // namespace
}  // namespace engine::test
