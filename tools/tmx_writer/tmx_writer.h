// TMX fixtures for tests and fuzz seeds: small tile maps written from a few readable lines, and the
// seeds of the TMX and XML markup fuzz targets.
//
//   std::string tmx;
//   tmx_writer::fromLines({"map 4 3 32 32",
//                          "tileset 1 tiles 32 32 image tiles.png 128 32",
//                          "layer ground csv fill 1",
//                          "group object",
//                          "object a button 100 200 80 60",
//                          "property level int 3"}, &tmx);
//
// Lines (blank lines and '#' comments skipped):
//   map <width> <height> <tileWidth> <tileHeight> [<orientation>]
//   tileset <firstGid> <name> <tileWidth> <tileHeight> [image <file> <w> <h>] [source <file.tsx>]
//   layer <name> <xml|csv|base64|base64-zlib> fill <gid> | <gid,gid,...>
//   group <name>                                  an object group
//   object <name> <type> <x> <y> <w> <h> [polygon <x,y> <x,y>...]
//   property <name> <string|int|float|bool|color|file> <value...>
//                                                 for the last map, tileset, layer, group or object
// "base64-zlib" writes the raw bytes under a zlib compression attribute (readers that do not
// inflate leave such layers empty).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tmx_writer {

struct Property {
    std::string name;
    std::string type;  // "" for a string
    std::string value;
};

struct Object {
    int id = 0;
    std::string name;
    std::string type;
    double x = 0, y = 0, width = 0, height = 0;
    std::string polygon;  // "x,y x,y ..." or empty
    std::vector<Property> properties;
};

struct ObjectGroup {
    std::string name;
    std::vector<Object> objects;
    std::vector<Property> properties;
};

enum class Encoding { Xml, Csv, Base64, Base64Zlib };

struct Layer {
    std::string name;
    int width = 0, height = 0;
    Encoding encoding = Encoding::Csv;
    std::vector<uint32_t> gids;
    std::vector<Property> properties;
};

struct Tileset {
    int firstGid = 1;
    std::string name;
    int tileWidth = 32, tileHeight = 32;
    std::string image;
    int imageWidth = 0, imageHeight = 0;
    std::string source;  // an external .tsx instead of the body
    std::vector<Property> properties;
};

struct Map {
    std::string orientation = "orthogonal";
    int width = 0, height = 0;
    int tileWidth = 32, tileHeight = 32;
    std::vector<Property> properties;
    std::vector<Tileset> tilesets;
    // Layers and groups in file order: layers first, then groups.
    std::vector<Layer> layers;
    std::vector<ObjectGroup> groups;
};

std::string write(const Map& map);
// An external tileset file (.tsx) for the tileset's body.
std::string writeTileset(const Tileset& tileset);
bool fromLines(const std::vector<std::string>& lines, std::string* out, std::string* error = nullptr);
bool mapFromLines(const std::vector<std::string>& lines, Map* out, std::string* error = nullptr);

// A page-like map: 10 x 8 tiles of 64, a CSV layer, "object" with three buttons, "adornment" with a
// skeleton and "adornment2" with an effect.
Map sampleMap();

bool writeTmxSeeds(const std::string& dir, std::string* error = nullptr);
bool writeMarkupSeeds(const std::string& dir, std::string* error = nullptr);

}  // namespace tmx_writer
