// Sprite sheets of plain shapes for the sample data set and for tests: a PNG texture plus the
// property list (format 2) that names each frame.
//
//   spritesheet::Sheet sheet;
//   std::string error;
//   spritesheet::parseLines({"bubbles/red.png disc 62 62 e74c3cff"}, &sheet, &error);
//   spritesheet::writeSheet(sheet, "out/plist/bubbles.plist", &error);   // also out/plist/bubbles.png
//
// One frame per line (blank lines and '#' comments skipped):
//   <frame name> <shape> <width> <height> <RRGGBBAA> [<RRGGBBAA>]
// Shapes: disc (filled circle; the second colour, default a darker shade, is its rim), ring (a circle
// outline in the colour), rect (filled rectangle; the second colour is its border), dot (a small disc
// in the middle). Frames are packed in rows on a texture 512 points wide, 2 points apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spritesheet {

enum class Shape { Disc, Ring, Rect, Dot };

struct FrameLine {
    std::string name;
    Shape shape = Shape::Disc;
    int width = 0;
    int height = 0;
    uint32_t color = 0;      // 0xRRGGBBAA
    uint32_t secondary = 0;  // 0xRRGGBBAA
    bool hasSecondary = false;
};

struct Sheet {
    std::vector<FrameLine> frames;
};

struct Packed {
    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<uint8_t> rgba;  // straight RGBA, top row first
    struct Place {
        int x = 0, y = 0;
    };
    std::vector<Place> places;  // one per frame, in sheet order
};

// False with a message naming the line for a malformed line, a bad size (1 to 512) or a name used
// twice.
bool parseLines(const std::vector<std::string>& lines, Sheet* sheet, std::string* error);
// Draws and packs every frame.
Packed pack(const Sheet& sheet);
// The plist text for a packed sheet whose texture file is `textureFileName`.
std::string plistText(const Sheet& sheet, const Packed& packed, const std::string& textureFileName);
// Writes the plist at `plistPath` and its texture beside it (same name, ".png"), making folders.
bool writeSheet(const Sheet& sheet, const std::string& plistPath, std::string* error);

}  // namespace spritesheet
