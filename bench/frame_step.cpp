// One frame of a play-sized scene: 1,100 sprites (the bubbles of a board) showing sheet frames, of
// which 300 run actions. Goal: under 0.5 ms per frame in a release build.
//
// Recording is off, as in the game; sprites still refresh their quads in the visit when their look
// changes.
#include <benchmark/benchmark.h>

#include "engine/core/actions/act.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/sprite.h"
#include "engine/view/scene.h"
#include "testing/harness.h"

namespace {

using namespace engine;

void BM_FrameStep(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    const int animated = static_cast<int>(state.range(1));
    test::HarnessOptions options;
    options.recordDraw = false;
    options.checkLeaks = false;
    options.captureLog = false;
    test::Harness harness(options);
    // Six bubble frames on one 384 x 64 sheet texture.
    Texture* sheet = TextureStore::current().addRaw("bubbles.png", std::vector<uint8_t>(384 * 64 * 4, 0xFF),
                                                    384, 64, true);
    SheetFrameStore& frames = SheetFrameStore::current();
    for (int c = 0; c < 6; ++c)
        frames.add(SheetFrame::create(sheet, Rect(float(c) * 64, 0, 60, 60)),
                   "bubble_" + std::to_string(c) + ".png");
    Scene* scene = Scene::create();
    harness.context().scenes().run(scene);
    Node* board = Node::create();
    scene->add(board);
    for (int i = 0; i < sprites; ++i) {
        Sprite* bubble = Sprite::withFrameName("bubble_" + std::to_string(i % 6) + ".png");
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

// The same frame with draw recording on (what tests pay): one "sprite" command per bubble.
void BM_FrameStepRecorded(benchmark::State& state) {
    test::HarnessOptions options;
    options.checkLeaks = false;
    options.captureLog = false;
    test::Harness harness(options);
    Texture* sheet =
        TextureStore::current().addRaw("bubble.png", std::vector<uint8_t>(64 * 64 * 4, 0xFF), 64, 64, true);
    Scene* scene = Scene::create();
    harness.context().scenes().run(scene);
    for (int i = 0; i < 1100; ++i) {
        Sprite* bubble = Sprite::withTexture(sheet);
        bubble->setPosition(float(i % 11) * 64, float(i / 11) * 56);
        scene->add(bubble);
    }
    harness.frames().step();
    for (auto _ : state)
        harness.frames().step();
    state.counters["commands"] = double(harness.context().recorder().frameCommands().size());
}
BENCHMARK(BM_FrameStepRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace
