// Escaping of text written into XML element content or a double-quoted attribute.
#pragma once

#include <string>

namespace writer_common {

// The text with &, <, > and " replaced by their entities; every other byte kept.
std::string xmlEscape(const std::string& text);

}  // namespace writer_common
