// One aim walk on a full board at a shallow angle: the ball crosses the open space twice, bouncing
// off both walls, before it meets the lowest row. A touch move runs one such walk.
#include <benchmark/benchmark.h>

#include "gameplay/aim/AimWalk.h"
#include "gameplay/aim/BoardCollider.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/BoardGeometry.h"

namespace {

constexpr int kRows = 20;

struct Field {
    LevelModel model;
    BoardGeometry geometry;
    AimWalkInput input;

    Field() {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < LevelModel::kCols; ++c)
                model.tile(r, c)->setType(1 + (r * 3 + c) % 6);
        }
        model.rows = kRows;
        geometry.boardLeft = 5;
        geometry.levelRows = kRows;
        geometry.baseY = BoardGeometry::computeBaseY(1280, kRows);
        geometry.rowOffset = 0;
        input.origin = {360, 200};
        input.angle = 200;
        input.limits = {-360, 360, 1100, -254};
    }
};

void BM_AimWalkShallowFullBoard(benchmark::State& state) {
    static Field field;
    const BoardCollider collider(field.model, field.geometry, kRows);
    AimWalkResult out;
    for (auto _ : state) {
        AimWalk::walk(field.input, collider, out);
        benchmark::DoNotOptimize(out.pathPoints.data());
    }
    state.counters["bounces"] = static_cast<double>(out.pathPoints.size() - 1);
    state.counters["steps"] = static_cast<double>(out.dotPoints.size());
}
BENCHMARK(BM_AimWalkShallowFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
