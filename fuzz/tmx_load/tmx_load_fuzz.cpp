// Reads arbitrary bytes as a TMX map and, when one comes out, builds the tile-map node and walks
// everything it offers: no input may crash, and every layer's data matches its size or is empty.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/counted.h"
#include "engine/nodes/tile_map.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;
    engine::ReleasePool::Scope pool;
    engine::TileMap* map =
        engine::TileMap::fromText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!map) return 0;
    size_t seen = 0;
    for (const engine::TmxLayer& layer : map->layers()) {
        if (!layer.gids.empty() && layer.gids.size() != static_cast<size_t>(layer.width) * layer.height)
            __builtin_trap();
        seen += layer.gidAt(layer.width - 1, layer.height - 1) + layer.gidAt(-1, 0);
    }
    for (const engine::TmxObjectGroup& group : map->objectGroups()) {
        for (const engine::Value::Map& o : group.objects)
            seen += o.size() + static_cast<size_t>(engine::Value(o)["points"].size());
        if (map->objectGroup(group.name) == nullptr) __builtin_trap();
    }
    return seen == SIZE_MAX ? 1 : 0;
}
