// xmlEscape: text made safe for XML element content or a double-quoted attribute, the inverse of
// the entity resolution XmlEvents does. The rich-text label and the data writers use it.
//
//   std::string tag = "<font face=\"" + engine::xmlEscape(face) + "\">";
#pragma once

#include <string>

namespace engine {

// The text with &, <, > and " replaced by their entities; every other byte kept.
std::string xmlEscape(const std::string& text);

}  // namespace engine
