/*
 * Builds textures either from RGBA8 pixels that must fit the stated size or from a PNG file whose
 * bytes are kept undecoded. Both init() overloads take an id only once their checks pass. For a
 * PNG the size and alpha flag come from the PngInfo, so they can be asked before any decoding;
 * decodeFile() fills the pixels later and must agree with them.
 */
#include "engine/media/texture.h"

#include "engine/media/image.h"
#include "engine/media/png_info.h"
#include "engine/services/log.h"

namespace engine {
namespace {
// Counts from 1, so 0 stays the id of a texture whose init() has not succeeded.
uint32_t nextTextureId() {
    static uint32_t id = 0;
    return ++id;
}
}  // namespace

Texture* Texture::withImage(const Image* image, PixelFormat format) {
    if (!image) {
        log::tagged("engine", log::Level::Warn, "texture: no image");
        return nullptr;
    }
    return engine::create<Texture>(image->rgba(), image->width(), image->height(), image->isPremultiplied(),
                                   format);
}

Texture* Texture::withRgba(std::vector<uint8_t> rgba, int width, int height, bool premultiplied,
                           PixelFormat format) {
    return engine::create<Texture>(std::move(rgba), width, height, premultiplied, format);
}

Texture* Texture::withPngFile(std::vector<uint8_t> file, const PngInfo& info) {
    return engine::create<Texture>(std::move(file), info);
}

bool Texture::init(std::vector<uint8_t> file, const PngInfo& info) {
    if (file.empty() || info.width <= 0 || info.height <= 0 || info.width > Image::kMaxSide ||
        info.height > Image::kMaxSide) {
        log::tagged("engine", log::Level::Warn, "texture: no PNG file of %d x %d", info.width, info.height);
        return false;
    }
    id_ = nextTextureId();
    width_ = info.width;
    height_ = info.height;
    premultiplied_ = info.alpha;
    format_ = PixelFormat::RGBA8888;
    file_ = std::move(file);
    return true;
}

void Texture::decodeFile() const {
    // Emptying file_ before decoding ends the pending state even on failure, so a bad file is
    // tried and logged once. The clear() is needed because a moved-from vector has unspecified
    // contents.
    std::vector<uint8_t> file = std::move(file_);
    file_.clear();
    int width = 0, height = 0;
    bool premultiplied = false;
    if (decodePixels(file.data(), file.size(), pixels_, width, height, premultiplied) && width == width_ &&
        height == height_ && premultiplied == premultiplied_)
        return;
    log::tagged("engine", log::Level::Warn, "texture \"%s\": the pixels do not decode; transparent instead",
                key_.c_str());
    pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
}

bool Texture::init(std::vector<uint8_t> rgba, int width, int height, bool premultiplied, PixelFormat format) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        rgba.size() != size_t(width) * size_t(height) * 4) {
        log::tagged("engine", log::Level::Warn, "texture: %d bytes do not make %d x %d RGBA pixels",
                    static_cast<int>(rgba.size()), width, height);
        return false;
    }
    id_ = nextTextureId();
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    premultiplied_ = premultiplied;
    // Auto becomes RGBA8888 here; other formats are only recorded, and the pixels stay four bytes
    // each.
    format_ = format == PixelFormat::Auto ? PixelFormat::RGBA8888 : format;
    return true;
}

}  // namespace engine
