/*
 * Turns a text layout description into the bytes of two binary files, one with forms and their
 * block records, the other with control types and control records. Parser reads the text line by
 * line into a LayoutDoc, and the two write functions then walk that document without changing it.
 * Types and animation files are stored by their position in the document, so they must be declared
 * above the lines that name them. Indentation gives the element tree, which is kept as father
 * names. Reading stops at the first error, and its message travels up through a problem string to
 * the caller.
 */
#include "editorwriter/LayoutWriter.h"

#include <cmath>
#include <map>
#include <set>

#include "editorwriter/ByteWriter.h"

namespace editorwriter {

namespace {

// Indexes into the 25 fields of a block record. Some names mark the first field of a group: kAnim
// covers 2 to 4, kRect 9 to 12, kScale 15 and 16, kAnim2 19 to 21 and kAnim3 22 to 24. Fields 6,
// 8, 13 and 14 have no keyword of their own, so a description can set them only with 'field INDEX
// VALUE'.
enum Field {
    kKind = 0,
    kZ = 1,
    kAnim = 2,
    kAlign = 5,
    kHidden = 7,
    kRect = 9,
    kScale = 15,
    kPlace = 17,
    kDissolve = 18,
    kAnim2 = 19,
    kAnim3 = 22,
};
// Record length for kinds other than 3: fields 0 to 21, which leaves out just the anim3 group at
// the end.
constexpr int kStoredFields = 22;
constexpr int kKindWithThirdAnimation = 3;
// The top text has depth 0 and an include at depth 8 is refused, so a file that includes itself
// ends in an error instead of endless recursion.
constexpr int kMaxIncludeDepth = 8;

// These numbers are written to the file, so they must not be renumbered. Types hold their kinds as
// plain int because a type statement also takes numbers without a name here, such as 7.
enum ValueKind { kNone = 0, kText = 1, kInt = 2, kShort = 3, kUInt = 4, kFloat = 5, kShort2 = 6 };

// Gives hundredths, rounded to the nearest with halves away from zero: 1.25 becomes 125. The
// parser limits the number so that the result fits in 32 bits; a document filled in directly has
// to keep to the same limit.
int64_t floatMantissa(double number) {
    return std::llround(number * 100.0);
}

// The type in a form line is optional, so this set decides what the third token is: in 'form cover
// rect 0 0 720 1280' it must be read as a field. A new keyword in blockFields has to be added here
// too.
const std::set<std::string>& fieldKeywords() {
    static const std::set<std::string> words = {"kind",  "z",     "anim",   "align",    "hidden",
                                                "rect",  "scale", "place",  "dissolve", "anim2",
                                                "anim3", "field", "father", "values"};
    return words;
}

// Keeps references to the document, the error string and the include reader, so all three must
// outlive it. One instance serves the top text and its includes, which lets an included file
// declare types and animation files for the lines after the include.
class Parser {
public:
    Parser(LayoutDoc& doc, std::string& error, const IncludeReader& include)
        : doc_(doc), error_(error), include_(include) {}

    // Runs the lines in order and leaves in the document whatever was read before a failing one.
    // The include statement calls it again on the same state, one level deeper.
    bool parse(const std::string& text, const std::string& source, int depth) {
        std::vector<Line> lines;
        std::string message;
        if (!splitLines(text, lines, message)) return fail(source, message);
        for (const Line& line : lines) {
            std::string problem;
            if (!statement(line, depth, problem)) {
                // A statement that fails sets problem, except an include whose own parse failed.
                // error_ then already holds the message with the inner source, and calling fail
                // here would replace it.
                if (problem.empty()) return false;  // reported by a nested include
                return fail(source, lineError(line, problem));
            }
        }
        return true;
    }

private:
    bool fail(const std::string& source, const std::string& message) {
        error_ = source.empty() ? message : source + ": " + message;
        return false;
    }

    bool statement(const Line& line, int depth, std::string& problem) {
        const std::vector<Token>& t = line.tokens;
        if (line.indent > 0) {
            if (form_ < 0) {
                problem = "an element line before the first form";
                return false;
            }
            return element(line, problem);
        }
        // Any unindented line closes the open form, so an indented line after a 'type' or 'list'
        // line is an error until the next form statement.
        form_ = -1;
        if (isWord(t[0], "type")) return typeStatement(line, problem);
        if (isWord(t[0], "anifile")) {
            if (t.size() != 2) {
                problem = "write: anifile <name>";
                return false;
            }
            doc_.aniFiles.push_back(t[1].text);
            return true;
        }
        if (isWord(t[0], "list")) {
            // A name alone is enough: the list is then written with a count of 0.
            if (t.size() < 2) {
                problem = "write: list <name> <value>...";
                return false;
            }
            LayoutNamedList list{t[1].text, {}};
            for (size_t i = 2; i < t.size(); ++i) {
                int64_t v;
                if (!parseInteger(t[i], -32768, 32767, v)) {
                    problem = "list values are 16-bit integers";
                    return false;
                }
                list.values.push_back(static_cast<int>(v));
            }
            doc_.lists.push_back(std::move(list));
            return true;
        }
        if (isWord(t[0], "include")) {
            if (t.size() != 2) {
                problem = "write: include <file>";
                return false;
            }
            std::string text;
            // An empty reader, the default in parseLayout, makes every include fail in the same
            // way as an unreadable file.
            if (!include_ || !include_(t[1].text, text)) {
                problem = "cannot include '" + t[1].text + "'";
                return false;
            }
            if (depth >= kMaxIncludeDepth) {
                problem = "includes nest too deep";
                return false;
            }
            if (!parse(text, t[1].text, depth + 1)) return false;
            // The included text may have ended inside a form of its own. Without this reset,
            // indented lines after the include would be added to that form.
            form_ = -1;
            return true;
        }
        if (isWord(t[0], "form")) return formStatement(line, problem);
        problem = "unknown statement '" + t[0].text +
                  "' (type, anifile, list, include, form, or an indented element)";
        return false;
    }

    bool typeStatement(const Line& line, std::string& problem) {
        const std::vector<Token>& t = line.tokens;
        if (t.size() < 2) {
            problem = "write: type <name> <kind>...";
            return false;
        }
        static const std::map<std::string, int> kLetters = {{"S", kText}, {"I", kInt},   {"H", kShort},
                                                            {"U", kUInt}, {"F", kFloat}, {"-", kNone}};
        LayoutControlType type{t[1].text, {}};
        if (fieldKeywords().count(type.name) || type.name == "-") {
            problem = "'" + type.name + "' is a keyword, not a type name";
            return false;
        }
        for (size_t i = 2; i < t.size(); ++i) {
            auto letter = kLetters.find(t[i].text);
            int64_t number;
            // A quoted letter does not count as a kind letter and must then parse as an integer,
            // which it cannot.
            if (!t[i].quoted && letter != kLetters.end()) {
                type.kinds.push_back(letter->second);
            } else if (parseInteger(t[i], -32768, 32767, number)) {
                type.kinds.push_back(static_cast<int>(number));
            } else {
                problem = "unknown value kind '" + t[i].text + "' (S, I, H, U, F or a number)";
                return false;
            }
        }
        if (typeIds_.count(type.name)) {
            problem = "type '" + type.name + "' is declared twice";
            return false;
        }
        // The size before the push is the index the type is about to get, so the first type has id
        // 0. Control records store this id, so a changed order of type statements changes the
        // bytes.
        typeIds_[type.name] = static_cast<int>(doc_.types.size());
        doc_.types.push_back(std::move(type));
        return true;
    }

    // Builds element 0, which shares the form's name and has an empty father name unless the line
    // itself has a 'father' field. The form is opened for elements only once the whole line has
    // been accepted.
    bool formStatement(const Line& line, std::string& problem) {
        if (line.tokens.size() < 2) {
            problem = "write: form <name> [<type>] [fields] [values ...]";
            return false;
        }
        LayoutForm form;
        form.name = line.tokens[1].text;
        LayoutElement self;
        self.name = form.name;
        self.fields = defaultBlockFields(true);
        size_t at = 2;
        if (at < line.tokens.size() && !isKeyword(line.tokens[at])) {
            if (!controlType(line.tokens[at], self, problem)) return false;
            ++at;
        }
        if (!blockFields(line, at, self, problem)) return false;
        form.elements.push_back(std::move(self));
        doc_.forms.push_back(std::move(form));
        form_ = static_cast<int>(doc_.forms.size()) - 1;
        // The form is not put on parents_, so its top-level elements get an empty father name. Its
        // name does go into names_, so none of its elements can reuse it.
        parents_.clear();
        names_.clear();
        names_.insert(doc_.forms.back().name);
        return true;
    }

    bool element(const Line& line, std::string& problem) {
        const std::vector<Token>& t = line.tokens;
        if (t.size() < 2) {
            problem = "write: <name> <type or -> [fields] [values ...]";
            return false;
        }
        LayoutElement e;
        e.name = t[0].text;
        e.fields = defaultBlockFields(false);
        // Closes the elements that are not above this line in the tree. With bt1 at indent 2 and
        // tb1 at 4 on the stack, a new line at 2 removes both and has no father, while a line at 6
        // keeps both and gets tb1.
        while (!parents_.empty() && parents_.back().first >= line.indent)
            parents_.pop_back();
        e.fatherName = parents_.empty() ? std::string() : parents_.back().second;
        if (!controlType(t[1], e, problem)) return false;
        if (!blockFields(line, 2, e, problem)) return false;
        // Father names and control records refer to an element by name alone, so a name may occur
        // once in a form. Different forms can use the same name.
        if (!names_.insert(e.name).second) {
            problem = "element '" + e.name + "' appears twice in form '" + doc_.forms[form_].name + "'";
            return false;
        }
        parents_.emplace_back(line.indent, e.name);
        doc_.forms[form_].elements.push_back(std::move(e));
        return true;
    }

    static bool isKeyword(const Token& token) { return !token.quoted && fieldKeywords().count(token.text); }

    // Leaves e.control empty for '-'. An integer is tried before the declared names and is stored
    // without a check that such a type exists; values() makes that check when it needs the type.
    bool controlType(const Token& token, LayoutElement& e, std::string& problem) {
        if (isWord(token, "-")) return true;
        int64_t id;
        if (parseInteger(token, -32768, 32767, id)) {
            e.control = LayoutControl{static_cast<int>(id), {}, -1};
            return true;
        }
        auto it = typeIds_.find(token.text);
        if (it == typeIds_.end()) {
            problem =
                "unknown control type '" + token.text + "' (declare it with 'type' first, or write '-')";
            return false;
        }
        e.control = LayoutControl{it->second, {}, -1};
        return true;
    }

    // Takes both signed and unsigned spellings of 16 bits, and the cast turns the upper half
    // negative: 0xFFFF is stored as -1 and 0x8000 as -32768. The index must be just past the
    // keyword, because the message quotes the token before it.
    bool integers(const Line& line, size_t at, size_t count, int* out, std::string& problem) {
        if (at + count > line.tokens.size()) {
            problem = "'" + line.tokens[at - 1].text + "' takes " + std::to_string(count) + " numbers";
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            int64_t v;
            if (!parseInteger(line.tokens[at + i], -32768, 65535, v)) {
                problem = "'" + line.tokens[at + i].text + "' is not a 16-bit number";
                return false;
            }
            out[i] = static_cast<int16_t>(v);
        }
        return true;
    }

    // FILE ACTION SEQUENCE, FILE being an anifile name or an id.
    bool animation(const Line& line, size_t at, int* out, std::string& problem) {
        if (at + 3 > line.tokens.size()) {
            problem = "'" + line.tokens[at - 1].text + "' takes FILE ACTION SEQUENCE";
            return false;
        }
        const Token& file = line.tokens[at];
        int64_t id;
        if (parseInteger(file, -32768, 32767, id)) {
            out[0] = static_cast<int>(id);
        } else {
            out[0] = -1;
            // The search goes on after a match, so of two anifiles with the same name the later
            // one is used. An id written as a number is not compared with the file count.
            for (size_t i = 0; i < doc_.aniFiles.size(); ++i) {
                if (doc_.aniFiles[i] == file.text) out[0] = static_cast<int>(i);
            }
            if (out[0] < 0) {
                problem = "no anifile named '" + file.text + "'";
                return false;
            }
        }
        return integers(line, at + 1, 2, out + 1, problem);
    }

    // The index stands at the next unread token: the loop steps over the keyword, and each branch
    // steps over its operands. A repeated keyword overwrites the earlier setting.
    bool blockFields(const Line& line, size_t at, LayoutElement& e, std::string& problem) {
        const std::vector<Token>& t = line.tokens;
        bool kindGiven = false;
        bool thirdAnimation = false;
        while (at < t.size()) {
            const Token& word = t[at++];
            int* f = e.fields.data();
            // The values take the rest of the line, so block fields must come before them.
            if (isWord(word, "values")) {
                if (!values(line, at, e, problem)) return false;
                at = t.size();
                break;
            } else if (isWord(word, "kind")) {
                if (!integers(line, at, 1, f + kKind, problem)) return false;
                kindGiven = true;
                at += 1;
            } else if (isWord(word, "z")) {
                if (!integers(line, at, 1, f + kZ, problem)) return false;
                at += 1;
            } else if (isWord(word, "anim")) {
                if (!animation(line, at, f + kAnim, problem)) return false;
                at += 3;
            } else if (isWord(word, "align")) {
                if (!integers(line, at, 1, f + kAlign, problem)) return false;
                at += 1;
            } else if (isWord(word, "hidden")) {
                f[kHidden] = 1;
            } else if (isWord(word, "rect")) {
                if (!integers(line, at, 4, f + kRect, problem)) return false;
                at += 4;
            } else if (isWord(word, "scale")) {
                if (!integers(line, at, 2, f + kScale, problem)) return false;
                at += 2;
            } else if (isWord(word, "place")) {
                if (!integers(line, at, 1, f + kPlace, problem)) return false;
                at += 1;
            } else if (isWord(word, "dissolve")) {
                f[kDissolve] = 1;
            } else if (isWord(word, "anim2")) {
                if (!animation(line, at, f + kAnim2, problem)) return false;
                at += 3;
            } else if (isWord(word, "anim3")) {
                if (!animation(line, at, f + kAnim3, problem)) return false;
                thirdAnimation = true;
                at += 3;
            } else if (isWord(word, "field")) {
                int pair[2];
                if (!integers(line, at, 2, pair, problem)) return false;
                // Tested after the 16-bit cast, so 0xFFFF arrives as -1 and is refused. Without
                // the test the assignment below could write outside the array.
                if (pair[0] < 0 || pair[0] >= kBlockFieldCount) {
                    problem = "block fields are 0 to 24";
                    return false;
                }
                f[pair[0]] = pair[1];
                if (pair[0] == kKind) kindGiven = true;
                at += 2;
            } else if (isWord(word, "father")) {
                if (at >= t.size()) {
                    problem = "'father' takes a name";
                    return false;
                }
                // Replaces the father found by indentation, and the name need not belong to an
                // element. The element keeps its place on parents_, so deeper lines still become
                // its children.
                e.fatherName = t[at++].text;
            } else {
                problem = "unknown block field '" + word.text + "'";
                return false;
            }
        }
        // Checked after the loop so that 'kind' and 'anim3' can come in either order. With no kind
        // given it becomes 3, since writeUIForm would otherwise leave the three fields out.
        if (thirdAnimation) {
            if (kindGiven && e.fields[kKind] != kKindWithThirdAnimation) {
                problem = "anim3 is stored only for elements of kind 3";
                return false;
            }
            e.fields[kKind] = kKindWithThirdAnimation;
        }
        return true;
    }

    // Matches tokens to the kinds of the type by position. Fewer values than kinds are accepted,
    // so five values for a type of eleven kinds are stored as five; one too many is an error.
    bool values(const Line& line, size_t at, LayoutElement& e, std::string& problem) {
        if (!e.control || e.control->typeId < 0 || e.control->typeId >= static_cast<int>(doc_.types.size())) {
            problem = "values need a declared control type";
            return false;
        }
        const LayoutControlType& type = doc_.types[e.control->typeId];
        for (size_t i = at; i < line.tokens.size(); ++i) {
            const size_t position = i - at;
            const Token& token = line.tokens[i];
            if (position >= type.kinds.size()) {
                problem = "type '" + type.name + "' has " + std::to_string(type.kinds.size()) + " values";
                return false;
            }
            LayoutValue value;
            value.kind = type.kinds[position];
            const std::string where = "value " + std::to_string(position) + " of " + type.name + ": ";
            if (value.kind == kText) {
                value.text = token.text;
            } else if (value.kind == kInt) {
                if (!parseInteger(token, INT32_MIN, INT32_MAX, value.integer)) {
                    problem = where + "'" + token.text + "' is not a 32-bit integer";
                    return false;
                }
            } else if (value.kind == kShort || value.kind == kShort2) {
                if (!parseInteger(token, -32768, 32767, value.integer)) {
                    problem = where + "'" + token.text + "' is not a 16-bit integer";
                    return false;
                }
            } else if (value.kind == kUInt) {
                if (!parseInteger(token, 0, UINT32_MAX, value.integer)) {
                    problem =
                        where + "'" + token.text + "' is not an unsigned 32-bit integer (such as 0xFFFF0000)";
                    return false;
                }
            } else if (value.kind == kFloat) {
                // The limit applies to the hundredths, because those are written as 32 bits.
                // Numbers up to about 21474836 pass.
                if (!parseNumber(token, value.number) || !std::isfinite(value.number) ||
                    std::fabs(value.number * 100.0) > 2147483647.0) {
                    problem = where + "'" + token.text + "' is not a number";
                    return false;
                }
            } else if (!isWord(token, "-")) {
                problem = where + "kind " + std::to_string(value.kind) + " stores nothing; write '-'";
                return false;
            }
            // A '-' is stored as well, so it counts as a value and keeps the later ones in
            // position although it adds no bytes of its own.
            e.control->values.push_back(std::move(value));
        }
        return true;
    }

    LayoutDoc& doc_;
    std::string& error_;
    const IncludeReader& include_;
    // Type name to index in doc_.types. Kept for the whole run, includes too.
    std::map<std::string, int> typeIds_;
    // Index of the open form in doc_.forms, or -1 when there is none. An index stays valid when
    // the vector grows.
    int form_ = -1;
    std::vector<std::pair<int, std::string>> parents_;  // (indent, name) of the open elements
    // Names used in the open form, its own included; emptied at each form statement.
    std::set<std::string> names_;
};

}  // namespace

std::array<int, kBlockFieldCount> defaultBlockFields(bool form) {
    std::array<int, kBlockFieldCount> f{};
    // Sets all three numbers of each animation group to -1. Fields not set in this function stay
    // 0.
    for (int first : {kAnim, kAnim2, kAnim3})
        f[first] = f[first + 1] = f[first + 2] = -1;
    f[kAlign] = -1;
    f[kScale] = 100;
    f[kScale + 1] = 100;
    f[kPlace] = 1;
    if (form) {
        f[kRect + 2] = 720;
        f[kRect + 3] = 1280;
    }
    return f;
}

// Counts are 16-bit and come before the items they cover. Mind the place of the names: a list has
// its name after its values, a form between its element count and its elements.
std::vector<uint8_t> writeUIForm(const LayoutDoc& doc) {
    ByteWriter out;
    out.i16(static_cast<int>(doc.aniFiles.size()));
    for (const std::string& file : doc.aniFiles)
        out.text(file);
    out.i16(static_cast<int>(doc.lists.size()));
    for (const LayoutNamedList& list : doc.lists) {
        out.i16(static_cast<int>(list.values.size()));
        for (int v : list.values)
            out.i16(v);
        out.text(list.name);
    }
    out.i16(static_cast<int>(doc.forms.size()));
    for (const LayoutForm& form : doc.forms) {
        out.i16(static_cast<int>(form.elements.size()));
        out.text(form.name);
        for (const LayoutElement& e : form.elements) {
            out.text(e.name);
            out.text(e.fatherName);
            // The kind is the first field of the record, so the length can be told from the bytes:
            // 25 fields for kind 3, 22 for the rest.
            const int count = e.fields[kKind] == kKindWithThirdAnimation ? kBlockFieldCount : kStoredFields;
            for (int f = 0; f < count; ++f)
                out.i16(e.fields[f]);
        }
    }
    return out.take();
}

// Ties each record to its element by name and to its type by index. A form without control records
// is still written, with a count of 0.
std::vector<uint8_t> writeUIControl(const LayoutDoc& doc) {
    ByteWriter out;
    out.i16(static_cast<int>(doc.types.size()));
    for (const LayoutControlType& type : doc.types) {
        out.text(type.name);
        out.i16(static_cast<int>(type.kinds.size()));
        for (int kind : type.kinds)
            out.i16(kind);
    }
    out.i16(static_cast<int>(doc.forms.size()));
    for (const LayoutForm& form : doc.forms) {
        out.text(form.name);
        // Must count the same elements that the loop below writes, or the count would not match
        // the records after it.
        int count = 0;
        for (const LayoutElement& e : form.elements)
            count += e.control ? 1 : 0;
        out.i16(count);
        for (const LayoutElement& e : form.elements) {
            if (!e.control) continue;
            const LayoutControl& control = *e.control;
            out.text(e.name);
            out.i16(control.typeId);
            // A record without a type ends after its id: no value count and no values follow, even
            // if the document holds some.
            if (control.typeId <= -1) continue;
            out.i16(control.valueCountOverride >= 0 ? control.valueCountOverride
                                                    : static_cast<int>(control.values.size()));
            for (const LayoutValue& value : control.values) {
                // The kind comes from the value and not from the type, so a changed document can
                // hold values that disagree with their type.
                switch (value.kind) {
                    case kText:
                        out.text(value.text);
                        break;
                    case kInt:
                    case kUInt:
                        out.i32(value.integer);
                        break;
                    case kShort:
                    case kShort2:
                        out.i16(static_cast<int>(value.integer));
                        break;
                    case kFloat:
                        out.i32(floatMantissa(value.number));
                        break;
                    default:
                        break;  // stores nothing
                }
            }
        }
    }
    return out.take();
}

// Clears the document first, so nothing of an earlier parse remains. After a failure it holds the
// part read so far. The empty source name means errors in the top text carry no file prefix.
bool parseLayout(const std::string& text, LayoutDoc& doc, std::string& error, const IncludeReader& include) {
    doc = LayoutDoc{};
    Parser parser(doc, error, include);
    return parser.parse(text, "", 0);
}

// Passes no include reader, so a description with an include statement fails here.
LayoutFiles layoutFromText(const std::string& text, std::string* error) {
    LayoutDoc doc;
    std::string message;
    if (!parseLayout(text, doc, message)) {
        if (error) *error = message;
        return {};
    }
    return LayoutFiles{writeUIForm(doc), writeUIControl(doc)};
}

}  // namespace editorwriter
