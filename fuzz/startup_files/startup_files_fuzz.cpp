// The start-up file and the resource list from any bytes: the design size stays positive and finite,
// every listed path lands in one of the twelve kinds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/config/StartupConfig.h"
#include "app/resources/ResourceManager.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setMinimumLevel(engine::log::Level::Error);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    StartupConfig::destroyInstance();
    StartupConfig* config = StartupConfig::getInstance();
    config->readStartupConfig(text);
    const engine::Size design = config->getDesignSize();
    if (!(design.width > 0) || !(design.height > 0) || !std::isfinite(design.width) ||
        !std::isfinite(design.height))
        __builtin_trap();

    ResourceManager::destroyInstance();
    ResourceManager* resources = ResourceManager::getInstance();
    const bool object = resources->readResourceConfig(text, "fuzz");
    if (!object && resources->totalCount() != 0) __builtin_trap();
    size_t listed = 0;
    for (int kind = 0; kind < kFrameLoaderTypeCount; ++kind)
        listed += resources->getList(kind).size();
    if (listed != resources->totalCount()) __builtin_trap();
    return 0;
}
