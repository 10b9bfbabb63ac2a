// Decodes arbitrary bytes as an image: PNG or JPEG by signature, every failure quiet. The chunk
// reader that sizes textures before their pixels are decoded must agree with the decoder on every
// file both take.
#include <cstddef>
#include <cstdint>

#include "engine/core/counted.h"
#include "engine/media/image.h"
#include "engine/media/png_info.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;
    engine::ReleasePool::Scope pool;
    engine::PngInfo info;
    const bool sized = engine::readPngInfo(data, size, info);
    engine::Image* image = engine::Image::decode(data, size);
    if (sized && image &&
        (info.width != image->width() || info.height != image->height() ||
         info.alpha != image->isPremultiplied()))
        __builtin_trap();
    if (image) {
        // Decoded pixels must fill the image exactly; encoding them back must work.
        if (image->rgba().size() != size_t(image->width()) * size_t(image->height()) * 4) __builtin_trap();
        if (image->width() * image->height() <= 4096 && image->encodePng().empty()) __builtin_trap();
    }
    return 0;
}
