// Loads arbitrary bytes as "Scene/scene.config" and asks every query about what was kept.
#include <cstddef>
#include <cstdint>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"

// Receives the sum of the query results; being volatile, the write cannot be optimized away, so
// the queries keep a use. The ids are turned into names, and those names are fed back into the
// reverse and blend lookups, so one loaded record exercises several queries.
volatile long g_sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    cc::SceneCommonDataManager* scene = cc::SceneCommonDataManager::getInstance();
    cc::InputStream stream(data, size);
    scene->load(stream);

    long sum = 0;
    // The ids -1 and the actor count are outside the table, so the name lookup must answer them
    // too, and whatever it returns goes on to the next two queries.
    for (int id = -1; id <= scene->getActorCount(); ++id) {
        const std::string name = scene->getAniFileNameByClassID(id);
        sum += scene->getClassIDByAniFileName(name);
        sum += scene->isImageNeedBlendAdditive("vfs/" + name);
    }
    for (int id : scene->getFlaggedActors())
        sum += scene->getActor(id) != nullptr;
    for (const auto& record : scene->getScenes())
        sum += static_cast<long>(record[0].size());
    // These paths come from the loaded table itself, so the blend query is also asked about images
    // it knows.
    for (const auto& [path, index] : scene->getAdditiveImages())
        sum += index + scene->isImageNeedBlendAdditive(path);
    g_sink = sum;
    return 0;
}
