/*
 * Checks the lookups that collect cells around a place on the board, such as blast areas, free
 * landing cells, lasers and neighbours, and how they behave at the edge of the 100 by 11 grid.
 * Boards are written as text, the search fills a list, and the list is compared in rendered form,
 * so the order of the cells is tested along with their choice. Marks on the tiles are state shared
 * between searches: they can exclude a cell, and they stay until cleared.
 */
#include <gtest/gtest.h>

#include <set>

#include "BoardText.h"

namespace {

using boardtext::cells;
using boardtext::parseMeta;
using boardtext::parseModel;
using boardtext::renderCells;

void fillRow(LevelModel& model, int row, int type) {
    for (int c = 0; c < LevelModel::kCols; ++c)
        model.tile(row, c)->setType(type);
}

// --- Bomb range ---

struct BombCase {
    int radius;
    const char* expected;
};

class BombRange : public ::testing::TestWithParam<BombCase> {};

TEST_P(BombRange, ListsTheCentreThenDestroyableCellsInTableOrder) {
    auto model = parseModel(
        "1 9 12 15 1\n"
        "2 2 _ 3 3\n"
        "4 5 9 6 6\n"
        "200 14 . 13 16\n"
        "1 1 1 1");
    // A bubble already marked for destruction must be left out; without the mark, 2,1 would be
    // listed at radius 1 and 2.
    model->tile(2, 1)->destroyMark = 1;
    LevelModel::CellList out;
    model->findBombRangeBubble({2, 2}, GetParam().radius, out);
    EXPECT_EQ(renderCells(out), renderCells(cells(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(Radii, BombRange,
                         ::testing::Values(
                             // Rock, black hole and single colour never; the centre (a rock) always.
                             BombCase{2, "2,2 1,0 1,1 1,3 2,0 2,3 2,4 3,0 3,1 3,3 4,1 4,2 4,3"},
                             BombCase{1, "2,2 1,1 2,3 3,1"},
                             // A radius outside 1 to 6 gives the centre alone.
                             BombCase{0, "2,2"}, BombCase{7, "2,2"}, BombCase{-3, "2,2"}));

TEST(BombRange, CornerCentreStaysInTheGrid) {
    auto model = parseModel("1 1\n1 1");
    LevelModel::CellList out;
    model->findBombRangeBubble({0, 0}, 2, out);
    EXPECT_EQ(renderCells(out), "0,0 0,1 1,0 1,1");
}

// --- Free cells next to bubbles ---

struct UnusedCase {
    const char* name;
    // A threshold looked at between rows, not a cap: with 3 wanted, row 10 gives two cells and row
    // 9 two more, and all four are kept.
    int wanted;
    int startRow;
    const char* expected;
};

class FindUnusedTile : public ::testing::TestWithParam<UnusedCase> {};

// The lone bubble at (9,5) sits in an odd row, so it supports (10,5), (10,6), (9,4), (9,6), (8,5)
// and (8,6); free cells of row 0 need no bubble beside them.
TEST_P(FindUnusedTile, ScansUpwardsFromTheStartRow) {
    LevelModel model;
    model.tile(9, 5)->setType(1);
    LevelModel::CellList out;
    model.findUnusedTile(GetParam().wanted, GetParam().startRow, out);
    EXPECT_EQ(renderCells(out), renderCells(cells(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindUnusedTile,
    ::testing::Values(
        // Rows 20 down to 9 are always scanned; above that only while fewer than wanted were found.
        UnusedCase{"EnoughByRowNine", 3, 20, "10,5 10,6 9,4 9,6"},
        UnusedCase{"RowNineIsScannedEvenWhenEnough", 2, 20, "10,5 10,6 9,4 9,6"},
        UnusedCase{"GoesOnWhileShort", 5, 20, "10,5 10,6 9,4 9,6 8,5 8,6"},
        UnusedCase{"RowZeroAlwaysCounts", 7, 20,
                   "10,5 10,6 9,4 9,6 8,5 8,6 0,0 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10"},
        UnusedCase{"ShortScanFromRowFive", 1, 5, "0,0 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10"},
        UnusedCase{"NegativeStartDoesNothing", 3, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindUnusedTileSupport, FallingBubblesDoNotSupport) {
    LevelModel model;
    fillRow(model, 15, 2);
    LevelModel::CellList out;
    model.findUnusedTile(3, 20, out);
    ASSERT_EQ(out.size(), 22u);  // rows 16 and 14, then enough
    EXPECT_EQ(out.front(), IntCoord(16, 0));
    EXPECT_EQ(out.back(), IntCoord(14, 10));

    // With the whole row marked as falling, rows 16 and 14 lose their support and just row 0 is
    // left.
    for (int c = 0; c < LevelModel::kCols; ++c)
        model.tile(15, c)->dropMark = 1;
    out.clear();
    model.findUnusedTile(3, 20, out);
    EXPECT_EQ(renderCells(out), "0,0 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10");
}

// The bubble gives two cells in row 99. One was wanted, yet row 98 is scanned too, because the
// count can end the scan only above row 9.
TEST(FindUnusedTileSupport, StartBeyondTheBoardScansFromRowNinetyNine) {
    LevelModel model;
    model.tile(99, 5)->setType(3);
    LevelModel::CellList out;
    model.findUnusedTile(1, 150, out);
    EXPECT_EQ(renderCells(out), "99,4 99,6 98,5 98,6");
}

// --- Laser cells and the lookups around a cell ---

TEST(FindLaser, ListsOpenLaserCellsRowByRow) {
    // The closed flip 2l2p2 is left out while the open one, 5l6p1, counts; 0l counts although type
    // 0 is no bubble.
    auto model = parseModel("1l 2l2p2 3\n4 5l6p1 0l");
    LevelModel::CellList out;
    model->findLaser(out);
    EXPECT_EQ(renderCells(out), "0,0 1,1 1,2");
}

TEST(GetBallAllAroundPos, ByTypeAndByProperty) {
    // Around (1,1), an odd row.
    auto model = parseModel(". 2 5c2\n2p2 _ 3\n. 2w 14");
    // A lookup by colour sees second colours, here 5c2, but not the closed flip 2p2, which still
    // shows up when its Flip property is asked for.
    const IntCoord centre{1, 1};
    EXPECT_EQ(renderCells(model->getBallAllAroundPos(centre, BallProperty::Purple)), "0,1 0,2 2,1");
    EXPECT_EQ(renderCells(model->getBallAllAroundPos(centre, BallProperty::Lava)), "2,2");
    EXPECT_EQ(renderCells(model->getBallAllAroundPos(centre, BallProperty::None)), "");
    EXPECT_EQ(renderCells(model->getBallAllAroundPos(centre, Property::Water)), "2,1");
    EXPECT_EQ(renderCells(model->getBallAllAroundPos(centre, Property::Flip)), "1,0");
    EXPECT_TRUE(model->hasBallAllAroundPos(centre, BallProperty::Lava));
    EXPECT_FALSE(model->hasBallAllAroundPos(centre, BallProperty::Rock));
}

// --- Helpers gameplay does not call ---

TEST(UnusedSearches, BfsPushesAcceptedNeighboursToTheFront) {
    auto model = parseModel("2 2 2s\n2 _ 2");
    std::deque<IntCoord> strict;
    // Each accepted neighbour goes to the front, so the table order 0,1 0,2 1,0 1,2 comes out
    // reversed; strict mode refuses the slime at 0,2 and leaves it unmarked.
    model->bfs({1, 1}, LevelModel::DFS::Color, 2, true, strict);
    EXPECT_EQ(renderCells({strict.begin(), strict.end()}), "1,2 1,0 0,1");
    EXPECT_EQ(model->tileAt(0, 2).searchMark, 0);

    // Marks from the first search would hide its cells from the second one.
    model->clearSearchMarks(0, 1);
    std::deque<IntCoord> lax;
    model->bfs({1, 1}, LevelModel::DFS::Color, 2, false, lax);
    EXPECT_EQ(renderCells({lax.begin(), lax.end()}), "1,2 1,0 0,2 0,1");
}

TEST(UnusedSearches, LavaChainsAndRainbowNeighbours) {
    auto lava = parseModel("14 14 1 14\n. 14");
    std::set<IntCoord> chain;
    // The lava at (0,3) stays out, since the plain bubble at (0,2) breaks the chain. A start that
    // is not lava yields nothing.
    lava->findNextLavas({0, 0}, chain);
    EXPECT_EQ(renderCells({chain.begin(), chain.end()}), "0,0 0,1 1,1");
    std::set<IntCoord> none;
    lava->findNextLavas({0, 2}, none);
    EXPECT_TRUE(none.empty());

    auto rainbow = parseModel(". 16 1\n16 3 16");
    std::set<IntCoord> around;
    rainbow->findNextRainbow({1, 1}, around);
    EXPECT_EQ(renderCells({around.begin(), around.end()}), "0,1 1,0 1,2");
}

// --- Rows past the board read as empty and are never written ---

TEST(BoardBounds, CellsOutsideTheGridReadEmpty) {
    LevelModel model;
    for (const IntCoord& c : cells("100,0 150,3 -1,0 0,11 0,-1")) {
        EXPECT_FALSE(LevelModel::isValidCoord(c));
        EXPECT_TRUE(model.tileAt(c).data.empty());
        EXPECT_FALSE(model.tileAt(c).occupied());
        // Reads outside the grid give an empty tile but write access gives null, so code that
        // changes a cell has to test the pointer.
        EXPECT_EQ(model.tile(c), nullptr);
    }
    EXPECT_TRUE(LevelModel::isValidCoord(99, 10));
    EXPECT_TRUE(LevelModel::isValidCoord(0, 0));
}

TEST(BoardBounds, MarkClearingClampsToTheGrid) {
    LevelModel model;
    model.tile(0, 0)->searchMark = 1;
    model.tile(99, 10)->searchMark = 1;
    model.tile(50, 3)->destroyMark = 1;
    model.tile(50, 4)->dropMark = 1;
    // Limits given in reverse and outside the grid, 110 and -3, still cover rows 0 to 99.
    model.clearSearchMarks(110, -3);
    model.clearDestroyMarks(49, 51);
    // Row 50 lies just outside this range and must keep its drop mark.
    model.clearDropMarks(51, 200);
    EXPECT_EQ(model.tileAt(0, 0).searchMark, 0);
    EXPECT_EQ(model.tileAt(99, 10).searchMark, 0);
    EXPECT_EQ(model.tileAt(50, 3).destroyMark, 0);
    EXPECT_EQ(model.tileAt(50, 4).dropMark, 1);
}

// Row 100 is the first row past the grid. As an even row it touches (99,2) and (99,3) from column
// 3, so a search may start there and lead up into the board.
TEST(BoardBounds, SearchesFromRowOneHundredStayInTheGrid) {
    LevelModel model;
    model.tile(99, 2)->setType(2);
    model.tile(99, 3)->setType(2);
    model.tile(98, 3)->setType(9);

    LevelModel::CellList contact;
    model.findContactBubble({100, 3}, 2, true, contact);
    EXPECT_EQ(renderCells(contact), "100,3 99,2 99,3");

    LevelModel::CellList flood;
    // Unlike the contact search, the flood takes its start only if it holds a bubble, and outside
    // the grid there is none.
    model.dfs({100, 3}, LevelModel::DFS::Any, 0, false, flood);
    EXPECT_TRUE(flood.empty());

    model.clearSearchMarks(0, 99);
    LevelModel::CellList region;
    // The start lies on the bottom limit itself, so the walk succeeds; it may include row 100 but
    // must not run on below it.
    EXPECT_TRUE(model.isUnicom({100, 0}, 90, 100, region));
    EXPECT_EQ(region.front(), IntCoord(100, 0));
    for (const IntCoord& c : region)
        EXPECT_LE(c.row, 100);

    LevelModel::CellList bomb;
    model.findBombRangeBubble({100, 3}, 2, bomb);
    EXPECT_EQ(renderCells(bomb), "100,3 99,2 99,3");

    model.iceSpread({100, 3}, nullptr);
    EXPECT_EQ(model.tileAt(99, 2).get(Property::Ice) + model.tileAt(99, 3).get(Property::Ice), 2);
}

TEST(BoardBounds, RowCountIsClampedToTheGrid) {
    auto meta = parseMeta("1");
    meta->rows = 150;
    // The model's count is unsigned, so -4 has to be clamped to 0 before it can wrap round to a
    // huge number.
    EXPECT_EQ(LevelModel(*meta).rows, 100u);
    meta->rows = -4;
    EXPECT_EQ(LevelModel(*meta).rows, 0u);
}

}  // namespace
