#include <gtest/gtest.h>

#include "AimBoard.h"

namespace {

TEST(BoardCollider, HitsWithin41_85OfACentre) {
    AimBoard board(".\n.\n.\n.\n. . . . 1");
    const BoardCollider collider = board.collider();
    const engine::Vec2 c = board.geometry.worldPosition(4, 4);
    EXPECT_EQ(collider.getCollinsion(c + engine::Vec2(41.8f, 0)), IntCoord(4, 4));
    EXPECT_EQ(collider.getCollinsion(c + engine::Vec2(0, -41.8f)), IntCoord(4, 4));
    EXPECT_EQ(collider.getCollinsion(c), IntCoord(4, 4));
    EXPECT_TRUE(collider.getCollinsion(c + engine::Vec2(41.9f, 0)).isNpos());
    EXPECT_TRUE(collider.getCollinsion(c + engine::Vec2(30, 30)).isNpos());
}

TEST(BoardCollider, OuterColumnsAnswerBeyondTheWall) {
    // Even row 4, column 10; odd row 3, column 0.
    AimBoard board(".\n.\n.\n1\n. . . . . . . . . . 2");
    const BoardCollider collider = board.collider();
    const engine::Vec2 right = board.geometry.worldPosition(4, 10);
    EXPECT_EQ(right.x, 5 + 651);
    EXPECT_EQ(collider.getCollinsion(right + engine::Vec2(62 + 41.8f, 0)), IntCoord(4, 10));
    EXPECT_TRUE(collider.getCollinsion(right + engine::Vec2(62 + 41.9f, 0)).isNpos());
    const engine::Vec2 left = board.geometry.worldPosition(3, 0);
    EXPECT_EQ(left.x, 5 + 62);
    EXPECT_EQ(collider.getCollinsion({5 - 41.8f, left.y}), IntCoord(3, 0));
    EXPECT_TRUE(collider.getCollinsion({5 - 41.9f, left.y}).isNpos());
}

TEST(BoardCollider, LowestRowThenSmallerColumnWins) {
    AimBoard board(".\n.\n.\n. . 1 1\n. . 1 1");
    const BoardCollider collider = board.collider();
    // Within reach of (3,2), (4,2) and (4,3).
    const engine::Vec2 p = board.geometry.worldPosition(3, 2) + engine::Vec2(0, -34);
    EXPECT_EQ(collider.getCollinsion(p), IntCoord(4, 2));
    EXPECT_EQ(collider.getCollinsion(p + engine::Vec2(0, 40)), IntCoord(3, 2));
}

TEST(BoardCollider, OnlyTheTwelveRowsInViewAreSearched) {
    // 14 rows: rowCount 14 searches rows 14 to 3.
    AimBoard board("1\n1\n1\n1\n.\n.\n.\n.\n.\n.\n.\n.\n.\n.");
    const BoardCollider collider = board.collider();
    EXPECT_EQ(collider.windowTop(), 3);
    EXPECT_EQ(collider.getCollinsion(board.geometry.worldPosition(3, 0)), IntCoord(3, 0));
    EXPECT_TRUE(collider.getCollinsion(board.geometry.worldPosition(2, 0)).isNpos());
}

TEST(BoardCollider, TopRowSnapTakesTheNearestFreeCellWithin55_8) {
    AimBoard board(". 1 . .\n.\n.\n.\n.");
    const BoardCollider collider = board.collider();
    const engine::Vec2 c2 = board.geometry.worldPosition(0, 2);
    const engine::Vec2 c3 = board.geometry.worldPosition(0, 3);
    EXPECT_EQ(collider.getCollinsionLine(c2 + engine::Vec2(20, 10)), IntCoord(0, 2));
    EXPECT_EQ(collider.getCollinsionLine(c2 + engine::Vec2(40, 10)), IntCoord(0, 3));
    // Exactly between two free cells: the lower column.
    EXPECT_EQ(collider.getCollinsionLine((c2 + c3) * 0.5f), IntCoord(0, 2));
    // The occupied cell (0,1) is never taken, even next to its centre.
    EXPECT_EQ(collider.getCollinsionLine(board.geometry.worldPosition(0, 1) + engine::Vec2(-20, 0)),
              IntCoord(0, 0));
    EXPECT_TRUE(collider.getCollinsionLine(c2 + engine::Vec2(0, 56)).isNpos());
    // Column 0 also answers through a circle 31 beyond the wall.
    const engine::Vec2 c0 = board.geometry.worldPosition(0, 0);
    EXPECT_EQ(collider.getCollinsionLine(c0 + engine::Vec2(-31 - 55.7f, 0)), IntCoord(0, 0));
    EXPECT_TRUE(collider.getCollinsionLine(c0 + engine::Vec2(-31 - 55.9f, 0)).isNpos());
}

TEST(BoardCollider, LandingCellIsTheNearestFreeNeighbour) {
    AimBoard board(".\n.\n. . . 1 1\n. . . . .\n.");
    const BoardCollider collider = board.collider();
    const IntCoord hit{2, 3};
    const engine::Vec2 centre = board.geometry.worldPosition(hit);
    // Coming from below, stopping below-left of the bubble: (3,2) of odd row 3 lies there.
    const engine::Vec2 from = centre + engine::Vec2(0, -300);
    EXPECT_EQ(collider.getPlaceCoord(hit, from, centre + engine::Vec2(-20, -35)), IntCoord(3, 2));
    EXPECT_EQ(collider.getPlaceCoord(hit, from, centre + engine::Vec2(20, -35)), IntCoord(3, 3));
    // The right neighbour (2,4) is occupied: a ball stopping right of centre goes below instead.
    EXPECT_EQ(collider.getPlaceCoord(hit, from, centre + engine::Vec2(35, -5)), IntCoord(3, 3));
}

TEST(BoardCollider, BallPastTheCentreSidewaysNeverLandsBesideIt) {
    AimBoard board(".\n.\n. . . 1\n.\n.");
    const BoardCollider collider = board.collider();
    const IntCoord hit{2, 3};
    const engine::Vec2 centre = board.geometry.worldPosition(hit);
    const engine::Vec2 to = centre + engine::Vec2(40, -10);  // right beside it
    // From the right (the ball has not passed the centre): it may land beside the bubble.
    EXPECT_EQ(collider.getPlaceCoord(hit, centre + engine::Vec2(200, -200), to), IntCoord(2, 4));
    // From the left, past the centre: not in row 2.
    EXPECT_EQ(collider.getPlaceCoord(hit, centre + engine::Vec2(-200, -200), to), IntCoord(3, 3));
}

TEST(BoardCollider, WithoutAHitTheBallSnapsToTheTopRow) {
    AimBoard board(". 1\n.\n.\n.\n.");
    const BoardCollider collider = board.collider();
    const engine::Vec2 c2 = board.geometry.worldPosition(0, 2);
    EXPECT_EQ(collider.getPlaceCoord(IntCoord::NPOS, {}, c2 + engine::Vec2(0, 10)), IntCoord(0, 2));
    EXPECT_TRUE(collider.getPlaceCoord(IntCoord::NPOS, {}, c2 + engine::Vec2(0, -300)).isNpos());
}

TEST(BoardCollider, NoLandingBelowTheLastRowOfTheGrid) {
    AimBoard board(".\n.\n.\n.\n.");
    board.model->tile(99, 4)->setType(1);
    board.rowCount = 99;
    const engine::Vec2 centre = board.geometry.worldPosition(99, 4);
    const engine::Vec2 below = centre + engine::Vec2(0, -40);
    // Below the bubble of row 99 there is no cell: the ball takes the nearest free cell beside it
    // inside the board (a tie goes to the first in neighbour order).
    EXPECT_EQ(board.collider().getPlaceCoord({99, 4}, centre + engine::Vec2(0, -200), below),
              IntCoord(99, 3));
    EXPECT_EQ(board.collider().getPlaceCoord({99, 4}, centre + engine::Vec2(200, -200),
                                             centre + engine::Vec2(40, -5)),
              IntCoord(99, 5));
    board.model->tile(99, 3)->setType(2);
    board.model->tile(99, 5)->setType(2);
    EXPECT_EQ(board.collider().getPlaceCoord({99, 4}, centre + engine::Vec2(0, -200), below),
              IntCoord(98, 4));
    // With every neighbour inside the board taken there is none.
    board.model->tile(98, 4)->setType(2);
    board.model->tile(98, 5)->setType(2);
    EXPECT_TRUE(board.collider().getPlaceCoord({99, 4}, centre + engine::Vec2(0, -200), below).isNpos());
}

}  // namespace

// A ball running up a side wall meets the outermost bubble of a row and settles below it in the
// outer cell of the next row, which it only reaches through the circle beyond the wall: on the right
// the last cell of an even row (column 10) under a bubble in the eleventh cell of an odd row, on the
// left column 0 of an odd row under column 0 of an even row.
struct WallLandingCase {
    const char* name;
    const char* board;
    float angle;
    IntCoord hit;
    IntCoord landing;
};

class WallLanding : public ::testing::TestWithParam<WallLandingCase> {};

TEST_P(WallLanding, SettlesInTheOuterCellThroughTheCircleBeyondTheWall) {
    const WallLandingCase& p = GetParam();
    AimBoard board(p.board);
    const AimWalkResult out = board.walk(board.input(p.angle));
    ASSERT_TRUE(out.bounced);
    ASSERT_EQ(out.hitCell, p.hit);
    const engine::Vec2 to = out.pathPoints.back();
    // The ball slid along the wall: it stops beyond the outer cell's own reach.
    const engine::Vec2 centre = board.geometry.worldPosition(p.landing);
    EXPECT_GE(to.distance(centre), 2 * BoardCollider::kCellRadius);
    EXPECT_EQ(board.collider().getPlaceCoord(out.hitCell, out.lastBouncePoint, to), p.landing);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, WallLanding,
    ::testing::Values(WallLandingCase{"RightWallEvenRowLastCell",
                                      "1 2 3 4 5 6 1 2 3 4 5\n2 3 4 5 6 1 2 3 4 5 6\n.\n.\n.\n.",
                                      293.45f,
                                      {1, 10},
                                      {2, 10}},
                      WallLandingCase{
                          "LeftWallOddRowFirstCell",
                          "1 2 3 4 5 6 1 2 3 4 5\n2 3 4 5 6 1 2 3 4 5\n3 4 5 6 1 2 3 4 5 6 1\n.\n.\n.",
                          245.1f,
                          {2, 0},
                          {3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });
