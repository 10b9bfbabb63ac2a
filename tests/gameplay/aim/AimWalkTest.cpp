#include <gtest/gtest.h>

#include <cmath>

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
