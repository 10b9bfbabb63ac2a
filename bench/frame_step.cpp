// One frame of a play-sized scene: 1,100 nodes (the bubbles of a board) of which 300 run actions.
// Goal: under 0.5 ms per frame in a release build.
//
// The nodes are plain nodes: sprites belong to the media layer, which adds its own draw commands on
// top of this (recording is off here, as in the game).
#include <benchmark/benchmark.h>

#include "engine/core/actions/act.h"
#include "engine/view/scene.h"
#include "testing/harness.h"

namespace {

using namespace engine;

void BM_FrameStep(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int animated = static_cast<int>(state.range(1));
    test::HarnessOptions options;
    options.recordDraw = false;
    options.checkLeaks = false;
    options.captureLog = false;
    test::Harness harness(options);
    Scene* scene = Scene::create();
    harness.context().scenes().run(scene);
    Node* board = Node::create();
    scene->add(board);
    for (int i = 0; i < nodes; ++i) {
        Node* bubble = Node::create();
        bubble->setContentSize({60, 60});
        bubble->setAnchor({0.5f, 0.5f});
        bubble->setPosition(float(i % 11) * 64, float(i / 11) * 56);
        board->add(bubble, 0, i);
        if (i < animated) {
            bubble->run(
                act::repeatForever(act::sequence({act::moveBy(0.5, {8, 0}), act::moveBy(0.5, {-8, 0})})));
        }
    }
    harness.frames().step();
    for (auto _ : state)
        harness.frames().step();
    state.counters["actions"] = double(harness.context().actions().totalCount());
}
BENCHMARK(BM_FrameStep)->Args({1100, 300})->Args({1100, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
