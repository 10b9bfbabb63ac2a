/*
 * Keeps an ordered list of form names and the linear searches that work on it.
 */
#include "forms/menu/MenuTempForms.h"

#include <algorithm>

namespace orv {

std::vector<std::string>& mainSceneTempForms() {
    // Built on the first call, so code that runs during static initialisation can use it too.
    static std::vector<std::string> names;
    return names;
}

void pushNameOnce(std::vector<std::string>& names, const std::string& name) {
    if (!containsName(names, name)) names.push_back(name);
}

void removeFirstName(std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) names.erase(it);
}

bool containsName(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace orv
