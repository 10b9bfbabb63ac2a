/*
 * Serves textures from packed image files. The image path becomes the packed file's key, which is
 * looked up in the texture store first; on a miss the file is read, unwrapped to a complete image,
 * decoded and stored under the same key.
 */
#include "orvCore/component/service/EncryptManager.h"

#include "engine/media/image.h"
#include "engine/media/texture_store.h"
#include "engine/services/files.h"

namespace cc {

namespace {

// The caller must make sure that four bytes exist from this position on.
uint32_t readJUInt32(const std::vector<uint8_t>& bytes, size_t at) {
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}

}  // namespace

std::string EncryptManager::packedImageKey(const std::string& path) {
    const size_t dot = path.rfind('.');
    // For "a.b/hero" the last dot is at 1 and the slash at 3, so the path stays unchanged.
    const size_t slash = path.rfind('/');
    // A full stop inside a folder name is not an extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot) + ".bin";
}

std::optional<std::vector<uint8_t>> EncryptManager::unpackImage(const std::vector<uint8_t>& packed) {
    constexpr size_t kHeader = 8;
    if (packed.size() < kHeader) return std::nullopt;
    const uint32_t size = readJUInt32(packed, 0);
    const int32_t kind = static_cast<int32_t>(readJUInt32(packed, 4));
    // The header check above keeps this subtraction from wrapping. A 20-byte file leaves 12 bytes,
    // so a size of 13 is refused; bytes past a smaller size are ignored.
    if (size > packed.size() - kHeader) return std::nullopt;
    const auto payload = packed.begin() + static_cast<std::ptrdiff_t>(kHeader);
    if (kind == 1) return std::vector<uint8_t>(payload, payload + size);
    if (kind != 0) return std::nullopt;
    std::vector<uint8_t> png;
    png.reserve(size + sizeof kPngSignature + sizeof kPngEnd);
    png.insert(png.end(), std::begin(kPngSignature), std::end(kPngSignature));
    png.insert(png.end(), payload, payload + size);
    png.insert(png.end(), std::begin(kPngEnd), std::end(kPngEnd));
    return png;
}

engine::Texture* EncryptManager::addEncryptImage(const std::string& imagePath) {
    const std::string key = packedImageKey(imagePath);
    engine::TextureStore& store = engine::TextureStore::current();
    if (engine::Texture* cached = store.get(key)) return cached;
    const std::optional<std::vector<uint8_t>> file = unpackImage(engine::Files::instance().readBytes(key));
    if (!file) return nullptr;
    engine::Image* image = engine::Image::decode(*file);
    // A failed decode stores nothing, so the next call reads the file again.
    return image ? store.add(image, key) : nullptr;
}

}  // namespace cc
