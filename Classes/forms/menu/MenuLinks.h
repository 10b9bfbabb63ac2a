// The maker's two web pages that the options form and the consent dialog open in the system browser:
// the site's address is a setting of the build (BuildSettings::websiteUrl), the paths are fixed.
#pragma once

#include <string>

namespace menu {

inline constexpr const char* kPrivacyPolicyPath = "/index.php/privacy-policy/";
inline constexpr const char* kTermsOfUsePath = "/index.php/terms-of-use/";

std::string privacyPolicyUrl();
std::string termsOfUseUrl();
// Through the engine's open-URL call; nothing comes back to the form.
void openPrivacyPolicy();
void openTermsOfUse();

}  // namespace menu
