// One shot per case, on the real play layer: aim at an angle, release, let the board come to rest.
// Every board keeps a red bubble in the top-left corner, so no shot here wins the level.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ShotFixture.h"

namespace {

struct ShotCase {
    const char* name;
    const char* board;
    uint32_t ball;
    float angle;
    IntCoord landing;
    const char* group;  // found at the landing, special neighbours included
    const char* after;  // the board at rest, rows 0 to 3
    int score;
    int combo;
};

void PrintTo(const ShotCase& shot, std::ostream* os) {
    *os << shot.name;
}

// Straight up (270) from the chamber a ball meets (2, 5) and lands in (3, 5), touching (2, 5) and
// (2, 6); (1, 5) holds both up, hanging from (0, 5) and (0, 6).
// clang-format off
const ShotCase kShots[] = {
    {"ThreeOfAColour", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1 1", 1, 270, {3, 5}, "3,5 2,5 2,6",
     "6 . . . . 2 2\n. . . . . 2\n\n\n", 60, 1},
    {"TwoAreNoGroup", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1 2", 1, 270, {3, 5}, "",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . 1 2\n. . . . . 1\n", 0, 0},
    {"SecondColourMatches", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1 3c1", 1, 270, {3, 5}, "3,5 2,5 2,6",
     "6 . . . . 2 2\n. . . . . 2\n\n\n", 60, 1},
    {"SlimeNextToTheBallIsSkipped", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1s 1s", 1, 270, {3, 5}, "",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . 1s 1s\n. . . . . 1\n", 0, 0},
    {"StoneStopsTheGroupAndBreaksOneLevel", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1t2 1", 1, 270, {3, 5}, "2,5",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . 1t 1\n. . . . . 1\n", 0, 0},
    {"WaterIsWashedOffTheBubbleStays", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1w 1", 1, 270, {3, 5}, "3,5 2,5 2,6",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . 1\n\n", 40, 1},
    {"FireCoverFillsTheFireBar", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1f 1", 1, 270, {3, 5}, "3,5 2,5 2,6",
     "6 . . . . 2 2\n. . . . . 2\n\n\n", 60, 7},
    {"ChainLosesALevelTheBubbleStays", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1h2 1", 1, 270, {3, 5}, "3,5 2,5 2,6",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . 1h\n\n", 40, 1},
    {"IceBreaksAndFreezesANeighbour", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1i 1", 1, 270, {3, 5}, "3,5 2,5 2,6",
     "6 . . . . 2 2\n. . . . . 2i\n. . . . . 1\n\n", 40, 1},
    // The ball enters the ring of the blue laser it passes: caught, it drops off for 300 and the laser
    // takes a new colour.
    {"LaserOfTheBallsColourCatchesIt", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1l 1", 1, 270, {3, 5}, "",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . 2l 1\n\n", 300, 0},
    // (The turn's flip step then opens the gate.)
    {"ClosedGateNeverMatches", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1p2 1", 1, 270, {3, 5}, "",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . 1p 1\n. . . . . 1\n", 0, 0},
    {"OpenGateMatches", "6 . . . . 2 2\n. . . . . 2\n. . . . . 1p 1", 1, 270, {3, 5}, "3,5 2,5 2,6",
     "6 . . . . 2 2\n. . . . . 2\n\n\n", 60, 1},
    {"SlimeBombSpreadsPastBlocking", "6 . . . . 2 2\n. . . . . 2\n. . . . . 26 2b", 1, 270, {3, 5}, "2,5",
     "6 . . . . 2 2\n. . . . . 2s\n. . . . . . 2b\n. . . . . 1s\n", 0, 1},
    {"BombClearsItsRangeButNotRocks", "6 . . . . 2 2\n. . . . 9 2\n. . . . 3 9 2", 200, 270, {3, 5},
     "3,5 1,5 2,4 2,6", "6 . . . . 2 2\n. . . . 9\n. . . . . 9\n\n", 60, 0},
    {"FireBallBurnsThroughButNotRocks", "6 . . . . 2 2\n. . . . . 2 9\n. . . . . 3 2", 201, 270, IntCoord::NPOS, "",
     "6 . . . . . 2\n. . . . . . 9\n. . . . . . 2\n\n", 150, 0},
    // The rock left alone at (2, 1) then falls for 300.
    {"LightningClearsItsRowButNotRocks", "6 . . . . 2 2\n. . . . . 2\n2 9 . . . 202 9 3", 1, 270, {3, 5}, "2,5",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . . 9\n. . . . . 1\n", 340, 1},
    {"RainbowDyesItsNeighbours", "6 . . . . 2 2\n. . . . . 2\n. . . . . 16 9", 1, 270, {3, 5}, "2,5",
     "6 . . . . 6 5\n. . . . . 5\n. . . . . . 9\n. . . . . 3\n", 0, 1},
    {"SingleColourSpreadsTheBallsColour", "6 . . . . 2 2\n. . . . . 2\n. . . . . 15 9", 1, 270, {3, 5}, "2,5",
     "6 . . . . 1 1\n. . . . . 1\n. . . . . 1 9\n. . . . . 1\n", 0, 1},
    {"BlackHoleSwallowsTheBall", "6 . . . . 2 2\n. . . . . 2\n. . . . . 12 9", 1, 270, {3, 5}, "",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . 12 9\n\n", 0, 0},
    {"CloudGoesAtTheTouch", "6 . . . . 2 2\n. . . . . 2\n. . . . . 13 9", 1, 270, {3, 5}, "",
     "6 . . . . 2 2\n. . . . . 2\n. . . . . . 9\n. . . . . 1\n", 20, 1},
    // The group dies, the lava above it bursts: 60, its own cell 20, the two it reaches 40.
    {"LavaNextToTheGroupBursts", "6 . . . . 2 2\n. . . . . 14\n. . . . . 1 1", 1, 270, {3, 5}, "3,5 2,5 2,6",
     "6\n\n\n\n", 120, 1},
    {"InkPotDiesPlainlyWithoutDyeing", "6 . . . . 2 2\n. . . . . 2 9\n. . . . . 33 9", 200, 270, {3, 5},
     "3,5 1,5 2,5", "6 . . . . 2 2\n. . . . . . 9\n. . . . . . 9\n\n", 40, 0},
    {"AddStepDiesPlainly", "6 . . . . 2 2\n. . . . . 2 9\n. . . . . 40 9", 200, 270, {3, 5}, "3,5 1,5 2,5",
     "6 . . . . 2 2\n. . . . . . 9\n. . . . . . 9\n\n", 40, 0},
};
// clang-format on

class ShotTable : public ShotFixture, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTable, LandsMatchesAndResolves) {
    const ShotCase& c = GetParam();
    startShotLevel(c.board, {c.ball, 6, 6});
    const ShotOutcome out = shoot(c.angle);
    ASSERT_TRUE(out.settled);
    EXPECT_EQ(out.landing, c.landing);
    EXPECT_EQ(out.group, c.group);
    EXPECT_EQ(out.board, c.after);
    EXPECT_EQ(out.score, c.score);
    EXPECT_EQ(out.combo, c.combo);
    EXPECT_EQ(form->getShownScore(), c.score);
    // The turn end takes the shot; no destroyed bubble gives or takes one (add-step bubbles die
    // plainly).
    EXPECT_EQ(out.shotsUsed, -1);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotTable, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
