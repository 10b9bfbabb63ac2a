// One shot that bursts a large group on a full board, from the ball's landing to a board at rest:
// the group search, the queued destructions and every frame of the falling phase until the board is
// stable. Logic only: the layer has no bubble nodes and no HUD, sound effects are off. Goal: under 200 us in
// a release build.
//
// ShotResolve: 30 full rows; rows 18 to 29 are blue (132 bubbles), the rows above mixed colours. A blue
// ball lands under the blue block and takes it all.
//
// ShotResolveLargeFall: 99 full rows. Rows 0 to 49 are mixed colours; rows 50 and 51 and column 10
// of rows 52 to 98 are blue (69 bubbles); columns 0 to 9 of rows 52 to 98 (470 bubbles, no blue)
// hang from the top only through the blue ones. A blue ball lands in row 99 under column 10: 70
// bubbles burst and the 470 fall.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/view/scene.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/effect/SoundManager.h"
#include "testing/harness.h"

namespace {

constexpr int kRows = 30;
constexpr int kGroupFrom = 18;

LevelModel fullBoard() {
    LevelModel model;
    std::mt19937 gen(7);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c)
            model.tile(r, c)->setType(r >= kGroupFrom ? 1 : 2 + static_cast<int>(gen() % 5));
    }
    model.rows = kRows;
    return model;
}

constexpr int kLargeRows = 99;

LevelModel boardWithLargeFall() {
    LevelModel model;
    std::mt19937 gen(5);
    for (int r = 0; r < kLargeRows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c) {
            const bool blue = r == 50 || r == 51 || (r > 51 && c == 10);
            model.tile(r, c)->setType(blue ? 1 : 2 + static_cast<int>(gen() % 5));
        }
    }
    model.rows = kLargeRows;
    return model;
}

void shotResolve(benchmark::State& state, const LevelModel& prototype, int rows, IntCoord landing) {
    engine::test::HarnessOptions options;
    options.recordDraw = false;
    options.checkLeaks = false;
    options.captureLog = false;
    engine::test::Harness harness(options);
    // Logic only: no sounds either.
    cc::SoundManager::getInstance()->setSoundCanPlay(false);
    engine::Ptr<GameLayer> layer(GameLayer::create());
    layer->levelModel = std::make_shared<LevelModel>(prototype);
    std::vector<IntCoord> group;
    group.reserve(LevelModel::kRows * LevelModel::kCols);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *layer->levelModel = prototype;
        layer->rowCount = rows;
        layer->score = 0;
        layer->boardActions.clear();
        layer->dropCount = 0;
        state.ResumeTiming();

        // The landing.
        layer->boardResolving = true;
        layer->boardStable = false;
        layer->stableNotified = false;
        layer->levelModel->tile(landing)->setType(1);
        group.clear();
        layer->findDeleteBubble(landing, 1, group);
        layer->tryDeleteBubble(group, GameLayer::Matching);
        // The falling phase, frame by frame, until the board is at rest.
        frames = 0;
        while (!layer->boardStable) {
            layer->fallingMatchUpdate(1.0f / 60.0f);
            ++frames;
        }
        benchmark::DoNotOptimize(layer->score);
    }
    state.counters["destroyed"] = static_cast<double>(group.size());
    state.counters["dropped"] = layer->dropCount;
    state.counters["frames"] = frames;
    state.counters["score"] = layer->score;
}

void BM_ShotResolve(benchmark::State& state) {
    shotResolve(state, fullBoard(), kRows, {kRows, 5});
}
BENCHMARK(BM_ShotResolve)->Unit(benchmark::kMicrosecond);

void BM_ShotResolveLargeFall(benchmark::State& state) {
    shotResolve(state, boardWithLargeFall(), kLargeRows, {kLargeRows, 10});
}
BENCHMARK(BM_ShotResolveLargeFall)->Unit(benchmark::kMicrosecond);

}  // namespace
