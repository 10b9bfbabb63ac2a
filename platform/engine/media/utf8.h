// UTF-8 <-> code points. Invalid or truncated sequences, overlong forms and surrogates each
// become U+FFFD, so any byte string decodes.
#pragma once

#include <string>
#include <string_view>

namespace engine::utf8 {

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view codePoints);
std::string encode(char32_t codePoint);
// Code points in the text.
size_t length(std::string_view text);

}  // namespace engine::utf8
