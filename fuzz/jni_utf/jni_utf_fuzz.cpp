// Any bytes as UTF-8 and as UTF-16: the conversions stay in bounds, always give well-formed output,
// and converting their output again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/jni/utf.h"

namespace {

// A high surrogate needs a low one right after it, and a low one may not stand alone: D83D DE00
// passes, D83D 0041 does not.
bool wellFormed(const std::u16string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
            // Steps over the low half, which the next round would otherwise take for a lone one.
            ++i;
        } else if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::jni::utf16ToUtf8;
    using engine::jni::utf8ToUtf16;

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string utf16 = utf8ToUtf16(bytes);
    if (!wellFormed(utf16)) std::abort();
    const std::string utf8 = utf16ToUtf8(utf16);
    // The input bytes may be malformed and change in the first conversion, so the comparison
    // starts from its output.
    if (utf8ToUtf16(utf8) != utf16) std::abort();
    if (utf16ToUtf8(utf8ToUtf16(utf8)) != utf8) std::abort();

    // Two bytes make a unit, low byte first: 41 00 gives 0x0041. An odd last byte is left out, so
    // 5 bytes give 2 units.
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const std::string fromUnits = utf16ToUtf8(units);
    const std::u16string back = utf8ToUtf16(fromUnits);
    if (!wellFormed(back) || utf16ToUtf8(back) != fromUnits) std::abort();
    // Only well-formed units must come back unchanged; a lone surrogate cannot, since the result
    // has to be well formed.
    if (wellFormed(units) && back != units) std::abort();
    return 0;
}
