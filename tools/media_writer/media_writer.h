// Media fixtures for tests and fuzz seeds, written from a few readable values with the real
// libraries (libpng, libjpeg, zlib), independent of the engine's own decoders.
//
//   auto png = media_writer::solidPng(4, 2, 0xff000080);                  // straight RGBA
//   auto grey = media_writer::png(w, h, pixels, {media_writer::PngColor::Gray, 16});
//   std::string sheet;
//   media_writer::sheetFromLines({"format 2", "texture ui.png", "frame ok.png 0 0 32 16"}, &sheet);
//
// Sheet lines (one per line; blank lines and '#' comments skipped):
//   format <0-3>
//   texture <textureFileName>            (omit for a sheet without the metadata name)
//   frame <name> <x> <y> <w> <h> [rotated] [offset <x> <y>] [source <w> <h>] [alias <name>]...
// Particle lines: "<key> <number>" or "<key> <text>"; and
//   textureImageData <w> <h> <RRGGBBAA>   a solid PNG, gzipped and base64-encoded
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace media_writer {

enum class PngColor { Gray, GrayAlpha, Rgb, Rgba, Palette };

struct PngOptions {
    PngColor color = PngColor::Rgba;
    int bitDepth = 8;  // 1, 2, 4 (grey, palette), 8 or 16 (not palette)
    bool interlaced = false;
    // A transparency chunk: for palette images the alpha of each entry; for grey and RGB images the
    // colour of the first pixel becomes transparent.
    bool transparency = false;
};

// Pixels are straight RGBA8, w * h * 4 bytes, top row first. Empty on failure.
std::vector<uint8_t> png(int width, int height, const std::vector<uint8_t>& rgba, PngOptions options = {});
// 0xRRGGBBAA everywhere.
std::vector<uint8_t> solidPng(int width, int height, uint32_t rgba, PngOptions options = {});
// A PNG whose header claims these sides over one row of data (for size-limit tests).
std::vector<uint8_t> pngHeaderOnly(uint32_t width, uint32_t height);

enum class JpegColor { Gray, Rgb, Cmyk };
std::vector<uint8_t> jpeg(int width, int height, const std::vector<uint8_t>& rgba,
                          JpegColor color = JpegColor::Rgb, int quality = 95, bool progressive = false);
std::vector<uint8_t> solidJpeg(int width, int height, uint32_t rgba, JpegColor color = JpegColor::Rgb);

// A test pattern: pixel (x, y) = (x * 40, y * 40, (x + y) * 20, 255 - x * 10), modulo 256.
std::vector<uint8_t> pattern(int width, int height);

struct FrameSpec {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
    float offsetX = 0, offsetY = 0;
    float sourceW = 0, sourceH = 0;  // 0: the frame's own size
    std::vector<std::string> aliases;
};
// A sprite-sheet plist in the given format (0 to 3); an empty texture name leaves it out.
std::string sheetPlist(const std::vector<FrameSpec>& frames, int format, const std::string& textureFileName);
bool sheetFromLines(const std::vector<std::string>& lines, std::string* out, std::string* error = nullptr);

// A particle plist from (key, value) pairs: values that read as numbers become <real>, others <string>.
std::string particlePlist(const std::vector<std::pair<std::string, std::string>>& entries);
bool particleFromLines(const std::vector<std::string>& lines, std::string* out, std::string* error = nullptr);
// A typical particle description (gravity mode, 50 particles, 1 s life), with an embedded texture
// when `embedTexture`.
std::vector<std::pair<std::string, std::string>> typicalParticle(bool embedTexture);

std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes);
std::string base64(const std::vector<uint8_t>& bytes);

// Seed files of the fuzz targets.
bool writeImageSeeds(const std::string& dir, std::string* error = nullptr);
bool writePlistSeeds(const std::string& dir, std::string* error = nullptr);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace media_writer
