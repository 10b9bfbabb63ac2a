/*
 * Checks the arithmetic that ties a board cell to its node tag and to its centre in layer and
 * world space, and that leads from a world point back to a cell. The expected numbers are spelled
 * out from a cell 62 wide and 54 high, with odd rows half a cell to the right. geometryFor
 * supplies the starting geometry for a number of rows, and tests change rowOffset where they need
 * a scrolled board.
 */
#include <gtest/gtest.h>

#include "gameplay/layer/BoardGeometry.h"

namespace {

// A 720 x 1296 layer (24 rows of 54, so the base line is exact) with the board 5 points in.
BoardGeometry geometryFor(int rows) {
    BoardGeometry g;
    g.boardLeft = 5;
    g.levelRows = rows;
    g.baseY = BoardGeometry::computeBaseY(1296, rows);
    g.rowOffset = rows <= 9 ? -1 : 0;
    return g;
}

// Even rows count 11 cells each from 40000 and odd rows 10 from 50000: (2, 4) gives 40000 + 22 + 4
// and (3, 4) gives 50000 + 30 + 4.
TEST(BoardGeometry, TagsEncodeTheCellByRowParity) {
    EXPECT_EQ(BoardGeometry::cellTag(3, 4), 50034);
    EXPECT_EQ(BoardGeometry::cellTag(2, 4), 40026);
    EXPECT_EQ(BoardGeometry::cellTag(0, 0), 40000);
    EXPECT_EQ(BoardGeometry::cellTag(IntCoord{1, 10}), 50020);
}

// The room kept is one row more than the level has, capped at 11, so 10, 11 and 40 rows share one
// base line.
TEST(BoardGeometry, BaseLineLeavesRoomForTheBoardAndAtMostElevenRows) {
    EXPECT_EQ(BoardGeometry::computeBaseY(1296, 5), (24 - 6) * 54 - 69);
    EXPECT_EQ(BoardGeometry::computeBaseY(1296, 10), (24 - 11) * 54 - 69);
    EXPECT_EQ(BoardGeometry::computeBaseY(1296, 11), (24 - 11) * 54 - 69);
    EXPECT_EQ(BoardGeometry::computeBaseY(1296, 40), (24 - 11) * 54 - 69);
}

TEST(BoardGeometry, CellCentresInBothSpaces) {
    const BoardGeometry g = geometryFor(12);
    // x is 5 + 31 + 62 * col, plus 31 in odd rows; y counts up from the base line, so row 0 is the
    // highest.
    EXPECT_EQ(g.localPosition(0, 0), engine::Vec2(36, 12 * 54 + g.baseY));
    EXPECT_EQ(g.localPosition(1, 0), engine::Vec2(67, 11 * 54 + g.baseY));
    EXPECT_EQ(g.localPosition(2, 10), engine::Vec2(656, 10 * 54 + g.baseY));

    BoardGeometry scrolled = g;
    scrolled.rowOffset = 3;
    // Scrolling leaves local centres alone; only world centres move, by 54 for each row of offset.
    EXPECT_EQ(scrolled.localPosition(4, 2), g.localPosition(4, 2));
    EXPECT_EQ(scrolled.worldPosition(4, 2).y, g.localPosition(4, 2).y + 3 * 54);
}

TEST(BoardGeometry, ShortLevelsSitOneRowLower) {
    const BoardGeometry nine = geometryFor(9);
    EXPECT_EQ(nine.rowOffset, -1);
    EXPECT_EQ(nine.worldPosition(0, 0).y, nine.localPosition(0, 0).y - 54);

    // The aim line's top: 54 lower for 9 rows than for 10, and 540 above the base for any longer level.
    const float rope = 12;
    // With 9 rows the base is 687, so 12 + 15 + 687 + 486 - 54 = 1146; with 10 it is 633, so 12 +
    // 15 + 633 + 540 = 1200.
    const int top9 = BoardGeometry::topLimitY(rope, nine.baseY, 9, 9 < 10);
    const int top10 = BoardGeometry::topLimitY(rope, geometryFor(10).baseY, 10, false);
    EXPECT_EQ(top9, top10 - 54);
    EXPECT_EQ(BoardGeometry::topLimitY(rope, 100, 25, false), 12 + 15 + 100 + 540);
    EXPECT_EQ(BoardGeometry::topLimitY(rope, 100, 3, true), 12 + 15 + 100 + 162 - 54);
}

TEST(BoardGeometry, PointToCellInvertsTheCentres) {
    for (int rows : {1, 9, 10, 15}) {
        for (int offset : {-1, 0, 2}) {
            BoardGeometry g = geometryFor(rows);
            g.rowOffset = offset;
            // One row past the level's last is included, so cells just below the board must
            // convert too.
            for (int row = 0; row < rows + 1; ++row) {
                for (int col = 0; col < 11; ++col) {
                    const engine::Vec2 centre = g.worldPosition(row, col);
                    EXPECT_EQ(g.worldConverToIntCoord(centre), IntCoord(row, col))
                        << "rows " << rows << " offset " << offset << " cell " << row << "," << col;
                }
            }
        }
    }
}

TEST(BoardGeometry, PointToCellRowBands) {
    const BoardGeometry g = geometryFor(12);
    const engine::Vec2 c = g.worldPosition(4, 3);
    // A band includes its upper edge but not its lower one: exactly 27 below the centre already
    // belongs to the next row.
    EXPECT_EQ(g.worldConverToIntCoord(c + engine::Vec2(0, 27)).row, 4);
    EXPECT_EQ(g.worldConverToIntCoord(c + engine::Vec2(0, -26.5f)).row, 4);
    EXPECT_EQ(g.worldConverToIntCoord(c + engine::Vec2(0, -27)).row, 5);
    // Row 0 also takes points up to 81 above its centre.
    const engine::Vec2 top = g.worldPosition(0, 3);
    EXPECT_EQ(g.worldConverToIntCoord(top + engine::Vec2(0, 80)).row, 0);
    EXPECT_EQ(g.worldConverToIntCoord(top + engine::Vec2(0, 81)).row, -1);
    // Columns: 62 wide, odd rows shifted by half a cell.
    EXPECT_EQ(g.worldConverToIntCoord(c + engine::Vec2(30, 0)).col, 3);
    EXPECT_EQ(g.worldConverToIntCoord(c + engine::Vec2(32, 0)).col, 4);
    const engine::Vec2 odd = g.worldPosition(5, 0);
    EXPECT_EQ(g.worldConverToIntCoord(odd + engine::Vec2(-30, 0)), IntCoord(5, 0));
}

}  // namespace
