/*
 * Reads the text form of a level file into a LevelFile, line by line. Parser cuts off the comment,
 * splits the rest into words and hands them to directive, or to gridRow between "grid" and "end";
 * inGrid_ carries that state from line to line. Directives for a level fill the one started last,
 * so a "level" line has to come before them. Grid tokens go through parseCell, which also works
 * alone. The first error stops the parse, and writeText writes only after a successful one.
 */
#include "levelwriter/LevelText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

namespace levelwriter {
namespace {

// Serves both grid cells and preset balls. Values above 31, such as ink (32) or bomb (200), need
// the 8-bit type of the current packing; packOld refuses them.
const std::map<std::string, uint8_t>& typeNames() {
    static const std::map<std::string, uint8_t> names = {
        {"blue", 1},     {"purple", 2},  {"sky", 3},        {"yellow", 4},      {"green", 5},
        {"red", 6},      {"grey", 7},    {"rock", 9},       {"blackhole", 12},  {"cloud", 13},
        {"lava", 14},    {"single", 15}, {"rainbow", 16},   {"random", 31},     {"ink", 32},
        {"addstep", 39}, {"bomb", 200},  {"fireball", 201}, {"lightning", 202},
    };
    return names;
}

// Leaves value alone on failure. Checking each character first keeps out the signs and spaces that
// strtoull would accept. The base is given outright, so "010" is 10 and not octal 8; a bare "0x"
// is taken as decimal and fails at the x.
bool parseNumber(const std::string& text, uint64_t max, uint64_t& value) {
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::string digits = hex ? text.substr(2) : text;
    if (digits.empty()) return false;
    for (char c : digits) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!(hex ? std::isxdigit(u) : std::isdigit(u))) return false;
    }
    // On overflow strtoull returns the largest value, which a max of UINT64_MAX would let through,
    // so errno has to tell. It is cleared first because strtoull does not reset it.
    errno = 0;
    unsigned long long parsed = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (errno != 0 || parsed > max) return false;
    value = parsed;
    return true;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

// Holds references to the caller's file and error, so it must not outlive them. run does not reset
// lineNo_ or inGrid_, so each text needs a new Parser.
class Parser {
public:
    Parser(LevelFile& file, std::string& error) : file_(file), error_(error) {}

    // Starts from a default LevelFile, so nothing of an earlier parse remains. After an error the
    // file keeps what was read up to then.
    bool run(const std::string& text) {
        file_ = LevelFile{};
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++lineNo_;
            if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            std::vector<std::string> w = words(line);
            // Inside a grid even a blank or comment-only line counts, as a row without cells. Only
            // "end" alone on its line closes the grid.
            if (inGrid_) {
                if (w.size() == 1 && w[0] == "end") {
                    inGrid_ = false;
                    continue;
                }
                if (!gridRow(w)) return false;
                continue;
            }
            if (w.empty()) continue;
            if (!directive(w)) return false;
        }
        if (inGrid_) return fail("grid without end");
        return true;
    }

private:
    bool fail(const std::string& message) {
        error_ = "line " + std::to_string(lineNo_) + ": " + message;
        return false;
    }

    bool number(const std::vector<std::string>& w, size_t i, uint64_t max, uint64_t& value) {
        if (i >= w.size() || !parseNumber(w[i], max, value)) {
            return fail("\"" + w[0] + "\" needs a number up to " + std::to_string(max));
        }
        return true;
    }

    // The limit comes from the target's type: ~T{0} cast back to T is its largest value, 255 for
    // uint8_t and 65535 for uint16_t. T must be unsigned, since a signed type would give -1, which
    // turns into a huge limit.
    template <class T>
    bool field(const std::vector<std::string>& w, T& target) {
        if (w.size() != 2) return fail("\"" + w[0] + "\" takes one value");
        uint64_t value = 0;
        if (!number(w, 1, static_cast<T>(~T{0}), value)) return false;
        target = static_cast<T>(value);
        return true;
    }

    // The pointer goes stale once another level is appended to the vector, so use it within one
    // directive only.
    Level* level(const std::string& name) {
        if (file_.levels.empty()) {
            fail("\"" + name + "\" before the first \"level\"");
            return nullptr;
        }
        return &file_.levels.back();
    }

    // Directives for the whole file, and "level" itself, are handled before the current level is
    // looked up, so they also work while there is none.
    bool directive(const std::vector<std::string>& w) {
        const std::string& name = w[0];
        if (name == "file") return fileLine(w);
        if (name == "word") {
            uint64_t value = 0;
            if (w.size() != 2 || !number(w, 1, UINT64_MAX, value)) return fail("\"word\" takes one number");
            // The first word creates the list. Its mere presence makes the writer use these words
            // instead of building the table from the cells.
            if (!file_.tableWords) file_.tableWords.emplace();
            file_.tableWords->push_back(value);
            return true;
        }
        if (name == "levelcount") {
            uint32_t count = 0;
            if (!field(w, count)) return false;
            file_.levelCount = count;
            return true;
        }
        if (name == "level") {
            if (w.size() != 1) return fail("\"level\" takes nothing");
            file_.levels.emplace_back();
            return true;
        }
        Level* l = level(name);
        if (!l) return false;
        if (name == "format") return field(w, l->format);
        if (name == "shots") return field(w, l->shots);
        if (name == "difficulty") return field(w, l->difficulty);
        if (name == "diffstars") return field(w, l->difficultyStars);
        if (name == "twocolor") return field(w, l->twoColor);
        if (name == "extra") return field(w, l->extraValue);
        if (name == "spare") return field(w, l->spareWord);
        if (name == "cols") return field(w, l->columns);
        if (name == "cellcount") {
            uint16_t count = 0;
            if (!field(w, count)) return false;
            l->cellCount = count;
            return true;
        }
        if (name == "stars") {
            if (w.size() != 4) return fail("\"stars\" takes three scores");
            for (size_t i = 0; i < 3; ++i) {
                uint64_t v = 0;
                if (!number(w, i + 1, UINT32_MAX, v)) return false;
                l->stars[i] = static_cast<uint32_t>(v);
            }
            return true;
        }
        if (name == "colors") {
            if (w.size() != 7) return fail("\"colors\" takes six flags");
            for (size_t i = 0; i < 6; ++i) {
                uint64_t v = 0;
                if (!number(w, i + 1, 0xFFFF, v)) return false;
                l->colorFlags[i] = static_cast<uint16_t>(v);
            }
            return true;
        }
        // A later preset line replaces an earlier one. Numbers are tried before names, so "preset
        // 1 red 0x10" stores 1, 6 and 16.
        if (name == "preset") {
            l->presetBalls.clear();
            for (size_t i = 1; i < w.size(); ++i) {
                uint64_t v = 0;
                if (parseNumber(w[i], UINT32_MAX, v)) {
                    l->presetBalls.push_back(static_cast<uint32_t>(v));
                } else if (auto found = typeNames().find(w[i]); found != typeNames().end()) {
                    l->presetBalls.push_back(found->second);
                } else {
                    return fail("preset ball \"" + w[i] + "\" is not a type");
                }
            }
            return true;
        }
        if (name == "inline") {
            if (w.size() != 2 || (w[1] != "table" && w[1] != "words"))
                return fail("\"inline\" takes table or words");
            l->inlineTableKeys = w[1] == "table";
            return true;
        }
        if (name == "grid") {
            if (w.size() != 1) return fail("\"grid\" takes nothing; rows follow until \"end\"");
            l->grid.clear();
            inGrid_ = true;
            return true;
        }
        return fail("unknown directive \"" + name + "\"");
    }

    bool fileLine(const std::vector<std::string>& w) {
        if (w.size() >= 2 && w[1] == "ORVBIN" && w.size() == 2) {
            file_.table = TableForm::OrvBin;
            return true;
        }
        if (w.size() == 3 && w[1] == "ORVVER") {
            uint64_t version = 0;
            if (!number(w, 2, 0xFFFF, version)) return false;
            file_.table = TableForm::OrvVer;
            file_.version = static_cast<uint16_t>(version);
            return true;
        }
        if (w.size() == 3 && w[1] == "TAG") {
            if (w[2].size() != 6) return fail("a tag has 6 characters");
            file_.table = TableForm::None;
            file_.tag = w[2];
            return true;
        }
        return fail("\"file\" takes ORVBIN, ORVVER <version> or TAG <6 characters>");
    }

    bool gridRow(const std::vector<std::string>& w) {
        std::vector<GridCell> row;
        for (const std::string& token : w) {
            GridCell cell;
            std::string message;
            if (!parseCell(token, cell, message)) return fail(message);
            row.push_back(cell);
        }
        file_.levels.back().grid.push_back(std::move(row));
        return true;
    }

    LevelFile& file_;
    std::string& error_;
    int lineNo_ = 0;
    bool inGrid_ = false;
};

}  // namespace

// Tries the empty mark, then raw keys and words, then a type with properties. cell is assigned
// only on success. The messages carry no line number; gridRow adds it through fail.
bool parseCell(const std::string& token, GridCell& cell, std::string& error) {
    if (token == ".") {
        cell = GridCell::empty();
        return true;
    }
    uint64_t value = 0;
    // Asking for a digit after the letter keeps the raw forms apart from names that start with k
    // or w. "k0x1F" becomes key 31.
    if (token.size() > 1 && (token[0] == 'k' || token[0] == 'w') &&
        std::isdigit(static_cast<unsigned char>(token[1]))) {
        if (!parseNumber(token.substr(1), token[0] == 'k' ? 0xFFFF : 0xFFFFFFFFull, value)) {
            error = "bad raw " + std::string(token[0] == 'k' ? "key" : "word") + " \"" + token + "\"";
            return false;
        }
        cell = token[0] == 'k' ? GridCell::key(value) : GridCell::word(value);
        return true;
    }

    // Cuts the token at each plus, so "red+ice" gives "red" and "ice". A plus at the end gives an
    // empty last part, as substr may start at the end of the string.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t plus = token.find('+', start);
        parts.push_back(token.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    Cell content;
    if (parseNumber(parts[0], 0xFF, value)) {
        content.type = static_cast<uint8_t>(value);
    } else if (auto found = typeNames().find(parts[0]); found != typeNames().end()) {
        content.type = found->second;
    } else {
        error = "\"" + parts[0] + "\" is not a cell type";
        return false;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string name = parts[i];
        // A property without "=" counts as 1; if one is repeated, the last value stays.
        uint64_t v = 1;
        if (auto eq = name.find('='); eq != std::string::npos) {
            if (!parseNumber(name.substr(eq + 1), 0xFF, v)) {
                error = "bad value in \"" + parts[i] + "\"";
                return false;
            }
            name.erase(eq);
        }
        int index = -1;
        for (int p = 0; p < kPropertyCount; ++p) {
            if (name == kPropertyNames[p]) index = p;
        }
        if (index < 0) {
            error = "\"" + name + "\" is not a cell property";
            return false;
        }
        content.props[index] = static_cast<uint8_t>(v);
    }
    // Packs only to check the ranges and drops the word. The type is already held to 8 bits, so a
    // failure comes from a property: a 2-bit one takes 3 but not 4.
    if (!pack(content)) {
        error = "a property of \"" + token + "\" exceeds its field";
        return false;
    }
    cell = GridCell::content(content);
    return true;
}

bool parseText(const std::string& text, LevelFile& file, std::string& error) {
    return Parser(file, error).run(text);
}

Result writeText(const std::string& text) {
    LevelFile file;
    Result result;
    if (!parseText(text, file, result.error)) return result;
    return write(file);
}

}  // namespace levelwriter
