// TileMap: a node holding a loaded TMX map (see engine/media/tmx.h).
//
//   engine::TileMap* map = engine::TileMap::load("background/background.tmx");
//   if (const engine::TmxObjectGroup* group = map->objectGroup("object"))
//       for (const engine::Value::Map& o : group->objects) ...
//
// Its content size is the map's size in points and its anchor is its bottom-left corner, so object
// coordinates (already turned y-up) are positions in the node's space. Tiles are kept as data and
// not drawn. load() gives null (logged) for a missing or unreadable file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/tmx.h"

namespace engine {

class TileMap : public Node {
public:
    static TileMap* load(const std::string& tmxFile);
    // From TMX text; external tilesets are looked up in `folder`.
    static TileMap* fromText(std::string_view tmx, const std::string& folder = "");

    bool init() override;
    bool init(TmxMap map);

    const TmxMap& data() const { return map_; }
    // Size in tiles, and of one tile in points.
    int mapWidth() const { return map_.width; }
    int mapHeight() const { return map_.height; }
    Size tileSize() const { return map_.tileSize; }
    const std::string& orientation() const { return map_.orientation; }

    const Value::Map& properties() const { return map_.properties; }
    // The null value when missing.
    const Value& property(const std::string& name) const;
    const std::vector<TmxTileset>& tilesets() const { return map_.tilesets; }
    const std::vector<TmxLayer>& layers() const { return map_.layers; }
    const TmxLayer* layer(const std::string& name) const { return map_.layer(name); }
    const std::vector<TmxObjectGroup>& objectGroups() const { return map_.objectGroups; }
    // The group of that name, or null.
    const TmxObjectGroup* objectGroup(const std::string& name) const { return map_.objectGroup(name); }

private:
    TmxMap map_;
};

}  // namespace engine
