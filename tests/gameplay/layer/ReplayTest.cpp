// Replays: a level file written from its readable description, a seed and a list of shot angles,
// played on the real play layer with real touches and the frame driver until the level is over (or
// the last shot has come to rest). Each ends in a board hash, a score, the shots left and the stars.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "ShotFixture.h"
#include "engine/services/random.h"
#include "gameplay/level/LevelLoad.h"
#include "levelwriter/LevelText.h"

namespace {

struct Replay {
    const char* name;
    const char* level;  // the level writer's readable form of a one-level file
    uint32_t seed;
    std::vector<float> angles;
    int skipAfter;  // on a win, tap the skip button once this many shots are left (-1: never)
    uint64_t boardHash;
    int score;
    int shotsLeft;
    int stars;
};

void PrintTo(const Replay& replay, std::ostream* os) {
    *os << replay.name;
}

// FNV-1a over every cell's data (its length first): the whole board, marks left out.
uint64_t boardHash(const LevelModel& model) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (int r = 0; r < LevelModel::kRows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c) {
            const TileData& data = model.tileAt(r, c).data;
            mix(static_cast<uint8_t>(data.size()));
            for (uint8_t byte : data)
                mix(byte);
        }
    }
    return h;
}

// clang-format off
const Replay kReplays[] = {
    // One blue ball takes the last blue pair: won with 4 shots left, fired off for 1200.
    {"PlainThreeMatchWin",
     "file ORVVER 3\nlevel\nformat 4\nstars 100 500 2000\npreset 1 6 6\nshots 5\ngrid\n"
     ". . . . . 1 1 . . . .\nend\n",
     1, {270}, -1, 0x6db1cb351bdb1893, 1300, 0, 2},
    // The match takes the support of a green pair, which falls for 600.
    {"CutOffClusterFalls",
     "file ORVVER 3\nlevel\nformat 4\nstars 100 500 2000\npreset 1 6 6\nshots 10\ngrid\n"
     "6 . . . . 2 2 . . . .\n. . . . . 2 . . . . .\n. . . . . 1 1 . . . .\n. . . . . . 3 . . . .\n"
     ". . . . . . 3 . . . .\nend\n",
     1, {270}, -1, 0x0c30366d41a99075, 660, 9, 2},
    // Two shots that match nothing: out of shots, the continue offer opens.
    {"OutOfShots",
     "file ORVVER 3\nlevel\nformat 4\nstars 100 500 2000\npreset 6 6 6\nshots 2\ngrid\n"
     "1 2 3 4 5 1 2 3 4 5 1\nend\n",
     1, {270, 250}, -1, 0x4658cb8605796771, 0, 0, 0},
    // Won with 12 shots left; the skip is tapped with 8 still to go: all 12 count.
    {"WinFireworkWithSkip",
     "file ORVVER 3\nlevel\nformat 4\nstars 1000 2000 5000\npreset 1 6 6\nshots 13\ngrid\n"
     ". . . . . 1 1 . . . .\nend\n",
     1, {270}, 8, 0x6db1cb351bdb1893, 4600, 0, 2},
    // Random colours resolved from the seed, the shooter dealing from the colours in view.
    {"SeededRandomBoardThreeShots",
     "file ORVVER 3\nlevel\nformat 4\nstars 100 200 300\ncolors 1 1 1 0 0 0\nshots 20\ngrid\n"
     "31 31 31 31 31 31 31 31 31 31 31\n31 31 31 31 31 31 31 31 31 31\n31 31 31 31 31 31 31 31 31 31 31\nend\n",
     7, {270, 240, 300}, -1, 0xf81b3e61794b82f9, 80, 17, 0},
};
// clang-format on

class ReplayTest : public ShotFixture, public ::testing::WithParamInterface<Replay> {
protected:
    // The layer on the file's level, as the HUD would start it.
    void startReplay(const Replay& replay) {
        const levelwriter::Result file = levelwriter::writeText(replay.level);
        ASSERT_TRUE(file.ok()) << file.error;
        loader.loadData(file.bytes, replay.name);
        const LevelMeta* level = loader.getLevelMeta(1);
        ASSERT_NE(level, nullptr);
        engine::seedRandom(replay.seed);
        layer = GameLayer::create();
        layer->random->randSeed(static_cast<int>(replay.seed));
        layer->initWith(form, level);
        stage()->add(layer);
        finishEnterAnimation();
    }
    bool readyToShoot() {
        return phase() == "waiting" && layer->isTouchOn() && layer->gameState == GameLayer::kPlaying;
    }
    bool over() {
        return layer->winShown || layer->gameState == GameLayer::kOutOfShots ||
               (readyToShoot() && layer->boardStable);
    }

    LevelLoad loader;
};

TEST_P(ReplayTest, EndsAsRecorded) {
    const Replay& replay = GetParam();
    startReplay(replay);
    for (float angle : replay.angles) {
        ASSERT_TRUE(frames().runUntil([this] { return readyToShoot(); }, 600)) << angle;
        input().press(aimPoint(angle));
        input().release(aimPoint(angle));
        frames().step();
        ASSERT_TRUE(
            frames().runUntil([this] { return over() || layer->gameState != GameLayer::kPlaying; }, 1200));
    }
    if (replay.skipAfter >= 0) {
        ASSERT_TRUE(frames().runUntil(
            [&] { return layer->gameState == GameLayer::kWon && layer->remainingbubble == replay.skipAfter; },
            600));
        const cc::UITouchCallback& skip = hud("bt10")->getTouchEndCallback();
        ASSERT_TRUE(skip);
        skip(hud("bt10"));
    }
    ASSERT_TRUE(frames().runUntil([this] { return over(); }, 1200));
    frames().advance(1.0);  // whatever was still on its way
    const uint64_t hash = boardHash(*layer->levelModel);
    EXPECT_EQ(hash, replay.boardHash) << std::hex << hash << std::dec << "\n"
                                      << boardtext::render(*layer->levelModel, layer->rowCount + 1);
    EXPECT_EQ(layer->score, replay.score);
    EXPECT_EQ(layer->remainingbubble, replay.shotsLeft);
    EXPECT_EQ(layer->getStarNum(), replay.stars);
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayTest, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
