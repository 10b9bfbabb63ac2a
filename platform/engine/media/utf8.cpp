/*
 * Converts between UTF-8 bytes and code points. Decoding takes the length from the lead byte,
 * gathers the continuation bytes and then checks the value; encoding picks the byte count from the
 * size of the value. Both directions put U+FFFD in place of values that UTF-8 may not carry, so
 * neither reports an error.
 */
#include "engine/media/utf8.h"

namespace engine::utf8 {

std::u32string decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        char32_t min;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte gives its low bits, and each continuation byte adds six: C3 A9 starts
            // as 3, then (3 << 6) | 0x29 gives U+00E9.
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            // A stray continuation byte or a lead of F8 and above costs one byte, so the loop
            // still advances.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        if (!ok) {
            // One mark covers the whole broken run: E2 82 41 gives U+FFFD and then 'A'.
            out.push_back(0xFFFD);
            i = j;  // resume at the byte that broke the sequence
            continue;
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        out.push_back(cp);
        i = j;
    }
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string encode(std::u32string_view codePoints) {
    std::string out;
    // One byte per code point is a lower bound, exact for ASCII.
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints)
        out += encode(cp);
    return out;
}

size_t length(std::string_view text) {
    return decode(text).size();
}

}  // namespace engine::utf8
