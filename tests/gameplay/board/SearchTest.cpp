/*
 * Checks the searches that walk the board from cell to cell: groups of matching bubbles, groups
 * touching a start cell, free regions that reach a bottom row, and water groups. The walks share
 * the tiles' searchMark, which keeps a cell from being taken twice and stays set afterwards, so a
 * second search on the same model needs the marks cleared first. Results are compared in order,
 * since the order follows from the neighbour tables. In the board text a dot is an empty cell and
 * an underscore a tile of type 0, and neither counts as a bubble.
 */
#include <gtest/gtest.h>

#include "BoardText.h"

namespace {

using boardtext::cells;
using boardtext::parseModel;
using boardtext::renderCells;

// --- Flood search ---

struct FloodCase {
    const char* name;
    const char* board;
    IntCoord start;
    LevelModel::DFS mode;
    // In Color mode this is a colour, with -1 for bubbles of whatever kind and 0 for none; in
    // Property mode it is the number of the property to look for.
    int value;
    // Strict mode refuses bubbles with stone or a laser. Slime does not stop a strict flood; it is
    // refused only right beside the start of a contact search.
    bool strict;
    const char* expected;
};

class FloodSearch : public ::testing::TestWithParam<FloodCase> {};

TEST_P(FloodSearch, TakesAcceptedCellsDepthFirstInTableOrder) {
    const FloodCase& p = GetParam();
    auto model = parseModel(p.board);
    LevelModel::CellList out;
    model->dfs(p.start, p.mode, p.value, p.strict, out);
    EXPECT_EQ(renderCells(out), renderCells(cells(p.expected)));
    // The marks are part of the result: they tell later searches which cells have been taken.
    for (const IntCoord& c : out)
        EXPECT_EQ(model->tileAt(c).searchMark, 1);
}

using DFS = LevelModel::DFS;

INSTANTIATE_TEST_SUITE_P(
    Cases, FloodSearch,
    ::testing::Values(
        // (0,1) goes left first, then down into row 1, back up before (0,2) is reached.
        FloodCase{"DepthFirstOrder", "2 2 2\n2 2", {0, 1}, DFS::Color, 2, false, "0,1 0,0 1,0 1,1 0,2"},
        FloodCase{"SecondColourCounts", "2 5c2 5 2", {0, 0}, DFS::Color, 2, false, "0,0 0,1"},
        FloodCase{"ClosedFlipNeverMatchesAColour", "2 2p2 2", {0, 0}, DFS::Color, 2, false, "0,0"},
        FloodCase{"OpenFlipMatches", "2 2p1 2", {0, 0}, DFS::Color, 2, false, "0,0 0,1 0,2"},
        FloodCase{"AnyBubbleTakesClosedFlips", "2 9p2 . 3", {0, 0}, DFS::Color, -1, false, "0,0 0,1"},
        FloodCase{"ColourZeroTakesNothing", "_ 2", {0, 1}, DFS::Color, 0, false, ""},
        FloodCase{"EmptyStartTakesNothing", ". 2", {0, 0}, DFS::Color, 2, false, ""},
        FloodCase{"TypeZeroIsNoBubble", "2 _ 2", {0, 0}, DFS::Color, -1, false, "0,0"},
        FloodCase{"StrictStopsAtStoneAndLaser", "2 2t1 2 2l3", {0, 2}, DFS::Color, 2, true, "0,2"},
        FloodCase{"LaxPassesStone", "2 2t1 2", {0, 2}, DFS::Color, 2, false, "0,2 0,1 0,0"},
        FloodCase{"StrictIgnoresSlime", "2 2s 2", {0, 0}, DFS::Color, 2, true, "0,0 0,1 0,2"},
        FloodCase{"PropertyMode", "1w 2 3w\n4w 5w", {0, 0}, DFS::Property, 4, false, "0,0 1,0 1,1 0,2"},
        FloodCase{"OtherModesTakeEveryBubble", "1 9 . 3", {0, 1}, static_cast<DFS>(7), 0, false, "0,1 0,0"},
        FloodCase{"OutsideTheGridTakesNothing", "1", {-1, 0}, DFS::Any, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloodSearch, MarkedCellsAreNotTakenAgain) {
    auto model = parseModel("2 2 2");
    // A marked cell acts as a wall: (0,1) is skipped, and (0,2) behind it can no longer be
    // reached.
    model->tile(0, 1)->searchMark = 1;
    LevelModel::CellList out;
    model->dfs({0, 0}, DFS::Color, 2, false, out);
    EXPECT_EQ(renderCells(out), "0,0");
}

// --- Contact search ---

struct ContactCase {
    const char* name;
    const char* board;
    IntCoord start;
    int color;
    bool strict;
    const char* expected;
};

class ContactSearch : public ::testing::TestWithParam<ContactCase> {};

// The start is listed whatever it holds, then each of its neighbours that matches is flooded in
// turn. A list of one cell therefore means that nothing was touched.
TEST_P(ContactSearch, ListsTheStartThenTheTouchingGroups) {
    const ContactCase& p = GetParam();
    auto model = parseModel(p.board);
    LevelModel::CellList out;
    model->findContactBubble(p.start, p.color, p.strict, out);
    EXPECT_EQ(renderCells(out), renderCells(cells(p.expected)));
}

// In GroupsInTableOrder the first neighbour (0,1) already floods the whole group: on to (0,2),
// down to (1,2), and only then to its own lower neighbour (1,0), which is why 1,0 comes last.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactSearch,
    ::testing::Values(
        ContactCase{"EmptyStartComesFirst", ". 2 2", {0, 0}, 2, true, "0,0 0,1 0,2"},
        ContactCase{"StartPlusOneIsSizeTwo", "_ 2 3", {0, 0}, 2, true, "0,0 0,1"},
        ContactCase{"ClosedFlipNotTaken", "2p2 _ 5c2", {0, 1}, 2, true, "0,1 0,2"},
        // Start in odd row 1: its neighbours (0,1) and (0,2) above, (1,0) and (1,2) beside.
        ContactCase{"GroupsInTableOrder", "3 2 2\n2 _ 2\n. 3 3", {1, 1}, 2, true, "1,1 0,1 0,2 1,2 1,0"},
        ContactCase{"StrictSkipsSlimeStoneLaserInFirstRing", "2s _ 2t\n2l 3", {0, 1}, 2, true, "0,1"},
        // Slime only matters next to the start; further on it is taken.
        ContactCase{"SlimeBeyondTheFirstRing", "_ 2 2s", {0, 0}, 2, true, "0,0 0,1 0,2"},
        ContactCase{"LaxTakesStone", "2s _ 2t", {0, 1}, 2, false, "0,1 0,0 0,2"},
        ContactCase{"StrictStopsInsideTheGroup", "_ 2 2l 2", {0, 0}, 2, true, "0,0 0,1"},
        ContactCase{"AnyColourCollectsEverythingConnected",
                    "1 9p2 14 . 6\n. 200",
                    {0, 0},
                    -1,
                    false,
                    "0,0 0,1 0,2 1,1"},
        ContactCase{"ColourZeroOnlyTheStart", "_ 2 2", {0, 0}, 0, false, "0,0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactSearch, MarksTheStartEvenWhenEmpty) {
    auto model = parseModel(". 2");
    LevelModel::CellList out;
    model->findContactBubble({0, 0}, 2, true, out);
    EXPECT_EQ(renderCells(out), "0,0 0,1");
    EXPECT_EQ(model->tileAt(0, 0).searchMark, 1);
    EXPECT_EQ(model->tileAt(0, 1).searchMark, 1);
}

// --- Empty region ---

TEST(IsUnicom, ReachesTheBottomThroughFreeCells) {
    auto model = parseModel(
        "1 1 1\n"
        "1 _ 1\n"
        "1 . 1\n"
        "1 . 1 1 1 1 1 1 1 1 1");
    LevelModel::CellList out;
    // The tile of type 0 at the start counts as free, like the empty cells under it; the walk goes
    // (1,1), (2,1), (3,1) and succeeds on reaching row 3.
    EXPECT_TRUE(model->isUnicom({1, 1}, 0, 3, out));
    EXPECT_EQ(renderCells(out), "1,1 2,1 3,1");
    for (const IntCoord& c : out)
        EXPECT_EQ(model->tileAt(c).searchMark, 1);
}

TEST(IsUnicom, EnclosedRegionClearsTheList) {
    auto model = parseModel(
        "1 1 1\n"
        "1 . 1\n"
        "1 1 1\n"
        "_ _ _");
    // The cell put in beforehand shows that a failed walk empties the whole list, not just what it
    // added itself.
    LevelModel::CellList out{{9, 9}};
    EXPECT_FALSE(model->isUnicom({1, 1}, 0, 3, out));
    EXPECT_TRUE(out.empty());
    // Failure leaves the marks in place, so the caller has to clear them before walking these
    // cells again.
    EXPECT_EQ(model->tileAt(1, 1).searchMark, 1);
}

TEST(IsUnicom, StaysBetweenTheRowLimits) {
    // The only way from (1,0) down to row 3 runs through row 0 and the right edge.
    auto model = parseModel(
        "_ _ _ _ _ _ _ _ _ _ _\n"
        "_ 1 1 1 1 1 1 1 1 1 _\n"
        "1 1 1 1 1 1 1 1 1 1 _\n"
        "1 1 1 1 1 1 1 1 1 1 _");
    LevelModel::CellList out;
    EXPECT_TRUE(model->isUnicom({1, 0}, 0, 3, out));
    // One cell at (1,0), the 11 cells of row 0 and three down the right edge, (1,10) to (3,10),
    // make 15.
    EXPECT_EQ(out.size(), 15u);
    // Cells still marked by the first walk would be passed over, so marks and list are both reset
    // before the next one.
    model->clearSearchMarks(0, 3);
    out.clear();
    // With row 0 shut off, (1,0) has no free neighbour left, and the walk fails.
    EXPECT_FALSE(model->isUnicom({1, 0}, 1, 3, out));
    // The failed walk has already emptied the list, so just the marks need clearing here.
    model->clearSearchMarks(0, 3);
    // A bottom limit of 2 ends the walk at (2,10); row 3 is not walked.
    EXPECT_TRUE(model->isUnicom({1, 0}, 0, 2, out));
    EXPECT_EQ(out.size(), 14u);
    EXPECT_EQ(model->tileAt(3, 10).searchMark, 0);
}

// --- Water groups ---

TEST(FindWaterGroup, ListsEachGroupOnceInOrderOfItsFirstCell) {
    auto model = parseModel(
        "1w 1 2w 2w\n"
        "1w . 9 3w\n"
        ". 4 _ . . . 5w");
    std::vector<LevelModel::CellList> groups;
    model->findWaterGroup(groups);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(renderCells(groups[0]), "0,0 1,0");
    // Water alone joins a group: types 2 and 3 end up together because their colours are not
    // compared.
    EXPECT_EQ(renderCells(groups[1]), "0,2 0,3 1,3");
    EXPECT_EQ(renderCells(groups[2]), "2,6");
}

}  // namespace
