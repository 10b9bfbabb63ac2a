// The one thing read from a bitmap font file: the "size" of its info line, in the text form
// ("info face=... size=32 ...") or the binary form ("BMF" 3, block 1). Glyphs are never read.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The size (its magnitude: some writers store it negated); 0 when the file has none.
float bitmapFontInfoSize(const std::vector<uint8_t>& fontFile);

}  // namespace engine
