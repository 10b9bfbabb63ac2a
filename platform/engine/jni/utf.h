// UTF-8 <-> UTF-16 conversion for strings that cross into and out of Java.
//
// Java strings are UTF-16; the game's strings are UTF-8. Converting natively (rather than through the
// JVM's modified UTF-8) keeps NUL characters and characters outside the basic plane intact. Malformed
// input never fails: each ill-formed UTF-8 subsequence and each unpaired surrogate becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine::jni {

inline constexpr char32_t kReplacementChar = 0xFFFD;

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine::jni
