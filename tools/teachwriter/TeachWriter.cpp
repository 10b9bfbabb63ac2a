/*
 * Compiles a line-based description of step types and teaches into the binary teach data, and
 * builds seed files from fixed texts. teachDataFromText runs the whole path: parseTeachData lets
 * Parser fill a TeachDoc line by line, then writeTeachData stores it through writeValue. A type's
 * list of kinds ties the two halves together, since it decides how a step's words are read and how
 * each value is stored. Types must therefore be declared before the steps that give values for
 * them. markupSeedFiles stands apart and uses none of this.
 */
#include "teachwriter/TeachWriter.h"

#include <cmath>
#include <map>

#include "editorwriter/ByteWriter.h"
#include "editorwriter/Description.h"

namespace teachwriter {
namespace {

using editorwriter::ByteWriter;
using editorwriter::Line;
using editorwriter::Token;

// Fractions are stored as whole hundredths: 1.5 becomes 150 and -2.5 becomes -250. Rounding
// matters because 0.29 * 100 falls just below 29 in a double, and a plain cast would give 28.
int64_t hundredths(double v) {
    return static_cast<int64_t>(std::llround(v * 100));
}

// Reads the members that Parser::valueOf filled for the same kind, so the two switches must change
// together. No kind is written with the value; a reader has to take it from the type's list.
void writeValue(ByteWriter& out, const TeachValue& value) {
    switch (value.kind) {
        case kInt:
            out.i32(value.a);
            break;
        case kText:
            out.text(value.text);
            break;
        case kRect:
            out.i32(value.a), out.i32(value.b), out.i32(value.c), out.i32(value.d);
            break;
        case kFloat:
            out.i32(hundredths(value.x));
            break;
        case kAni:
            out.i16(static_cast<int>(value.a)), out.i16(static_cast<int>(value.b));
            break;
        case kChoice:
        case kAction:
            out.i16(static_cast<int>(value.a));
            break;
        case kPoint:
            out.i32(hundredths(value.x)), out.i32(hundredths(value.y));
            break;
        default:
            break;  // stores nothing
    }
}

// Built on the first call and shared afterwards. Returning a reference lets callers compare an
// iterator from one call with end() from another.
const std::map<std::string, int>& kindNames() {
    static const std::map<std::string, int> names = {
        {"int", kInt}, {"text", kText},     {"rect", kRect},   {"float", kFloat},
        {"ani", kAni}, {"choice", kChoice}, {"point", kPoint}, {"action", kAction}};
    return names;
}

// "a,b,..." into exactly `count` numbers.
bool numbers(const std::string& text, size_t count, std::vector<double>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        double value = 0;
        // At the last part `comma` is npos, and the huge length makes substr take the rest of the
        // text.
        if (!editorwriter::parseNumber(Token{text.substr(start, comma - start), false}, value)) return false;
        out.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Checked only once all parts are read, so too few and too many numbers both fail: "10,20" is
    // no rect.
    return out.size() == count;
}

bool integerIn(const Token& token, int64_t min, int64_t max, int64_t& out) {
    return editorwriter::parseInteger(token, min, max, out);
}

// Fills the caller's document and error text through references, so both must outlive the parser.
// Stops at the first bad line, leaving what earlier lines added in the document.
class Parser {
public:
    Parser(TeachDoc& doc, std::string& error) : doc_(doc), error_(error) {}

    bool parse(const std::string& text) {
        std::vector<Line> lines;
        if (!editorwriter::splitLines(text, lines, error_)) return false;
        for (const Line& line : lines) {
            if (!statement(line)) return false;
        }
        return true;
    }

private:
    bool fail(const Line& line, const std::string& message) {
        error_ = editorwriter::lineError(line, message);
        return false;
    }

    bool statement(const Line& line) {
        // Relies on splitLines handing over only lines that have at least one token.
        const Token& head = line.tokens[0];
        if (editorwriter::isWord(head, "type")) return type(line);
        if (editorwriter::isWord(head, "teach")) {
            if (line.tokens.size() != 1) return fail(line, "\"teach\" takes nothing more");
            // Opens a new, empty teach; the steps that follow go into the last one opened.
            doc_.teaches.emplace_back();
            return true;
        }
        if (editorwriter::isWord(head, "step")) return step(line);
        return fail(line, "expected type, teach or step");
    }

    bool type(const Line& line) {
        if (line.tokens.size() < 2) return fail(line, "a type needs a name");
        TeachType type;
        type.name = line.tokens[1].text;
        for (size_t i = 2; i < line.tokens.size(); ++i) {
            const Token& token = line.tokens[i];
            auto known = kindNames().find(token.text);
            int64_t code = 0;
            // A quoted word is never taken as a kind name. Codes without a name, such as 99, are
            // accepted as numbers within 16 bits, the width in which kinds are stored.
            if (!token.quoted && known != kindNames().end())
                code = known->second;
            else if (!integerIn(token, -32768, 32767, code))
                return fail(line, "unknown kind \"" + token.text + "\"");
            type.kinds.push_back(static_cast<int>(code));
        }
        // Must come before the push_back, while the size is still the index the new type will get.
        // When a name is declared again, later steps use the newer type; the older one keeps its
        // index and can be reached by number.
        names_[type.name] = static_cast<int>(doc_.types.size());
        doc_.types.push_back(std::move(type));
        return true;
    }

    bool step(const Line& line) {
        if (doc_.teaches.empty()) return fail(line, "a step comes after \"teach\"");
        if (line.tokens.size() < 2) return fail(line, "a step needs its type");
        TeachStep step;
        const Token& typeToken = line.tokens[1];
        auto named = names_.find(typeToken.text);
        int64_t id = 0;
        // The type may be given by name or by number, and the number need not belong to a declared
        // type.
        if (!typeToken.quoted && named != names_.end())
            id = named->second;
        else if (!integerIn(typeToken, -32768, 32767, id))
            return fail(line, "unknown step type \"" + typeToken.text + "\"");
        step.typeId = static_cast<int>(id);
        const std::vector<int> none;
        // An id outside the declared types has no kinds, so such a step can hold no values, only a
        // "fields" count. `none` is a named local because `kinds` may refer to it until the end of
        // the method.
        const std::vector<int>& kinds =
            id >= 0 && id < static_cast<int64_t>(doc_.types.size()) ? doc_.types[id].kinds : none;

        size_t i = 2;
        for (; i < line.tokens.size(); ++i) {
            const Token& token = line.tokens[i];
            if (editorwriter::isWord(token, "fields")) break;
            const size_t field = step.values.size();
            // Values are matched to kinds by position. A step may stop early, but it cannot go
            // past the type's last kind.
            if (field >= kinds.size()) return fail(line, "more values than the type has fields");
            TeachValue value;
            if (!valueOf(kinds[field], token, value)) return fail(line, "bad value \"" + token.text + "\"");
            step.values.push_back(std::move(value));
        }
        if (i < line.tokens.size()) {
            int64_t count = 0;
            // The length is tested first, so a line ending in "fields" fails without reading past
            // its tokens. In "step 5 fields 4" i is 2 and there are four tokens, which passes.
            if (i + 2 != line.tokens.size() || !integerIn(line.tokens[i + 1], 0, 32767, count))
                return fail(line, "\"fields\" takes one count and ends the line");
            // The count may exceed the values given, which makes a step that announces more fields
            // than it stores; it may not be smaller.
            if (count < static_cast<int64_t>(step.values.size()))
                return fail(line, "fewer fields than values");
            step.fieldCount = static_cast<int>(count);
        }
        doc_.teaches.back().push_back(std::move(step));
        return true;
    }

    // Reads one word as the given kind. Integers go to a to d, fractions to x and y, text to
    // `text`, the places from which writeValue takes them.
    static bool valueOf(int kind, const Token& token, TeachValue& value) {
        value.kind = kind;
        std::vector<double> n;
        switch (kind) {
            case kInt:
                return integerIn(token, INT32_MIN, INT32_MAX, value.a);
            case kChoice:
            case kAction:
                return integerIn(token, -32768, 32767, value.a);
            case kText:
                value.text = token.text;
                return true;
            case kFloat:
                return editorwriter::parseNumber(token, value.x);
            case kRect:
                if (!numbers(token.text, 4, n)) return false;
                // The casts drop any fraction, so 10.9 is stored as 10.
                value.a = static_cast<int64_t>(n[0]), value.b = static_cast<int64_t>(n[1]);
                value.c = static_cast<int64_t>(n[2]), value.d = static_cast<int64_t>(n[3]);
                return true;
            case kAni:
                if (!numbers(token.text, 2, n)) return false;
                value.a = static_cast<int64_t>(n[0]), value.b = static_cast<int64_t>(n[1]);
                return true;
            case kPoint:
                if (!numbers(token.text, 2, n)) return false;
                value.x = n[0], value.y = n[1];
                return true;
            default:
                // A kind without a known layout takes an unquoted "-" as a placeholder. It stores
                // no bytes but still counts as a value, so the kinds after it keep their
                // positions.
                return !token.quoted && token.text == "-";
        }
    }

    TeachDoc& doc_;
    std::string& error_;
    std::map<std::string, int> names_;
};

}  // namespace

// Puts a count before each list: types with their names and kinds, then teaches with their steps.
// For "type t int int", "teach", "step t 1 2" the order is 1, "t", 2 and the two kinds, then 1
// teach, 1 step, type 0, 2 fields and the values 1 and 2.
std::vector<uint8_t> writeTeachData(const TeachDoc& doc) {
    ByteWriter out;
    out.i16(static_cast<int>(doc.types.size()));
    for (const TeachType& type : doc.types) {
        out.text(type.name);
        out.i16(static_cast<int>(type.kinds.size()));
        for (int kind : type.kinds)
            out.i16(kind);
    }
    out.i16(static_cast<int>(doc.teaches.size()));
    for (const auto& steps : doc.teaches) {
        out.i16(static_cast<int>(steps.size()));
        for (const TeachStep& step : steps) {
            out.i16(step.typeId);
            // A negative fieldCount means that no count was given, so the number of values is
            // used. Otherwise the given count is written even if fewer values follow.
            out.i16(step.fieldCount >= 0 ? step.fieldCount : static_cast<int>(step.values.size()));
            for (const TeachValue& value : step.values)
                writeValue(out, value);
        }
    }
    return out.take();
}

bool parseTeachData(const std::string& text, TeachDoc& doc, std::string& error) {
    // Clears anything the caller had in the document, also when parsing then fails.
    doc = TeachDoc{};
    Parser parser(doc, error);
    return parser.parse(text);
}

// On failure returns no bytes and sets `error` if it is not null. A parsed document yields at
// least its two counts, so an empty result means failure.
std::vector<uint8_t> teachDataFromText(const std::string& text, std::string* error) {
    TeachDoc doc;
    std::string message;
    if (!parseTeachData(text, doc, message)) {
        if (error) *error = message;
        return {};
    }
    return writeTeachData(doc);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    // Passes no error pointer, so a seed text that does not parse ends up as an empty file without
    // a message.
    auto add = [&](const std::string& name, const std::string& text) {
        seeds.emplace_back(name, teachDataFromText(text));
    };
    add("empty.bin", "");
    add("one_of_each.bin",
        "type all int text rect float ani choice point action 99\n"
        "teach\n"
        "  step all 7 \"ab\" 10,20,30,40 1.5 3,4 1 1.5,-2.5 12 -\n"
        "  step all 7 \"ab\" 10,20,30,40 1.5 3,4 1 1.5,-2.5 12\n"
        "  step 5 fields 4\n");
    add("tap.bin",
        "type tap rect choice int text float action action ani point action action int int choice text rect "
        "text point point point float action action choice\n"
        "teach\n"
        "  step tap 100,200,300,80 1 180 \"hole.png\" 0.5 -1 -1 0,1 0,40 -1 -1 0 120 1 \"<b>Tap</b> here\" "
        "100,400,400,100 \"\" 0,0 0,0 10,10 2 -1 -1 0\n");
    add("truncated.bin", "type t int int\nteach\n  step t 1 2\n");
    // Cuts into the last step's values, leaving counts that promise more than the file holds. The
    // text must keep parsing: with an empty result the subtraction would wrap around.
    seeds.back().second.resize(seeds.back().second.size() - 3);
    return seeds;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> markupSeedFiles() {
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"plain.txt", "a <b>bold</b> word"},
        {"styles.txt",
         "<font color=\"#f80\" size=\"20\" face=\"Serif\"><i>it<u>u<del>d</del></u></i><small>s</small>"
         "<big>b</big></font>"},
        {"effects.txt",
         "<outline color=\"#00ff00\" size=\"2\"><shadow offsetWidth=\"3\" offsetHeight=\"-3\" "
         "blurRadius=\"1\">x</shadow></outline><glow color=\"#123\">g</glow>"},
        {"links.txt",
         "see <a href=\"https://example.org\">here</a><br/><img src=\"none.png\" width=\"10\"/>"},
        {"custom.txt",
         "<aniplayer name=\"a\" action=\"0\" scaleX=\"2\"/><netImage url=\"\" default=\"d.png\"/>"},
        {"long.txt", "aaaa bbbbbbbbbbbbbbbb c dd eee ffff \xc3\xa9\xc3\xa9 gg hhhhhhhhhhhhhhhhhhhhhhh"},
        {"broken.txt", "<b>open <i>x</b>"},
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    uint8_t flags = 0;
    for (const auto& [name, text] : texts) {
        // Two bytes precede each markup text: a constant, then a number running from 0 to 6 over
        // the seven texts. A text inserted in the middle therefore changes the second byte of
        // those after it.
        std::vector<uint8_t> bytes{25, flags++};
        bytes.insert(bytes.end(), text.begin(), text.end());
        seeds.emplace_back(name, std::move(bytes));
    }
    return seeds;
}

}  // namespace teachwriter
