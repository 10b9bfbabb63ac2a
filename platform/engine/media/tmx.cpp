/*
 * Reads TMX maps, the XML format of the Tiled editor, into plain TmxMap data. load() fetches the
 * text and passes it with the file's folder to parse(), which checks the map's own attributes,
 * then reads the tilesets, then layers and object groups in document order. A fault in the
 * document or the map's attributes gives no map at all, while an unreadable tileset or layer is
 * logged and kept without its contents. Objects are turned from y-down to y-up, so the map height
 * has to be known before they are read.
 */
#include "engine/media/tmx.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/media/plist.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine {

uint32_t TmxLayer::gidAt(int x, int y) const {
    // Tiles lie row by row: with a width of 10, (3, 2) is index 2 * 10 + 3 = 23. The second check
    // below matters too, because a layer whose data was refused keeps its size but has no gids.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return i < gids.size() ? gids[i] : 0;
}

// Answers the first object of that name, or null. The pointer leads into objects, so it lasts only
// while that vector is unchanged.
const Value::Map* TmxObjectGroup::object(const std::string& objectName) const {
    for (const auto& o : objects) {
        auto it = o.find("name");
        if (it != o.end() && it->second.asString() == objectName) return &o;
    }
    return nullptr;
}

const TmxLayer* TmxMap::layer(const std::string& layerName) const {
    for (const auto& l : layers)
        if (l.name == layerName) return &l;
    return nullptr;
}

const TmxObjectGroup* TmxMap::objectGroup(const std::string& groupName) const {
    for (const auto& g : objectGroups)
        if (g.name == groupName) return &g;
    return nullptr;
}

namespace {

void warn(const char* what, const char* detail = "") {
    log::tagged("engine", log::Level::Warn, "tmx: %s%s", what, detail);
}

// Turns NaN and infinities into 0; number parsing accepts texts such as "nan" and "inf", which
// would otherwise spread through later arithmetic.
double finite(double v) {
    return std::isfinite(v) ? v : 0;
}

// A property's typed value; unknown types read as text.
Value propertyValue(const pugi::xml_node& p) {
    const pugi::xml_attribute valueAttr = p.attribute("value");
    // Without a value attribute the text is the element's content, the form Tiled uses for
    // multi-line strings.
    const std::string text = valueAttr ? valueAttr.value() : p.child_value();
    const std::string type = p.attribute("type").value();
    // An object property holds the id of another object, so it is stored like an int. A missing
    // value reads as 0.
    if (type == "int" || type == "object")
        return Value(static_cast<int64_t>(p.attribute("value").as_llong()));
    if (type == "float") return Value(finite(valueAttr.as_double()));
    if (type == "bool") return Value(text == "true" || text == "1");
    return Value(text);
}

Value::Map readProperties(const pugi::xml_node& owner) {
    Value::Map out;
    for (const pugi::xml_node& p : owner.child("properties").children("property")) {
        const std::string name = p.attribute("name").value();
        // Unnamed properties are dropped, and of several with the same name the last one stays.
        if (!name.empty()) out[name] = propertyValue(p);
    }
    return out;
}

// "x,y x,y ..." relative to the object, with y turned upwards.
Value pointsOf(const char* text) {
    Value::Array points;
    const char* s = text;
    while (*s) {
        char* end = nullptr;
        const double x = std::strtod(s, &end);
        // strtod leaves end at s when it finds no number. A malformed pair ends the list but keeps
        // the points before it: "4,8 16,-8 x" gives (4, -8) and (16, 8).
        if (end == s || *end != ',') break;
        s = end + 1;
        const double y = std::strtod(s, &end);
        if (end == s) break;
        s = end;
        points.push_back(Value(Value::Map{{"x", Value(finite(x))}, {"y", Value(-finite(y))}}));
        while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
            ++s;
    }
    return Value(std::move(points));
}

Value::Map readObject(const pugi::xml_node& o, double mapHeight) {
    // Custom properties go in first so that the object's own attributes overwrite them: a property
    // called "name" or "x" does not survive. Optional keys such as "rotation" overwrite only when
    // the attribute is present.
    Value::Map m = readProperties(o);
    const double x = finite(o.attribute("x").as_double());
    const double y = finite(o.attribute("y").as_double());
    const double w = finite(o.attribute("width").as_double());
    const double h = finite(o.attribute("height").as_double());
    m["id"] = Value(static_cast<int64_t>(o.attribute("id").as_llong()));
    m["name"] = Value(std::string(o.attribute("name").value()));
    // Tiled has written this attribute under either name, so "class" serves when "type" is absent.
    const pugi::xml_attribute type = o.attribute("type") ? o.attribute("type") : o.attribute("class");
    m["type"] = Value(std::string(type.value()));
    m["x"] = Value(x);
    // The y of the object's lower edge, measured up from the bottom of the map: in a map 320 high,
    // an object at y 32 with height 16 gets 320 - 32 - 16 = 272.
    m["y"] = Value(mapHeight - y - h);
    m["width"] = Value(w);
    m["height"] = Value(h);
    if (o.attribute("rotation")) m["rotation"] = Value(finite(o.attribute("rotation").as_double()));
    // The low 32 bits are kept whole, including the flip flags Tiled puts in the top bits; a
    // signed 64-bit value holds them without turning negative.
    if (o.attribute("gid"))
        m["gid"] = Value(static_cast<int64_t>(o.attribute("gid").as_ullong() & 0xFFFFFFFFu));
    if (o.attribute("visible")) m["visible"] = Value(o.attribute("visible").as_bool(true));
    if (pugi::xml_node poly = o.child("polygon")) m["points"] = pointsOf(poly.attribute("points").value());
    if (pugi::xml_node line = o.child("polyline"))
        m["polylinePoints"] = pointsOf(line.attribute("points").value());
    return m;
}

// Succeeds only on exactly count numbers that each fit 32 bits. One comma after the last number is
// accepted, so "1,2,3," passes for a count of 3, while "1,,2" and "1 2" fail. On failure out may
// hold part of the list, so callers must not use it.
bool parseCsv(const char* text, size_t count, std::vector<uint32_t>& out) {
    out.clear();
    out.reserve(count);
    const char* s = text;
    while (true) {
        while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
            ++s;
        if (!*s) break;
        if (*s < '0' || *s > '9') return false;
        uint64_t v = 0;
        while (*s >= '0' && *s <= '9') {
            v = v * 10 + static_cast<uint64_t>(*s - '0');
            // Tested after each digit, so v is at most 4294967295 before the next multiplication
            // and cannot overflow 64 bits.
            if (v > 0xFFFFFFFFu) return false;
            ++s;
        }
        // Stops at the first number too many, which keeps out within the space reserved for it.
        if (out.size() == count) return false;
        out.push_back(static_cast<uint32_t>(v));
        while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
            ++s;
        if (*s == ',')
            ++s;
        else if (*s)
            return false;
    }
    return out.size() == count;
}

void readLayerData(const pugi::xml_node& data, TmxLayer& layer) {
    // Multiplied in 64 bits, since two int sides could overflow. Neither is negative, as parse()
    // sets sizes out of range to 0. The limit is tested before anything is reserved for the tiles.
    const int64_t count = int64_t{layer.width} * layer.height;
    if (count > TmxReader::kMaxLayerTiles) {
        warn("layer too large: ", layer.name.c_str());
        return;
    }
    if (data.child("chunk")) {
        warn("infinite layers are not read: ", layer.name.c_str());
        return;
    }
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    // Filled locally and moved into the layer only after the count matches, so layer.gids holds
    // either one entry per tile or nothing.
    std::vector<uint32_t> gids;
    bool ok = false;
    if (encoding.empty()) {
        gids.reserve(static_cast<size_t>(count));
        ok = true;
        // One <tile> element per cell; a missing gid reads as 0, the empty tile.
        for (const pugi::xml_node& tile : data.children("tile")) {
            if (static_cast<int64_t>(gids.size()) == count) {
                ok = false;
                break;
            }
            gids.push_back(static_cast<uint32_t>(tile.attribute("gid").as_ullong() & 0xFFFFFFFFu));
        }
        ok = ok && static_cast<int64_t>(gids.size()) == count;
    } else if (encoding == "csv") {
        ok = parseCsv(data.child_value(), static_cast<size_t>(count), gids);
    } else if (encoding == "base64") {
        if (!compression.empty()) {
            warn("compressed layer data is not read: ", layer.name.c_str());
            return;
        }
        std::optional<std::vector<uint8_t>> bytes = plist::decodeBase64(data.child_value());
        // Four bytes per tile: a 2 x 2 layer needs exactly 16.
        if (bytes && static_cast<int64_t>(bytes->size()) == count * 4) {
            gids.resize(static_cast<size_t>(count));
            for (size_t i = 0; i < gids.size(); ++i) {
                const uint8_t* b = bytes->data() + i * 4;
                // Little-endian whatever the host's byte order: 01 00 00 80 gives 0x80000001.
                // Widening each byte to uint32_t first keeps the shift by 24 out of the sign bit
                // of an int.
                gids[i] = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
            }
            ok = true;
        }
    } else {
        warn("unknown layer encoding: ", encoding.c_str());
        return;
    }
    if (!ok) {
        warn("layer data does not match its size: ", layer.name.c_str());
        return;
    }
    layer.gids = std::move(gids);
}

bool validSide(int v) {
    return v >= 0 && v <= TmxReader::kMaxSide;
}

void readTilesetBody(const pugi::xml_node& t, TmxTileset& set) {
    set.name = t.attribute("name").value();
    set.tileSize = {static_cast<float>(finite(t.attribute("tilewidth").as_double())),
                    static_cast<float>(finite(t.attribute("tileheight").as_double()))};
    set.spacing = t.attribute("spacing").as_int();
    set.margin = t.attribute("margin").as_int();
    set.tileCount = t.attribute("tilecount").as_int();
    set.columns = t.attribute("columns").as_int();
    set.properties = readProperties(t);
    if (pugi::xml_node image = t.child("image")) {
        // Kept as written, with no folder joined on. In an external tileset such a path is
        // relative to the .tsx file, which set.source names.
        set.image = image.attribute("source").value();
        set.imageSize = {static_cast<float>(finite(image.attribute("width").as_double())),
                         static_cast<float>(finite(image.attribute("height").as_double()))};
    }
    for (const pugi::xml_node& tile : t.children("tile")) {
        Value::Map props = readProperties(tile);
        // Keyed by the tile's id within the set, not by its gid; the gid is this id plus firstGid.
        // Tiles without properties get no entry.
        if (!props.empty()) set.tileProperties[tile.attribute("id").as_int()] = std::move(props);
    }
}

std::string joinFolder(const std::string& folder, const std::string& name) {
    // Absolute and empty names stay as they are; "maps" and "a.tsx" give "maps/a.tsx".
    if (folder.empty() || name.empty() || name.front() == '/') return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

TmxTileset readTileset(const pugi::xml_node& t, const std::string& folder) {
    TmxTileset set;
    // These two come from the map even for an external tileset. If the .tsx cannot be read, the
    // set is still returned with its firstGid, so the list keeps one entry per <tileset>.
    set.firstGid = t.attribute("firstgid").as_int(1);
    set.source = t.attribute("source").value();
    if (set.source.empty()) {
        readTilesetBody(t, set);
        return set;
    }
    // External tilesets: one level only (a .tsx names no further files of its kind).
    const std::string text = Files::instance().readText(joinFolder(folder, set.source));
    pugi::xml_document doc;
    if (text.empty() || text.find('\0') != std::string::npos ||
        !doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8) ||
        !doc.child("tileset")) {
        warn("tileset not readable: ", set.source.c_str());
        return set;
    }
    readTilesetBody(doc.child("tileset"), set);
    return set;
}

}  // namespace

std::optional<TmxMap> TmxReader::parse(std::string_view text, const std::string& folder) {
    // The parser hands out values as C strings, which would end early at a NUL.
    if (text.find('\0') != std::string_view::npos) {
        warn("NUL byte in the map");
        return std::nullopt;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        warn("malformed: ", result.description());
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("map");
    if (!root) {
        warn("no <map> element");
        return std::nullopt;
    }
    TmxMap map;
    // A map without the attribute counts as orthogonal; any other orientation is refused, because
    // the object positions are worked out for a rectangular grid.
    map.orientation = root.attribute("orientation").as_string("orthogonal");
    if (map.orientation != "orthogonal") {
        warn("only orthogonal maps are read, not ", map.orientation.c_str());
        return std::nullopt;
    }
    map.renderOrder = root.attribute("renderorder").as_string("right-down");
    map.width = root.attribute("width").as_int();
    map.height = root.attribute("height").as_int();
    // Read without finite() on purpose: a NaN or infinite tile size must fail the check below, not
    // pass as 0.
    const double tw = root.attribute("tilewidth").as_double();
    const double th = root.attribute("tileheight").as_double();
    if (!validSide(map.width) || !validSide(map.height) || !std::isfinite(tw) || !std::isfinite(th) ||
        tw < 0 || th < 0 || tw > kMaxSide || th > kMaxSide) {
        warn("map size out of range");
        return std::nullopt;
    }
    map.tileSize = {static_cast<float>(tw), static_cast<float>(th)};
    map.properties = readProperties(root);
    // In pixels, not tiles: 20 rows of 16 make 320.
    const double mapHeight = static_cast<double>(map.height) * th;

    for (const pugi::xml_node& t : root.children("tileset"))
        map.tilesets.push_back(readTileset(t, folder));

    // Layers and object groups in document order, also inside layer groups (walked without recursion).
    std::vector<pugi::xml_node> ordered;
    // A depth-first walk that steps into each group with children and otherwise moves to the next
    // sibling. Layer A, a group of B and C, then layer D gives A, B, C, D. Having no recursion, it
    // cannot exhaust the stack on deeply nested groups.
    for (pugi::xml_node node = root.first_child(); node;) {
        const std::string_view name = node.name();
        if (name == "layer" || name == "objectgroup") ordered.push_back(node);
        if (name == "group" && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs out of finished groups until a node has a sibling left. Stopping at root, and
        // leaving the loop there, keeps the walk inside <map>.
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node == root) break;
        node = node.next_sibling();
    }
    // Layers and object groups go to separate lists, so document order holds within each list but
    // not between the two.
    for (const pugi::xml_node& node : ordered) {
        if (std::string_view(node.name()) == "layer") {
            TmxLayer layer;
            layer.name = node.attribute("name").value();
            layer.width = node.attribute("width").as_int(map.width);
            layer.height = node.attribute("height").as_int(map.height);
            if (!validSide(layer.width) || !validSide(layer.height)) {
                warn("layer size out of range: ", layer.name.c_str());
                // The layer stays in the list with its name and properties, but with no cells, so
                // gidAt() answers 0 everywhere.
                layer.width = layer.height = 0;
            }
            layer.visible = node.attribute("visible").as_bool(true);
            layer.opacity = static_cast<float>(finite(node.attribute("opacity").as_double(1)));
            layer.offset = {static_cast<float>(finite(node.attribute("offsetx").as_double())),
                            static_cast<float>(finite(node.attribute("offsety").as_double()))};
            layer.properties = readProperties(node);
            if (pugi::xml_node data = node.child("data")) readLayerData(data, layer);
            map.layers.push_back(std::move(layer));
        } else {
            TmxObjectGroup group;
            group.name = node.attribute("name").value();
            group.visible = node.attribute("visible").as_bool(true);
            group.opacity = static_cast<float>(finite(node.attribute("opacity").as_double(1)));
            group.offset = {static_cast<float>(finite(node.attribute("offsetx").as_double())),
                            static_cast<float>(finite(node.attribute("offsety").as_double()))};
            group.properties = readProperties(node);
            for (const pugi::xml_node& o : node.children("object"))
                group.objects.push_back(readObject(o, mapHeight));
            map.objectGroups.push_back(std::move(group));
        }
    }
    return map;
}

std::optional<TmxMap> TmxReader::load(const std::string& file) {
    const std::string text = Files::instance().readText(file);
    if (text.empty()) {
        warn("no file ", file.c_str());
        return std::nullopt;
    }
    // The folder goes without its slash, as joinFolder() adds one: "maps/a.tmx" gives "maps", and
    // a bare "a.tmx" gives "", which leaves tileset names unchanged.
    const size_t slash = file.find_last_of('/');
    return parse(text, slash == std::string::npos ? "" : file.substr(0, slash));
}

}  // namespace engine
