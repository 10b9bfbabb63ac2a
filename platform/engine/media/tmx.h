// TMX: the reader of orthogonal tile maps (the map editor's XML format), parsed with pugixml.
//
//   std::optional<engine::TmxMap> map = engine::TmxReader::load("background/background.tmx");
//   const engine::TmxObjectGroup* group = map->objectGroup("object");
//
// What is read: the map's size in tiles, its tile size and properties; tilesets (embedded, or an
// external .tsx beside the map) with their image name and size (no image is loaded) and per-tile
// properties; tile layers with their gids from XML, CSV or plain base64 data (compressed data
// leaves the layer empty, logged); object groups, also inside layer groups.
//
// Objects are Value maps with "id", "name", "type" (or the newer "class"), "x", "y", "width" and
// "height", "rotation" and "gid" when given, "points" / "polylinePoints" (arrays of {"x", "y"}
// relative to the object, y up) and every custom property with its type (int, float, bool; strings,
// colours, files and object references as text). Built-in keys win over custom properties of the
// same name. y is flipped to the engine's y-up space: y = map height - TMX y - height, with the map
// height in points (tiles x tile height). Group offsets are kept, not applied.
//
// Failures give nullopt and one "engine" log line: malformed XML, no <map>, an orientation other
// than orthogonal, sizes out of range. A layer whose data does not match its size stays empty
// (logged); the rest of the map loads.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/value.h"

namespace engine {

struct TmxTileset {
    int firstGid = 1;
    std::string name;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    std::string source;  // the .tsx file, for external tilesets
    std::string image;   // the image file as the tileset names it
    Size imageSize;
    Value::Map properties;
    std::map<int, Value::Map> tileProperties;  // by local tile id
};

struct TmxLayer {
    // Gids carry the editor's flip flags in their top three bits.
    static constexpr uint32_t kFlipMask = 0xE0000000u;

    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1;
    Vec2 offset;
    Value::Map properties;
    std::vector<uint32_t> gids;  // row by row from the top; empty when the data was not readable

    // The gid (flags included) at a tile, 0 outside or without data.
    uint32_t gidAt(int x, int y) const;
};

struct TmxObjectGroup {
    std::string name;
    bool visible = true;
    float opacity = 1;
    Vec2 offset;
    Value::Map properties;
    std::vector<Value::Map> objects;  // in file order

    // The first object of that name, or null.
    const Value::Map* object(const std::string& name) const;
};

struct TmxMap {
    std::string orientation = "orthogonal";
    std::string renderOrder = "right-down";
    int width = 0;  // tiles
    int height = 0;
    Size tileSize;
    Value::Map properties;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;
    std::vector<TmxObjectGroup> objectGroups;

    // The map's size in points.
    Size pixelSize() const { return {width * tileSize.width, height * tileSize.height}; }
    const TmxLayer* layer(const std::string& name) const;
    // The first group of that name, or null.
    const TmxObjectGroup* objectGroup(const std::string& name) const;
};

class TmxReader {
public:
    // Map and layer sizes beyond these are refused (a layer's tiles, a map side in tiles).
    static constexpr int64_t kMaxLayerTiles = int64_t{1} << 24;
    static constexpr int kMaxSide = 1 << 16;

    // `folder` is where external tilesets are looked up (the map file's folder).
    static std::optional<TmxMap> parse(std::string_view text, const std::string& folder = "");
    // Reads the file through Files.
    static std::optional<TmxMap> load(const std::string& file);
};

}  // namespace engine
