// The line-and-token reader shared by the editor data descriptions.
//
// A description is read line by line. "#" starts a comment (outside double quotes, at the start of a
// token); blank lines are skipped. Tokens are separated by spaces; a double-quoted token may hold
// spaces and the escapes \" \\ \n \t. Indentation is counted in spaces (tabs are refused).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace editorwriter {

struct Token {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;  // 1-based, for messages
    int indent = 0;
    std::vector<Token> tokens;
};

// Finds the text of an included file by the name written after "include"; false when it is missing.
using IncludeReader = std::function<bool(const std::string& name, std::string& text)>;

bool splitLines(const std::string& text, std::vector<Line>& lines, std::string& error);

// Whole decimal or 0x-hexadecimal integers with an optional sign, within [min, max].
bool parseInteger(const Token& token, int64_t min, int64_t max, int64_t& out);
// A decimal number such as 12, -1.5 or 0.25.
bool parseNumber(const Token& token, double& out);

std::string lineError(const Line& line, const std::string& message);

// True when the token is the bare word (not a quoted text).
inline bool isWord(const Token& token, const char* word) {
    return !token.quoted && token.text == word;
}

}  // namespace editorwriter
