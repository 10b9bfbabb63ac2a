// The readable descriptions of the effect library and the flyer file (format in data/effects/README.md).
#include <cstdlib>
#include <map>
#include <string>

#include "editorwriter/Description.h"
#include "particlewriter/ParticleWriter.h"

namespace particlewriter {
namespace {

using editorwriter::Line;
using editorwriter::Token;

// A line with the lines indented below it.
struct Block {
    // Not owned: it points into the vector passed to nest(), which must outlive the blocks and
    // stay unchanged.
    const Line* line = nullptr;
    std::vector<Block> children;
};

// Builds the tree in one pass. The stack holds the chain of open blocks from a root down to the
// latest line, and indents holds their indentations in step with it.
std::vector<Block> nest(const std::vector<Line>& lines) {
    std::vector<Block> roots;
    std::vector<Block*> stack;
    std::vector<int> indents;
    for (const Line& line : lines) {
        // Closes blocks until the top one is indented strictly less than this line, so equal
        // indentation makes siblings. With indents 0, 4, 2 the third line closes the second and
        // becomes another child of the first.
        while (!indents.empty() && line.indent <= indents.back()) {
            indents.pop_back();
            stack.pop_back();
        }
        std::vector<Block>& into = stack.empty() ? roots : stack.back()->children;
        // Growing this vector may move its elements, but none of them is on the stack: earlier
        // siblings were popped above, and what remains are ancestors stored in other vectors. That
        // keeps the raw pointers valid.
        into.push_back({&line, {}});
        stack.push_back(&into.back());
        indents.push_back(line.indent);
    }
    return roots;
}

// Reads the tokens of one line, reporting the first problem.
class Reader {
public:
    // Keeps references to both arguments. Readers made for different lines of one parse share the
    // same error string, which is how the first problem survives to the caller.
    Reader(const Line& line, std::string& error) : line_(line), error_(error) {}

    // Returns false so that callers can write "return fail(...)". A message already stored is
    // kept, so an outer caller may report a vaguer problem without hiding the precise one.
    bool fail(const std::string& message) {
        if (error_.empty()) error_ = editorwriter::lineError(line_, message);
        return false;
    }
    size_t size() const { return line_.tokens.size(); }
    bool more() const { return next_ < line_.tokens.size(); }
    // Needs more() to be true; peekIs checks that first.
    const Token& peekToken() const { return line_.tokens[next_]; }
    bool peekIs(const char* word) const { return more() && editorwriter::isWord(peekToken(), word); }
    const std::string& keyword() const { return line_.tokens[0].text; }

    // Accepts whatever token comes next, so a number or a keyword is also taken as text.
    bool text(std::string& out) {
        if (!more()) return fail("a text is missing");
        out = line_.tokens[next_++].text;
        return true;
    }
    // Names in descriptions use "/" between the parts of a name path.
    bool namePath(std::string& out) {
        if (!text(out)) return false;
        for (char& c : out)
            if (c == '/') c = '\\';
        return true;
    }
    // The position advances only on success. The default limits are those of a 32-bit int, so the
    // cast below loses nothing; callers pass narrower limits where a field needs them.
    bool integer(int& out, int64_t min = -2147483648LL, int64_t max = 2147483647LL) {
        int64_t v = 0;
        if (!more() || !editorwriter::parseInteger(line_.tokens[next_], min, max, v))
            return fail("a whole number is expected");
        ++next_;
        out = static_cast<int>(v);
        return true;
    }
    bool number(double& out) {
        if (!more() || !editorwriter::parseNumber(line_.tokens[next_], out))
            return fail("a number is expected");
        ++next_;
        return true;
    }
    bool flag(bool& out) {
        int v = 0;
        if (!integer(v, 0, 1)) return false;
        out = v == 1;
        return true;
    }
    bool vec3(Vec3& v) { return number(v.x) && number(v.y) && number(v.z); }
    // An integer, or one of the words standing for 0, 1, 2, ...
    bool choice(int& out, std::initializer_list<const char*> words) {
        if (!more()) return fail("a value is missing");
        int index = 0;
        // The place of a word in the list is its value: with {"gravity", "radius"}, "radius" gives
        // 1.
        for (const char* w : words) {
            if (peekIs(w)) {
                ++next_;
                out = index;
                return true;
            }
            ++index;
        }
        // Anything that is not a listed word must be a number in signed 8-bit range, which lets a
        // description give values that have no word.
        return integer(out, -128, 127);
    }
    // Closes the reading of a line: without this call, leftover tokens would be ignored silently.
    bool end() {
        if (more()) return fail("unexpected \"" + line_.tokens[next_].text + "\"");
        return true;
    }
    // Steps over a token without checking it, so call it only after peekIs has matched.
    bool skipWord() {
        ++next_;
        return true;
    }

private:
    const Line& line_;
    std::string& error_;
    // Starts at 1 because token 0 is the keyword, which keyword() reads separately.
    size_t next_ = 1;
};

// The error is attached to the first indented line rather than to its parent, so the message
// points at the line that has to go.
bool noChildren(const Block& b, std::string& error) {
    if (b.children.empty()) return true;
    Reader(*b.children.front().line, error).fail("nothing may be indented here");
    return false;
}

// "[at X Y] [z Z] [path NAME] [extra TEXT]"
template <class Node>
bool placement(Reader& r, Node& node) {
    // Options may come in any order and are all optional; absent ones leave the node's defaults,
    // and a repeated one overwrites the earlier value.
    while (r.more()) {
        if (r.peekIs("at")) {
            r.skipWord();
            if (!r.number(node.x) || !r.number(node.y)) return false;
        } else if (r.peekIs("z")) {
            r.skipWord();
            if (!r.integer(node.z)) return false;
        } else if (r.peekIs("path")) {
            r.skipWord();
            if (!r.text(node.pathName)) return false;
        } else if (r.peekIs("extra")) {
            // Decided at compile time for each Node type, because a plain if would not compile for
            // a type without an extra member.
            if constexpr (requires { node.extra; }) {
                r.skipWord();
                if (!r.text(node.extra)) return false;
            } else {
                return r.fail("emitters have no extra text");
            }
        } else {
            // A token is still waiting here, so end() fails and names the unexpected word.
            return r.end();
        }
    }
    return true;
}

// Calls itself for indented lines, so emitters nest to whatever depth the text has. A failure at a
// deeper level ends the whole parse.
bool parseEmitter(const Block& b, Emitter& e, std::string& error) {
    Reader r(*b.line, error);
    if (r.keyword() != "emitter") return r.fail("an emitter is expected");
    if (!r.text(e.name) || !placement(r, e)) return false;
    for (const Block& child : b.children) {
        Emitter c;
        if (!parseEmitter(child, c, error)) return false;
        e.children.push_back(std::move(c));
    }
    return true;
}

// Handles two forms: "group NAME like MODEL [tint R G B]" clones an earlier group with its
// records, and the plain form reads layers and emitters from the indented lines.
bool parseGroup(const Block& b, Library& lib, std::string& error) {
    Reader r(*b.line, error);
    Group g;
    if (!r.text(g.name)) return false;
    if (r.peekIs("like")) {
        r.skipWord();
        std::string model;
        if (!r.text(model)) return false;
        bool tinted = false;
        int rgb[3] = {255, 255, 255};
        if (r.peekIs("tint")) {
            r.skipWord();
            // All three components are required after "tint", each from 0 to 255.
            tinted = r.integer(rgb[0], 0, 255) && r.integer(rgb[1], 0, 255) && r.integer(rgb[2], 0, 255);
            if (!tinted) return false;
        }
        if (!r.end() || !noChildren(b, error)) return false;
        const Group* found = nullptr;
        // The loop runs to the end, so the last group of that name wins. Groups are added as they
        // are parsed, so the model has to stand above this line.
        for (const Group& existing : lib.groups)
            if (existing.name == model) found = &existing;
        if (!found) return r.fail("no group \"" + model + "\" above");
        // Copied before the push_back below, which may reallocate lib.groups and leave found
        // dangling.
        Group copy = *found;
        copy.name = g.name;
        lib.groups.push_back(copy);
        // The trailing separator keeps the match to whole path parts: model "fire" takes
        // "fire\spark" but not "fireball\spark".
        const std::string from = model + "\\";
        // Collected apart because appending to lib.records inside the loop would invalidate the
        // iteration over it. Records placed below the "like" line are not cloned, as they are not
        // in the library yet.
        std::vector<Record> copies;
        for (const Record& rec : lib.records) {
            if (rec.namePath.compare(0, from.size(), from) != 0) continue;
            Record c = rec;
            // Swaps the leading part only: with model "fire" and new name "ice", "fire\core\spark"
            // becomes "ice\core\spark".
            c.namePath = g.name + "\\" + rec.namePath.substr(from.size());
            if (tinted) {
                // Replaces whatever timeline of this type the clone inherited with a flat one, the
                // same value at 0 and 100 percent.
                auto constant = [&c](int type, double v) {
                    std::erase_if(c.timeLines, [type](const TimeLine& t) { return t.type == type; });
                    c.timeLines.push_back({type, 0, 0, {{0, v}, {100, v}}});
                };
                // 43 and 51 are the bases of color-start and color-end in parseRecord. "tint 255
                // 128 0" sets types 43, 44, 45 and 51, 52, 53 to 255, 128, 0; the fourth
                // components, 46 and 54, stay as in the model.
                for (int k = 0; k < 3; ++k) {
                    constant(43 + k, rgb[k]);
                    constant(51 + k, rgb[k]);
                }
            }
            copies.push_back(std::move(c));
        }
        lib.records.insert(lib.records.end(), copies.begin(), copies.end());
        return true;
    }
    if (!placement(r, g)) return false;
    // Below a group only layers are accepted, and below a layer only emitters; each level is moved
    // into its parent once it is complete.
    for (const Block& lb : b.children) {
        Reader lr(*lb.line, error);
        if (lr.keyword() != "layer") return lr.fail("a layer is expected");
        Layer l;
        if (!lr.text(l.name) || !placement(lr, l)) return false;
        for (const Block& eb : lb.children) {
            Emitter e;
            if (!parseEmitter(eb, e, error)) return false;
            l.emitters.push_back(std::move(e));
        }
        g.layers.push_back(std::move(l));
    }
    lib.groups.push_back(std::move(g));
    return true;
}

// Record events carry a percent after the type and path step events do not, hence withPercent. All
// other fields are required, in this order.
bool parseEvent(Reader& r, Event& e, bool withPercent) {
    return r.integer(e.type) && (!withPercent || r.number(e.percent)) && r.text(e.name) &&
           r.integer(e.intValue) && r.number(e.floatValue) && r.text(e.stringValue) && r.end();
}

// Keeps at most one timeline per type in a record: a later line replaces the earlier one and goes
// to the end of the list.
void setTimeLine(Record& rec, TimeLine line) {
    std::erase_if(rec.timeLines, [&line](const TimeLine& t) { return t.type == line.type; });
    rec.timeLines.push_back(std::move(line));
}

// Reads the name path from the head line, then one key per indented line. The record reaches the
// library only after every key has parsed.
bool parseRecord(const Block& b, Library& lib, std::string& error) {
    Reader head(*b.line, error);
    Record rec;
    if (!head.namePath(rec.namePath) || !head.end()) return false;
    // The last path part is the default name: "fire/core/spark" is stored as "fire\core\spark" and
    // named "spark". A "name" key below can override it.
    const size_t cut = rec.namePath.find_last_of('\\');
    rec.name = cut == std::string::npos ? rec.namePath : rec.namePath.substr(cut + 1);

    // Maps a key to the member it fills, so one branch in the loop serves all the text keys. A new
    // plain text key needs only a row here.
    const std::map<std::string, std::string Record::*> texts = {
        {"name", &Record::name},
        {"texture", &Record::textureFile},
        {"atlas", &Record::packedAtlasName},
        {"death", &Record::deathGroupName},
        {"zone", &Record::customZoneName},
        {"dynamic", &Record::dynamicTextureName},
        {"path", &Record::pathName},
    };
    // Same scheme for keys that take 0 or 1. Text keys are looked up first, so a key present in
    // both tables would never reach this one.
    const std::map<std::string, bool Record::*> flags = {
        {"rotation-is-dir", &Record::rotationIsDir},
        {"loop-forever", &Record::loopForever},
        {"edge", &Record::emitOnZoneEdge},
        {"auto-remove", &Record::autoRemoveOnFinish},
        {"separate-xy", &Record::separateSizeXY},
        {"emit-by-rate", &Record::emitByRate},
        {"one-color", &Record::oneStartColorPerBurst},
        {"one-size", &Record::oneStartSizePerBurst},
        {"keep-size", &Record::keepStartSize},
        {"even-spread", &Record::evenAngleSpread},
        {"inherit-direction", &Record::childInheritDirection},
        {"inherit-speed", &Record::childInheritSpeed},
        {"inherit-color", &Record::childInheritColor},
    };
    // Each number is the first of four consecutive timeline types, one per component. The bases
    // are four apart, so the runs do not overlap.
    const std::map<std::string, int> colours = {
        {"color-start", 43}, {"color-start-var", 47}, {"color-end", 51}, {"color-end-var", 55}};

    for (const Block& kb : b.children) {
        if (!noChildren(kb, error)) return false;
        Reader r(*kb.line, error);
        const std::string& key = r.keyword();
        bool ok = true;
        if (const auto t = texts.find(key); t != texts.end()) {
            ok = r.text(rec.*(t->second)) && r.end();
        } else if (const auto f = flags.find(key); f != flags.end()) {
            ok = r.flag(rec.*(f->second)) && r.end();
        } else if (key == "mode") {
            ok = r.choice(rec.emitterMode, {"gravity", "radius"}) && r.end();
        } else if (key == "position") {
            ok = r.choice(rec.positionType, {"free", "relative", "grouped"}) && r.end();
        } else if (key == "zone-type") {
            ok = r.choice(rec.emitZoneType, {"rect", "ellipse", "custom"}) && r.end();
        } else if (key == "color-mode") {
            ok = r.choice(rec.colorMode, {"all", "constant", "alpha", "rgb"}) && r.end();
        } else if (key == "total") {
            ok = r.integer(rec.totalParticles) && r.end();
        } else if (key == "duration") {
            ok = r.number(rec.duration) && r.end();
        } else if (key == "loops") {
            ok = r.integer(rec.loopCount) && r.end();
        } else if (key == "blend") {
            ok = r.integer(rec.blendSrc, -32768, 32767) && r.integer(rec.blendDst, -32768, 32767) && r.end();
        } else if (key == "tl" || key == "const") {
            std::string name;
            if (!r.text(name)) return false;
            TimeLine line;
            // A negative type means the name is not known.
            line.type = timeLineType(name);
            if (line.type < 0) return r.fail("no timeline \"" + name + "\"");
            if (key == "const") {
                // A constant is stored as a flat timeline: the value 5 becomes the points (0, 5)
                // and (100, 5).
                double v = 0;
                ok = r.number(v) && r.end();
                line.points = {{0, v}, {100, v}};
            } else {
                // Reads percent and value pairs until the line ends. An odd count such as "0 1
                // 100" fails, because the value for 100 is missing.
                while (ok && r.more()) {
                    double percent = 0, value = 0;
                    ok = r.number(percent) && r.number(value);
                    line.points.emplace_back(percent, value);
                }
            }
            setTimeLine(rec, std::move(line));
        } else if (const auto c = colours.find(key); c != colours.end()) {
            double v[4] = {};
            ok = r.number(v[0]) && r.number(v[1]) && r.number(v[2]) && r.number(v[3]) && r.end();
            // For color-start the base is 43, so the four numbers go to types 43, 44, 45 and 46,
            // each as a flat timeline. Nothing is set when a number failed to parse.
            for (int k = 0; ok && k < 4; ++k)
                setTimeLine(rec, {c->second + k, 0, 0, {{0, v[k]}, {100, v[k]}}});
        } else if (key == "event") {
            // Remembered before skipWord moves on, since peekIs looks at the current token; the
            // choice of list further down depends on it.
            const bool system = r.peekIs("system");
            if (!system && !r.peekIs("particle")) return r.fail("\"system\" or \"particle\" is expected");
            r.skipWord();
            Event e;
            ok = parseEvent(r, e, true);
            (system ? rec.systemEvents : rec.particleEvents).push_back(std::move(e));
        } else {
            return r.fail("unknown record key \"" + key + "\"");
        }
        if (!ok) return false;
    }
    lib.records.push_back(std::move(rec));
    return true;
}

// Reads "X Y Z [range X Y Z]" and also checks the end of the line, so it has to be the last read
// on it. Without "range" the range keeps its default.
bool parseRanged(Reader& r, Vec3& value, Vec3& range) {
    if (!r.vec3(value)) return false;
    if (r.peekIs("range")) {
        r.skipWord();
        if (!r.vec3(range)) return false;
    }
    return r.end();
}

// Reads the shared start of rotate, scale and skew lines: "rel" or "abs", then the ease.
// Mentioning a channel is what enables it; the caller reads the values that follow.
bool parseChannel(Reader& r, bool& relative, bool& enabled, int& ease) {
    if (!r.peekIs("rel") && !r.peekIs("abs")) return r.fail("\"rel\" or \"abs\" is expected");
    relative = r.peekIs("rel");
    r.skipWord();
    enabled = true;
    return r.integer(ease, -128, 127);
}

// For "step bezier 0.5 ease 2" the head gives move type 1, duration 0.5 and ease 2. The indented
// lines then fill the end point, control points, channels and events.
bool parseStep(const Block& b, PathStep& s, std::string& error) {
    Reader r(*b.line, error);
    if (!r.choice(s.moveType, {"move", "bezier", "none"}) || !r.number(s.duration)) return false;
    while (r.more()) {
        if (r.peekIs("range")) {
            r.skipWord();
            if (!r.number(s.durationRange)) return false;
        } else if (r.peekIs("ease")) {
            r.skipWord();
            if (!r.integer(s.moveEase, -128, 127)) return false;
        } else {
            return r.end();
        }
    }
    for (const Block& kb : b.children) {
        if (!noChildren(kb, error)) return false;
        Reader k(*kb.line, error);
        const std::string& key = k.keyword();
        bool ok = true;
        if (key == "end") {
            ok = parseRanged(k, s.end, s.endRange);
        } else if (key == "control1") {
            ok = parseRanged(k, s.control1, s.control1Range);
        } else if (key == "control2") {
            ok = parseRanged(k, s.control2, s.control2Range);
        } else if (key == "rotate") {
            ok = parseChannel(k, s.rotateRelative, s.rotateEnabled, s.rotateEase) &&
                 parseRanged(k, s.rotation, s.rotationRange);
        } else if (key == "scale") {
            ok = parseChannel(k, s.scaleRelative, s.scaleEnabled, s.scaleEase) &&
                 parseRanged(k, s.scale, s.scaleRange);
        } else if (key == "skew") {
            // Skew has two components instead of three, so parseRanged does not fit and the
            // optional range and the end check are written out here.
            ok = parseChannel(k, s.skewRelative, s.skewEnabled, s.skewEase) && k.number(s.skewX) &&
                 k.number(s.skewY);
            if (ok && k.peekIs("range")) {
                k.skipWord();
                ok = k.number(s.skewXRange) && k.number(s.skewYRange);
            }
            ok = ok && k.end();
        } else if (key == "event") {
            Event e;
            ok = parseEvent(k, e, false);
            // Added even when parsing failed; the check after the chain then returns false and
            // parsePath abandons the path.
            s.events.push_back(std::move(e));
        } else {
            return k.fail("unknown step key \"" + key + "\"");
        }
        if (!ok) return false;
    }
    return true;
}

bool parsePath(const Block& b, Library& lib, std::string& error) {
    Reader head(*b.line, error);
    Path p;
    if (!head.text(p.name) || !head.end()) return false;
    for (const Block& kb : b.children) {
        Reader r(*kb.line, error);
        const std::string& key = r.keyword();
        bool ok = true;
        // Tested before the noChildren guard below because a step is the one path key that may
        // have indented lines. Keys placed after that guard are refused any.
        if (key == "step") {
            PathStep s;
            ok = parseStep(kb, s, error);
            p.steps.push_back(std::move(s));
        } else if (!noChildren(kb, error)) {
            return false;
        } else if (key == "start") {
            ok = parseRanged(r, p.startOffset, p.startOffsetRange);
        } else if (key == "loop-forever") {
            ok = r.flag(p.loopForever) && r.end();
        } else if (key == "repeat") {
            ok = r.integer(p.repeatCount) && r.end();
        } else if (key == "ease") {
            ok = r.integer(p.easeType, -128, 127) && r.end();
        } else if (key == "regenerate") {
            ok = r.flag(p.regenerate) && r.end();
        } else {
            return r.fail("unknown path key \"" + key + "\"");
        }
        if (!ok) return false;
    }
    lib.paths.push_back(std::move(p));
    return true;
}

bool parseAtlas(const Block& b, Library& lib, std::string& error) {
    Reader head(*b.line, error);
    Atlas a;
    if (!head.text(a.name) || !head.text(a.imageFile) || !head.end()) return false;
    for (const Block& kb : b.children) {
        if (!noChildren(kb, error)) return false;
        Reader r(*kb.line, error);
        if (r.keyword() != "frame") return r.fail("a frame is expected");
        // One frame name with its rectangles in the order written; each takes four integers, so a
        // line whose count is not a multiple of four fails.
        std::pair<std::string, std::vector<AtlasRect>> frame;
        if (!r.text(frame.first)) return false;
        while (r.more()) {
            AtlasRect rect;
            // The limits differ by field: x and width are signed 16-bit and may be negative, while
            // y and height are unsigned 16-bit.
            if (!r.integer(rect.x, -32768, 32767) || !r.integer(rect.y, 0, 65535) ||
                !r.integer(rect.width, -32768, 32767) || !r.integer(rect.height, 0, 65535))
                return false;
            frame.second.push_back(rect);
        }
        a.frames.push_back(std::move(frame));
    }
    lib.atlases.push_back(std::move(a));
    return true;
}

bool parseZone(const Block& b, Library& lib, std::string& error) {
    Reader head(*b.line, error);
    Zone z;
    if (!head.text(z.name) || !head.integer(z.anchorX, -32768, 32767) ||
        !head.integer(z.anchorY, -32768, 32767) || !head.end())
        return false;
    for (const Block& kb : b.children) {
        if (!noChildren(kb, error)) return false;
        Reader r(*kb.line, error);
        if (r.keyword() != "points") return r.fail("points are expected");
        // Several "points" lines add to the same list, so a long outline can be split over lines.
        while (r.more()) {
            int x = 0, y = 0;
            if (!r.integer(x, 0, 65535) || !r.integer(y, 0, 65535)) return false;
            // Packs a point into 32 bits, x in the upper half: (3, 5) gives 3 * 65536 + 5 =
            // 196613. The 0 to 65535 limits keep y out of x's half, and the cast comes before the
            // shift because a large x would overflow a signed int.
            z.points.push_back((static_cast<uint32_t>(x) << 16) | static_cast<uint32_t>(y));
        }
    }
    lib.zones.push_back(std::move(z));
    return true;
}

bool parseDynamic(const Block& b, Library& lib, std::string& error) {
    Reader head(*b.line, error);
    DynamicTexture d;
    // The play mode words stand for 0, 1 and 2, and the random start flag must follow it even when
    // it is 0.
    if (!head.text(d.name) || !head.text(d.clipName) || !head.choice(d.playMode, {"loop", "once", "first"}) ||
        !head.flag(d.randomStart) || !head.end())
        return false;
    for (const Block& kb : b.children) {
        if (!noChildren(kb, error)) return false;
        Reader r(*kb.line, error);
        if (r.keyword() != "frames") return r.fail("frames are expected");
        // Reads pairs of frame and hold; further "frames" lines continue the same list.
        while (r.more()) {
            int frame = 0, hold = 0;
            if (!r.integer(frame, -32768, 32767) || !r.integer(hold, -32768, 32767)) return false;
            d.frames.emplace_back(frame, hold);
        }
    }
    lib.dynamicTextures.push_back(std::move(d));
    return true;
}

}  // namespace

// Discards what lib held, then handles the top-level blocks in text order, which matters to "group
// ... like". It stops at the first problem, and lib may then hold the entries read so far, so use
// it only after true.
bool parseLibrary(const std::string& text, Library& lib, std::string& error) {
    error.clear();
    lib = Library{};
    // Must live as long as the loop below, since the blocks from nest() point into it.
    std::vector<Line> lines;
    if (!editorwriter::splitLines(text, lines, error)) return false;
    for (const Block& b : nest(lines)) {
        Reader r(*b.line, error);
        const std::string& key = r.keyword();
        bool ok = true;
        if (key == "version") {
            // Entries without a parser of their own have to refuse indented lines here; the others
            // deal with their children themselves.
            ok = r.integer(lib.version, -32768, 32767) && r.end() && noChildren(b, error);
        } else if (key == "label") {
            ok = r.text(lib.label) && r.end() && noChildren(b, error);
        } else if (key == "atlas") {
            ok = parseAtlas(b, lib, error);
        } else if (key == "group") {
            ok = parseGroup(b, lib, error);
        } else if (key == "record") {
            ok = parseRecord(b, lib, error);
        } else if (key == "zone") {
            ok = parseZone(b, lib, error);
        } else if (key == "clip") {
            Clip c;
            ok = r.text(c.name) && r.text(c.textureFile) && r.integer(c.columns) && r.integer(c.rows) &&
                 r.end() && noChildren(b, error);
            lib.clips.push_back(std::move(c));
        } else if (key == "dynamic") {
            ok = parseDynamic(b, lib, error);
        } else if (key == "path") {
            ok = parsePath(b, lib, error);
        } else {
            return r.fail("unknown entry \"" + key + "\"");
        }
        if (!ok) return false;
    }
    return true;
}

// Resets flyer and stops at the first problem, as parseLibrary does. Entries and lists go to
// separate vectors, so their order relative to each other in the text is not kept.
bool parseFlyer(const std::string& text, Flyer& flyer, std::string& error) {
    error.clear();
    flyer = Flyer{};
    std::vector<Line> lines;
    if (!editorwriter::splitLines(text, lines, error)) return false;
    for (const Block& b : nest(lines)) {
        Reader r(*b.line, error);
        if (r.keyword() == "entry") {
            std::vector<int> numbers;
            while (r.more()) {
                int v = 0;
                if (!r.integer(v, -32768, 32767)) return false;
                numbers.push_back(v);
            }
            // Six numbers pass as two triples and seven fail. They are stored flat, not grouped.
            if (numbers.size() % 3 != 0) return r.fail("an entry holds triples");
            if (!noChildren(b, error)) return false;
            flyer.leading.push_back(std::move(numbers));
        } else if (r.keyword() == "list") {
            if (!r.end()) return false;
            std::vector<FlyerUnit> list;
            for (const Block& ub : b.children) {
                Reader u(*ub.line, error);
                // When noChildren fails it has already stored its own message, and fail keeps the
                // first one, so "a unit is expected" shows only for a wrong keyword.
                if (u.keyword() != "unit" || !noChildren(ub, error)) return u.fail("a unit is expected");
                FlyerUnit unit;
                if (!u.text(unit.name)) return false;
                // Exactly 17 values: a missing one fails in integer(), a surplus one in end()
                // after the loop.
                for (int i = 0; i < 17; ++i) {
                    int v = 0;
                    if (!u.integer(v, -32768, 32767)) return false;
                    unit.values.push_back(v);
                }
                if (!u.end()) return false;
                list.push_back(std::move(unit));
            }
            flyer.lists.push_back(std::move(list));
        } else {
            return r.fail("\"entry\" or \"list\" is expected");
        }
    }
    return true;
}

// Parses and writes in one call. A parse failure gives an empty vector and the message; a
// successful parse clears any old text in error.
std::vector<uint8_t> libraryFromText(const std::string& text, std::string* error) {
    Library lib;
    // The parser needs a string to write to even when the caller passes a null error.
    std::string message;
    if (!parseLibrary(text, lib, message)) {
        if (error) *error = message;
        return {};
    }
    if (error) error->clear();
    return writeLibrary(lib);
}

// The flyer counterpart of libraryFromText, with the same rules for error and the empty result.
std::vector<uint8_t> flyerFromText(const std::string& text, std::string* error) {
    Flyer flyer;
    std::string message;
    if (!parseFlyer(text, flyer, message)) {
        if (error) *error = message;
        return {};
    }
    if (error) error->clear();
    return writeFlyer(flyer);
}

}  // namespace particlewriter
