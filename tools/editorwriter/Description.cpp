/*
 * Breaks a description into numbered, indented lines of tokens and converts single tokens to
 * numbers. splitLines cuts the text and hands each line without its indentation to splitTokens,
 * whose message it prefixes with the line number. The number parsers only return false, which
 * leaves the wording of the error to the caller.
 */
#include "editorwriter/Description.h"

#include <cerrno>
#include <cstdlib>

namespace editorwriter {

namespace {

// Reads the tokens of one line; false on an unclosed quote or a bad escape.
bool splitTokens(const std::string& text, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only between tokens, so a # inside a bare word such as a#b is part of the word.
        if (c == '#') break;
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash as the last character leaves closed false, so it is reported as
                    // an unclosed quote.
                    if (i >= text.size()) break;
                    const char e = text[i++];
                    if (e == 'n') {
                        d = '\n';
                    } else if (e == 't') {
                        d = '\t';
                    } else if (e == '"' || e == '\\') {
                        d = e;
                    } else {
                        error = std::string("unknown escape \\") + e;
                        return false;
                    }
                }
                token.text += d;
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            // A quote inside a bare word is an ordinary character, since quoting is recognised
            // only at the start of a token.
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                token.text += text[i++];
        }
        // An empty quoted text is kept as a token, which is how an empty value can be written.
        tokens.push_back(std::move(token));
    }
    return true;
}

}  // namespace

bool splitLines(const std::string& text, std::vector<Line>& lines, std::string& error) {
    lines.clear();
    size_t start = 0;
    int number = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string raw = text.substr(start, end - start);
        start = end + 1;
        ++number;

        Line line;
        line.number = number;
        size_t indent = 0;
        while (indent < raw.size() && (raw[indent] == ' ' || raw[indent] == '\t')) {
            // Tabs are refused before the tokens are read, so a tab at the start of an otherwise
            // blank line is an error too.
            if (raw[indent] == '\t') {
                error = lineError(line, "indent with spaces, not tabs");
                return false;
            }
            ++indent;
        }
        line.indent = static_cast<int>(indent);
        std::string message;
        if (!splitTokens(raw.substr(indent), line.tokens, message)) {
            error = lineError(line, message);
            return false;
        }
        // Lines without tokens are dropped but still counted, so numbers match the text. Callers
        // may rely on tokens[0] existing.
        if (!line.tokens.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return true;
}

// Refuses quoted tokens, so "5" in quotes stays a text. out is written only on success.
bool parseInteger(const Token& token, int64_t min, int64_t max, int64_t& out) {
    if (token.quoted || token.text.empty()) return false;
    const std::string& s = token.text;
    size_t i = 0;
    bool negative = false;
    if (s[i] == '-' || s[i] == '+') negative = s[i++] == '-';
    int base = 10;
    // Needs at least one character after the prefix. A lone 0x is read as decimal and fails on the
    // x.
    if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    int64_t value = 0;
    for (; i < s.size(); ++i) {
        int digit;
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        // Tests before multiplying, because signed overflow is undefined. In decimal, a value of
        // 922337203685477580 still accepts the digit 7 but not 8, as INT64_MAX ends in 7.
        if (value > (INT64_MAX - digit) / base) return false;
        value = value * base + digit;
    }
    if (negative) value = -value;
    if (value < min || value > max) return false;
    out = value;
    return true;
}

bool parseNumber(const Token& token, double& out) {
    if (token.quoted || token.text.empty()) return false;
    const char* begin = token.text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an older error would otherwise
    // make a good number fail.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // The whole token must be used up, so 1.5x is refused.
    if (errno != 0 || end != begin + token.text.size()) return false;
    out = value;
    return true;
}

std::string lineError(const Line& line, const std::string& message) {
    return "line " + std::to_string(line.number) + ": " + message;
}

}  // namespace editorwriter
