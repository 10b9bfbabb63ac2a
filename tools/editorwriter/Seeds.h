// Small sample files of each editor data format, for fuzz seeds and smoke tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace editorwriter {

// kind: "gamedata", "questvar", "uiform" or "uicontrol". Each seed is (file name, bytes); unknown kinds
// give none.
std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles(const std::string& kind);

}  // namespace editorwriter
