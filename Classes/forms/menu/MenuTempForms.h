// The menus' lists of pop-ups that the back key leaves open while they work: a name is appended
// once; removal takes its first entry, keeping the order. The paged main menu's list lives here,
// below its scene (orv::MainScene::_tempForm), so that a menu form can put itself on it:
//
//   pushNameOnce(mainSceneTempForms(), "cdkey");     // waiting for the server
//   removeFirstName(mainSceneTempForms(), "cdkey");  // the answer came
#pragma once

#include <string>
#include <vector>

namespace orv {

// The paged main menu's list; lives for the whole process.
std::vector<std::string>& mainSceneTempForms();

void pushNameOnce(std::vector<std::string>& names, const std::string& name);
void removeFirstName(std::vector<std::string>& names, const std::string& name);
bool containsName(const std::vector<std::string>& names, const std::string& name);

}  // namespace orv
