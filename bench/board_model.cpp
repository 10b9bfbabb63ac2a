// Board searches on a full 100 x 11 board: the strict colour group of a placed ball, the
// connectivity pass of the falling logic (every bubble's group, whatever its colour) and the falling
// search as the play layer runs it (which bubbles still hang from the top row). Each iteration clears
// the search marks first, as the callers do.
//
// Two searches run beside a plain reference written the obvious way over a byte grid, and the run
// ends with their ratios. Goals: the one-colour flood fill at most 0.5x the plain depth-first fill
// (which visits the cells in the same order), the falling search at most 0.5x a plain breadth-first
// search from the top row.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/GameLayer.h"
#include "ratio_main.h"
#include "testing/harness.h"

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

// The plain reference of the one-colour search: a byte grid of colours, a bool grid of visited
// cells, a vector as the stack of (cell, next neighbour) frames; the same neighbour order, so the
// same cells come out in the same order.
struct PlainGrid {
    std::array<std::array<uint8_t, LevelModel::kCols>, LevelModel::kRows> color{};
    std::array<std::array<bool, LevelModel::kCols>, LevelModel::kRows> visited{};
    std::array<std::vector<IntCoord>, 2> neighbours;  // even rows, odd rows

    explicit PlainGrid(const LevelModel& model) {
        for (int r = 0; r < LevelModel::kRows; ++r) {
            for (int c = 0; c < LevelModel::kCols; ++c)
                color[r][c] = static_cast<uint8_t>(model.tileAt(r, c).type());
        }
        neighbours[0] = model.neibourCoords(0, 1);
        neighbours[1] = model.neibourCoords(1, 1);
    }

    static bool inside(int r, int c) {
        return r >= 0 && r < LevelModel::kRows && c >= 0 && c < LevelModel::kCols;
    }

    void floodFill(IntCoord start, uint8_t want, std::vector<IntCoord>& out) {
        struct Frame {
            IntCoord cell;
            size_t next;
        };
        std::vector<Frame> stack;
        visited[start.row][start.col] = true;
        out.push_back(start);
        stack.push_back({start, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const std::vector<IntCoord>& around = neighbours[top.cell.row & 1];
            bool moved = false;
            while (top.next < around.size()) {
                const IntCoord n = top.cell + around[top.next++];
                if (!inside(n.row, n.col) || visited[n.row][n.col] || color[n.row][n.col] != want) continue;
                visited[n.row][n.col] = true;
                out.push_back(n);
                stack.push_back({n, 0});
                moved = true;
                break;
            }
            if (!moved) stack.pop_back();
        }
    }

    // Breadth-first from every bubble of the top row: the cells that still hang from it.
    size_t reachFromTop(std::vector<IntCoord>& queue) {
        queue.clear();
        for (int c = 0; c < LevelModel::kCols; ++c) {
            if (color[0][c] == 0) continue;
            visited[0][c] = true;
            queue.emplace_back(0, c);
        }
        for (size_t head = 0; head < queue.size(); ++head) {
            const IntCoord cell = queue[head];
            for (const IntCoord& offset : neighbours[cell.row & 1]) {
                const IntCoord n = cell + offset;
                if (!inside(n.row, n.col) || visited[n.row][n.col] || color[n.row][n.col] == 0) continue;
                visited[n.row][n.col] = true;
                queue.push_back(n);
            }
        }
        return queue.size();
    }

    void clearVisited() {
        for (auto& row : visited)
            row.fill(false);
    }
};

void BM_PlainFloodFillOneColor(benchmark::State& state) {
    LevelModel& model = fullBoard(true);
    PlainGrid grid(model);
    std::vector<IntCoord> out;
    out.reserve(LevelModel::kRows * LevelModel::kCols);
    // The same cells in the same order as the board's own search.
    LevelModel::CellList own;
    model.clearSearchMarks(0, LevelModel::kRows - 1);
    model.findContactBubble({LevelModel::kRows - 1, 5}, 1, true, own);
    grid.floodFill({LevelModel::kRows - 1, 5}, 1, out);
    if (out != own) {
        state.SkipWithError("the reference visits the cells in another order");
        return;
    }
    for (auto _ : state) {
        grid.clearVisited();
        out.clear();
        grid.floodFill({LevelModel::kRows - 1, 5}, 1, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cells"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PlainFloodFillOneColor)->Unit(benchmark::kMicrosecond);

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

// The falling search of the play layer (GameLayer::findDroppingBubble) on the full mixed board, where
// every bubble still hangs from the top row and nothing falls.
void BM_FindDroppingBubbleFull(benchmark::State& state) {
    engine::test::HarnessOptions options;
    options.recordDraw = false;
    options.checkLeaks = false;
    options.captureLog = false;
    engine::test::Harness harness(options);
    engine::Ptr<GameLayer> layer(GameLayer::create());
    layer->levelModel = std::make_shared<LevelModel>(fullBoard(false));
    layer->levelModel->rows = LevelModel::kRows;
    layer->rowCount = LevelModel::kRows;
    for (auto _ : state) {
        layer->findDroppingBubble();
        benchmark::DoNotOptimize(layer->fallingCells.data());
    }
    state.counters["falling"] = static_cast<double>(layer->fallingCells.size());
}
BENCHMARK(BM_FindDroppingBubbleFull)->Unit(benchmark::kMicrosecond);

void BM_PlainReachFromTopFull(benchmark::State& state) {
    PlainGrid grid(fullBoard(false));
    std::vector<IntCoord> queue;
    queue.reserve(LevelModel::kRows * LevelModel::kCols);
    size_t reached = 0;
    for (auto _ : state) {
        grid.clearVisited();
        reached = grid.reachFromTop(queue);
        benchmark::DoNotOptimize(queue.data());
    }
    state.counters["held"] = static_cast<double>(reached);
}
BENCHMARK(BM_PlainReachFromTopFull)->Unit(benchmark::kMicrosecond);

}  // namespace

ORV_BENCHMARK_MAIN_WITH_RATIOS({{"BM_ContactSearchOneColor", "BM_PlainFloodFillOneColor", 0.5},
                                {"BM_FindDroppingBubbleFull", "BM_PlainReachFromTopFull", 0.5}});
