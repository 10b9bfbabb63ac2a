#include "engine/media/bitmap_font.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

float binaryInfoSize(const std::vector<uint8_t>& f) {
    // "BMF", version, then blocks of (type byte, little-endian 32-bit size, data); block 1 is the
    // info block, starting with the 16-bit font size.
    size_t pos = 4;
    while (pos + 5 <= f.size()) {
        const uint8_t type = f[pos];
        const uint32_t size = uint32_t(f[pos + 1]) | (uint32_t(f[pos + 2]) << 8) |
                              (uint32_t(f[pos + 3]) << 16) | (uint32_t(f[pos + 4]) << 24);
        pos += 5;
        if (size > f.size() - pos) return 0;
        if (type == 1) {
            if (size < 2) return 0;
            const int16_t v = static_cast<int16_t>(uint16_t(f[pos]) | (uint16_t(f[pos + 1]) << 8));
            return static_cast<float>(v < 0 ? -int(v) : int(v));
        }
        pos += size;
    }
    return 0;
}

float textInfoSize(const std::vector<uint8_t>& f) {
    const std::string text(f.begin(), f.end());
    size_t line = 0;
    while (line < text.size()) {
        size_t end = text.find('\n', line);
        if (end == std::string::npos) end = text.size();
        const std::string l = text.substr(line, end - line);
        if (l.compare(0, 5, "info ") == 0 || l.compare(0, 5, "info\t") == 0) {
            // " size=" as a whole key, not the end of another key such as "outlinesize=".
            size_t at = 0;
            while ((at = l.find("size=", at)) != std::string::npos) {
                if (at > 0 && (l[at - 1] == ' ' || l[at - 1] == '\t')) {
                    const float v = std::strtof(l.c_str() + at + 5, nullptr);
                    if (!std::isfinite(v)) return 0;
                    return v < 0 ? -v : v;
                }
                at += 5;
            }
            return 0;
        }
        line = end + 1;
    }
    return 0;
}

}  // namespace

float bitmapFontInfoSize(const std::vector<uint8_t>& f) {
    if (f.size() >= 4 && std::memcmp(f.data(), "BMF", 3) == 0) return binaryInfoSize(f);
    return textInfoSize(f);
}

}  // namespace engine
