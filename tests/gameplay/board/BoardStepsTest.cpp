#include <gtest/gtest.h>

#include <cstdlib>

#include "BoardText.h"

namespace {

using boardtext::parseModel;
using boardtext::render;
using boardtext::renderCells;

// --- Water ---

struct WaterCase {
    const char* name;
    const char* board;  // the water cell is (1,1), an odd row: neighbours (0,1) (0,2) (1,0) (1,2) (2,1) (2,2)
    const char* after;  // rows 0..2 after one spread; "" when nothing spreads
};

class WaterSpread : public ::testing::TestWithParam<WaterCase> {};

TEST_P(WaterSpread, WetsTheFirstQualifyingNeighbourOnly) {
    auto model = parseModel(GetParam().board);
    const std::string before = render(*model, 3);
    LevelModel::CellList reported;
    const bool spread = model->waterSpread({1, 1}, [&](const IntCoord& c) { reported.push_back(c); });
    const std::string expected = *GetParam().after ? GetParam().after : before;
    EXPECT_EQ(render(*model, 3), expected);
    EXPECT_EQ(spread, *GetParam().after != 0);
    EXPECT_EQ(reported.size(), spread ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaterSpread,
    ::testing::Values(WaterCase{"TableOrder", ". 1 2\n3 4w 5\n6 6", ". 1w 2\n3 4w 5\n6 6\n"},
                      // Blocked or unfit cells are passed over: rock without second colour, slime, stone,
                      // fire, chain, ice, laser, blocking, a closed gate, existing water, an empty cell.
                      WaterCase{"SkipsUnfitCells", ". 1s 2t\n3f 4w 5h\n. 6i 6l", ""},
                      WaterCase{"SkipsMoreUnfitCells", ". 1b 2p2\n3w 4w _\n. 9", ""},
                      WaterCase{"RockWithSecondColourQualifies", ". 9 9c2\n3f 4w", ". 9 9c2w\n3f 4w\n\n"},
                      WaterCase{"OpenGateQualifies", ". 1p2 2p1\n3w 4w", ". 1p2 2wp\n3w 4w\n\n"},
                      WaterCase{"NoNeighbours", ". . .\n. 4w", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Ice ---

TEST(IceSpread, FreezesAtMostTwoFitNeighbours) {
    // (1,1) odd: fit neighbours (0,1) colour, (0,2) grey, (1,0) second colour only, (2,2) colour;
    // (1,2) is marked for destruction, (2,1) is a rock.
    const char* board = ". 1 7\n0c2 3i 4\n. 9 5";
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::srand(seed);
        auto model = parseModel(board);
        model->tile(1, 2)->destroyMark = 1;
        LevelModel::CellList frozen;
        model->iceSpread({1, 1}, [&](const IntCoord& c) { frozen.push_back(c); });
        ASSERT_EQ(frozen.size(), 2u) << "seed " << seed;
        for (const IntCoord& c : frozen) {
            EXPECT_EQ(model->tileAt(c).get(Property::Ice), 1);
            EXPECT_TRUE(c != IntCoord(1, 2) && c != IntCoord(2, 1)) << renderCells(frozen);
        }
        EXPECT_NE(frozen[0], frozen[1]);
        EXPECT_EQ(model->tileAt(1, 2).get(Property::Ice), 0);
    }
}

TEST(IceSpread, FreezesWhatThereIsWhenFewerQualify) {
    std::srand(3);
    auto model = parseModel(". 1w 2\n9 3i 4s\n. 14 5t");
    LevelModel::CellList frozen;
    model->iceSpread({1, 1}, [&](const IntCoord& c) { frozen.push_back(c); });
    EXPECT_EQ(renderCells(frozen), "0,2");  // lava (14) is no colour; water, slime and stone block
    EXPECT_EQ(render(*model, 3), ". 1w 2i\n9 3i 4s\n. 14 5t\n");
}

// --- Count-down ---

struct CountdownCase {
    const char* board;
    int reported;  // -1: no callback
    const char* after;
};

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, TicksOrTurnsToRock) {
    auto model = parseModel(GetParam().board);
    int reported = -1;
    int calls = 0;
    model->countdown({0, 0}, [&](const IntCoord& c, int left) {
        EXPECT_EQ(c, IntCoord(0, 0));
        reported = left;
        ++calls;
    });
    EXPECT_EQ(reported, GetParam().reported);
    EXPECT_LE(calls, 1);
    EXPECT_EQ(render(*model, 1), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, Countdown,
                         ::testing::Values(CountdownCase{"3d3c2", 2, "3c2d2\n"},
                                           CountdownCase{"3d2", 1, "3d\n"},
                                           // At the end every property goes and the bubble is a rock.
                                           CountdownCase{"3d1c2wi", 0, "9\n"}, CountdownCase{"5", 0, "9\n"},
                                           CountdownCase{".", -1, "\n"}));

TEST(Countdown, RockKeepsTheTileLength) {
    auto model = parseModel("3d1");
    model->countdown({0, 0}, nullptr);
    EXPECT_EQ(model->tileAt(0, 0).data, TileData({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    model->countdown({100, 0}, [](const IntCoord&, int) { ADD_FAILURE() << "outside the grid"; });
}

}  // namespace
