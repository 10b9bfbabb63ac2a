#include "engine/jni/utf.h"

#include <cstdint>

#include "engine/media/utf8.h"

namespace engine::jni {

namespace {

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

// Decoded here rather than by engine::utf8::decode: a broken sequence is replaced only up to the
// byte that breaks it, so each ill-formed subsequence becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, which rules out overlong forms,
        // surrogates and values above U+10FFFF (the Unicode table of well-formed sequences).
        int trail = 0;
        uint8_t lower = 0x80, upper = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0) lower = 0xA0;
            if (lead == 0xED) upper = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) lower = 0x90;
            if (lead == 0xF4) upper = 0x8F;
        } else {
            out.push_back(static_cast<char16_t>(kReplacementChar));
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < trail; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const uint8_t b = static_cast<uint8_t>(utf8[j]);
            if (b < lower || b > upper) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            lower = 0x80;
            upper = 0xBF;
        }
        // A broken sequence is replaced as a whole (its valid prefix), and the byte that broke it
        // starts the next one.
        appendUtf16(out, ok ? cp : kReplacementChar);
        i = j;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            out += engine::utf8::encode(cp);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += engine::utf8::encode(kReplacementChar);
        } else {
            out += engine::utf8::encode(u);
        }
    }
    return out;
}

}  // namespace engine::jni
