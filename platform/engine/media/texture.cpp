#include "engine/media/texture.h"

#include "engine/media/image.h"
#include "engine/services/log.h"

namespace engine {
namespace {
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
    format_ = format == PixelFormat::Auto ? PixelFormat::RGBA8888 : format;
    return true;
}

}  // namespace engine
