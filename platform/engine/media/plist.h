// Property lists (XML), parsed with pugixml into a Value.
//
//   Value sheet = plist::parseFile("sheets/ui.plist");
//   if (sheet.isMap()) ... sheet["frames"] ...
//
// Elements: dict, array, string, integer, real, true, false, date (kept as its text) and data
// (base64, decoded to bytes). The root is the one element inside <plist>, or a bare dict or array.
// Malformed input (bad XML, a key without a value, an unknown element, a number that is not one,
// bad base64, nesting deeper than kMaxDepth) gives the null Value and one "engine" log line, never
// part of a document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace engine::plist {

inline constexpr int kMaxDepth = 256;

Value parse(const uint8_t* data, size_t size);
Value parse(const std::vector<uint8_t>& bytes);
Value parse(std::string_view text);
// Reads through Files; the null Value for a missing file.
Value parseFile(const std::string& name);

// Standard base64 (blanks and line breaks ignored, '=' padding optional); nullopt for other characters.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace engine::plist
