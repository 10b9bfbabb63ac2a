/*
 * Turns a line-based text description of actions, or of a list of sound names, into the bytes of a
 * game data file. The text is split into indented lines and parsed into a document; a writer then
 * walks that document and emits it, so the two halves share only the document and can be used
 * apart. Node parameters are read and written by the element codes of the node's type, so a type
 * must be in the table before a node can give it values. The seed builder at the end runs both
 * halves and also writes one hand-built document.
 */
#include "actionwriter/ActionWriter.h"

#include <cmath>
#include <map>

#include "editorwriter/ByteWriter.h"
#include "editorwriter/Description.h"

namespace actionwriter {

using editorwriter::ByteWriter;
using editorwriter::Line;
using editorwriter::lineError;
using editorwriter::Token;

// ---- the standard types ----

const std::vector<ActionType>& standardActionTypes() {
    // Built once, on the first call. A type's position is its number, used in the written nodes
    // and in numeric nodes such as 17, so inserting or reordering entries would change what those
    // numbers refer to.
    static const std::vector<ActionType> types = [] {
        const int f = kHundredths, i = kInt32, v = kVec2, v3 = kIntVec3, t = kText;
        // Ten points follow the leading values: cardinal types take 2 + 10 = 12 parameters, the
        // catmullRom ones 1 + 10 = 11. A node may give fewer, as the seed does with four points.
        std::vector<int> spline10(10, v);
        std::vector<int> cardinal = {f, f};
        cardinal.insert(cardinal.end(), spline10.begin(), spline10.end());
        std::vector<int> catmull = {f};
        catmull.insert(catmull.end(), spline10.begin(), spline10.end());
        return std::vector<ActionType>{
            {"sequence", {}},                    // 0
            {"spawn", {}},                       // 1
            {"repeatForever", {}},               // 2
            {"repeat", {i}},                     // 3
            {"moveTo", {f, v}},                  // 4
            {"moveBy", {f, v}},                  // 5
            {"scaleTo", {f, f, f}},              // 6
            {"scaleBy", {f, f, f}},              // 7
            {"rotateTo", {f, v3}},               // 8
            {"rotateBy", {f, v3}},               // 9
            {"skewTo", {f, f, f}},               // 10
            {"skewBy", {f, f, f}},               // 11
            {"jumpTo", {f, v, f, i}},            // 12
            {"jumpBy", {f, v, f, i}},            // 13
            {"bezierTo", {f, v, v, v}},          // 14
            {"bezierBy", {f, v, v, v}},          // 15
            {"fadeIn", {f}},                     // 16
            {"fadeOut", {f}},                    // 17
            {"fadeTo", {f, i}},                  // 18
            {"tintTo", {f, i, i, i}},            // 19
            {"tintBy", {f, i, i, i}},            // 20
            {"blink", {f, i}},                   // 21
            {"delay", {f}},                      // 22
            {"orbit", {f, f, f, f, f, f, f}},    // 23
            {"cardinalTo", cardinal},            // 24
            {"cardinalBy", cardinal},            // 25
            {"catmullRomTo", catmull},           // 26
            {"catmullRomBy", catmull},           // 27
            {"bounceIn", {}},                    // 28
            {"bounceOut", {}},                   // 29
            {"bounceInOut", {}},                 // 30
            {"backIn", {}},                      // 31
            {"backOut", {}},                     // 32
            {"backInOut", {}},                   // 33
            {"elasticIn", {}},                   // 34
            {"elasticOut", {}},                  // 35
            {"elasticInOut", {}},                // 36
            {"expoIn", {}},                      // 37
            {"expoOut", {}},                     // 38
            {"expoInOut", {}},                   // 39
            {"sineIn", {}},                      // 40
            {"sineOut", {}},                     // 41
            {"sineInOut", {}},                   // 42
            {"customEvent", {i}},                // 43
            {"runAction", {i}},                  // 44
            {"dropMainForm", {t}},               // 45
            {"showMainForm", {t}},               // 46
            {"closePopUp", {}},                  // 47
            {"outPopUp", {}},                    // 48
            {"popUp", {t}},                      // 49
            {"hide", {}},                        // 50
            {"show", {}},                        // 51
            {"sound", {t, f}},                   // 52
            {"removeSelf", {}},                  // 53
            {"closePopUpByName", {t}},           // 54
            {"outPopUpByName", {t}},             // 55
            {"music", {t}},                      // 56
            {"userTouch", {i}},                  // 57
            {"runOnFormElement", {i, t, t, i}},  // 58
            {"free", {}},                        // 59
            {"runOnOwnFormElement", {t, i}},     // 60
            {"formTouch", {i}},                  // 61
        };
    }();
    return types;
}

// ---- bytes ----

namespace {

void writeParam(ByteWriter& out, int code, const ActionParam& p) {
    // Missing components are written as 0, so a hand-built parameter with too few ints still takes
    // the full width of its code.
    auto at = [&](size_t k) { return k < p.ints.size() ? p.ints[k] : 0; };
    switch (code) {
        case kInt32:
        case kHundredths:
            out.i32(at(0));
            break;
        case kInt16:
            out.i16(static_cast<int>(at(0)));
            break;
        case kIntVec2:
        case kVec2:
            out.i32(at(0));
            out.i32(at(1));
            break;
        case kIntVec3:
            out.i32(at(0));
            out.i32(at(1));
            out.i32(at(2));
            break;
        case kText:
            out.text(p.text);
            break;
        default:
            break;  // other codes take no bytes
    }
}

// Writes a node depth first: type, parameter count, parameter values, child count, children. The
// layout holds no byte lengths, so a reader has to know the type's codes to find the child count.
void writeNode(ByteWriter& out, const ActionDoc& doc, const ActionNode& node) {
    out.i16(node.type);
    // A negative type ends the node right after its number, without parameter or child counts. The
    // parser uses -1 for 'none' and refuses children below it, which would be lost here.
    if (node.type < 0) return;
    out.i16(static_cast<int>(node.params.size()));
    const std::vector<int>* codes = node.type < static_cast<int>(doc.types.size())
                                        ? &doc.types[static_cast<size_t>(node.type)].codes
                                        : nullptr;
    for (size_t k = 0; k < node.params.size(); ++k) {
        // The count written above includes these positions. For 'fadeOut 0.1 - -' it is 3, yet
        // only the first value, 10, is written.
        if (node.params[k].skip || !codes || k >= codes->size()) continue;
        writeParam(out, (*codes)[k], node.params[k]);
    }
    out.i16(static_cast<int>(node.children.size()));
    for (const ActionNode& child : node.children)
        writeNode(out, doc, child);
}

}  // namespace

// The type table goes out with its names and codes before the records, so the file itself carries
// what is needed to read the parameters. Record labels are not written.
std::vector<uint8_t> writeGameActions(const ActionDoc& doc) {
    ByteWriter out;
    out.i16(static_cast<int>(doc.types.size()));
    for (const ActionType& type : doc.types) {
        out.text(type.name);
        out.i16(static_cast<int>(type.codes.size()));
        for (int code : type.codes)
            out.i16(code);
    }
    out.i16(static_cast<int>(doc.records.size()));
    for (const ActionRecord& record : doc.records) {
        out.i8(record.initFlag);
        // The initial state follows only a flag of exactly 1, as the tree follows only a tree flag
        // of 1; another value stands alone.
        if (record.initFlag == 1) {
            const InitialState& s = record.init;
            out.i32(s.offsetX);
            out.i32(s.offsetY);
            out.i32(s.scaleX);
            out.i32(s.scaleY);
            out.i16(s.rotationX);
            out.i16(s.rotationY);
            out.i16(s.rotationZ);
            // Widened instead of cast to int, so 0xFF000000 reaches the writer as 4278190080 and
            // not as a negative number.
            out.i32(static_cast<int64_t>(s.argb));
        }
        out.i16(record.treeFlag);
        if (record.treeFlag == 1) writeNode(out, doc, record.root);
    }
    return out.take();
}

std::vector<uint8_t> writeMusicList(const MusicDoc& doc) {
    ByteWriter out;
    out.i16(static_cast<int>(doc.names.size()));
    for (const std::string& name : doc.names)
        out.text(name);
    return out.take();
}

// ---- descriptions ----

namespace {

bool parseCode(const Token& token, int& code) {
    static const std::map<std::string, int> kNames = {
        {"int", kInt32}, {"short", kInt16},  {"float", kHundredths}, {"ivec2", kIntVec2},
        {"vec2", kVec2}, {"vec3", kIntVec3}, {"text", kText}};
    auto named = kNames.find(token.text);
    // Only an unquoted word is looked up as a name. Otherwise a signed 16-bit number is accepted,
    // which lets a type carry codes that have no name here.
    if (!token.quoted && named != kNames.end()) {
        code = named->second;
        return true;
    }
    int64_t number;
    if (!editorwriter::parseInteger(token, -32768, 32767, number)) return false;
    code = static_cast<int>(number);
    return true;
}

bool hundredths(const Token& token, int64_t& out) {
    double value;
    if (!editorwriter::parseNumber(token, value)) return false;
    // Rounding matters because the product may fall just short: 0.29 * 100 gives
    // 28.999999999999996, which a plain cast would cut to 28. The range check is made on the
    // scaled value, so the largest input is about 21474836.47.
    const double scaled = std::round(value * 100.0);
    if (scaled < INT32_MIN || scaled > INT32_MAX) return false;
    out = static_cast<int64_t>(scaled);
    return true;
}

// "x,y" or "(x,y)" (and three parts for vec3), each part a whole number or, scaled, a number.
bool parseParts(const Token& token, size_t count, bool scaled, std::vector<int64_t>& out) {
    std::string s = token.text;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    out.clear();
    size_t start = 0;
    for (size_t k = 0; k < count; ++k) {
        const size_t comma = s.find(',', start);
        const bool last = k + 1 == count;
        // Only the last part may lack a comma after it. With count 2, '5' fails on its first part
        // and '1,2,3' on its second.
        if (last != (comma == std::string::npos)) return false;
        const Token part{s.substr(start, last ? std::string::npos : comma - start)};
        int64_t value;
        if (scaled ? !hundredths(part, value)
                   : !editorwriter::parseInteger(part, INT32_MIN, INT32_MAX, value)) {
            return false;
        }
        out.push_back(value);
        start = comma + 1;
    }
    return true;
}

bool parseParam(const Token& token, int code, ActionParam& p, std::string& message) {
    if (!token.quoted && token.text == "-") {
        // A dash writes nothing, so it is refused where the type's code calls for bytes; leaving
        // them out would shift the data that follows. A quoted "-" is ordinary text and goes on to
        // the switch.
        if (code >= kInt32 && code <= kText) {
            message = "'-' takes no bytes, but this position has element code " + std::to_string(code);
            return false;
        }
        p.skip = true;
        return true;
    }
    int64_t value;
    switch (code) {
        case kInt32:
            if (!editorwriter::parseInteger(token, INT32_MIN, INT32_MAX, value)) break;
            p.ints = {value};
            return true;
        case kInt16:
            if (!editorwriter::parseInteger(token, -32768, 32767, value)) break;
            p.ints = {value};
            return true;
        case kHundredths:
            if (!hundredths(token, value)) break;
            p.ints = {value};
            return true;
        case kIntVec2:
            if (parseParts(token, 2, false, p.ints)) return true;
            break;
        case kVec2:
            if (parseParts(token, 2, true, p.ints)) return true;
            break;
        case kIntVec3:
            if (parseParts(token, 3, false, p.ints)) return true;
            break;
        case kText:
            p.text = token.text;
            return true;
        // Positions past the type's codes arrive here with code 0, so a surplus value is an error
        // instead of being silently dropped by the writer.
        default:
            message = "parameter '" + token.text + "' has no element code here: write '-'";
            return false;
    }
    message = "'" + token.text + "' does not fit element code " + std::to_string(code);
    return false;
}

bool parseInit(const Line& line, ActionRecord& record, std::string& error) {
    const auto& tk = line.tokens;
    // The presence of the line sets the flag; a later 'flag' key on the same line may replace it.
    record.initFlag = 1;
    InitialState& s = record.init;
    // Reads keys in any order; k steps over a key and its values together, and a repeated key
    // replaces the earlier values. Scale is in hundredths, so 0.8 is stored as 80, while offset
    // and rotation are whole numbers.
    for (size_t k = 1; k < tk.size();) {
        const std::string& key = tk[k].text;
        auto need = [&](size_t n) { return k + n < tk.size(); };
        int64_t a = 0, b = 0, c = 0;
        if (key == "offset" && need(2) && editorwriter::parseInteger(tk[k + 1], INT32_MIN, INT32_MAX, a) &&
            editorwriter::parseInteger(tk[k + 2], INT32_MIN, INT32_MAX, b)) {
            s.offsetX = static_cast<int>(a);
            s.offsetY = static_cast<int>(b);
            k += 3;
        } else if (key == "scale" && need(2) && hundredths(tk[k + 1], a) && hundredths(tk[k + 2], b)) {
            s.scaleX = static_cast<int>(a);
            s.scaleY = static_cast<int>(b);
            k += 3;
        } else if (key == "rotation" && need(3) && editorwriter::parseInteger(tk[k + 1], -32768, 32767, a) &&
                   editorwriter::parseInteger(tk[k + 2], -32768, 32767, b) &&
                   editorwriter::parseInteger(tk[k + 3], -32768, 32767, c)) {
            s.rotationX = static_cast<int>(a);
            s.rotationY = static_cast<int>(b);
            s.rotationZ = static_cast<int>(c);
            k += 4;
        } else if (key == "color" && need(1) && editorwriter::parseInteger(tk[k + 1], 0, UINT32_MAX, a)) {
            s.argb = static_cast<uint32_t>(a);
            k += 2;
        } else if (key == "flag" && need(1) && editorwriter::parseInteger(tk[k + 1], -128, 255, a)) {
            record.initFlag = static_cast<int>(a);  // another byte than 1: no initial state is written
            k += 2;
        } else {
            // A known key with missing or unfit values ends up here too, since each branch tests
            // its values along with the key.
            error = lineError(line,
                              "init: offset X Y | scale SX SY | rotation X Y Z | color 0xAARRGGBB | flag N");
            return false;
        }
    }
    return true;
}

// Builds the document line by line. The methods share the document, the error text and the name
// index; parse, action and children pass the line position by reference, so on success it rests on
// the first line not yet used. A false return means error is set and parsing stops.
struct Parser {
    ActionDoc& doc;
    std::string& error;
    std::map<std::string, int> typeIds;

    void addType(const ActionType& type) {
        // The size is read before the push, which makes it the new entry's index. emplace keeps
        // the first entry, so a repeated name still takes a table slot but goes on meaning the
        // earlier type; the later one can be reached by number.
        typeIds.emplace(type.name, static_cast<int>(doc.types.size()));
        doc.types.push_back(type);
    }

    bool node(const Line& line, ActionNode& out) {
        const auto& tk = line.tokens;
        if (isWord(tk[0], "none")) {
            out.type = -1;
            if (tk.size() > 1) {
                error = lineError(line, "'none' takes no parameters");
                return false;
            }
            return true;
        }
        auto named = typeIds.find(tk[0].text);
        int64_t number;
        // A name wins over a number, and a number may lie beyond the table. Such a node has no
        // codes, so its parameters can only be dashes.
        if (!tk[0].quoted && named != typeIds.end()) {
            out.type = named->second;
        } else if (editorwriter::parseInteger(tk[0], 0, 32767, number)) {
            out.type = static_cast<int>(number);
        } else {
            error = lineError(line, "unknown action type '" + tk[0].text + "'");
            return false;
        }
        const std::vector<int>* codes = out.type < static_cast<int>(doc.types.size())
                                            ? &doc.types[static_cast<size_t>(out.type)].codes
                                            : nullptr;
        for (size_t k = 1; k < tk.size(); ++k) {
            ActionParam p;
            // Token 0 is the type, so token k holds parameter k - 1. Code 0 stands for a position
            // the type does not describe.
            const int code = codes && k - 1 < codes->size() ? (*codes)[k - 1] : 0;
            std::string message;
            if (!parseParam(tk[k], code, p, message)) {
                error = lineError(line, message);
                return false;
            }
            out.params.push_back(std::move(p));
        }
        return true;
    }

    // Reads the lines below `lines[at]` indented more than `indent` as children of `parent`.
    bool children(const std::vector<Line>& lines, size_t& at, int indent, ActionNode& parent) {
        // Depth comes from comparison with the parent, not from a fixed step. Under a parent at
        // indent 2, lines at 6 and then 4 are both its children: the recursion for 6 stops at 4,
        // which is still deeper than 2.
        while (at < lines.size() && lines[at].indent > indent) {
            const Line& line = lines[at];
            ActionNode child;
            if (!node(line, child)) return false;
            ++at;
            if (!children(lines, at, line.indent, child)) return false;
            if (child.type < 0 && !child.children.empty()) {
                error = lineError(line, "'none' has no children");
                return false;
            }
            parent.children.push_back(std::move(child));
        }
        return true;
    }

    bool parse(const std::string& text) {
        std::vector<Line> lines;
        if (!editorwriter::splitLines(text, lines, error)) return false;
        size_t at = 0;
        while (at < lines.size()) {
            const Line& line = lines[at];
            const auto& tk = line.tokens;
            if (line.indent != 0) {
                error = lineError(line, "indented line outside an action");
                return false;
            }
            if (isWord(tk[0], "types")) {
                // An earlier 'type' line also makes this fail, which keeps the standard numbers at
                // 0 to 61 and gives the first custom type 62.
                if (tk.size() != 2 || !isWord(tk[1], "standard") || !doc.types.empty()) {
                    error = lineError(line, "'types standard' comes first, once");
                    return false;
                }
                for (const ActionType& type : standardActionTypes())
                    addType(type);
                ++at;
            } else if (isWord(tk[0], "type")) {
                if (tk.size() < 2) {
                    error = lineError(line, "type <name> <code>...");
                    return false;
                }
                ActionType type{tk[1].text, {}};
                for (size_t k = 2; k < tk.size(); ++k) {
                    int code;
                    if (!parseCode(tk[k], code)) {
                        error = lineError(line, "unknown element code '" + tk[k].text + "'");
                        return false;
                    }
                    type.codes.push_back(code);
                }
                addType(type);
                ++at;
            } else if (isWord(tk[0], "action")) {
                if (!action(lines, at)) return false;
            } else if (isWord(tk[0], "blank")) {
                // "blank N": empty records (they build nothing) up to record N - 1.
                int64_t next;
                if (tk.size() != 2 || !editorwriter::parseInteger(tk[1], 0, 32767, next) ||
                    next < static_cast<int64_t>(doc.records.size())) {
                    error = lineError(line, "blank <the next record's number, not below " +
                                                std::to_string(doc.records.size()) + ">");
                    return false;
                }
                // With three records so far, 'blank 5' adds records 3 and 4 and the next action is
                // 5. The lower bound above keeps resize from dropping records; 'blank 3' adds
                // nothing.
                doc.records.resize(static_cast<size_t>(next));
                ++at;
            } else {
                error = lineError(line, "expected 'types', 'type', 'action' or 'blank'");
                return false;
            }
        }
        return true;
    }

    bool action(const std::vector<Line>& lines, size_t& at) {
        const Line& head = lines[at];
        ActionRecord record;
        size_t labelFrom = 1;
        int64_t number;
        // The number is optional and only checked against the record's position, which catches a
        // description that has lost or gained an action. A numeric first word is taken as that
        // number, so 'action 2' has an empty label.
        if (head.tokens.size() > 1 && editorwriter::parseInteger(head.tokens[1], 0, 32767, number)) {
            if (number != static_cast<int64_t>(doc.records.size())) {
                error = lineError(head, "this is action " + std::to_string(doc.records.size()) + ", not " +
                                            head.tokens[1].text);
                return false;
            }
            labelFrom = 2;
        }
        for (size_t k = labelFrom; k < head.tokens.size(); ++k)
            record.label += (record.label.empty() ? "" : " ") + head.tokens[k].text;
        ++at;
        bool haveRoot = false;
        // The first line that is not init becomes the root and draws in the deeper lines below it;
        // a second such line is refused. An init line may come before the root or after its
        // subtree.
        while (at < lines.size() && lines[at].indent > 0) {
            const Line& line = lines[at];
            if (isWord(line.tokens[0], "init")) {
                if (!parseInit(line, record, error)) return false;
                ++at;
                continue;
            }
            if (haveRoot) {
                error = lineError(line, "an action has one root node");
                return false;
            }
            if (!node(line, record.root)) return false;
            ++at;
            if (!children(lines, at, line.indent, record.root)) return false;
            haveRoot = true;
        }
        // An action without a node keeps its place as a record with tree flag 0, so later actions
        // do not change number.
        record.treeFlag = haveRoot ? 1 : 0;
        doc.records.push_back(std::move(record));
        return true;
    }
};

}  // namespace

bool parseGameActions(const std::string& text, ActionDoc& doc, std::string& error) {
    // Starts from an empty document, so nothing from an earlier parse remains. After a failure doc
    // holds the types and records finished before the fault.
    doc = ActionDoc{};
    Parser parser{doc, error, {}};
    return parser.parse(text);
}

bool parseMusicList(const std::string& text, MusicDoc& doc, std::string& error) {
    doc = MusicDoc{};
    std::vector<Line> lines;
    if (!editorwriter::splitLines(text, lines, error)) return false;
    for (const Line& line : lines) {
        // Both 'sound' alone and 'sound ""' add an empty name, so a position can be kept without a
        // file.
        if (!isWord(line.tokens[0], "sound") || line.tokens.size() > 2) {
            error = lineError(line, "sound <file name> (a name of its own may be \"\")");
            return false;
        }
        doc.names.push_back(line.tokens.size() == 2 ? line.tokens[1].text : std::string());
    }
    return true;
}

// Parses and writes in one call. The result is empty only on failure, since even an empty document
// gives its two counts; the message is stored only if error is not null.
std::vector<uint8_t> gameActionsFromText(const std::string& text, std::string* error) {
    ActionDoc doc;
    std::string message;
    if (!parseGameActions(text, doc, message)) {
        if (error) *error = message;
        return {};
    }
    return writeGameActions(doc);
}

std::vector<uint8_t> musicListFromText(const std::string& text, std::string* error) {
    MusicDoc doc;
    std::string message;
    if (!parseMusicList(text, doc, message)) {
        if (error) *error = message;
        return {};
    }
    return writeMusicList(doc);
}

// ---- seeds ----

namespace {

// Covers an init line, a wrapper with a child, an action without nodes, a spline with four of its
// ten points, types given by number, surplus dashes, and 'none' with siblings after it.
const char* kSeedActions = R"(
types standard
action 0 enter
  init offset 0 40 scale 0.8 0.8 rotation 0 0 5 color 0x00FFFFFF
  spawn
    fadeIn 0.2
    backOut
      scaleTo 0.2 1 1
action 1 out
  sequence
    fadeOut 0.15
    sound "sounds/close.mp3" 1
    closePopUp
action 2
action 3 spline
  sequence
    cardinalTo 1 0.5 10,20 -1,50 30,40 -1,-1
    17 0.1 - -
    none
    59
    repeat 2
      jumpBy 0.5 0,30 12.5 2
)";

const char* kSeedMusic = R"(
sound ball_click.mp3
sound buy_tokens.mp3
sound ""
)";

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles(const std::string& kind) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    if (kind == "gameaction") {
        seeds.emplace_back("gameaction.bin", gameActionsFromText(kSeedActions));
        // This document goes straight to the writer. Its one type takes a short, a pair and a
        // triple, then code 9, which takes no bytes.
        ActionDoc custom;
        custom.types = {{"odd", {kInt16, kIntVec2, kIntVec3, 9}}};
        ActionRecord r;
        r.treeFlag = 1;
        r.root.type = 0;
        r.root.params = {{{-3}, "", false}, {{100, 200}, "", false}, {{1, 2, 3}, "", false}, {{}, "", true}};
        r.root.children.push_back(ActionNode{5, {}, {}});  // a type beyond the descriptions
        custom.records.push_back(r);
        seeds.emplace_back("custom.bin", writeGameActions(custom));
        std::vector<uint8_t> cut = gameActionsFromText(kSeedActions);
        // Cutting at half leaves a count near the front promising more than the file holds.
        cut.resize(cut.size() / 2);
        seeds.emplace_back("truncated.bin", cut);
    } else if (kind == "music") {
        seeds.emplace_back("music.bin", musicListFromText(kSeedMusic));
        std::vector<uint8_t> cut = musicListFromText(kSeedMusic);
        // Two non-empty names make the list longer than 3 bytes, so the new size cannot wrap below
        // zero.
        cut.resize(cut.size() - 3);
        seeds.emplace_back("truncated.bin", cut);
    }
    return seeds;
}

}  // namespace actionwriter
