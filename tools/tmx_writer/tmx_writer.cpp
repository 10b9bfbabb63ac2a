/*
 * Turns short text lines into a Map and a Map into TMX text. mapFromLines splits each line into
 * words and fills the Map, write prints a Map from top to bottom into one string, and fromLines
 * runs the two in turn. The Map is all that passes between them, so it can also be filled or
 * changed in code before write sees it. The TMX seeds do that: they take the sample map, switch
 * the encoding of its first layer and write it again. The markup seeds skip the Map and go to disk
 * as fixed strings.
 */
#include "tmx_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/media/xml_escape.h"

namespace tmx_writer {

namespace {

using engine::xmlEscape;

// Keeps nine significant digits and drops trailing zeros, so 100.0 becomes "100" and 0.5 stays
// "0.5". Larger values turn to exponent form: 1234567890 gives "1.23456789e+09".
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Writes nothing for an empty list, so callers need no test of their own. An empty type leaves the
// attribute out, which in TMX means a string. The indent is that of the properties element; its
// children get one space more.
void writeProperties(std::ostringstream& o, const std::vector<Property>& props, const char* indent) {
    if (props.empty()) return;
    o << indent << "<properties>\n";
    for (const Property& p : props) {
        o << indent << " <property name=\"" << xmlEscape(p.name) << "\"";
        if (!p.type.empty()) o << " type=\"" << xmlEscape(p.type) << "\"";
        o << " value=\"" << xmlEscape(p.value) << "\"/>\n";
    }
    o << indent << "</properties>\n";
}

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes into the alphabet. An empty
// input skips the loop and both tails and gives an empty string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2, because size is unsigned and the
    // subtraction would wrap for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left over: its 8 bits fill two characters, the second padded with zero bits, and
    // "==" completes the group of four. The byte 1 gives indexes 0 and 16, so "AQ==".
    if (i + 1 == bytes.size()) {
        const uint32_t v = uint32_t{bytes[i]} << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes left over: 16 bits need three characters, the last carrying two zero bits, and
        // one "=" completes the group.
        const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Continues a tileset tag that the caller has opened but not closed, so the caller can first add
// its own attributes: version for a separate file, firstgid inside a map. This closes the opening
// tag and writes the end tag too.
void writeTilesetBody(std::ostringstream& o, const Tileset& t) {
    o << " name=\"" << xmlEscape(t.name) << "\" tilewidth=\"" << t.tileWidth << "\" tileheight=\""
      << t.tileHeight << "\">\n";
    writeProperties(o, t.properties, "  ");
    if (!t.image.empty())
        o << "  <image source=\"" << xmlEscape(t.image) << "\" width=\"" << t.imageWidth << "\" height=\""
          << t.imageHeight << "\"/>\n";
    o << " </tileset>\n";
}

}  // namespace

// firstgid is left out here, since it belongs to the map that refers to the tileset and not to the
// tileset file.
std::string writeTileset(const Tileset& t) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.2\"";
    writeTilesetBody(o, t);
    return o.str();
}

// Prints the fields as they stand, without checking that they agree; for instance, the number of
// gids is not compared with the layer's width and height.
std::string write(const Map& map) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.2\" orientation=\"" << xmlEscape(map.orientation)
      << "\" renderorder=\"right-down\" width=\"" << map.width << "\" height=\"" << map.height
      << "\" tilewidth=\"" << map.tileWidth << "\" tileheight=\"" << map.tileHeight << "\" infinite=\"0\">\n";
    writeProperties(o, map.properties, " ");
    for (const Tileset& t : map.tilesets) {
        o << " <tileset firstgid=\"" << t.firstGid << "\"";
        // A tileset with a source becomes a single self-closed reference. Its name, tile size,
        // image and properties are not written, as they are expected in the external file.
        if (!t.source.empty()) {
            o << " source=\"" << xmlEscape(t.source) << "\"/>\n";
            continue;
        }
        writeTilesetBody(o, t);
    }
    // One counter numbers layers and object groups together, because they share an id space in
    // TMX. Two layers and one group get 1, 2 and 3.
    int id = 1;
    for (const Layer& l : map.layers) {
        o << " <layer id=\"" << id++ << "\" name=\"" << xmlEscape(l.name) << "\" width=\"" << l.width
          << "\" height=\"" << l.height << "\">\n";
        writeProperties(o, l.properties, "  ");
        switch (l.encoding) {
            case Encoding::Xml:
                o << "  <data>\n";
                for (uint32_t g : l.gids)
                    o << "   <tile gid=\"" << g << "\"/>\n";
                o << "  </data>\n";
                break;
            case Encoding::Csv:
                o << "  <data encoding=\"csv\">\n";
                for (size_t i = 0; i < l.gids.size(); ++i) {
                    o << l.gids[i];
                    // The comma follows each gid except the last, and the line break comes after
                    // the comma at the end of a row. A 2 x 2 layer of 1 to 4 prints "1,2," and
                    // then "3,4" on the next line. The width test avoids a modulo by zero.
                    if (i + 1 < l.gids.size()) o << ',';
                    if (l.width > 0 && (i + 1) % static_cast<size_t>(l.width) == 0) o << '\n';
                }
                o << "  </data>\n";
                break;
            case Encoding::Base64:
            case Encoding::Base64Zlib: {
                std::vector<uint8_t> bytes;
                // Each gid becomes four bytes with the lowest first, the order TMX sets whatever
                // the host's byte order. A single gid of 1 gives the bytes 1, 0, 0, 0 and the text
                // "AQAAAA==".
                for (uint32_t g : l.gids)
                    for (int s = 0; s < 32; s += 8)
                        bytes.push_back(static_cast<uint8_t>(g >> s));
                o << "  <data encoding=\"base64\""
                  << (l.encoding == Encoding::Base64Zlib ? " compression=\"zlib\"" : "") << ">\n   "
                  << base64(bytes) << "\n  </data>\n";
                break;
            }
        }
        o << " </layer>\n";
    }
    int objectId = 1;
    for (const ObjectGroup& g : map.groups) {
        o << " <objectgroup id=\"" << id++ << "\" name=\"" << xmlEscape(g.name) << "\">\n";
        writeProperties(o, g.properties, "  ");
        for (const Object& ob : g.objects) {
            // An id of 0 means none was set, and the object takes its position counted over all
            // groups. The counter also moves past objects with their own id: if the first has id
            // 9, a second without one gets 2.
            o << "  <object id=\"" << (ob.id ? ob.id : objectId) << "\"";
            ++objectId;
            if (!ob.name.empty()) o << " name=\"" << xmlEscape(ob.name) << "\"";
            if (!ob.type.empty()) o << " type=\"" << xmlEscape(ob.type) << "\"";
            o << " x=\"" << number(ob.x) << "\" y=\"" << number(ob.y) << "\"";
            if (ob.width != 0) o << " width=\"" << number(ob.width) << "\"";
            if (ob.height != 0) o << " height=\"" << number(ob.height) << "\"";
            // With no child elements the tag closes itself, and the continue skips the end tag
            // written below.
            if (ob.properties.empty() && ob.polygon.empty()) {
                o << "/>\n";
                continue;
            }
            o << ">\n";
            writeProperties(o, ob.properties, "   ");
            if (!ob.polygon.empty()) o << "   <polygon points=\"" << xmlEscape(ob.polygon) << "\"/>\n";
            o << "  </object>\n";
        }
        o << " </objectgroup>\n";
    }
    o << "</map>\n";
    return o.str();
}

namespace {

// Splits on runs of whitespace, so names and file names in the lines can't contain spaces. A
// trailing carriage return counts as whitespace and disappears.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Accepts the word only if it is a number to its last character: "12x" and an empty word fail.
// *out is written only on success.
bool toInt(const std::string& s, int* out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end) return false;
    *out = static_cast<int>(v);
    return true;
}

// Same whole-word rule as toInt, but *out is written before the check, so its value counts only
// when this returns true.
bool toDouble(const std::string& s, double* out) {
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && !*end;
}

}  // namespace

// Fills a local Map and moves it to *out at the end, so a failed parse leaves the caller's Map as
// it was. Order matters: a layer copies the map size in force at that moment, so "map" must come
// before the layers, and an object joins the last group.
bool mapFromLines(const std::vector<std::string>& lines, Map* out, std::string* error) {
    Map map;
    // Points at the property list of the latest element, where "property" lines go. Growing a
    // vector can move its elements, so each branch that adds one sets this again from back()
    // straight after the push.
    std::vector<Property>* lastProps = nullptr;
    auto fail = [&](size_t n, const char* what) {
        if (error) *error = "line " + std::to_string(n + 1) + ": " + what;
        return false;
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string> w = words(lines[n]);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& kind = w[0];
        if (kind == "map") {
            if (w.size() < 5 || !toInt(w[1], &map.width) || !toInt(w[2], &map.height) ||
                !toInt(w[3], &map.tileWidth) || !toInt(w[4], &map.tileHeight))
                return fail(n, "map <w> <h> <tileW> <tileH> [orientation]");
            if (w.size() > 5) map.orientation = w[5];
            lastProps = &map.properties;
        } else if (kind == "tileset") {
            Tileset t;
            if (w.size() < 5 || !toInt(w[1], &t.firstGid) || !toInt(w[3], &t.tileWidth) ||
                !toInt(w[4], &t.tileHeight))
                return fail(n, "tileset <firstGid> <name> <tileW> <tileH> ...");
            t.name = w[2];
            for (size_t i = 5; i < w.size(); ++i) {
                // Needs three words after "image"; with fewer, the word falls through to the
                // unknown-word error. The i += 3 below, with the loop's own step, lands on the
                // word after the height.
                if (w[i] == "image" && i + 3 < w.size()) {
                    t.image = w[i + 1];
                    if (!toInt(w[i + 2], &t.imageWidth) || !toInt(w[i + 3], &t.imageHeight))
                        return fail(n, "image <file> <w> <h>");
                    i += 3;
                } else if (w[i] == "source" && i + 1 < w.size()) {
                    t.source = w[++i];
                } else {
                    return fail(n, "unknown tileset word");
                }
            }
            map.tilesets.push_back(t);
            lastProps = &map.tilesets.back().properties;
        } else if (kind == "layer") {
            Layer l;
            if (w.size() < 4) return fail(n, "layer <name> <encoding> fill <gid> | <gids>");
            l.name = w[1];
            l.width = map.width;
            l.height = map.height;
            if (w[2] == "xml")
                l.encoding = Encoding::Xml;
            else if (w[2] == "csv")
                l.encoding = Encoding::Csv;
            else if (w[2] == "base64")
                l.encoding = Encoding::Base64;
            else if (w[2] == "base64-zlib")
                l.encoding = Encoding::Base64Zlib;
            else
                return fail(n, "encoding: xml, csv, base64 or base64-zlib");
            if (w[3] == "fill") {
                int gid = 0;
                if (w.size() < 5 || !toInt(w[4], &gid)) return fail(n, "fill <gid>");
                // Both sides are widened before multiplying, so the product isn't computed in int.
                // A 10 x 8 map gets 80 copies of the gid.
                l.gids.assign(static_cast<size_t>(map.width) * static_cast<size_t>(map.height),
                              static_cast<uint32_t>(gid));
            } else {
                std::istringstream in(w[3]);
                std::string item;
                // The list must be one word without spaces, since only w[3] is read. An empty
                // item, as in "1,,2", fails in toInt, while a comma at the very end adds no item.
                while (std::getline(in, item, ',')) {
                    int gid = 0;
                    if (!toInt(item, &gid)) return fail(n, "gids: numbers separated by commas");
                    l.gids.push_back(static_cast<uint32_t>(gid));
                }
            }
            map.layers.push_back(l);
            lastProps = &map.layers.back().properties;
        } else if (kind == "group") {
            if (w.size() < 2) return fail(n, "group <name>");
            map.groups.push_back({w[1], {}, {}});
            lastProps = &map.groups.back().properties;
        } else if (kind == "object") {
            if (map.groups.empty()) return fail(n, "object before any group");
            Object o;
            if (w.size() < 7 || !toDouble(w[3], &o.x) || !toDouble(w[4], &o.y) || !toDouble(w[5], &o.width) ||
                !toDouble(w[6], &o.height))
                return fail(n, "object <name> <type> <x> <y> <w> <h> [polygon <x,y>...]");
            // A "-" holds the place of an empty name or type, which write then leaves out.
            o.name = w[1] == "-" ? "" : w[1];
            o.type = w[2] == "-" ? "" : w[2];
            if (w.size() > 7) {
                if (w[7] != "polygon") return fail(n, "unknown object word");
                for (size_t i = 8; i < w.size(); ++i)
                    o.polygon += (i > 8 ? " " : "") + w[i];
            }
            map.groups.back().objects.push_back(o);
            lastProps = &map.groups.back().objects.back().properties;
        } else if (kind == "property") {
            if (!lastProps || w.size() < 4) return fail(n, "property <name> <type> <value...>");
            std::string value;
            for (size_t i = 3; i < w.size(); ++i)
                value += (i > 3 ? " " : "") + w[i];
            // The value's words are joined again with single spaces, so longer gaps shrink to one.
            // "string" is stored as an empty type, which makes writeProperties omit the attribute.
            lastProps->push_back({w[1], w[2] == "string" ? "" : w[2], value});
        } else {
            return fail(n, "unknown line");
        }
    }
    *out = std::move(map);
    return true;
}

// On a parse error *out keeps its old value and *error names the line.
bool fromLines(const std::vector<std::string>& lines, std::string* out, std::string* error) {
    Map map;
    if (!mapFromLines(lines, &map, error)) return false;
    *out = write(map);
    return true;
}

// The parse result isn't looked at, so these lines must stay valid: a mistake would return an
// empty Map, and writeTmxSeeds relies on layers[0] being there.
Map sampleMap() {
    Map map;
    mapFromLines(
        {"map 10 8 64 64", "property theme string meadow", "tileset 1 meadow 64 64 image meadow.png 256 64",
         "layer ground csv fill 1", "group object", "object - - 100 200 80 60", "object - - 300 100 80 60",
         "object - - 200 400 80 60", "group adornment", "object flower skeleton 40 40 20 30",
         "property animation string idle", "group adornment2", "object sparkle effect 500 300 10 10"},
        &map);
    return map;
}

namespace {

// A failed open leaves the stream in a failed state, so the one test after the write catches it as
// well. Folders are not created, so the target folder must exist.
bool writeFile(const std::string& path, const std::string& text, std::string* error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

// Writes the sample map once per encoding, so those four files differ only in their layer data,
// plus a small map with a polygon and typed properties. The && chain stops at the first failure;
// files written before it stay.
bool writeTmxSeeds(const std::string& dir, std::string* error) {
    Map xml = sampleMap();
    xml.layers[0].encoding = Encoding::Xml;
    Map b64 = sampleMap();
    b64.layers[0].encoding = Encoding::Base64;
    Map zlib = sampleMap();
    zlib.layers[0].encoding = Encoding::Base64Zlib;
    std::string small;
    fromLines({"map 2 2 16 16", "layer a csv 1,2,3,4", "group g", "object n t 1 2 3 4 polygon 0,0 4,0 4,4",
               "property flag bool true", "property count int 7", "property ratio float 0.5"},
              &small);
    return writeFile(dir + "/sample_csv.tmx", write(sampleMap()), error) &&
           writeFile(dir + "/sample_xml.tmx", write(xml), error) &&
           writeFile(dir + "/sample_base64.tmx", write(b64), error) &&
           writeFile(dir + "/sample_zlib.tmx", write(zlib), error) &&
           writeFile(dir + "/small.tmx", small, error);
}

// The strings are written unescaped, because their tags, entities and CDATA are the content
// itself. It stops at the first file that fails.
bool writeMarkupSeeds(const std::string& dir, std::string* error) {
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"runs.xml", "<font face=\"Verdana\" size=\"12\" color=\"#ffffff\">a <b>bold</b> word</font>"},
        {"nested.xml",
         "<font size=\"20\"><small>s</small><big>b</big><a href=\"https://x.example\">link</a><br/>"
         "<img src=\"a.png\" width=\"10\" height=\"12\"/></font>"},
        {"entities.xml", "<r>&lt;&amp;&gt;<![CDATA[raw <text>]]><!-- c --></r>"},
        {"effects.xml",
         "<font><outline color=\"#ff0000\" size=\"2\">o</outline><shadow color=\"#000\" offsetWidth=\"2\" "
         "offsetHeight=\"-2\" blurRadius=\"1\">s</shadow><glow color=\"#00ff00\">g</glow></font>"},
    };
    for (const auto& [name, text] : seeds)
        if (!writeFile(dir + "/" + name, text, error)) return false;
    return true;
}

}  // namespace tmx_writer
