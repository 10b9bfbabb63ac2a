/*
 * Checks the neighbour offsets the board model hands out by row parity and radius, first against
 * spelled-out tables and then by properties that hold at radius 1 to 6. The order of a list counts
 * as much as its content, because searches visit cells in table order and a reordered list would
 * change their results.
 */
#include <gtest/gtest.h>

#include <set>

#include "BoardText.h"

namespace {

using boardtext::cells;

struct TableCase {
    int row;
    int radius;
    const char* offsets;  // (row offset, column offset) pairs in table order
};

class NeighbourTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(NeighbourTable, ListsTheDiscInTableOrder) {
    const LevelModel model;
    EXPECT_EQ(model.neibourCoords(GetParam().row, GetParam().radius), cells(GetParam().offsets));
}

// An even row has its upper and lower neighbours at column offsets -1 and 0, an odd row at 0 and
// 1, so the two parities need separate lists.
INSTANTIATE_TEST_SUITE_P(BothParities, NeighbourTable,
                         ::testing::Values(TableCase{4, 1, "-1,-1 -1,0 0,-1 0,1 1,-1 1,0"},
                                           TableCase{5, 1, "-1,0 -1,1 0,-1 0,1 1,0 1,1"},
                                           TableCase{
                                               0, 2,
                                               "-2,-1 -2,0 -2,1 -1,-2 -1,-1 -1,0 -1,1 0,-2 0,-1 0,1 0,2 "
                                               "1,-2 1,-1 1,0 1,1 2,-1 2,0 2,1"},
                                           TableCase{7, 2,
                                                     "-2,-1 -2,0 -2,1 -1,-1 -1,0 -1,1 -1,2 0,-2 0,-1 0,1 0,2 "
                                                     "1,-1 1,0 1,1 1,2 2,-1 2,0 2,1"},
                                           // A radius outside 1 to 6 lists nothing.
                                           TableCase{2, 0, ""}, TableCase{3, 7, ""}, TableCase{2, -1, ""}));

// Every radius lists the 3r(r + 1) distinct cells of the hexagonal disc, contains the smaller discs,
// and "B lies within r of A" holds both ways across row parities.
TEST(NeighbourTables, EveryRadiusIsASymmetricNestedDisc) {
    const LevelModel model;
    for (int r = 1; r <= 6; ++r) {
        for (int parity = 0; parity < 2; ++parity) {
            const auto& list = model.neibourCoords(parity, r);
            // Turning the list into a set exposes duplicates: at r = 2 both must hold 3 * 2 * 3 =
            // 18 offsets.
            const std::set<IntCoord> unique(list.begin(), list.end());
            EXPECT_EQ(list.size(), static_cast<size_t>(3 * r * (r + 1))) << "radius " << r;
            EXPECT_EQ(unique.size(), list.size());
            EXPECT_FALSE(unique.count({0, 0}));
            if (r > 1) {
                for (const IntCoord& o : model.neibourCoords(parity, r - 1))
                    EXPECT_TRUE(unique.count(o));
            }
        }
        // Row 20 keeps the rows reached at r = 6 between 14 and 26, so none is negative; columns
        // may leave the grid, since only coordinates are compared. For example (20,5) plus -1,-1
        // is (19,4), whose odd-row list leads back with 1,1.
        const IntCoord centre{20, 5};
        for (const IntCoord& a : model.neibourCoords(centre.row, r)) {
            const IntCoord cell = centre + a;
            bool back = false;
            for (const IntCoord& b : model.neibourCoords(cell.row, r))
                back = back || (cell + b == centre);
            EXPECT_TRUE(back) << "radius " << r << " offset " << a.row << "," << a.col;
        }
    }
}

TEST(IntCoordOrder, SortsByRowThenColumn) {
    // NPOS is the pair -1,-1 and so sorts before the cells of the grid.
    std::set<IntCoord> s{{2, 0}, {1, 9}, {1, 3}, IntCoord::NPOS};
    EXPECT_EQ(LevelModel::CellList(s.begin(), s.end()), cells("-1,-1 1,3 1,9 2,0"));
    EXPECT_TRUE(IntCoord::NPOS.isNpos());
    EXPECT_TRUE(IntCoord().isNpos());
}

}  // namespace
