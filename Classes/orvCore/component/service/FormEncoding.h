// Form values for request bodies and queries: every byte but letters, digits and "-", ".", "_", "~"
// becomes "%XX" (upper-case hex), so a value can never add a field or end one early.
//
//   body = "&appid=" + encodeFormValue(appid) + "&levelInfo=" + encodeFormValue(json);
#pragma once

#include <string>
#include <string_view>

std::string encodeFormValue(std::string_view value);
