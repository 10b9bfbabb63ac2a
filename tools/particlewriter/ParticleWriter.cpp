/*
 * Serialises the library and flyer structs into bytes, and draws two kinds of sample PNG.
 * writeLibrary makes one Out for the library's version, and both append to the same ByteWriter, so
 * the order of the calls is the order of the fields in the file. Fields that start at a later
 * version are left out when the library's version is lower. Fractional numbers pass through
 * toDecimal on the way. seedFiles runs fixed descriptions through the parsers and then through
 * these writers.
 */
#include "particlewriter/ParticleWriter.h"

#include <algorithm>
#include <cmath>

#include "editorwriter/ByteWriter.h"
#include "media_writer.h"

namespace particlewriter {
namespace {

using editorwriter::ByteWriter;

// The position in this table is the type number written to the file: "count" is 0, "life" is 1 and
// "size-scale" is 28. A name put in the middle would shift the number of each name after it.
const char* const kTimeLineNames[] = {
    "count",
    "life",
    "life-var",
    "angle",
    "angle-var",
    "gravity-x",
    "gravity-y",
    "speed",
    "speed-var",
    "speed-scale",
    "zone-width",
    "zone-height",
    "radial-accel",
    "radial-accel-var",
    "tangent-accel",
    "tangent-accel-var",
    "radial-scale",
    "tangent-scale",
    "start-radius",
    "start-radius-var",
    "end-radius",
    "end-radius-var",
    "rotate-per-second",
    "rotate-per-second-var",
    "start-size",
    "start-size-var",
    "end-size",
    "end-size-var",
    "size-scale",
    "start-width",
    "start-width-var",
    "end-width",
    "end-width-var",
    "width-scale",
    "start-height",
    "start-height-var",
    "end-height",
    "end-height-var",
    "height-scale",
    "start-spin",
    "start-spin-var",
    "end-spin",
    "end-spin-var",
    "start-red",
    "start-green",
    "start-blue",
    "start-alpha",
    "start-red-var",
    "start-green-var",
    "start-blue-var",
    "start-alpha-var",
    "end-red",
    "end-green",
    "end-blue",
    "end-alpha",
    "end-red-var",
    "end-green-var",
    "end-blue-var",
    "end-alpha-var",
    "base-rotation",
    "base-rotation-var",
    "alpha-over-life",
    "spread-half-angle",
    "spread-jitter",
    "turn",
    "burst-interval",
};
// Ties the table to the bound 66 that timeLineType uses in its loop; change both together.
static_assert(sizeof(kTimeLineNames) / sizeof(kTimeLineNames[0]) == 66);

// Appends the structures to one buffer for a version fixed at construction. w_ is public because
// writeLibrary also writes to it directly, in between calls to these methods.
class Out {
public:
    explicit Out(int version) : version_(version) {}
    // Passes the number on as a count of places and a whole number: 1.25 becomes places 2 and
    // mantissa 125.
    void dec(double v) {
        const auto [places, mantissa] = toDecimal(v);
        w_.decimal(places, mantissa);
    }
    void vec3(const Vec3& v) {
        dec(v.x);
        dec(v.y);
        dec(v.z);
    }
    void flag(bool b) { w_.i8(b ? 1 : 0); }
    // True when the file's version is the given one or later. Each test must stay exactly where
    // its field belongs, since a skipped field leaves no gap or marker behind.
    bool at(int version) const { return version_ >= version; }

    // Used for a record's system and particle events. The events of path steps have another
    // layout, without the percent, and are written in path().
    void events(const std::vector<Event>& list) {
        w_.i32(static_cast<int64_t>(list.size()));
        for (const Event& e : list) {
            w_.i32(e.type);
            dec(e.percent);
            w_.text(e.name);
            w_.i32(e.intValue);
            dec(e.floatValue);
            w_.text(e.stringValue);
        }
    }

    // Writes the tree depth first: each emitter is followed at once by the list of its children.
    // An emitter without children writes a count of 0, which ends the recursion.
    void emitters(const std::vector<Emitter>& list) {
        w_.i32(static_cast<int64_t>(list.size()));
        for (const Emitter& e : list) {
            w_.text(e.name);
            dec(e.x);
            dec(e.y);
            w_.i32(e.z);
            if (at(103)) w_.text(e.pathName);
            emitters(e.children);
        }
    }

    // The fields carry no tags, so their order and widths are the format. A version 100 record
    // skips each tested block and goes from the plain flags straight to the timelines.
    void record(const Record& r) {
        w_.text(r.name);
        w_.text(r.namePath);
        w_.text(r.pathName);
        w_.text(r.textureFile);
        if (at(106)) w_.text(r.packedAtlasName);
        w_.text(r.deathGroupName);
        if (at(101)) w_.text(r.customZoneName);
        flag(r.rotationIsDir);
        flag(r.loopForever);
        w_.i8(r.emitterMode);
        w_.i8(r.positionType);
        w_.i32(r.totalParticles);
        dec(r.duration);
        w_.i32(r.loopCount);
        w_.i8(r.emitZoneType);
        flag(r.emitOnZoneEdge);
        flag(r.autoRemoveOnFinish);
        flag(r.separateSizeXY);
        w_.i16(r.blendSrc);
        w_.i16(r.blendDst);
        flag(r.emitByRate);
        if (at(101)) w_.i8(r.colorMode);
        if (at(105)) {
            flag(r.oneStartColorPerBurst);
            flag(r.oneStartSizePerBurst);
            flag(r.keepStartSize);
            flag(r.evenAngleSpread);
            flag(r.childInheritDirection);
            flag(r.childInheritSpeed);
            flag(r.childInheritColor);
        }
        if (at(102)) {
            w_.text(r.dynamicTextureName);
            events(r.systemEvents);
            events(r.particleEvents);
        }
        // The number of timelines takes 16 bits, but the number of points in each takes 32.
        w_.i16(static_cast<int>(r.timeLines.size()));
        for (const TimeLine& t : r.timeLines) {
            // timeLineType accepts numbers from -32768 to 32767 only, which is what these 16 bits
            // can hold.
            w_.i16(t.type);
            dec(t.extra1);
            dec(t.extra2);
            w_.i32(static_cast<int64_t>(t.points.size()));
            // Points go out in the order they are stored; nothing here sorts them by percent.
            for (const auto& [percent, value] : t.points) {
                dec(percent);
                dec(value);
            }
        }
    }

    // The head shared by the rotate, scale and skew parts of a path step. The values follow it and
    // differ per part, so the caller writes them.
    void channel(bool relative, bool enabled, int ease) {
        flag(relative);
        flag(enabled);
        w_.i8(ease);
    }

    void path(const Path& p) {
        w_.text(p.name);
        vec3(p.startOffset);
        vec3(p.startOffsetRange);
        flag(p.loopForever);
        w_.i32(p.repeatCount);
        w_.i8(p.easeType);
        // Paths are written from version 103 on, so a version 103 file has paths without this
        // flag.
        if (at(104)) flag(p.regenerate);
        w_.i32(static_cast<int64_t>(p.steps.size()));
        for (const PathStep& s : p.steps) {
            w_.i8(s.moveType);
            dec(s.duration);
            dec(s.durationRange);
            w_.i8(s.moveEase);
            // Each vector is followed by its own range. The list holds pointers, so no vector is
            // copied.
            for (const Vec3* v :
                 {&s.end, &s.endRange, &s.control1, &s.control1Range, &s.control2, &s.control2Range})
                vec3(*v);
            channel(s.rotateRelative, s.rotateEnabled, s.rotateEase);
            vec3(s.rotation);
            vec3(s.rotationRange);
            channel(s.scaleRelative, s.scaleEnabled, s.scaleEase);
            vec3(s.scale);
            vec3(s.scaleRange);
            channel(s.skewRelative, s.skewEnabled, s.skewEase);
            // Unlike the vectors above, both skew values come first and then both ranges.
            dec(s.skewX);
            dec(s.skewY);
            dec(s.skewXRange);
            dec(s.skewYRange);
            // Step events differ from events() in three ways: the count is 16 bits, there is no
            // percent, and the integer goes through le32 and not i32. The two loops can't be
            // merged.
            w_.i16(static_cast<int>(s.events.size()));
            for (const Event& e : s.events) {
                w_.i32(e.type);
                w_.text(e.name);
                w_.le32(e.intValue);
                dec(e.floatValue);
                w_.text(e.stringValue);
            }
        }
    }

    ByteWriter w_;

private:
    int version_;
};

}  // namespace

// Tries 0 to 6 places and takes the first at which the scaled value is whole. For 0.5, 0 places
// leaves a remainder of 0.5, and 1 place gives 5, so the result is {1, 5}.
std::pair<uint8_t, int32_t> toDecimal(double value) {
    if (!std::isfinite(value)) return {0, 0};
    for (uint8_t places = 0; places <= 6; ++places) {
        const double scaled = value * std::pow(10.0, places);
        // More places only make the number larger, so the search can stop here.
        if (std::fabs(scaled) > 2147483647.0) break;
        const double whole = std::round(scaled);
        // The tolerance absorbs binary rounding: 0.29 * 100 comes out slightly below 29 and still
        // counts as whole. It also turns a value as small as 1e-7 into {0, 0}.
        if (std::fabs(whole - scaled) < 1e-6) return {places, static_cast<int32_t>(whole)};
    }
    // Too many places or too large: the closest value with as many places as fit.
    for (uint8_t places = 6;; --places) {
        // One third gives {6, 333333}. 5000.1234567 does not fit 32 bits with 6 places, so it
        // drops to 5 and gives {5, 500012346}.
        const double scaled = std::round(value * std::pow(10.0, places));
        // The test for 0 places ends the loop before the unsigned counter wraps round. A value
        // that is still too large is then clamped: 3e9 becomes 2147483647.
        if (std::fabs(scaled) <= 2147483647.0 || places == 0)
            return {places, static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0))};
    }
}

// Names are tried first, then the whole text as a decimal number, which allows types that have no
// name in the table.
int timeLineType(const std::string& name) {
    for (int i = 0; i < 66; ++i) {
        if (name == kTimeLineNames[i]) return i;
    }
    // Without this test an empty name would parse as 0 and pass for "count".
    if (name.empty()) return -1;
    char* end = nullptr;
    const long n = std::strtol(name.c_str(), &end, 10);
    // Text left after the digits, as in "12x", makes the name unknown. A number too long for
    // strtol comes back as the limit of long and fails the range test.
    if (*end != '\0' || n < -32768 || n > 32767) return -1;
    return static_cast<int>(n);
}

// The version goes first because it decides which sections follow. At version 100 these are only
// groups and records. Newer data in the structs is then ignored and not an error, so one library
// can be written at several versions.
std::vector<uint8_t> writeLibrary(const Library& lib) {
    Out out(lib.version);
    // A reference and not a second writer: bytes written through w and through out must land in
    // one sequence.
    ByteWriter& w = out.w_;
    w.i16(lib.version);
    if (out.at(105)) w.text(lib.label);
    if (out.at(106)) {
        w.i32(static_cast<int64_t>(lib.atlases.size()));
        for (const Atlas& a : lib.atlases) {
            w.text(a.name);
            w.text(a.imageFile);
            w.i32(static_cast<int64_t>(a.frames.size()));
            for (const auto& [key, rects] : a.frames) {
                w.text(key);
                w.i32(static_cast<int64_t>(rects.size()));
                for (const AtlasRect& r : rects) {
                    // Packs two 16-bit numbers into one: x 16 and y 8 give 16 * 65536 + 8 =
                    // 1048584. The mask keeps the sign bits of a negative y out of the upper half.
                    w.i32((static_cast<int64_t>(r.x) << 16) | (r.y & 0xFFFF));
                    w.i32((static_cast<int64_t>(r.width) << 16) | (r.height & 0xFFFF));
                }
            }
        }
    }
    w.i32(static_cast<int64_t>(lib.groups.size()));
    for (const Group& g : lib.groups) {
        w.text(g.name);
        w.text(g.extra);
        out.dec(g.x);
        out.dec(g.y);
        w.i32(g.z);
        // The path names of groups, layers and emitters start at the same version as the path
        // section. A record's pathName is written at every version.
        if (out.at(103)) w.text(g.pathName);
        w.i32(static_cast<int64_t>(g.layers.size()));
        for (const Layer& l : g.layers) {
            w.text(l.name);
            w.text(l.extra);
            out.dec(l.x);
            out.dec(l.y);
            w.i32(l.z);
            if (out.at(103)) w.text(l.pathName);
            out.emitters(l.emitters);
        }
    }
    w.i32(static_cast<int64_t>(lib.records.size()));
    for (const Record& r : lib.records)
        out.record(r);
    if (out.at(101)) {
        w.i16(static_cast<int>(lib.zones.size()));
        for (const Zone& z : lib.zones) {
            w.text(z.name);
            w.i16(z.anchorX);
            w.i16(z.anchorY);
            w.i32(static_cast<int64_t>(z.points.size()));
            // The points are packed already, so each goes out as one word, through le32 and not
            // i32 like the atlas rectangles.
            for (uint32_t p : z.points)
                w.le32(p);
        }
    }
    if (out.at(102)) {
        w.i16(static_cast<int>(lib.clips.size()));
        for (const Clip& c : lib.clips) {
            w.text(c.name);
            w.text(c.textureFile);
            w.i32(c.columns);
            w.i32(c.rows);
        }
        w.i16(static_cast<int>(lib.dynamicTextures.size()));
        for (const DynamicTexture& d : lib.dynamicTextures) {
            w.text(d.name);
            // The clip is referred to by name, and nothing here checks that such a clip was
            // written above.
            w.text(d.clipName);
            w.i8(d.playMode);
            out.flag(d.randomStart);
            w.i32(static_cast<int64_t>(d.frames.size()));
            for (const auto& [frame, hold] : d.frames) {
                w.i16(frame);
                w.i16(hold);
            }
        }
    }
    if (out.at(103)) {
        w.i16(static_cast<int>(lib.paths.size()));
        for (const Path& p : lib.paths)
            out.path(p);
    }
    return w.take();
}

// This format has no version field. Counts and numbers take 16 bits each, and there are no
// fractions.
std::vector<uint8_t> writeFlyer(const Flyer& flyer) {
    ByteWriter w;
    w.i16(static_cast<int>(flyer.leading.size()));
    for (const std::vector<int>& entry : flyer.leading) {
        // The count is in triples, and the loop writes whole triples only, so the two agree for
        // odd lengths: 7 numbers give a count of 2 and 6 numbers written.
        w.i16(static_cast<int>(entry.size() / 3));
        for (size_t i = 0; i + 2 < entry.size(); i += 3) {
            w.i16(entry[i]);
            w.i16(entry[i + 1]);
            w.i16(entry[i + 2]);
        }
    }
    w.i16(static_cast<int>(flyer.lists.size()));
    for (const auto& list : flyer.lists) {
        w.i16(static_cast<int>(list.size()));
        for (const FlyerUnit& u : list) {
            // A unit always takes 17 numbers, with the name between the first and the second.
            // Missing values are written as 0 and values past the 17th are dropped.
            for (size_t i = 0; i < 17; ++i) {
                if (i == 1) w.text(u.name);
                w.i16(i < u.values.size() ? u.values[i] : 0);
            }
        }
    }
    return w.take();
}

// Alpha falls with the square of the distance left to the rim. At size 16 the centre is 7.5 and
// the radius 8: pixel (7, 7) gets alpha 212, and the corner lies outside and gets 0.
std::vector<uint8_t> dotPng(int size, uint32_t rgb) {
    // A size of 0 or less becomes 1, so the radius is never 0 in the division below.
    size = std::clamp(size, 1, 1024);
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    const double centre = (size - 1) / 2.0;
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre) / radius;
            const double alpha = d >= 1 ? 0 : (1 - d) * (1 - d);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            // Transparent pixels get the colour too; only alpha varies over the image.
            p[0] = static_cast<uint8_t>(rgb >> 16);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb);
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return media_writer::png(size, size, pixels);
}

std::vector<uint8_t> gridPng(int columns, int rows, int cell) {
    // With these limits a side is at most 64 * 256 = 16384 pixels, and the buffer at most 1 GiB.
    columns = std::clamp(columns, 1, 64);
    rows = std::clamp(rows, 1, 64);
    cell = std::clamp(cell, 2, 256);
    const int w = columns * cell;
    const int h = rows * cell;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    const int frames = columns * rows;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Frames are numbered from the left, row by row. With 4 columns and cells of 16, pixel
            // (20, 17) is in frame 1 * 4 + 1 = 5.
            const int frame = (y / cell) * columns + x / cell;
            // Frame k shows a dot that grows with k.
            const double cx = (x % cell) - (cell - 1) / 2.0;
            const double cy = (y % cell) - (cell - 1) / 2.0;
            // For 8 frames in cells of 16 the radius runs from 1 to 8. The + 1 gives frame 0 a
            // radius above 0 and lets the last dot reach the cell's edges.
            const double r = (cell / 2.0) * (frame + 1) / frames;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = std::hypot(cx, cy) <= r ? 255 : 0;
        }
    }
    return media_writer::png(w, h, pixels);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles(const std::string& kind) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    if (kind == "library") {
        // Has content for each version test in the writers, so the files of neighbouring versions
        // differ. Give a new versioned field a line here as well.
        const char* full = R"(
version 106
label seeds
atlas fx images/fx.png
  frame dot 0 0 16 16
  frame strip 0 16 16 16 16 16 16 16
group boom at 10 -5 z 2 path wobble
  layer main z 1
    emitter sparks at 0 4
      emitter trail
record boom/main/sparks
  texture images/dot.png
  death boom
  zone heart
  dynamic strip
  total 12
  duration 0.5
  loop-forever 0
  auto-remove 1
  emit-by-rate 0
  zone-type custom
  color-mode 2
  even-spread 1
  inherit-color 1
  const count 12
  tl life 0 0.4 100 0.8
  const speed-scale 100
  const size-scale 100
  color-start 255 200 80 255
  event system 1 50 boom 0 0 ""
  event particle 0 100 "" 0 0 sounds/pop.mp3
record boom/main/sparks/trail
  total 4
  const count 4
  const life 0.2
zone heart 8 8
  points 8 0 0 8 16 8 8 16
clip strip images/strip.png 4 2
dynamic strip strip 1 1
  frames 0 2 1 2 2 1
path wobble
  start 0 0 0 range 4 4 0
  loop-forever 0
  repeat 2
  ease 19
  regenerate 1
  step bezier 0.5 range 0.1 ease 21
    end 20 0 0
    control1 5 10 0
    control2 15 10 0
    rotate rel 28 0 0 90
    skew abs 0 5 0
    event 0 "" 0 0 sounds/whoosh.mp3
)";
        for (int version : {100, 101, 102, 103, 104, 105, 106}) {
            Library lib;
            std::string error;
            if (!parseLibrary(full, lib, error)) continue;
            // Set after parsing, because the text itself says version 106.
            lib.version = version;
            seeds.emplace_back("library_v" + std::to_string(version) + ".bin", writeLibrary(lib));
        }
        // These bytes are given directly and do not come from writeLibrary, so a change of the
        // layout there does not reach them.
        seeds.emplace_back("library_empty.bin", std::vector<uint8_t>{0x00, 0x6A, 0x00, 0x00});
        // A record of the most particles with a child emitter of as many: past any tree's limit.
        Library over;
        std::string error;
        if (parseLibrary("version 106\ngroup over\n  layer l\n    emitter p\n      emitter c\n"
                         "record over/l/p\n  total 16384\nrecord over/l/p/c\n  total 16384\n",
                         over, error)) {
            seeds.emplace_back("library_over_limit.bin", writeLibrary(over));
        }
    } else if (kind == "flyer") {
        Flyer flyer;
        std::string error;
        // Covers an entry of two triples, a quoted name with a space, negative numbers and a
        // second list without units.
        if (parseFlyer(
                "entry 1 2 3 4 5 6\nlist\n  unit star 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
                "  unit \"long tail\" -1 -2 -3 -4 -5 -6 -7 -8 -9 -10 -11 -12 -13 -14 -15 -16 -17\nlist\n",
                flyer, error)) {
            seeds.emplace_back("flyer.bin", writeFlyer(flyer));
        }
        seeds.emplace_back("flyer_empty.bin", std::vector<uint8_t>{0, 0, 0, 0});
    }
    return seeds;
}

}  // namespace particlewriter
