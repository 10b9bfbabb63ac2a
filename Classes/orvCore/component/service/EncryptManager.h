// cc::EncryptManager: the packed textures of clip animations. An image path a/b.png is served from
// the packed file a/b.bin: a big-endian 32-bit payload size, a big-endian 32-bit kind, then the
// payload — kind 1 a complete image file, kind 0 a PNG without its 8-byte signature and its final
// IEND chunk.
//
//   engine::Texture* t = cc::EncryptManager::getInstance()->addEncryptImage("vfs/hero.png");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvCore/component/base/SingletonT.h"

namespace engine {
class Texture;
}

namespace cc {

class EncryptManager : public SingletonT<EncryptManager> {
    friend class SingletonT<EncryptManager>;

public:
    // The packed file of an image path: everything from the extension's full stop replaced by
    // ".bin"; a path whose last component has no full stop is used as it is.
    static std::string packedImageKey(const std::string& path);
    // The image file a packed file holds; nothing for another kind, a size past the data or a
    // truncated header.
    static std::optional<std::vector<uint8_t>> unpackImage(const std::vector<uint8_t>& packed);

    // The texture of an image path served from its packed file: the one the texture store holds
    // under the packed file's key, else one decoded from the packed file and stored under that key;
    // null when the packed file holds no image.
    engine::Texture* addEncryptImage(const std::string& imagePath);

    static constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    // An empty IEND chunk: length 0, type, checksum.
    static constexpr uint8_t kPngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

private:
    EncryptManager() = default;
};

}  // namespace cc
