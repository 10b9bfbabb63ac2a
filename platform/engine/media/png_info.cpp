#include "engine/media/png_info.h"

#include <zlib.h>

#include <cstring>

#include "engine/media/image.h"

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// The decoder refuses single chunks above this (png_set_chunk_malloc_max).
constexpr uint32_t kMaxChunk = 8u << 20;

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool is(const uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// Channels of a colour type at a depth the format allows; 0 for any other pair.
int channels(int colorType, int depth) {
    switch (colorType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0;
        case 2:
            return depth == 8 || depth == 16 ? 3 : 0;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
        case 4:
            return depth == 8 || depth == 16 ? 2 : 0;
        case 6:
            return depth == 8 || depth == 16 ? 4 : 0;
        default:
            return 0;
    }
}

}  // namespace

bool readPngInfo(const uint8_t* data, size_t size, PngInfo& out) {
    if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    size_t pos = 8;
    bool header = false, palette = false, transparency = false, imageData = false, imageDataEnded = false;
    int colorType = 0, depth = 0;
    uint32_t width = 0, height = 0, paletteEntries = 0;
    for (;;) {
        if (size - pos < 12) return false;  // every chunk has a length, a type and a checksum
        const uint32_t length = bigEndian32(data + pos);
        const uint8_t* type = data + pos + 4;
        if (length > kMaxChunk || length > size - pos - 12) return false;
        const uint8_t* body = type + 4;
        const bool critical = (type[0] & 0x20) == 0;
        // The decoder drops an ancillary chunk with a bad checksum (a transparency chunk among them),
        // so any bad checksum takes the long way.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
        if (crc != bigEndian32(body + length)) return false;
        pos += 12 + size_t(length);

        if (!header) {
            if (!is(type, "IHDR") || length != 13) return false;
            width = bigEndian32(body);
            height = bigEndian32(body + 4);
            depth = body[8];
            colorType = body[9];
            if (body[10] != 0 || body[11] != 0 || body[12] > 1) return false;
            if (channels(colorType, depth) == 0) return false;
            if (width == 0 || height == 0 || width > uint32_t(Image::kMaxSide) ||
                height > uint32_t(Image::kMaxSide) || uint64_t(width) * height > uint64_t(Image::kMaxPixels))
                return false;
            header = true;
            continue;
        }
        if (imageData && !is(type, "IDAT")) imageDataEnded = true;
        if (is(type, "IEND")) break;
        if (is(type, "IDAT")) {
            if (imageDataEnded || (colorType == 3 && !palette)) return false;
            imageData = true;
        } else if (is(type, "PLTE")) {
            if (palette || imageData || length == 0 || length % 3 != 0 || length / 3 > 256) return false;
            if (colorType == 0 || colorType == 4) return false;
            palette = true;
            paletteEntries = length / 3;
        } else if (is(type, "tRNS")) {
            // Only the plain forms; anything the decoder would weigh up goes the long way.
            if (transparency || imageData) return false;
            if (colorType == 0   ? length != 2
                : colorType == 2 ? length != 6
                                 : colorType != 3 || !palette || length == 0 || length > paletteEntries)
                return false;
            transparency = true;
        } else if (critical) {
            return false;  // IHDR again, or a critical chunk the decoder does not know
        }
    }
    if (!imageData) return false;

    // The decoder's own sanity check: deflate packs at most about 1032:1.
    const uint64_t rowBytes = (uint64_t(width) * channels(colorType, depth) * depth + 7) / 8;
    if (uint64_t(size) * 1100 + 4096 < rowBytes * height) return false;

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.alpha = (colorType & 4) != 0 || transparency;
    return true;
}

}  // namespace engine
