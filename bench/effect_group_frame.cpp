// One frame of a busy effect group: 20 looping emitters of 100 particles each (2,000 particles alive),
// every particle sampling its life timelines (speed, turn, alpha, size) and its quad rebuilt and
// uploaded each frame. Goal: under 0.5 ms per frame in a release build (about 0.22 ms measured).
//
// Recording is off, as in the game; each system still builds its quads and uploads them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/view/scene.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/particle/ParticleLayer.h"
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"
#include "particlewriter/ParticleWriter.h"
#include "testing/harness.h"

namespace {

std::string busyLibrary(int emitters, int particles) {
    std::string text = "group busy\n  layer main\n";
    for (int i = 0; i < emitters; ++i)
        text += "    emitter e" + std::to_string(i) + " at " + std::to_string(i * 20) + " 0\n";
    for (int i = 0; i < emitters; ++i) {
        text += "record busy/main/e" + std::to_string(i) + "\n  total " + std::to_string(particles) +
                "\n  zone-type ellipse\n  const count " + std::to_string(particles) +
                "\n  const life 1.5\n  const life-var 0.3\n  const zone-width 40\n  const zone-height 20\n"
                "  const angle 90\n  const angle-var 60\n  const speed 120\n  const speed-var 30\n"
                "  tl speed-scale 0 100 100 40\n  const gravity-y -80\n  const radial-accel 10\n"
                "  const radial-scale 100\n  const turn 1\n  const start-size 16\n  const end-size 4\n"
                "  tl size-scale 0 50 20 100 100 100\n  const start-spin-var 90\n"
                "  color-start 255 200 120 255\n  color-end 255 80 40 0\n  tl alpha-over-life 0 255 100 0\n";
    }
    return text;
}

void BM_EffectGroupFrame(benchmark::State& state) {
    const int emitters = static_cast<int>(state.range(0));
    const int particles = static_cast<int>(state.range(1));
    engine::test::HarnessOptions options;
    options.recordDraw = false;
    options.checkLeaks = false;
    options.captureLog = false;
    engine::test::Harness harness(options);
    cc::ExtendParticleDataManager::destroyInstance();
    std::string error;
    const std::vector<uint8_t> bytes =
        particlewriter::libraryFromText(busyLibrary(emitters, particles), &error);
    cc::InputStream stream(bytes.data(), bytes.size());
    cc::ExtendParticleDataManager* library = cc::ExtendParticleDataManager::getInstance();
    if (!error.empty() || !library->initWithStream(stream)) {
        state.SkipWithError("the library did not load");
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    harness.context().scenes().run(scene);
    cc::ParticleGroup* group = library->createParticleGroupByName("busy");
    group->setPosition(200, 400);
    scene->add(group);
    harness.frames().advance(2);  // every emitter full

    for (auto _ : state)
        harness.frames().step();

    int alive = 0;
    for (const auto& [name, system] : group->getLayer("main")->getSystems())
        alive += system->getParticleCount();
    state.counters["particles"] = alive;
    scene->removeChildren();
    harness.frames().step();
    cc::ExtendParticleDataManager::destroyInstance();
}
BENCHMARK(BM_EffectGroupFrame)->Args({20, 100})->Args({1, 2000})->Unit(benchmark::kMicrosecond);

}  // namespace
