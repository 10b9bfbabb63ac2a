// Texture: an image as the renderer would hold it, kept in CPU memory.
//
// Sizes are in pixels; content size is in points, equal to pixels here (the layer has no content
// scale of its own). Filtering and wrap modes are stored only. Every texture has a unique id, its
// graphics name, which draw commands carry.
//
// A texture of a PNG file keeps the file and decodes its pixels the first time anything reads them
// (a render-target save, a blur, a test); nothing else needs them, since nothing is rasterised.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/math.h"

namespace engine {

class Image;
struct PngInfo;

enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8, I8, AI88, Auto };

// GL enums for the stored texture parameters.
namespace gl {
inline constexpr uint32_t kNearest = 0x2600;
inline constexpr uint32_t kLinear = 0x2601;
inline constexpr uint32_t kLinearMipmapLinear = 0x2703;
inline constexpr uint32_t kRepeat = 0x2901;
inline constexpr uint32_t kClampToEdge = 0x812F;
inline constexpr uint32_t kMirroredRepeat = 0x8370;
}  // namespace gl

struct TexParams {
    uint32_t minFilter = gl::kLinear;
    uint32_t magFilter = gl::kLinear;
    uint32_t wrapS = gl::kClampToEdge;
    uint32_t wrapT = gl::kClampToEdge;
    bool operator==(const TexParams&) const = default;
};

class Texture : public Counted {
public:
    // From a decoded image (its pixels are copied); null for null.
    static Texture* withImage(const Image* image, PixelFormat format = PixelFormat::RGBA8888);
    // From raw RGBA8 pixels (w * h * 4 bytes); null (logged) on a size mismatch.
    static Texture* withRgba(std::vector<uint8_t> rgba, int width, int height, bool premultiplied,
                             PixelFormat format = PixelFormat::RGBA8888);

    // From the bytes of a PNG file that readPngInfo took, with what it read; the pixels are decoded on
    // first use, and read as transparent black (logged) should the data not inflate after all.
    static Texture* withPngFile(std::vector<uint8_t> file, const PngInfo& info);

    bool init(std::vector<uint8_t> rgba, int width, int height, bool premultiplied, PixelFormat format);
    bool init(std::vector<uint8_t> file, const PngInfo& info);

    uint32_t id() const { return id_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    PixelFormat format() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // The CPU copy of the pixels (RGBA8, top row first).
    const std::vector<uint8_t>& pixels() const {
        decodePending();
        return pixels_;
    }
    std::vector<uint8_t>& pixels() {
        decodePending();
        return pixels_;
    }
    // Whether the pixels of a PNG file are still to be decoded.
    bool pixelsPending() const { return !file_.empty(); }
    // The key the store keeps it under ("" when not stored).
    const std::string& key() const { return key_; }

    const TexParams& params() const { return params_; }
    void setParams(const TexParams& params) { params_ = params; }
    // Linear (anti-aliased) or nearest (aliased) filtering.
    void setAntiAlias() { params_.minFilter = params_.magFilter = gl::kLinear; }
    void setAlias() { params_.minFilter = params_.magFilter = gl::kNearest; }
    bool isAntiAliased() const { return params_.magFilter == gl::kLinear; }
    void generateMipmap() { mipmaps_ = true; }
    bool hasMipmaps() const { return mipmaps_; }

private:
    friend class TextureStore;
    void decodePending() const {
        if (!file_.empty()) decodeFile();
    }
    void decodeFile() const;

    uint32_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
    bool mipmaps_ = false;
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> file_;  // the PNG file until its pixels are decoded
    TexParams params_;
    std::string key_;
};

}  // namespace engine
