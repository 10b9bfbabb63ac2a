// Loads arbitrary bytes as "Scene/flyer.bin" and walks the unit lists it kept.
#include <cstddef>
#include <cstdint>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/particle/ParticleDataManager.h"

// Keeps the answers alive.
volatile long g_sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    // The manager is a singleton, so the one left from an earlier input is dropped to start each
    // run from a new instance.
    cc::ParticleDataManager::destroyInstance();
    cc::ParticleDataManager* flyer = cc::ParticleDataManager::getInstance();
    cc::InputStream stream(data, size);
    flyer->initWithStream(stream);
    long sum = flyer->getListCount();
    // Each name and value is read, not just counted, so that a bad one is touched here.
    for (const auto& list : flyer->getLists()) {
        for (const auto& unit : list) {
            sum += static_cast<long>(unit.name.size());
            for (int16_t v : unit.values)
                sum += v;
        }
    }
    // The sum holds plain numbers, so nothing refers to the lists once the instance is gone.
    cc::ParticleDataManager::destroyInstance();
    g_sink = sum;
    return 0;
}
