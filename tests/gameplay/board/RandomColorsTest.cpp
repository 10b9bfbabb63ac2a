/*
 * Checks how a level record becomes a playable board: which colours form the pool, what is copied
 * at construction, and how placeholder cells turn into real bubbles. The pool is settled when the
 * model is built, and resetRandBall later draws from it. Two inputs steer the result: the
 * RandomObject, whose draws are consumed in board order, and a shuffle seed that affects just the
 * group placeholders 17 to 21. Exact boards are expected for fixed seeds; other tests run many
 * seeds and check rules that must hold for each.
 */
#include <gtest/gtest.h>

#include <set>

#include "BoardText.h"
#include "engine/services/clock.h"
#include "gameplay/level/RandomObject.h"

namespace {

using boardtext::parseMeta;
using boardtext::parseModel;
using boardtext::render;

// Each call gives a new generator, so two models seeded alike start from the same draw and do not
// use up each other's numbers.
std::shared_ptr<RandomObject> seeded(int seed) {
    auto random = RandomObject::create();
    random->randSeed(seed);
    return random;
}

// --- Colour pool ---

struct PoolCase {
    const char* board;
    // Six digits, one per colour: digit i, counted from 0, switches on colour i + 1, so 001001
    // gives 3 and 6. With 000000 the board decides.
    const char* flags;
    // Order counts in the comparison: the board 4 6 5 4 must give 4, 5, 6, ascending and without
    // the repeat.
    std::vector<uint8_t> pool;
};

class ColorPool : public ::testing::TestWithParam<PoolCase> {};

TEST_P(ColorPool, ComesFromTheBoardOrTheFlags) {
    EXPECT_EQ(parseModel(GetParam().board, GetParam().flags)->colorPool, GetParam().pool);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorPool,
                         ::testing::Values(
                             // Fewer than three colours: 6, 1, 5, 3 and 2 join (never 4).
                             PoolCase{"2 4 4", "", {1, 2, 3, 4, 5, 6}}, PoolCase{"", "", {1, 2, 3, 5, 6}},
                             PoolCase{"4", "", {1, 2, 3, 4, 5, 6}},
                             // Three or more colours are kept as they are.
                             PoolCase{"3 1\n. 2", "", {1, 2, 3}}, PoolCase{"4 6 5 4", "", {4, 5, 6}},
                             // Specials and placeholders are not colours; second colours do not count.
                             PoolCase{"7 14 31 17 200 1c4", "", {1, 2, 3, 5, 6}},
                             // Any flag replaces the pool exactly.
                             PoolCase{"1 2 4 5", "001001", {3, 6}}, PoolCase{"1 2 3", "000100", {4}},
                             PoolCase{"1 2 3", "000000", {1, 2, 3}}));

// --- Construction ---

TEST(LevelModelBuild, CopiesTheRecordAndClampsLasers) {
    // Laser 9 lies above the limit and must come out as 6; laser 6 stays.
    auto meta = parseMeta("1l9 2l6 3\n4");
    meta->shots = 25;
    meta->starScore1 = 100;
    meta->starScore2 = 200;
    meta->starScore3 = 300;
    meta->difficulty = 3;
    meta->twoColor = true;
    meta->presetBalls = {0, 3, 0, 200, 5};
    meta->colorFlags = {0, 1, 0, 0, 0, 0};
    meta->cells[2][0] = TileData(13, 1);                         // beyond rows: never copied
    meta->cells[0][3] = TileData{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // too short for a laser byte
    const LevelModel model(*meta);

    EXPECT_EQ(model.shots, 25u);
    EXPECT_EQ(model.starScore1, 100u);
    EXPECT_EQ(model.starScore2, 200u);
    EXPECT_EQ(model.starScore3, 300u);
    EXPECT_EQ(model.difficulty, 3u);
    EXPECT_TRUE(model.twoColor);
    EXPECT_EQ(model.rows, 2u);
    EXPECT_EQ(model.colorFlags[1], 1u);
    // Zeros are dropped from the preset balls and the rest keep their order; 200 stays although it
    // is no colour.
    EXPECT_EQ(model.presetBalls, (std::vector<int>{3, 200, 5}));
    // Three rows are rendered although the level has two, so the empty third line shows that the
    // cell put at row 2 was left behind.
    EXPECT_EQ(render(model, 3), "1l6 2l6 3 1\n4\n\n");
    EXPECT_EQ(model.tileAt(0, 3).data.size(), 10u);
    for (const auto& row : model.tiles) {
        for (const TileModel& t : row)
            EXPECT_EQ(t.searchMark + t.destroyMark + t.dropMark, 0);
    }
}

// --- Random placeholders ---

TEST(ResetRandBall, ResolvesCellsInBoardOrderFromTheSharedSource) {
    // Seed 2: five group draws, then per cell a value and its colour draws, row by row.
    const char* board = "31 39 31c2 31 31 31 31c3";
    // The result is pinned draw by draw: one draw more, less or in another place shifts the cells
    // after it.
    auto plain = parseModel(board, "111111");
    plain->resetRandBall(seeded(2), 1);
    EXPECT_EQ(render(*plain, 1), "5 41 5c2 2 1 4 2c3\n");

    auto meta = parseMeta(board);
    meta->colorFlags = {1, 1, 1, 1, 1, 1};
    meta->twoColor = true;
    LevelModel twoColor(*meta);
    // Second colours cost draws of their own from the same source, so the fourth cell turns from 2
    // into 6c4 although the seed is the same.
    twoColor.resetRandBall(seeded(2), 1);
    EXPECT_EQ(render(twoColor, 1), "5c2 41 5c2 6c4 2 6 2c3\n");
}

TEST(ResetRandBall, WithoutAShuffleSeedTheEnginesClockGivesIt) {
    const char* board = "17 18 19 20 21 17 18 19 20 21 17";
    auto meta = parseMeta(board);
    auto clock = std::make_shared<engine::ManualClock>(1704067200);
    engine::setClock(clock);
    LevelModel a(*meta), b(*meta), c(*meta);
    a.resetRandBall(seeded(7));
    b.resetRandBall(seeded(7));
    // The same instant of the engine's clock: the same board, however far the wall clock moved.
    EXPECT_EQ(render(a, 1), render(b, 1));
    // The clock's 1704067200 times 1000000, cut to 32 bits (270606336), must give the same board
    // as the call without a shuffle seed.
    c.resetRandBall(seeded(7), static_cast<uint32_t>(1704067200LL * 1000000));
    EXPECT_EQ(render(a, 1), render(c, 1));
    // The clock is shared by the whole engine, so the manual one must not stay set for later
    // tests.
    engine::setClock(nullptr);
}

TEST(ResetRandBall, SameSeedsResolveTheSameBoard) {
    const char* board =
        "17 18 19 20 21 31 39\n"
        "31c4 18 1 2 3 31 31\n"
        "39 39 17 21 31c1 5 6";
    auto meta = parseMeta(board);
    meta->twoColor = true;
    LevelModel a(*meta), b(*meta), c(*meta);
    a.resetRandBall(seeded(1234), 99);
    b.resetRandBall(seeded(1234), 99);
    c.resetRandBall(seeded(1234), 5);
    EXPECT_EQ(render(a, 3), render(b, 3));

    // Only the group colours depend on the shuffle seed.
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const int original = meta->cells[r][col].empty() ? 0 : meta->cells[r][col][0];
            // Cells 17 to 21 take their colour from the shuffle, so a and c may differ there.
            if (original >= 17 && original <= 21) continue;
            EXPECT_EQ(a.tileAt(r, col).data, c.tileAt(r, col).data) << r << "," << col;
        }
    }
}

TEST(ResetRandBall, GroupPlaceholdersShareOneColourAndDifferWithFiveColours) {
    for (int seed = 0; seed < 40; ++seed) {
        // Even seeds leave five colours in the pool, the fewest that can give the five
        // placeholders different ones; odd seeds have all six.
        auto model = parseModel("17 18 19 20 21\n18 17 21 . 18", seed % 2 ? "111111" : "111110");
        model->resetRandBall(seeded(seed), static_cast<uint32_t>(seed * 7919));
        const auto& t = model->tiles;
        EXPECT_EQ(t[0][1].type(), t[1][0].type());
        EXPECT_EQ(t[0][1].type(), t[1][4].type());
        EXPECT_EQ(t[0][0].type(), t[1][1].type());
        EXPECT_EQ(t[0][4].type(), t[1][2].type());
        std::set<int> groups;
        for (int c = 0; c < 5; ++c) {
            groups.insert(t[0][c].type());
            EXPECT_TRUE(isColor(t[0][c].type()));
        }
        EXPECT_EQ(groups.size(), 5u) << "seed " << seed;
    }
}

TEST(ResetRandBall, SmallPoolsKeepGroupColoursInThePool) {
    for (int seed = 0; seed < 20; ++seed) {
        auto model = parseModel("17 18 19 20 21", "010100");
        model->resetRandBall(seeded(seed), static_cast<uint32_t>(seed));
        std::set<int> groups;
        for (int c = 0; c < 5; ++c) {
            const int type = model->tileAt(0, c).type();
            EXPECT_TRUE(type == 2 || type == 4) << type;
            groups.insert(type);
        }
        // The two shuffled colours go to 17 and 18.
        EXPECT_NE(model->tileAt(0, 0).type(), model->tileAt(0, 1).type());
    }
}

TEST(ResetRandBall, RandomColourAvoidsItsSecondColour) {
    for (int seed = 0; seed < 60; ++seed) {
        auto model = parseModel("31c3 31c3 31c3 31c3", "111111");
        model->resetRandBall(seeded(seed), 1);
        for (int c = 0; c < 4; ++c) {
            const TileModel& t = model->tileAt(0, c);
            // The fixed second colour stays and the drawn type has to avoid it, or the bubble
            // would end up with one colour.
            EXPECT_NE(t.type(), 3);
            EXPECT_TRUE(isColor(t.type()));
            EXPECT_EQ(t.secondColor(), 3);
        }
    }
}

TEST(ResetRandBall, PoolWithNoOtherColourGivesItsColourAtOnce) {
    // The pool is only colour 3: drawing until a colour other than 3 would never end.
    auto model = parseModel("31c3 31", "001000");
    model->resetRandBall(seeded(7), 1);
    // Both cells become 3, and the first loses its second colour because it equals the type.
    EXPECT_EQ(render(*model, 1), "3 3\n");
}

TEST(ResetRandBall, TwoColourCellsNeverMatchTheirOwnType) {
    auto meta = parseMeta("31 31 31 31 31 31 31 31 31 31 31\n31 31 31 31 31 31 31 31 31 31 31");
    meta->twoColor = true;
    int withSecond = 0;
    for (int seed = 0; seed < 20; ++seed) {
        LevelModel model(*meta);
        model.resetRandBall(seeded(seed), 1);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 11; ++c) {
                const TileModel& t = model.tileAt(r, c);
                EXPECT_NE(t.secondColor(), t.type());
                withSecond += t.secondColor() != 0;
            }
        }
    }
    // A missing second colour reads as 0 and passes the inequality above, so some of the 440 cells
    // must really have one for the test to prove anything.
    EXPECT_GT(withSecond, 0);

    meta->twoColor = false;
    LevelModel single(*meta);
    single.resetRandBall(seeded(3), 1);
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(single.tileAt(0, c).secondColor(), 0);
}

TEST(ResetRandBall, AddStepBecomesPlusOrMinusAndOtherCellsStay) {
    std::set<int> seen;
    for (int seed = 0; seed < 10; ++seed) {
        auto model = parseModel("39 . _ 9 22 200 1c1 5c2 8w");
        model->resetRandBall(seeded(seed), 1);
        // 40 or 41 and the space after it fill three characters of the rendered row, which is why
        // the rest is compared from index 3.
        const int addStep = model->tileAt(0, 0).type();
        EXPECT_TRUE(addStep == 40 || addStep == 41);
        seen.insert(addStep);
        // A second colour equal to the type is dropped; types without a bubble stay as they are.
        EXPECT_EQ(render(*model, 1).substr(3), ". _ 9 22 200 1 5c2 8w\n");
    }
    // Ten seeds must produce both 40 and 41; a resolver stuck on one of them would pass the loop.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(RandBall, ColoursACellFromThePool) {
    auto model = parseModel("1l2 .", "000011");
    auto random = seeded(11);
    // The same two cells are coloured again and again, so a cell that already has a colour must
    // accept a new one from the pool of 5 and 6.
    for (int i = 0; i < 20; ++i) {
        model->randBall(random, {0, 0});
        model->randBall(random, {0, 1});
        model->randBall(random, {100, 1});  // outside the grid: nothing happens
        for (int c = 0; c < 2; ++c) {
            const int type = model->tileAt(0, c).type();
            EXPECT_TRUE(type == 5 || type == 6) << type;
        }
        const int color = model->randColor(random);
        EXPECT_TRUE(color == 5 || color == 6);
    }
    EXPECT_EQ(model->tileAt(0, 0).get(Property::Laser), 2);  // properties stay
    EXPECT_EQ(model->tileAt(0, 1).data.size(), 13u);         // an empty cell gets full tile data
}

}  // namespace
