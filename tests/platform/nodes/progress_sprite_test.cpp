/*
 * Checks the geometry of a sprite shown in part, as a bar or as a radial sweep. The percentage,
 * midpoint, change rate and direction decide the outline, which is read back right after a setter,
 * in the node's own units or as unit coordinates from 0 to 1. A frame is needed just for the
 * action that drives the percentage and for the draw command.
 */
#include <gtest/gtest.h>

#include "engine/core/actions/act.h"
#include "engine/nodes/progress_sprite.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class ProgressSprites : public EngineTest {
protected:
    // The picture has to be written before the sprite is created from it. At 100 wide, a
    // percentage equals a distance in x.
    ProgressSprite* make() {
        roots().writeResource("bar.png", media_writer::solidPng(100, 20, 0xffffffff));
        return ProgressSprite::create(Sprite::create("bar.png"));
    }
};

using Points = std::vector<Vec2>;

// Compares in order, so the sequence of the vertices counts too. The size check ends the helper on
// a mismatch, before an index could run past the shorter list, but the calling test goes on.
void expectPoints(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << i;
    }
}

TEST_F(ProgressSprites, BarsGrowFromTheMidpoint) {
    ProgressSprite* p = make();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->contentSize(), Size(100, 20));
    p->setType(ProgressSprite::Type::Bar);
    p->setMidpoint({0, 0.5f});
    // Growth is along x alone, so the bar has its full height of 20 at any percentage above 0.
    p->setBarChangeRate({1, 0});
    p->setPercentage(40);
    expectPoints(p->vertices(), {{0, 0}, {40, 0}, {0, 20}, {40, 20}});
    // The bar now grows from the right edge: 100 - 40 = 60 is its left end.
    p->setMidpoint({1, 0.5f});  // fills from the right
    expectPoints(p->vertices(), {{60, 0}, {100, 0}, {60, 20}, {100, 20}});
    p->setPercentage(0);
    EXPECT_TRUE(p->vertices().empty());
}

TEST_F(ProgressSprites, RadialSweepsClockwiseFromTwelve) {
    ProgressSprite* p = make();
    ASSERT_NE(p, nullptr);
    // No type is set, so this is the default. The end point is compared with a tolerance, unlike
    // the fixed points before it.
    p->setPercentage(25);  // a quarter: centre, top middle, top-right corner, right middle
    Points quarter = p->unitVertices();
    ASSERT_EQ(quarter.size(), 4u);
    EXPECT_EQ(quarter[0], Vec2(0.5f, 0.5f));
    EXPECT_EQ(quarter[1], Vec2(0.5f, 1));
    EXPECT_EQ(quarter[2], Vec2(1, 1));
    EXPECT_NEAR(quarter[3].x, 1, 1e-6);
    EXPECT_NEAR(quarter[3].y, 0.5, 1e-6);
    p->setReverseDirection(true);  // counter-clockwise: the top-left corner instead
    EXPECT_EQ(p->unitVertices()[2], Vec2(0, 1));
    p->setReverseDirection(false);
    p->setPercentage(100);
    EXPECT_EQ(p->unitVertices().size(), 7u);  // centre, top middle, four corners, back to the top
}

TEST_F(ProgressSprites, PercentageIsClampedAndDrivenByActions) {
    ProgressSprite* p = make();
    ASSERT_NE(p, nullptr);
    p->setPercentage(150);
    EXPECT_FLOAT_EQ(p->percentage(), 100);
    p->setPercentage(-3);
    EXPECT_FLOAT_EQ(p->percentage(), 0);
    EXPECT_EQ(ProgressSprite::create(nullptr), nullptr);
    stage()->add(p);
    // The action starts from the 0 left by the clamp above and reaches 50 when its half second is
    // over.
    p->run(act::progressTo(0.5, 50));
    frames().advance(0.5);
    EXPECT_FLOAT_EQ(p->percentage(), 50);
    ASSERT_EQ(draws().commandsOf("progress").size(), 1u);
    EXPECT_EQ(draws().commandsOf("progress")[0]->textureId, p->sprite()->texture()->id());
}

}  // namespace
}  // namespace engine::test
