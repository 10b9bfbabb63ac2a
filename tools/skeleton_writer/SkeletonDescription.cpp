/*
 * Compiles line-based descriptions into the contents of game files. Each compile function wraps
 * its input in a Lines reader, which hands out one statement at a time as a list of words and
 * reports a fault with its line number. For skeletons, a read function per kind of statement
 * parses the words, mostly through Options, and passes the result to one shared SkeletonJson or to
 * the action list once the whole statement has proved valid. The current animation name is the
 * state carried from one skeleton statement to the next. The first fault ends the run, and the
 * output is filled in after the last line has been read.
 */
#include "skeleton_writer/SkeletonDescription.h"

#include <cstdlib>
#include <sstream>

#include "media_writer.h"
#include "skeleton_writer/SkeletonWriter.h"

namespace skeleton_writer {
namespace {

// Cuts the line at the first '#', even inside a word, then splits at blanks. There is no quoting,
// so a name, path or event string is a single word. Without a '#', find() gives npos and substr()
// keeps the whole line.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(0, line.find('#')));
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The whole word has to parse: "12px" stops at 'p' and is refused. strtof() also accepts "inf" and
// "nan"; Json::write() turns those into 0.
bool toNumber(const std::string& s, float& v) {
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is 8. The range spans both signed
// and unsigned 16-bit values, which put16() stores by their low 16 bits. On failure v keeps its
// old value.
bool toInt(const std::string& s, int& v) {
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 0);
    if (s.empty() || !end || *end != '\0' || n < -32768 || n > 65535) return false;
    v = static_cast<int>(n);
    return true;
}

// Reads hexadecimal of any length that fits 32 bits, without padding on the right: "FF" is
// 0x000000FF, black with full alpha.
bool toColor(const std::string& s, uint32_t& v) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(s.c_str(), &end, 16);
    if (s.empty() || !end || *end != '\0' || n > 0xFFFFFFFFul) return false;
    v = static_cast<uint32_t>(n);
    return true;
}

// Reads statements one by one; fail() records the line of the fault.
class Lines {
public:
    // Keeps references, so the caller's lines must outlive this object. error may be null; then
    // the false result is the only sign of a fault.
    Lines(const std::vector<std::string>& lines, std::string* error) : lines_(lines), error_(error) {}

    bool next(std::vector<std::string>& w) {
        while (index_ < lines_.size()) {
            w = words(lines_[index_++]);
            if (!w.empty()) return true;
        }
        return false;
    }
    // Returns false in every case, so a caller can record the fault and leave with one return
    // statement.
    bool fail(const std::string& why) {
        if (error_) *error_ = "line " + std::to_string(index_) + ": " + why;
        return false;
    }

private:
    const std::vector<std::string>& lines_;
    std::string* error_;
    size_t index_ = 0;
};

// "key value" options after the fixed words; answers false for an unknown or incomplete option.
class Options {
public:
    Options(const std::vector<std::string>& w, size_t from) : w_(w), i_(from) {}
    bool done() const { return i_ >= w_.size(); }
    // Has no range check: call it only while done() is false. The reference points into the
    // statement's words and stays valid while the option's values are read.
    const std::string& key() { return w_[i_++]; }
    bool word(std::string& out) {
        if (i_ >= w_.size()) return false;
        out = w_[i_++];
        return true;
    }
    // The range test comes first, so a missing value gives false without touching the words. A
    // word that doesn't parse is consumed all the same; callers stop at the first false.
    bool number(float& out) { return i_ < w_.size() && toNumber(w_[i_++], out); }
    bool integer(int& out) { return i_ < w_.size() && toInt(w_[i_++], out); }

private:
    const std::vector<std::string>& w_;
    size_t i_;
};

// Takes every remaining word as a coordinate, so "points" has to be the last option: a key after
// it fails as a number. At least one x, y pair is needed, and an odd count is refused.
bool points(Options& o, std::vector<float>& out) {
    while (!o.done()) {
        float v = 0;
        if (!o.number(v)) return false;
        out.push_back(v);
    }
    return out.size() >= 2 && out.size() % 2 == 0;
}

bool readBone(const std::vector<std::string>& w, SkeletonJson& json) {
    if (w.size() < 2) return false;
    Bone b;
    b.name = w[1];
    Options o(w, 2);
    while (!o.done()) {
        const std::string& k = o.key();
        // Stays false for an unknown key, which thus leaves by the same exit as a missing or
        // malformed value. The other read functions use the same pattern.
        bool ok = false;
        if (k == "parent")
            ok = o.word(b.parent);
        else if (k == "x")
            ok = o.number(b.x);
        else if (k == "y")
            ok = o.number(b.y);
        else if (k == "rotation")
            ok = o.number(b.rotation);
        else if (k == "length")
            ok = o.number(b.length);
        else if (k == "scale")
            ok = o.number(b.scaleX) && o.number(b.scaleY);
        if (!ok) return false;
    }
    // Reached only when every option has parsed, so a refused statement adds nothing to the JSON.
    // An option given twice keeps its last value.
    json.bone(b);
    return true;
}

// Name and bone are positional, so options start at word 3. The bone isn't looked up, and colour
// and blend pass through as plain words.
bool readSlot(const std::vector<std::string>& w, SkeletonJson& json) {
    if (w.size() < 3) return false;
    Slot s;
    s.name = w[1];
    s.bone = w[2];
    Options o(w, 3);
    while (!o.done()) {
        const std::string& k = o.key();
        bool ok = false;
        if (k == "attachment")
            ok = o.word(s.attachment);
        else if (k == "color")
            ok = o.word(s.color);
        else if (k == "blend")
            ok = o.word(s.blend);
        if (!ok) return false;
    }
    json.slot(s);
    return true;
}

// Width and height are required and come before the options, which start at word 5. Without a
// "skin" option the picture goes into the skin "default".
bool readPicture(const std::vector<std::string>& w, SkeletonJson& json) {
    if (w.size() < 5) return false;
    Region r;
    if (!toNumber(w[3], r.width) || !toNumber(w[4], r.height)) return false;
    std::string skin = "default";
    Options o(w, 5);
    while (!o.done()) {
        const std::string& k = o.key();
        bool ok = false;
        if (k == "path")
            ok = o.word(r.path);
        else if (k == "x")
            ok = o.number(r.x);
        else if (k == "y")
            ok = o.number(r.y);
        else if (k == "rotation")
            ok = o.number(r.rotation);
        else if (k == "color")
            ok = o.word(r.color);
        else if (k == "skin")
            ok = o.word(skin);
        if (!ok) return false;
    }
    json.region(w[1], w[2], r, skin);
    return true;
}

// Shared by "clip" and "box"; only a clip accepts "end", which must come before "points" because
// points() uses up the rest of the line.
bool readShape(const std::vector<std::string>& w, SkeletonJson& json, bool clip) {
    if (w.size() < 4) return false;
    std::string end;
    Options o(w, 3);
    std::vector<float> vertices;
    while (!o.done()) {
        const std::string& k = o.key();
        if (clip && k == "end") {
            if (!o.word(end)) return false;
        } else if (k == "points") {
            if (!points(o, vertices)) return false;
        } else {
            return false;
        }
    }
    // Catches a clip that has an "end" option but no "points".
    if (vertices.empty()) return false;
    if (clip) {
        json.clipping(w[1], w[2], end, vertices);
    } else {
        json.boundingBox(w[1], w[2], vertices);
    }
    return true;
}

// Options left out keep the defaults of Event, and SkeletonJson::event() skips values equal to its
// own defaults. The "int" value is held to the range of toInt().
bool readEvent(const std::vector<std::string>& w, SkeletonJson& json) {
    if (w.size() < 2) return false;
    Event e;
    Options o(w, 2);
    while (!o.done()) {
        const std::string& k = o.key();
        bool ok = false;
        if (k == "audio")
            ok = o.word(e.audio);
        else if (k == "volume")
            ok = o.number(e.volume);
        else if (k == "int")
            ok = o.integer(e.intValue);
        else if (k == "float")
            ok = o.number(e.floatValue);
        else if (k == "string")
            ok = o.word(e.stringValue);
        if (!ok) return false;
    }
    json.event(w[1], e);
    return true;
}

// Handles the statements that belong to the current animation. All keys of a line are parsed into
// a list before the JSON is touched, so a bad key near the end leaves no partial timeline.
bool readAnimationLine(const std::vector<std::string>& w, const std::string& animation, SkeletonJson& json) {
    const std::string& kind = w[0];
    if (kind == "rotate") {
        // Two fixed words, then pairs: "rotate arm 0 0 0.5 45" has 6 words, and (6 - 2) / 2 gives
        // two keys. The test also keeps w[i + 1] in range.
        if (w.size() < 4 || (w.size() - 2) % 2 != 0) return false;
        std::vector<Key1> keys;
        for (size_t i = 2; i < w.size(); i += 2) {
            Key1 k{};
            if (!toNumber(w[i], k.time) || !toNumber(w[i + 1], k.value)) return false;
            keys.push_back(k);
        }
        json.rotate(animation, w[1], keys);
        return true;
    }
    if (kind == "translate" || kind == "scale" || kind == "shear") {
        // The same check with three words per key: 5 words make one key, 8 make two.
        if (w.size() < 5 || (w.size() - 2) % 3 != 0) return false;
        std::vector<Key2> keys;
        for (size_t i = 2; i < w.size(); i += 3) {
            Key2 k{};
            if (!toNumber(w[i], k.time) || !toNumber(w[i + 1], k.x) || !toNumber(w[i + 2], k.y)) return false;
            keys.push_back(k);
        }
        if (kind == "translate")
            json.translate(animation, w[1], keys);
        else if (kind == "scale")
            json.scale(animation, w[1], keys);
        else
            json.shear(animation, w[1], keys);
        return true;
    }
    if (kind == "show" || kind == "color") {
        if (w.size() < 4 || (w.size() - 2) % 2 != 0) return false;
        std::vector<NameKey> keys;
        for (size_t i = 2; i < w.size(); i += 2) {
            NameKey k{};
            if (!toNumber(w[i], k.time)) return false;
            // "-" becomes an empty name, which attachmentKeys() writes as a default Json value
            // instead of a string.
            k.name = w[i + 1] == "-" ? std::string() : w[i + 1];
            keys.push_back(k);
        }
        if (kind == "show")
            json.attachmentKeys(animation, w[1], keys);
        else
            json.colorKeys(animation, w[1], keys);
        return true;
    }
    if (kind == "key") {
        float t = 0;
        // Either no option or exactly "volume <v>". Without it the key carries no volume field,
        // which differs from writing a volume of 1.
        if (w.size() != 3 && w.size() != 5) return false;
        if (!toNumber(w[1], t)) return false;
        if (w.size() == 5) {
            float volume = 1;
            if (w[3] != "volume" || !toNumber(w[4], volume)) return false;
            json.eventKey(animation, t, w[2], volume);
        } else {
            json.eventKey(animation, t, w[2]);
        }
        return true;
    }
    if (kind == "order") {
        float t = 0;
        // Two fixed words plus pairs make an even count. "order 0.5" alone is valid and gives a
        // key with an empty list of offsets.
        if (w.size() < 2 || w.size() % 2 != 0 || !toNumber(w[1], t)) return false;
        std::vector<Offset> offsets;
        for (size_t i = 2; i < w.size(); i += 2) {
            Offset o{w[i], 0};
            if (!toInt(w[i + 1], o.offset)) return false;
            offsets.push_back(o);
        }
        json.drawOrderKey(animation, t, offsets);
        return true;
    }
    return false;
}

bool readAction(const std::vector<std::string>& w, std::vector<Action>& actions) {
    // The count is fixed: kind, name, "attack", 4 numbers, "collision", 4 numbers make 12 words.
    // The two rectangles therefore start at words 3 and 8.
    if (w.size() != 12 || w[2] != "attack" || w[7] != "collision") return false;
    Action a;
    a.name = w[1];
    for (int i = 0; i < 4; ++i) {
        if (!toInt(w[3 + i], a.attack[i]) || !toInt(w[8 + i], a.collision[i])) return false;
    }
    actions.push_back(a);
    return true;
}

}  // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline() removes only '\n', so the '\r' of a CRLF line is dropped here. Empty lines are
        // kept, which keeps the numbers in fault messages in step with the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

bool compileSkeleton(const std::vector<std::string>& lines, SkeletonFiles* out, std::string* error) {
    Lines in(lines, error);
    SkeletonJson json;
    std::vector<Action> actions;
    // Empty until the first "animation" statement, then holds the name that later key lines apply
    // to.
    std::string animation;
    std::vector<std::string> w;
    while (in.next(w)) {
        const std::string& kind = w[0];
        bool ok = false;
        if (kind == "bone")
            ok = readBone(w, json);
        else if (kind == "slot")
            ok = readSlot(w, json);
        else if (kind == "picture")
            ok = readPicture(w, json);
        else if (kind == "clip")
            ok = readShape(w, json, true);
        else if (kind == "box")
            ok = readShape(w, json, false);
        else if (kind == "event")
            ok = readEvent(w, json);
        else if (kind == "action")
            ok = readAction(w, actions);
        else if (kind == "animation") {
            ok = w.size() == 2;
            if (ok) {
                animation = w[1];
                // Creates the entry at once, so an animation without any key lines still appears
                // in the output.
                json.animation(animation);
            }
        } else if (!animation.empty()) {
            ok = readAnimationLine(w, animation, json);
        } else {
            // Only reached before the first animation. After it, an unknown word goes to
            // readAnimationLine() and is reported as a bad statement.
            return in.fail("\"" + kind + "\" outside an animation or unknown");
        }
        if (!ok) return in.fail("bad \"" + kind + "\" statement");
    }
    out->json = json.text();
    out->companion = companionFile(actions);
    return true;
}

bool compileAtlas(const std::string& atlasName, const std::vector<std::string>& lines, AtlasFiles* out,
                  std::string* error) {
    Lines in(lines, error);
    AtlasPage page;
    page.file = atlasName + ".png";
    std::vector<uint8_t> pixels;
    std::vector<std::string> w;
    while (in.next(w)) {
        if (w[0] == "page") {
            if (w.size() != 3 || !toInt(w[1], page.width) || !toInt(w[2], page.height) || page.width <= 0 ||
                page.height <= 0 || page.width > 4096 || page.height > 4096)
                return in.fail("bad \"page\" statement");
            // A valid page gives at least 4 bytes, so an empty buffer can stand for "no page yet"
            // below. At the limit of 4096 by 4096 the buffer takes 64 MiB.
            pixels.assign(static_cast<size_t>(page.width) * page.height * 4, 0);
        } else if (w[0] == "region") {
            if (pixels.empty()) return in.fail("\"region\" before \"page\"");
            AtlasRegion r;
            uint32_t rgba = 0;
            if ((w.size() != 7 && w.size() != 8) || !toInt(w[2], r.x) || !toInt(w[3], r.y) ||
                !toInt(w[4], r.width) || !toInt(w[5], r.height) ||
                !toColor(w[6].rfind("0x", 0) == 0 ? w[6].substr(2) : w[6], rgba))
                return in.fail("bad \"region\" statement");
            r.name = w[1];
            if (w.size() == 8) {
                if (w[7] != "rotate") return in.fail("bad \"region\" statement");
                r.rotate = true;
            }
            // A rotated region swaps its sides on the page: 8 by 4 covers 4 across and 8 down. r
            // itself keeps the unrotated size, which is what the atlas text lists.
            const int across = r.rotate ? r.height : r.width;
            const int down = r.rotate ? r.width : r.height;
            // Checked before painting, since the loops below index the pixel buffer directly.
            // Coordinates come from toInt(), so the sums can't overflow an int.
            if (r.x < 0 || r.y < 0 || across <= 0 || down <= 0 || r.x + across > page.width ||
                r.y + down > page.height)
                return in.fail("region \"" + r.name + "\" is not on the page");
            for (int y = r.y; y < r.y + down; ++y) {
                for (int x = r.x; x < r.x + across; ++x) {
                    uint8_t* p = &pixels[(static_cast<size_t>(y) * page.width + x) * 4];
                    // Red is the highest byte: 0xFF8000FF is stored as 255, 128, 0, 255. Painting
                    // replaces pixels without blending, so a later region covers an earlier one.
                    p[0] = static_cast<uint8_t>(rgba >> 24);
                    p[1] = static_cast<uint8_t>(rgba >> 16);
                    p[2] = static_cast<uint8_t>(rgba >> 8);
                    p[3] = static_cast<uint8_t>(rgba);
                }
            }
            page.regions.push_back(r);
        } else {
            return in.fail("unknown statement \"" + w[0] + "\"");
        }
    }
    if (pixels.empty()) return in.fail("no \"page\" statement");
    out->text = atlasText({page});
    out->png = media_writer::png(page.width, page.height, pixels);
    // An empty image means failure; fail() then supplies the false result. out->text has been set
    // by that point, so callers must go by the return value.
    return !out->png.empty() || in.fail("the page image could not be written");
}

bool compileAtlasMap(const std::vector<std::string>& lines, std::string* out, std::string* error) {
    Lines in(lines, error);
    std::vector<std::pair<std::string, std::vector<std::string>>> map;
    std::vector<std::string> w;
    while (in.next(w)) {
        // next() never returns an empty list, so w[0] exists and begin() + 1 is at most end(). An
        // atlas without skeletons is accepted, and no statement here can fail.
        map.emplace_back(w[0], std::vector<std::string>(w.begin() + 1, w.end()));
    }
    *out = atlasMap(map);
    return true;
}

}  // namespace skeleton_writer
