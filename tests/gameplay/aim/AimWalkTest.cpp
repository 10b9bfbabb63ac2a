#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AimBoard.h"

namespace {

// Rows 0-4 full: a board whose lowest row stops every shot.
constexpr const char* kFullTop =
    "1 2 3 4 5 6 1 2 3 4 5\n"
    "2 3 4 5 6 1 2 3 4 5 6\n"
    "3 4 5 6 1 2 3 4 5 6 1\n"
    ". . . . . . . . . . .\n"
    ". . . . . . . . . . .";
constexpr const char* kEmpty5 = ".\n.\n.\n.\n.";

struct WalkCase {
    const char* name;
    const char* board;
    float angle;
    bool topLineInScreen;
    bool fireBall;
    const char* shape;
};

class AimWalkTable : public ::testing::TestWithParam<WalkCase> {};

TEST_P(AimWalkTable, PathShape) {
    const WalkCase& p = GetParam();
    AimBoard board(p.board);
    AimWalkInput in = board.input(p.angle);
    in.topLineInScreen = p.topLineInScreen;
    in.fireBall = p.fireBall;
    const AimWalkResult out = board.walk(in);
    EXPECT_EQ(board.shape(out), p.shape);

    if (!out.hitCell.isNpos()) {
        // The end point touches the bubble hit, and the collider agrees.
        const engine::Vec2 end = out.pathPoints.back();
        EXPECT_EQ(board.collider().getCollinsion(end), out.hitCell);
    }
    // The path stays between the walls and never runs above the top.
    for (const engine::Vec2& point : out.pathPoints) {
        // A fire ball ends one step past its walls, 200 beyond the layer's edges.
        const float margin = p.fireBall ? 200.f + AimWalk::kStep : 0.f;
        EXPECT_GE(point.x, -margin);
        EXPECT_LE(point.x, AimBoard::kWidth + margin);
        if (!p.fireBall) EXPECT_LE(point.y, board.topInLayer());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AimWalkTable,
    ::testing::Values(
        WalkCase{"StraightUpEmptyColumn", "1 1 . . . . . . . 1 1\n.\n.\n.\n.", 270, true, false, "top"},
        WalkCase{"StraightUpHitsTheLowestBubble",
                 ". . . . . 1\n. . . . . 2\n. . . . . 3\n. . . . . 4\n. . . . . 5", 270, true, false,
                 "hit 4,5"},
        WalkCase{"GrazingPassesBeside", ".\n.\n.\n. . . . 1\n. . . . . . 2", 270, true, false, "top"},
        WalkCase{"TouchingStops", ".\n.\n.\n. . . . . 1\n. . . . . . 2", 270, true, false, "hit 3,5"},
        WalkCase{"OneBounceThenTheBoard", kFullTop, 235, true, false, "L hit 2,3"},
        WalkCase{"OneBounceRight", kFullTop, 305, true, false, "R hit 2,8"},
        WalkCase{"TwoBounces", kFullTop, 205, true, false, "L R hit 2,1"},
        WalkCase{"OneBounceToTheTop", kEmpty5, 235, true, false, "L top"},
        WalkCase{"TopOffScreenBouncesDown", kEmpty5, 265, false, false, "T bottom"},
        WalkCase{"FireBallFliesThrough", kFullTop, 270, true, true, "top"},
        WalkCase{"FireBallEndsAtTheWideWall", kFullTop, 205, true, true, "wall"},
        WalkCase{"BandLowEdge", kEmpty5, 200, true, false, "L R L R top"},
        WalkCase{"BandHighEdge", kEmpty5, 340, true, false, "R L R L top"},
        WalkCase{"BelowTheBandLeft", kEmpty5, 199.9f, true, false, "-"},
        WalkCase{"BelowTheBandRight", kEmpty5, 340.1f, true, false, "-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AimWalk, AngleOfATouchPoint) {
    EXPECT_FLOAT_EQ(AimWalk::aimAngle({0, 100}), 270);
    EXPECT_FLOAT_EQ(AimWalk::aimAngle({-100, 100}), 225);
    EXPECT_FLOAT_EQ(AimWalk::aimAngle({100, 100}), 315);
    EXPECT_NEAR(AimWalk::aimAngle({100, 0}), 0, 1e-4);
    EXPECT_FLOAT_EQ(AimWalk::aimAngle({-100, 0}), 180);
    // Below the line through the ball: outside the band.
    EXPECT_FALSE(AimWalk::isAccepted(AimWalk::aimAngle({-100, -10})));
    EXPECT_FALSE(AimWalk::isAccepted(AimWalk::aimAngle({100, 10})));
    EXPECT_TRUE(AimWalk::isAccepted(AimWalk::aimAngle({100, 40})));
}

TEST(AimWalk, RejectedAngleLeavesNoPathAndTheOriginAsBouncePoint) {
    AimBoard board(kEmpty5);
    const AimWalkResult out = board.walk(board.input(190));
    EXPECT_FALSE(out.accepted);
    EXPECT_TRUE(out.pathPoints.empty());
    EXPECT_TRUE(out.drawPoints.empty());
    EXPECT_TRUE(out.hitCell.isNpos());
    EXPECT_EQ(out.lastBouncePoint, AimBoard::kOrigin);
}

TEST(AimWalk, BouncePointLiesOnTheWallHalfAStepOnAndTheAngleMirrors) {
    AimBoard board(kEmpty5);
    AimWalkResult straight = board.walk(board.input(270));
    EXPECT_EQ(straight.lastBouncePoint, AimBoard::kOrigin);
    EXPECT_FALSE(straight.bounced);

    const AimWalkResult out = board.walk(board.input(235));
    ASSERT_TRUE(out.bounced);
    ASSERT_EQ(out.pathPoints.size(), 2u);
    EXPECT_EQ(out.lastBouncePoint.x, 0);
    EXPECT_NEAR(out.lastBouncePoint.y, out.pathPoints[0].y, AimWalk::kStep);
    EXPECT_FLOAT_EQ(out.angle, 180 - 235);
    // The walk leaves the wall going up and to the right.
    EXPECT_GT(out.pathPoints[1].x, out.pathPoints[0].x);
    EXPECT_GT(out.pathPoints[1].y, out.pathPoints[0].y);
}

TEST(AimWalk, ShortLineDrawsSevenStepsPastTheFirstBounce) {
    AimBoard board(kEmpty5);
    AimWalkInput in = board.input(235);
    in.longLine = false;
    const AimWalkResult out = board.walk(in);
    // Path: the bounce, the point 7 steps on (for the short line), the end at the top.
    ASSERT_EQ(out.pathPoints.size(), 3u);
    ASSERT_EQ(out.drawPoints.size(), 2u);
    EXPECT_EQ(out.drawPoints[0] + AimBoard::kOrigin, out.pathPoints[0]);
    EXPECT_EQ(out.drawPoints[1] + AimBoard::kOrigin, out.pathPoints[1]);
    const float run = out.pathPoints[1].x - out.pathPoints[0].x;
    EXPECT_GT(run, 6 * AimWalk::kStep * std::cos(55 * 0.0174533f));
    EXPECT_LT(run, 8 * AimWalk::kStep * std::cos(55 * 0.0174533f));
    // Dots stop there too.
    EXPECT_LT(out.dotPoints.back().y + AimBoard::kOrigin.y, out.pathPoints[2].y - AimWalk::kStep);

    in.longLine = true;
    const AimWalkResult full = board.walk(in);
    EXPECT_EQ(full.pathPoints.size(), 2u);
    EXPECT_EQ(full.drawPoints.size(), 2u);
    EXPECT_NEAR(full.dotPoints.back().y + AimBoard::kOrigin.y, full.pathPoints[1].y, 0.01f);
}

TEST(AimWalk, ShortLineWithTwoQuickBouncesDrawsBothBounces) {
    AimBoard board(kEmpty5);
    AimWalkInput in = board.input(235);
    in.longLine = false;
    in.limits.left = -30;  // a narrow chute: the walls are 6 steps apart
    in.limits.right = 30;
    const AimWalkResult out = board.walk(in);
    ASSERT_GE(out.pathPoints.size(), 3u);
    ASSERT_EQ(out.drawPoints.size(), 2u);
    EXPECT_EQ(out.drawPoints[0].x, -30);
    EXPECT_EQ(out.drawPoints[1].x, 30);
}

// With the long line off, the dots after the first bounce stop where the count of free steps since it
// reaches 7: the bounce's own dot and the next 6 steps are dotted, the 7th step (which ends the drawn
// line) and everything after it, a later bounce included, are not. The long line walks the same path
// and dots every step, so the short line's dots are a prefix of it. Chutes of several widths put the
// second bounce before, at and after the 7th step.
TEST(AimWalk, ShortLineDotsStopAtTheSeventhStepAfterTheFirstBounce) {
    AimBoard board(kEmpty5);
    struct Case {
        float angle;
        float halfWidth;  // 0: the layer's own walls
    };
    std::vector<Case> cases{{235, 0}, {305, 0}};
    for (float half = 30; half <= 46; half += 1)
        cases.push_back({235, half});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " half width " << c.halfWidth);
        AimWalkInput in = board.input(c.angle);
        if (c.halfWidth > 0) {
            in.limits.left = -c.halfWidth;
            in.limits.right = c.halfWidth;
        }
        const AimWalkResult full = board.walk(in);
        in.longLine = false;
        const AimWalkResult cut = board.walk(in);
        ASSERT_TRUE(cut.bounced);

        // The short line's path has one point more: the 7th step after the first bounce.
        ASSERT_EQ(cut.pathPoints.size(), full.pathPoints.size() + 1);
        size_t extra = 0;
        while (extra < full.pathPoints.size() && cut.pathPoints[extra] == full.pathPoints[extra])
            ++extra;
        const engine::Vec2 seventh = cut.pathPoints[extra] - AimBoard::kOrigin;

        const std::vector<engine::Vec2>& all = full.dotPoints;
        const std::vector<engine::Vec2>& dots = cut.dotPoints;
        ASSERT_LT(dots.size(), all.size());
        for (size_t i = 0; i < dots.size(); ++i)
            ASSERT_EQ(dots[i], all[i]) << i;
        EXPECT_NEAR(all[dots.size()].x, seventh.x, 1e-3f);
        EXPECT_NEAR(all[dots.size()].y, seventh.y, 1e-3f);
        // A bounce's dot is where the walk turns sideways. After the first one, the dots kept are 6
        // free steps and the dots of any bounce among them.
        auto rightwards = [&](size_t i) { return all[i].x > (i == 0 ? 0.0f : all[i - 1].x); };
        std::vector<size_t> bounces;
        for (size_t i = 1; i < all.size(); ++i)
            if (rightwards(i) != rightwards(i - 1)) bounces.push_back(i);
        ASSERT_FALSE(bounces.empty());
        size_t laterBounces = 0;
        for (size_t i : bounces)
            laterBounces += i > bounces.front() && i < dots.size() ? 1 : 0;
        EXPECT_EQ(dots.size() - bounces.front() - 1 - laterBounces, 6u);
    }
}

TEST(AimWalk, FireBallKeepsADotEveryStep) {
    AimBoard board(kFullTop);
    AimWalkInput in = board.input(270);
    in.fireBall = true;
    const AimWalkResult out = board.walk(in);
    ASSERT_GT(out.dotPoints.size(), 40u);
    for (size_t i = 1; i < out.dotPoints.size(); ++i)
        EXPECT_NEAR(out.dotPoints[i].distance(out.dotPoints[i - 1]), AimWalk::kStep, 1e-3f);
    EXPECT_TRUE(out.hitCell.isNpos());
}

}  // namespace
