// Image: decoded pixels in memory, always RGBA with 8 bits per channel, rows top to bottom.
//
// decode() tells PNG from JPEG by the signature and decodes from memory with libpng or libjpeg.
// Palette, grey, grey-alpha and 16-bit PNGs are expanded to RGBA8; images with an alpha channel
// (or a transparency chunk) come out premultiplied. Truncated or corrupt data, CMYK JPEGs, sides over
// kMaxSide or more than kMaxPixels pixels fail cleanly: null and one "engine" log line.
//
// Saving writes PNG (with or without alpha, straight alpha) or JPEG. A relative path is written under
// the writable directory (Files::writeBytes); an absolute path is written as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/counted.h"

namespace engine {

class Image : public Counted {
public:
    enum class Format { Raw, Png, Jpeg };

    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = 64'000'000;

    // Null (logged) for bytes that are not a PNG or JPEG this decoder accepts.
    static Image* decode(const std::vector<uint8_t>& bytes);
    static Image* decode(const uint8_t* data, size_t size);
    // The image of a file read through Files; null when missing or not an image.
    static Image* fromFile(const std::string& name);
    // The same for the bytes already read from file `name` (empty: it could not be read).
    static Image* fromFileBytes(const std::vector<uint8_t>& bytes, const std::string& name);
    // Raw RGBA pixels (w * h * 4 bytes); null for a size mismatch or sides out of range.
    static Image* fromRgba(std::vector<uint8_t> rgba, int width, int height, bool premultiplied);

    bool init() { return true; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    std::vector<uint8_t>& rgba() { return rgba_; }
    bool isPremultiplied() const { return premultiplied_; }
    // Whether the source had an alpha channel or transparency (RGBA raw images count as having one).
    bool hasAlpha() const { return hasAlpha_; }
    Format sourceFormat() const { return format_; }

    // The pixel at (x, y) from the top left, as stored; zeros outside.
    uint32_t pixel(int x, int y) const;

    // Encoded files in memory; empty on failure (logged). Premultiplied pixels are written straight.
    std::vector<uint8_t> encodePng(bool withAlpha = true) const;
    std::vector<uint8_t> encodeJpeg(int quality = 90) const;
    bool savePng(const std::string& path, bool withAlpha = true) const;
    bool saveJpeg(const std::string& path, int quality = 90) const;

    // Whether the bytes start like a PNG or a JPEG file.
    static bool looksLikePng(const uint8_t* data, size_t size);
    static bool looksLikeJpeg(const uint8_t* data, size_t size);

private:
    friend struct ImageCodec;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
    bool premultiplied_ = false;
    bool hasAlpha_ = false;
    Format format_ = Format::Raw;
};

// What decode() makes, as plain pixels (no Image object): false (logged) when it would fail.
bool decodePixels(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height,
                  bool& premultiplied);

// Straight <-> premultiplied alpha on RGBA8 pixels, in place.
void premultiplyAlpha(std::vector<uint8_t>& rgba);
void unpremultiplyAlpha(std::vector<uint8_t>& rgba);

}  // namespace engine
