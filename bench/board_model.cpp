// Board searches on a full 100 x 11 board: the strict colour group of a placed ball, and the
// connectivity pass of the falling logic (every bubble's group, whatever its colour). Each iteration
// clears the search marks first, as the callers do.
#include <benchmark/benchmark.h>

#include <random>

#include "gameplay/board/LevelModel.h"

namespace {

LevelModel& fullBoard(bool oneColor) {
    static LevelModel boards[2];
    LevelModel& model = boards[oneColor ? 1 : 0];
    if (model.tileAt(0, 0).occupied()) return model;
    std::mt19937 gen(42);
    for (int r = 0; r < LevelModel::kRows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c) {
            // The mixed board has six colours and about one hole in ten (never in row 0).
            if (!oneColor && r > 0 && gen() % 10 == 0) continue;
            model.tile(r, c)->setType(oneColor ? 1 : 1 + static_cast<int>(gen() % 6));
        }
    }
    return model;
}

void BM_ContactSearchOneColor(benchmark::State& state) {
    LevelModel& model = fullBoard(true);
    LevelModel::CellList out;
    out.reserve(LevelModel::kRows * LevelModel::kCols);
    for (auto _ : state) {
        model.clearSearchMarks(0, LevelModel::kRows - 1);
        out.clear();
        model.findContactBubble({LevelModel::kRows - 1, 5}, 1, true, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cells"] = static_cast<double>(out.size());
}
BENCHMARK(BM_ContactSearchOneColor)->Unit(benchmark::kMicrosecond);

void connectivity(benchmark::State& state, bool oneColor) {
    LevelModel& model = fullBoard(oneColor);
    LevelModel::CellList group;
    group.reserve(LevelModel::kRows * LevelModel::kCols);
    size_t groups = 0;
    for (auto _ : state) {
        model.clearSearchMarks(0, LevelModel::kRows - 1);
        groups = 0;
        for (int r = LevelModel::kRows - 1; r >= 0; --r) {
            for (int c = 0; c < LevelModel::kCols; ++c) {
                const TileModel& t = model.tileAt(r, c);
                if (!t.occupied() || t.searchMark != 0 || t.dropMark != 0) continue;
                group.clear();
                model.findContactBubble({r, c}, -1, false, group);
                ++groups;
                benchmark::DoNotOptimize(group.data());
            }
        }
    }
    state.counters["groups"] = static_cast<double>(groups);
}

void BM_ConnectivityOneColor(benchmark::State& state) {
    connectivity(state, true);
}
void BM_ConnectivityMixed(benchmark::State& state) {
    connectivity(state, false);
}
BENCHMARK(BM_ConnectivityOneColor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectivityMixed)->Unit(benchmark::kMicrosecond);

}  // namespace
