// Loads arbitrary bytes as "ParticleEx/particle.bin", then samples every timeline of every record,
// walks the emitter trees, builds the action of every motion path and builds the effect groups with
// all their systems and sub-systems (each tree bounded by its particle limit).
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/action.h"
#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"

// Keeps the answers alive.
volatile double g_sink = 0;

// Groups built per input; each may hold a full tree, so a few keep runs short.
constexpr int kMaxGroupsBuilt = 4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    cc::ExtendParticleDataManager::destroyInstance();
    cc::ExtendParticleDataManager* library = cc::ExtendParticleDataManager::getInstance();
    cc::InputStream stream(data, size);
    library->initWithStream(stream);

    double sum = library->getVersion() + static_cast<double>(library->getLabel().size());
    for (const auto& [path, record] : library->getRecords()) {
        for (const auto& [type, line] : record->timeLines) {
            cc::ExtendParticleData::TimeLineChecker checker{-1, &line};
            for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, -1.0f})
                sum += checker.getTimeLineValue(t, record->duration);
        }
        sum += static_cast<double>(record->systemEvents.size() + record->particleEvents.size());
    }
    std::function<void(const std::map<std::string, cc::ParticleEmitterEditorData>&)> walk =
        [&](const std::map<std::string, cc::ParticleEmitterEditorData>& emitters) {
            for (const auto& [name, emitter] : emitters) {
                sum += emitter.position.x + static_cast<double>(emitter.namePath.size());
                walk(emitter.children);
            }
        };
    for (const auto& [name, group] : library->getGroups()) {
        for (const auto& [layerName, layer] : group.layers)
            walk(layer.emitters);
    }
    {
        engine::Ptr<engine::Node> node(engine::Node::create());
        for (const auto& [name, path] : library->getPaths()) {
            if (path.points.size() > 256) continue;  // building is linear in the steps; keep runs short
            if (engine::Action* action = library->getPathAction(name, node.get())) sum += action->duration();
        }
    }
    {
        engine::Ptr<engine::Node> parent(engine::Node::create());
        int built = 0;
        for (const auto& [name, group] : library->getGroups()) {
            if (++built > kMaxGroupsBuilt) break;
            if (cc::ParticleGroup* effect = library->createParticleGroupByName(name)) {
                parent->add(effect);
                sum += static_cast<double>(effect->getParticleBudget()->used());
            }
        }
    }
    cc::ExtendParticleDataManager::destroyInstance();
    engine::ReleasePool::frame().drain();
    g_sink = sum;
    return 0;
}
