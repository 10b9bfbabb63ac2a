// languagewriter: the language files of the text lookup, written from readable lines.
//
//   # the language list (only in the language file); the first language is the base
//   language en "Arial.ttf" "Arial-Bold.ttf"
//   language fr "Arial.ttf" ""
//   # a text table: kind 0..3, then its texts in index order
//   kind 1 "Play" "Shop"
//
// A description with "language" lines gives a language file; one with only "kind" lines gives a
// language's data file ("i18n/<tag>/data.bin").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace languagewriter {

bool writeLanguageFile(const std::string& description, std::vector<uint8_t>& out, std::string& error);

}  // namespace languagewriter
