// The size and alpha of a PNG file read from its chunks, without inflating the pixels: what a
// texture needs before anything reads its pixels.
//
// Only a file the decoder would take as it stands is answered: the signature, an IHDR of a valid
// colour type and depth within Image's size limits, a palette where one is needed, critical chunks
// with good checksums, consecutive image data and an IEND before the bytes end. Anything else
// (truncated, oversized, odd chunk layouts) answers false, and the caller decodes as usual to learn
// why. The one fault this cannot see is compressed data that does not inflate to the rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct PngInfo {
    int width = 0;
    int height = 0;
    bool alpha = false;  // an alpha channel or a transparency chunk: decoded pixels are premultiplied
};

bool readPngInfo(const uint8_t* data, size_t size, PngInfo& out);

}  // namespace engine
