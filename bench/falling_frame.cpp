// One frame of the falling phase on a full board with 300 bubbles falling: the falling search over
// every row, the falling list's pass and the bottom-line check. Logic only: the layer has no bubble
// nodes. Goal: under 1 ms in a release build.
//
// The board: rows 0 to 11 full and attached; row 12 empty; rows 13 to 39 (297 bubbles) and three in
// row 40 hang from nothing. "First" is the frame that finds them (300 Falling actions queued and
// started); "Running" the frame after, when the search skips them and their actions count down.
// "WithNodes" are the same two frames of the game itself, nodes, actions and drawing pass included.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/view/scene.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/effect/SoundManager.h"
#include "testing/harness.h"

namespace {

LevelModel boardWithCutOffBlock() {
    LevelModel model;
    std::mt19937 gen(11);
    for (int r = 0; r <= 40; ++r) {
        if (r == 12) continue;
        for (int c = 0; c < LevelModel::kCols; ++c) {
            if (r == 40 && c >= 3) break;
            model.tile(r, c)->setType(1 + static_cast<int>(gen() % 6));
        }
    }
    model.rows = 41;
    return model;
}

struct Fixture {
    Fixture() {
        options.recordDraw = false;
        options.checkLeaks = false;
        options.captureLog = false;
        harness = std::make_unique<engine::test::Harness>(options);
        cc::SoundManager::getInstance()->setSoundCanPlay(false);
        layer = GameLayer::create();
        layer->levelModel = std::make_shared<LevelModel>(prototype);
    }
    void reset() {
        *layer->levelModel = prototype;
        layer->rowCount = 41;
        layer->rowOffset = 0;
        layer->dropCount = 0;
        layer->boardActions.clear();
        layer->boardResolving = true;
        layer->boardStable = false;
    }

    engine::test::HarnessOptions options;
    std::unique_ptr<engine::test::Harness> harness;
    const LevelModel prototype = boardWithCutOffBlock();
    engine::Ptr<GameLayer> layer;
};

void BM_FallingFrameFirst(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        f.layer->fallingMatchUpdate(1.0f / 60.0f);
    }
    state.counters["falling"] = f.layer->dropCount;
}
BENCHMARK(BM_FallingFrameFirst)->Unit(benchmark::kMicrosecond);

void BM_FallingFrameRunning(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.layer->fallingMatchUpdate(1.0f / 60.0f);
        state.ResumeTiming();
        f.layer->fallingMatchUpdate(1.0f / 60.0f);
    }
    state.counters["falling"] =
        static_cast<double>(f.layer->boardActions.size(GameBoardActionArray::kFallingList));
}
BENCHMARK(BM_FallingFrameRunning)->Unit(benchmark::kMicrosecond);

// The same frame in the running game: the bubbles have nodes, the 300 that fall are clones on the
// play layer curving down, and the frame is a whole engine frame (updates, actions, drawing pass)
// around the layer's board step.
// The running game's frames, nodes, actions and drawing pass included: `first` the frame in which
// the 300 set off (each node is cloned onto the play layer and starts its curve), else the frame
// after, with 300 clones curving down.
void fallingFrameWithNodes(benchmark::State& state, bool first) {
    Fixture f;
    // The bubble pictures and the aiming mask on one sheet.
    engine::Texture* sheet = engine::TextureStore::current().addRaw(
        "bubbles.png", std::vector<uint8_t>(448 * 64 * 4, 0xFF), 448, 64, true);
    engine::SheetFrameStore& frames = engine::SheetFrameStore::current();
    for (int c = 1; c <= 6; ++c)
        frames.add(engine::SheetFrame::create(sheet, engine::Rect(float(c - 1) * 64, 0, 62, 62)),
                   BubbleUtils::bubbleFrameName(c));
    frames.add(engine::SheetFrame::create(sheet, engine::Rect(384, 0, 62, 62)), Bubble::kMaskFrame);
    engine::Scene* scene = engine::Scene::create();
    f.harness->context().scenes().run(scene);
    scene->add(f.layer.get());
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        // The falling clones of the last round and its board go.
        f.layer->removeChildren(true);
        f.layer->bubbleLayer = engine::Node::create();
        f.layer->add(f.layer->bubbleLayer, 1);
        for (int r = 0; r <= 40; ++r) {
            for (int c = 0; c < LevelModel::kCols; ++c) {
                const TileModel& tile = f.layer->levelModel->tileAt(r, c);
                if (!tile.occupied()) continue;
                Bubble* bubble = BubbleUtils::createBubble(tile.data, r, c);
                bubble->setPosition(f.layer->convertToLocalPosition(r, c));
                f.layer->bubbleLayer->add(bubble, 0, BoardGeometry::cellTag(r, c));
            }
        }
        f.harness->frames().step();
        if (!first) {
            f.layer->fallingMatchUpdate(1.0f / 60.0f);  // the 300 set off
            f.harness->frames().step();
        }
        state.ResumeTiming();
        f.layer->fallingMatchUpdate(1.0f / 60.0f);
        f.harness->frames().step();
    }
}
void BM_FallingFrameWithNodesFirst(benchmark::State& state) {
    fallingFrameWithNodes(state, true);
}
BENCHMARK(BM_FallingFrameWithNodesFirst)->Unit(benchmark::kMicrosecond);
void BM_FallingFrameWithNodes(benchmark::State& state) {
    fallingFrameWithNodes(state, false);
}
BENCHMARK(BM_FallingFrameWithNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
