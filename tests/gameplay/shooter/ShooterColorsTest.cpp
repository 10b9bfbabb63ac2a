/*
 * Checks which colours the shooter may deal and how it picks one. The first part parses small text
 * boards and compares two searches: the colours in the visible window, and those a shot can reach.
 * The dealing part passes in colour lists directly and follows the order of choice: preset
 * sequence, then a uniform or a balanced pick, with blue when no colour is left. A twin generator
 * with the same seed predicts each pick, so the number of draws per call matters as well as the
 * result.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../board/BoardText.h"
#include "gameplay/level/RandomObject.h"
#include "gameplay/shooter/ShooterColors.h"

namespace {

using Colors = std::vector<int>;

struct ViewCase {
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores,
    // and each name must be unique.
    const char* name;
    const char* board;
    int rowCount;
    // Both lists are compared in order, so they must be ascending and without repeats.
    Colors inView;
    Colors inViewLine;
};

class ColorsInView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ColorsInView, WindowFirstAndWhatTheShotCanReach) {
    const ViewCase& p = GetParam();
    auto model = boardtext::parseModel(p.board);
    EXPECT_EQ(ShooterColors::findBubbleTypeVecInView(*model, p.rowCount), p.inView);
    EXPECT_EQ(ShooterColors::findBubbleTypeVecInViewLine(*model, p.rowCount), p.inViewLine);
    // The line search leaves no marks behind.
    for (int r = 0; r <= p.rowCount; ++r) {
        // Marks left on the model could mislead the next search on the same board. The loop
        // includes the row just below the last one.
        for (int c = 0; c < 11; ++c)
            EXPECT_EQ(model->tileAt(r, c).searchMark, 0) << r << "," << c;
    }
}

// 14 rows; with rowCount 14 the window is rows 14 to 3.
constexpr const char* kTallBoard =
    "6 6\n"
    ".\n.\n"
    "1 2c5\n"
    ".\n.\n.\n.\n.\n.\n.\n.\n.\n.";

// In the board text "2c6" is colour 2 with second colour 6, and an "l" part makes a laser bubble,
// which hides both of its colours. In the tall board the 6s of row 0 lie above the window, which
// ends at row 3, so only 1, 2 and 5 are found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorsInView,
    ::testing::Values(
        ViewCase{"ColoursAndSecondColoursAscending", "1 2c6 . 3 . 4", 1, {1, 2, 3, 4, 6}, {1, 2, 3, 4, 6}},
        // (0,0) touches no open cell: its neighbours (0,1) and (1,0) hold bubbles.
        ViewCase{"OnlyBubblesBorderingOpenSpace", "4 2c6 .\n1", 2, {1, 2, 4, 6}, {1, 2, 6}},
        ViewCase{"SpecialsAndLasersShowNoColour", "9 200 13 3l1 5c2l2 16", 1, {}, {}},
        ViewCase{"RowsAboveTheWindowOnlyWhenItIsEmpty", kTallBoard, 14, {1, 2, 5}, {1, 2, 5}},
        ViewCase{
            "EmptyWindowFallsBackToTheWholeBoard", "6 6\n.\n.\n.\n.\n.\n.\n.\n.\n.\n.\n.\n.\n.", 14, {6}, {}},
        // Row 1 is full: the colours of row 0 are on the board but out of reach.
        ViewCase{"WalledOffColoursAreNotInTheLine",
                 "3 3 3 3 3 3 3 3 3 3 3\n1 1 1 1 1 1 1 1 1 1 1",
                 2,
                 {1, 3},
                 {1}},
        // The hole at (1,1) is closed off from below: the 5s around it are out of reach.
        ViewCase{"ClosedPocket",
                 "5 5 5 5 5 5 5 5 5 5 5\n4 . 4 4 4 4 4 4 4 4 4\n4 4 4 4 4 4 4 4 4 4 4",
                 3,
                 {4, 5},
                 {4}},
        ViewCase{"LasersNeverBorderTheLine", "1l1 1l1 1l1 1l1 1l1 1l1 1l1 1l1 1l1 1l1 1l1\n", 1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShooterColors, WonWhenOnlyLaserBubblesKeepAColour) {
    auto model = boardtext::parseModel("3l2 4l1\n9 13");
    EXPECT_TRUE(ShooterColors::findBubbleTypeVecInView(*model, 2).empty());
    // Tile (1,1) is the special 13. Its own type shows no colour, but a second colour on it
    // counts, so the list is no longer empty.
    model->tile(1, 1)->set(Property::SecondColor, 2);
    EXPECT_EQ(ShooterColors::findBubbleTypeVecInView(*model, 2), Colors({2}));
}

// --- Dealing ---

TEST(ShooterDeal, PresetSequenceComesFirstWhateverTheBoardShows) {
    // Taken from the front, one per call, with either value of the flag. The counts stay empty
    // because preset balls are not entered; once the preset is used up, the board's only colour,
    // 3, is dealt.
    std::vector<int> preset{6, 6, 1};
    std::map<int, int> counts;
    RandomObject random;
    random.randSeed(7);
    const Colors board{3};
    EXPECT_EQ(ShooterColors::chooseBallType(preset, counts, false, random, board), 6);
    EXPECT_EQ(ShooterColors::chooseBallType(preset, counts, true, random, board), 6);
    EXPECT_EQ(ShooterColors::chooseBallType(preset, counts, false, random, board), 1);
    EXPECT_TRUE(preset.empty());
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(ShooterColors::chooseBallType(preset, counts, false, random, board), 3);
}

TEST(ShooterDeal, NoColoursGiveBlue) {
    std::vector<int> preset;
    std::map<int, int> counts;
    RandomObject random;
    // Colour 1 is the answer in both modes, so a caller gets a valid ball even from an empty list.
    EXPECT_EQ(ShooterColors::chooseBallType(preset, counts, true, random, {}), 1);
    EXPECT_EQ(ShooterColors::chooseBallType(preset, counts, false, random, {}), 1);
}

TEST(ShooterDeal, WithAiTheSourcePicksUniformly) {
    std::vector<int> preset;
    std::map<int, int> counts;
    RandomObject random, twin;
    random.randSeed(1234);
    twin.randSeed(1234);
    const Colors colors{2, 4, 5};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ShooterColors::chooseBallType(preset, counts, true, random, colors),
                  colors[twin.rand() % 3]);
    // Picks made with the flag set do not enter the balance counts.
    EXPECT_TRUE(counts.empty());
}

TEST(ShooterDeal, BalancedPickWeighsColoursDealtLessOften) {
    // Counts blue 1, red 3 (S = 4): weights blue 3, red 1. Two draws: a default index, then t = r2 mod 4.
    for (int seed = 1; seed <= 40; ++seed) {
        std::vector<int> preset;
        std::map<int, int> counts{{1, 1}, {6, 3}};
        RandomObject random, twin;
        random.randSeed(seed);
        twin.randSeed(seed);
        // Skips the default-index draw, so that the next value is the one that decides by weight.
        twin.rand();
        const int t = twin.rand() % 4;
        // Each weight is S minus the colour's count: 4 - 1 = 3 and 4 - 3 = 1. So t of 0, 1 or 2
        // gives blue and 3 gives red.
        const int expected = t < 3 ? 1 : 6;
        EXPECT_EQ(ShooterColors::chooseBallType(preset, counts, false, random, {1, 6}), expected) << seed;
        // Only the dealt colour goes up: blue from 1 to 2, or red from 3 to 4.
        EXPECT_EQ(counts[expected], expected == 1 ? 2 : 4);
    }
}

TEST(ShooterDeal, BalancedPickWithEqualCountsIsTheDefaultIndex) {
    std::vector<int> preset;
    std::map<int, int> counts;
    RandomObject random, twin;
    random.randSeed(99);
    twin.randSeed(99);
    const Colors colors{1, 3, 5};
    // All counts 0: one draw decides; the missing counts are entered.
    const int first = ShooterColors::chooseBallType(preset, counts, false, random, colors);
    // With S = 0 there are no weights to draw from, so the default index stands. The twin must
    // make exactly one draw to match.
    EXPECT_EQ(first, colors[twin.rand() % 3]);
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[first], 1);
}

TEST(ShooterDeal, BalancedPickEvensOutOverALevel) {
    std::vector<int> preset;
    std::map<int, int> counts;
    RandomObject random;
    random.randSeed(5);
    const Colors colors{1, 2, 3, 4};
    for (int i = 0; i < 400; ++i)
        ShooterColors::chooseBallType(preset, counts, false, random, colors);
    for (int color : colors) {
        // An even split is 400 / 4 = 100 each; the limits allow 81 to 119. The fixed seed makes
        // the outcome the same on every run.
        EXPECT_GT(counts[color], 80) << color;
        EXPECT_LT(counts[color], 120) << color;
    }
}

}  // namespace
