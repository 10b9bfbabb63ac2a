// Any bytes as a bitmap font file, text or binary form: the size read is a finite magnitude.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/media/bitmap_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    const float fontSize = engine::bitmapFontInfoSize(file);
    if (!std::isfinite(fontSize) || fontSize < 0) __builtin_trap();
    return 0;
}
