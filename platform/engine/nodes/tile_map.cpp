/*
 * Turns a TMX file or TMX text into a node that owns the parsed map and takes its size from it; a
 * failed read gives null before a node is made.
 */
#include "engine/nodes/tile_map.h"

#include <utility>

namespace engine {

TileMap* TileMap::load(const std::string& tmxFile) {
    std::optional<TmxMap> map = TmxReader::load(tmxFile);
    if (!map) return nullptr;
    return engine::create<TileMap>(std::move(*map));
}

TileMap* TileMap::fromText(std::string_view tmx, const std::string& folder) {
    std::optional<TmxMap> map = TmxReader::parse(tmx, folder);
    if (!map) return nullptr;
    return engine::create<TileMap>(std::move(*map));
}

bool TileMap::init() {
    return init(TmxMap{});
}

bool TileMap::init(TmxMap map) {
    if (!Node::init()) return false;
    map_ = std::move(map);
    setAnchor({0, 0});
    setContentSize(map_.pixelSize());
    return true;
}

// The reference may point into the map held here, so copy the value if it must outlive the node.
const Value& TileMap::property(const std::string& name) const {
    auto it = map_.properties.find(name);
    return it == map_.properties.end() ? Value::null() : it->second;
}

}  // namespace engine
