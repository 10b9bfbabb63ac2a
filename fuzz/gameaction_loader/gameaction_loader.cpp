// Loads arbitrary bytes as "gameaction.bin", then builds every record with the game's creators and
// applies every initial state to a node.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/core/action.h"
#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"

// Keeps the answers alive.
volatile long g_sink = 0;

// Converting a double that does not fit a long is undefined, so NaN, infinity and magnitudes from
// 1e15 up give -1. 2.9 gives 2.
long wholeSeconds(double seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) < 1e15 ? static_cast<long>(seconds) : -1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    // Records of the previous input must not be mixed with this one, so the singleton is made
    // anew.
    cc::VelmActionDataManager::destroyInstance();
    cc::VelmActionDataManager* actions = cc::VelmActionDataManager::getInstance();
    cc::VelmActionCreater::getInstance()->init();
    cc::InputStream stream(data, size);
    actions->initWithStream(stream);

    long sum = 0;
    {
        // The block ends the node's reference before the manager is destroyed and the pool
        // drained.
        engine::Ptr<engine::Node> node(engine::Node::create());
        // Both ends, -1 and the count itself, lie outside the valid ids. One node takes all the
        // initial states in turn, each on top of what the earlier ones left.
        for (int id = -1; id <= actions->getActionCount(); ++id) {
            // A repeat-forever action lasts forever: only a finite duration converts.
            if (engine::Action* a = actions->getGameActionBy(id)) sum += wholeSeconds(a->duration());
            sum += actions->setInitDataTo(node.get(), id);
        }
        // The size of the int pool bounds k for the other pools too, so k can pass the end of a
        // shorter one.
        for (int k = -1; k <= static_cast<int>(actions->getIntPoolSize()); ++k) {
            sum += actions->getIntDataByFindIndex(k) +
                   static_cast<long>(actions->getStringDataByFindIndex(k).size());
            sum +=
                static_cast<long>(actions->getFloatDataByFindIndex(k) + actions->getVec2DataByFindIndex(k).x +
                                  actions->getVec3DataByFindIndex(k).z);
        }
    }
    cc::VelmActionDataManager::destroyInstance();
    // Objects waiting in the release pool are let go now and do not pile up from one input to the
    // next.
    engine::ReleasePool::frame().drain();
    g_sink = sum;
    return 0;
}
