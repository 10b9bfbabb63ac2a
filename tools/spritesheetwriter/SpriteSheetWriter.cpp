/*
 * Turns text lines that describe simple shapes into one packed RGBA texture and the plist that
 * locates each frame in it. parseLines checks the text and fills a Sheet; writeSheet packs that
 * sheet, encodes the PNG and writes both files. pack works in two passes, first placing the frames
 * in rows and then painting them pixel by pixel through pixelOf. Frames and places are matched by
 * index alone, so a Packed belongs to the Sheet it was made from, with its frames in unchanged
 * order.
 */
#include "SpriteSheetWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "media_writer.h"

namespace spritesheet {
namespace {

constexpr int kTextureWidth = 512;
constexpr int kGap = 2;
// Equal to the texture width, so the widest frame accepted still fits a row of its own. Raised
// alone, it would let a frame run past the end of its row.
constexpr int kMaxSide = 512;

bool parseColor(const std::string& text, uint32_t* out) {
    if (text.size() != 8) return false;
    uint32_t value = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        // Each digit moves the earlier ones up four bits, so eight digits fill the value exactly
        // and the first pair, red, ends in the top byte.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    *out = value;
    return true;
}

bool parseShape(const std::string& text, Shape* out) {
    if (text == "disc") {
        *out = Shape::Disc;
    } else if (text == "ring") {
        *out = Shape::Ring;
    } else if (text == "rect") {
        *out = Shape::Rect;
    } else if (text == "dot") {
        *out = Shape::Dot;
    } else {
        return false;
    }
    return true;
}

bool parseSide(const std::string& text, int* out) {
    // The limit of three characters keeps stoi within range; 600 gets past this line and is
    // refused by the next check.
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    *out = std::stoi(text);
    return *out >= 1 && *out <= kMaxSide;
}

// Takes each colour channel to three fifths, rounded down, and keeps alpha: e74c3cff becomes
// 8a2d24ff.
uint32_t darker(uint32_t rgba) {
    auto channel = [&](int shift) { return ((rgba >> shift) & 0xffu) * 3 / 5; };
    return channel(24) << 24 | channel(16) << 16 | channel(8) << 8 | (rgba & 0xffu);
}

// The frame's pixel (x, y) as 0xRRGGBBAA; 0 is transparent.
uint32_t pixelOf(const FrameLine& f, int x, int y) {
    const double cx = f.width / 2.0, cy = f.height / 2.0;
    const double rx = f.width / 2.0, ry = f.height / 2.0;
    // Measures from the pixel's centre and divides by half the frame's sides, so a frame that is
    // not square gets an ellipse touching all four edges.
    const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    const double d = std::sqrt(dx * dx + dy * dy);  // 1 on the outline
    // Three pixels as a share of the shorter radius. A 62 by 62 disc has 3 / 31, about 0.097, so
    // its rim starts at d = 0.903. With a radius of 3 or less the share reaches 1 and the disc is
    // all rim.
    const double rim = 3.0 / std::max(1.0, std::min(rx, ry));
    const uint32_t second = f.hasSecondary ? f.secondary : darker(f.color);
    switch (f.shape) {
        case Shape::Disc:
            if (d > 1) return 0;
            return d > 1 - rim ? second : f.color;
        case Shape::Ring:
            return d <= 1 && d > 1 - 2 * rim ? f.color : 0;
        case Shape::Dot:
            return d <= 0.5 ? f.color : 0;
        case Shape::Rect: {
            const bool border = x < 2 || y < 2 || x >= f.width - 2 || y >= f.height - 2;
            return border ? second : f.color;
        }
    }
    return 0;
}

}  // namespace

bool parseLines(const std::vector<std::string>& lines, Sheet* sheet, std::string* error) {
    // Filled aside and moved over at the end, so a bad line leaves the caller's sheet as it was.
    Sheet out;
    std::set<std::string> names;
    int number = 0;
    for (const std::string& raw : lines) {
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // the line in the file.
        ++number;
        std::istringstream in(raw);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty() || words[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (words.size() != 5 && words.size() != 6)
            return fail("want <name> <shape> <width> <height> <RRGGBBAA> [<RRGGBBAA>]");
        FrameLine f;
        f.name = words[0];
        if (!parseShape(words[1], &f.shape)) return fail("unknown shape " + words[1]);
        if (!parseSide(words[2], &f.width) || !parseSide(words[3], &f.height)) return fail("bad size");
        if (!parseColor(words[4], &f.color)) return fail("bad colour " + words[4]);
        if (words.size() == 6) {
            if (!parseColor(words[5], &f.secondary)) return fail("bad colour " + words[5]);
            f.hasSecondary = true;
        }
        if (!names.insert(f.name).second) return fail("frame " + f.name + " named twice");
        out.frames.push_back(f);
    }
    *sheet = std::move(out);
    return true;
}

Packed pack(const Sheet& sheet) {
    Packed packed;
    packed.textureWidth = kTextureWidth;
    int x = 0, y = 0, rowHeight = 0;
    for (const FrameLine& f : sheet.frames) {
        // The gap is already in x but is not needed after the last frame. With frames 62 wide, the
        // eighth starts at 448 and ends at 510, which fits; the ninth would start at 512 and opens
        // a new row.
        if (x + f.width > kTextureWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        packed.places.push_back({x, y});
        x += f.width + kGap;
        rowHeight = std::max(rowHeight, f.height);
    }
    // Known only after all frames are placed, hence the second pass for painting. An empty sheet
    // still gets one transparent row, so the image has a height.
    packed.textureHeight = std::max(1, y + rowHeight);
    packed.rgba.assign(static_cast<size_t>(packed.textureWidth) * packed.textureHeight * 4, 0);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const FrameLine& f = sheet.frames[i];
        for (int py = 0; py < f.height; ++py) {
            for (int px = 0; px < f.width; ++px) {
                const uint32_t c = pixelOf(f, px, py);
                const size_t at = (static_cast<size_t>(packed.places[i].y + py) * packed.textureWidth +
                                   packed.places[i].x + px) *
                                  4;
                packed.rgba[at] = static_cast<uint8_t>(c >> 24);
                packed.rgba[at + 1] = static_cast<uint8_t>(c >> 16);
                packed.rgba[at + 2] = static_cast<uint8_t>(c >> 8);
                packed.rgba[at + 3] = static_cast<uint8_t>(c);
            }
        }
    }
    return packed;
}

std::string plistText(const Sheet& sheet, const Packed& packed, const std::string& textureFileName) {
    std::vector<media_writer::FrameSpec> specs;
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        media_writer::FrameSpec spec;
        spec.name = sheet.frames[i].name;
        spec.x = static_cast<float>(packed.places[i].x);
        spec.y = static_cast<float>(packed.places[i].y);
        spec.w = static_cast<float>(sheet.frames[i].width);
        spec.h = static_cast<float>(sheet.frames[i].height);
        specs.push_back(spec);
    }
    return media_writer::sheetPlist(specs, 2, textureFileName);
}

bool writeSheet(const Sheet& sheet, const std::string& plistPath, std::string* error) {
    namespace fs = std::filesystem;
    const fs::path plist(plistPath);
    fs::path texture = plist;
    texture.replace_extension(".png");
    std::error_code ec;
    if (plist.has_parent_path()) fs::create_directories(plist.parent_path(), ec);
    const Packed packed = pack(sheet);
    const std::vector<uint8_t> png =
        media_writer::png(packed.textureWidth, packed.textureHeight, packed.rgba);
    // The texture goes first, and the plist is not written when encoding or writing the texture
    // fails. One message, naming the plist, covers all three cases.
    if (png.empty() || !media_writer::writeFile(texture.string(), png) ||
        !media_writer::writeFile(plist.string(), plistText(sheet, packed, texture.filename().string()))) {
        if (error) *error = "cannot write " + plist.string();
        return false;
    }
    return true;
}

}  // namespace spritesheet
