/*
 * Parses two kinds of description into documents and writes each document as big-endian bytes. The
 * text functions at the end join the halves: parse, then write, or return no bytes and a message.
 * Game data is parsed in two passes, because a row's links may name tables that come later; the
 * first pass stores such targets with their positions and the second fills in the table numbers.
 * Quest variables are gathered in a map first, then checked against the count and listed without
 * gaps.
 */
#include "editorwriter/GameDataWriter.h"

#include <map>

#include "editorwriter/ByteWriter.h"

namespace editorwriter {

namespace {

// These numbers are written to the file as the field kind, so they must not be renumbered.
enum Kind { kText = 0, kInt = 1, kPair = 2, kPair2 = 3, kShort = 4, kShort2 = 5, kShort3 = 6 };

// Kinds in one group share a value syntax and byte layout and differ only in the number stored for
// the field. parseValue and writeGameData both go through these two tests, which keeps reading and
// writing in step.
bool isPairKind(int kind) {
    return kind == kPair || kind == kPair2;
}
bool isShortKind(int kind) {
    return kind == kShort || kind == kShort2 || kind == kShort3;
}

// Tries the four words first, then any signed 16-bit number. That is the way to reach kPair2,
// kShort2 and kShort3, which have no word, and kinds outside the enum, such as 9, whose fields
// store nothing.
bool parseKind(const Token& token, int& kind) {
    static const std::map<std::string, int> kNames = {
        {"text", kText}, {"int", kInt}, {"pair", kPair}, {"short", kShort}};
    auto named = kNames.find(token.text);
    if (!token.quoted && named != kNames.end()) {
        kind = named->second;
        return true;
    }
    int64_t number;
    if (!parseInteger(token, -32768, 32767, number)) return false;
    kind = static_cast<int>(number);
    return true;
}

bool parsePair(const Token& token, GameDataValue& value) {
    std::string s = token.text;
    // The brackets are optional: (3,10) and 3,10 both give 3 and 10. A blank after the comma would
    // already have split the token in two.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    const size_t comma = s.find(',');
    if (token.quoted || comma == std::string::npos) return false;
    int64_t first, second;
    // The halves become unquoted tokens so that parseInteger accepts them. An empty half, as in
    // "3,", fails there, and value is left alone unless both are good.
    if (!parseInteger(Token{s.substr(0, comma)}, -32768, 32767, first) ||
        !parseInteger(Token{s.substr(comma + 1)}, -32768, 32767, second)) {
        return false;
    }
    value.first = static_cast<int>(first);
    value.second = static_cast<int>(second);
    return true;
}

bool parseValue(const Token& token, int kind, GameDataValue& value, std::string& message) {
    // Any token will do as text, quoted or not, so a bare 5 is stored as the character.
    if (kind == kText) {
        value.text = token.text;
        return true;
    }
    if (kind == kInt) {
        if (parseInteger(token, INT32_MIN, INT32_MAX, value.integer)) return true;
        message = "'" + token.text + "' is not a 32-bit integer";
        return false;
    }
    if (isShortKind(kind)) {
        // 0x8000 to 0xFFFF are the same bytes as -32768 to -1.
        if (parseInteger(token, -32768, 65535, value.integer)) return true;
        message = "'" + token.text + "' is not a 16-bit integer";
        return false;
    }
    if (isPairKind(kind)) {
        if (parsePair(token, value)) return true;
        message = "'" + token.text + "' is not a pair such as 3,10";
        return false;
    }
    // The placeholder keeps one token per field, so the values after it still line up with their
    // fields.
    if (isWord(token, "-")) return true;
    message = "a field of kind " + std::to_string(kind) + " stores nothing; write '-'";
    return false;
}

// Remembers where a link sits by index rather than by pointer, since the vectors of tables, rows
// and links grow while parsing and may move their elements. The copied line serves the error
// message.
struct PendingLink {
    size_t table, row, link;
    Token target;
    Line line;
};

}  // namespace

// Writes the names and fields of all tables first, then a 16-bit zero, then the rows of all tables
// in the same order. Every list is preceded by its 16-bit count.
std::vector<uint8_t> writeGameData(const GameDataDoc& doc) {
    ByteWriter out;
    out.i16(static_cast<int>(doc.tables.size()));
    for (const GameDataTable& table : doc.tables) {
        out.text(table.name);
        out.i16(static_cast<int>(table.fields.size()));
        for (const GameDataField& field : table.fields) {
            out.i16(field.kind);
            out.i16(field.extra);
        }
    }
    out.i16(0);
    for (const GameDataTable& table : doc.tables) {
        out.i16(static_cast<int>(table.rows.size()));
        for (const GameDataRow& row : table.rows) {
            out.i16(static_cast<int>(row.links.size()));
            for (const GameDataLink& link : row.links) {
                out.i16(link.table);
                out.i16(link.record);
                out.i16(link.value1);
                out.i16(link.value2);
            }
            // An override of zero or more replaces only the count that is written. The values that
            // follow still go by the table's fields.
            out.i16(row.fieldCountOverride >= 0 ? row.fieldCountOverride
                                                : static_cast<int>(table.fields.size()));
            // Stops at the shorter of the two lists, so a hand-built row with too few values is
            // not read past its end. An int 5 followed by a pair 3,10 gives 00 00 00 05 00 03 00
            // 0A, and a field of another kind adds no bytes.
            for (size_t f = 0; f < table.fields.size() && f < row.values.size(); ++f) {
                const int kind = table.fields[f].kind;
                const GameDataValue& value = row.values[f];
                if (kind == kText) {
                    out.text(value.text);
                } else if (kind == kInt) {
                    out.i32(value.integer);
                } else if (isShortKind(kind)) {
                    out.i16(static_cast<int>(value.integer));
                } else if (isPairKind(kind)) {
                    out.i16(value.first);
                    out.i16(value.second);
                }
            }
        }
    }
    return out.take();
}

// A 16-bit count, then two bytes per entry: the index and the scope, where -1 is stored as FF. The
// entries are written as given, so it is parseQuestVar that makes them match the count.
std::vector<uint8_t> writeQuestVar(const QuestVarDoc& doc) {
    ByteWriter out;
    out.i16(doc.count);
    for (const auto& [index, scope] : doc.scopes) {
        out.i8(index);
        out.i8(scope);
    }
    return out.take();
}

// Clears doc first and fills it as it reads, so after a failure it holds whatever came before the
// bad line and should not be used.
bool parseGameData(const std::string& text, GameDataDoc& doc, std::string& error) {
    doc = GameDataDoc{};
    std::vector<Line> lines;
    if (!splitLines(text, lines, error)) return false;
    std::vector<PendingLink> pending;

    for (const Line& line : lines) {
        const std::vector<Token>& tokens = line.tokens;
        const Token& head = tokens[0];
        if (isWord(head, "table")) {
            if (tokens.size() < 2 || tokens.size() > 3) {
                error = lineError(line, "write: table <name> [<number>]");
                return false;
            }
            // The number does not place the table; it only checks the position it already has. The
            // second table may be written with 1, and any other number is an error, which catches
            // a table inserted or removed above it.
            if (tokens.size() == 3) {
                int64_t number;
                if (!parseInteger(tokens[2], 0, 32767, number) ||
                    number != static_cast<int64_t>(doc.tables.size())) {
                    error =
                        lineError(line, "table '" + tokens[1].text + "' is table " +
                                            std::to_string(doc.tables.size()) + ", not " + tokens[2].text);
                    return false;
                }
            }
            doc.tables.push_back(GameDataTable{tokens[1].text, {}, {}});
            continue;
        }
        if (doc.tables.empty()) {
            error = lineError(line, "'" + head.text + "' before the first table");
            return false;
        }
        // Fetched again for each line, since adding a table may move the earlier ones and leave an
        // older reference dangling.
        GameDataTable& table = doc.tables.back();
        if (isWord(head, "fields")) {
            // Each row already holds one value per field, so a later field would have no value in
            // the rows above. Several fields lines before the first row simply add up.
            if (!table.rows.empty()) {
                error = lineError(line, "fields after rows");
                return false;
            }
            for (size_t i = 1; i < tokens.size(); ++i) {
                GameDataField field;
                Token kindToken = tokens[i];
                // Splits at the last colon, so a label may contain colons itself: a:b:int is an
                // int labelled a:b. A quoted token is not split, and parseKind then refuses it.
                const size_t colon = kindToken.quoted ? std::string::npos : kindToken.text.rfind(':');
                if (colon != std::string::npos) {
                    field.label = kindToken.text.substr(0, colon);
                    kindToken.text = kindToken.text.substr(colon + 1);
                }
                if (!parseKind(kindToken, field.kind)) {
                    error = lineError(line, "unknown field kind '" + kindToken.text +
                                                "' (text, int, pair, short or a number)");
                    return false;
                }
                table.fields.push_back(std::move(field));
            }
            continue;
        }
        if (isWord(head, "row")) {
            GameDataRow row;
            size_t i = 1;
            for (const GameDataField& field : table.fields) {
                // A bare link ends the values early and is reported as a missing value. To store
                // that word in a text field, write it in quotes.
                if (i >= tokens.size() || isWord(tokens[i], "link")) {
                    error = lineError(line, "the row has fewer values than the table's " +
                                                std::to_string(table.fields.size()) + " fields");
                    return false;
                }
                GameDataValue value;
                std::string message;
                if (!parseValue(tokens[i], field.kind, value, message)) {
                    error = lineError(line, (field.label.empty() ? "" : field.label + ": ") + message);
                    return false;
                }
                row.values.push_back(std::move(value));
                ++i;
            }
            while (i < tokens.size()) {
                // Three tokens must follow the word: the table, the record and value 1.
                if (!isWord(tokens[i], "link") || i + 3 >= tokens.size()) {
                    error = lineError(line,
                                      "after the values write: link <table> <record> <value 1> [<value 2>]");
                    return false;
                }
                GameDataLink link;
                int64_t record, value1, value2 = 0;
                size_t used = 4;
                if (!parseInteger(tokens[i + 2], -32768, 32767, record) ||
                    !parseInteger(tokens[i + 3], -32768, 32767, value1)) {
                    error = lineError(line, "link record and values are 16-bit integers");
                    return false;
                }
                // Value 2 is optional, so the next token is taken as one unless it starts another
                // link. In "link npc 3 7 link npc 4 1" the first link uses four tokens and gets 0
                // for value 2.
                if (i + 4 < tokens.size() && !isWord(tokens[i + 4], "link")) {
                    if (!parseInteger(tokens[i + 4], -32768, 32767, value2)) {
                        error = lineError(line, "link value 2 is a 16-bit integer");
                        return false;
                    }
                    used = 5;
                }
                link.record = static_cast<int>(record);
                link.value1 = static_cast<int>(value1);
                link.value2 = static_cast<int>(value2);
                // The row is added to the table only after its links are read, so the current
                // number of rows is the index it will get. The same holds for the link, which is
                // added just below.
                pending.push_back(PendingLink{doc.tables.size() - 1, table.rows.size(), row.links.size(),
                                              tokens[i + 1], line});
                row.links.push_back(link);
                i += used;
            }
            table.rows.push_back(std::move(row));
            continue;
        }
        error = lineError(line, "unknown statement '" + head.text + "' (table, fields or row)");
        return false;
    }

    // Link targets may name tables declared later.
    for (const PendingLink& link : pending) {
        int64_t number;
        int target = -1;
        // A number is taken as it stands, without a check that such a table exists, so -1 is
        // possible. A table whose name is made of digits can be reached by quoting the name.
        if (parseInteger(link.target, -32768, 32767, number)) {
            target = static_cast<int>(number);
        } else {
            for (size_t t = 0; t < doc.tables.size(); ++t) {
                // The search does not stop at a match, so of several tables with the same name the
                // last one is taken.
                if (doc.tables[t].name == link.target.text) target = static_cast<int>(t);
            }
            if (target < 0) {
                error = lineError(link.line, "no table named '" + link.target.text + "'");
                return false;
            }
        }
        doc.tables[link.table].rows[link.row].links[link.link].table = target;
    }
    return true;
}

bool parseQuestVar(const std::string& text, QuestVarDoc& doc, std::string& error) {
    doc = QuestVarDoc{};
    std::vector<Line> lines;
    if (!splitLines(text, lines, error)) return false;
    bool counted = false;
    // Repeated scope lines for one index overwrite each other, so the last one counts. The same
    // goes for repeated variables lines.
    std::map<int, int> scopes;
    for (const Line& line : lines) {
        const std::vector<Token>& tokens = line.tokens;
        int64_t a, b;
        if (isWord(tokens[0], "variables") && tokens.size() == 2 && parseInteger(tokens[1], 0, 128, a)) {
            doc.count = static_cast<int>(a);
            counted = true;
        } else if (isWord(tokens[0], "scope") && tokens.size() == 3 && parseInteger(tokens[1], 0, 127, a) &&
                   parseInteger(tokens[2], -128, 127, b)) {
            scopes[static_cast<int>(a)] = static_cast<int>(b);
        } else {
            error = lineError(line, "write: variables <count 0..128> or scope <index> <scope -128..127>");
            return false;
        }
    }
    if (!counted) {
        error = "no 'variables <count>' line";
        return false;
    }
    // Checked only after all lines are read, because scope lines may come before the count. With 3
    // variables the highest index allowed is 2.
    for (const auto& [index, scope] : scopes) {
        if (index >= doc.count) {
            error = "scope of variable " + std::to_string(index) + " beyond the " +
                    std::to_string(doc.count) + " variables";
            return false;
        }
    }
    // Gives every variable an entry in index order, with scope 0 where none was written.
    // "variables 3" with "scope 1 5" ends up as the bytes 00 03 00 00 01 05 02 00.
    for (int i = 0; i < doc.count; ++i) {
        auto it = scopes.find(i);
        doc.scopes.emplace_back(i, it == scopes.end() ? 0 : it->second);
    }
    return true;
}

// An empty result always means failure, since even a description without tables gives four zero
// bytes. *error is left untouched on success, so the caller should start with it empty.
std::vector<uint8_t> gameDataFromText(const std::string& text, std::string* error) {
    GameDataDoc doc;
    std::string message;
    if (!parseGameData(text, doc, message)) {
        if (error) *error = message;
        return {};
    }
    return writeGameData(doc);
}

// Works like gameDataFromText. A count of 0 still gives the two bytes of the count, so here too an
// empty result means failure.
std::vector<uint8_t> questVarFromText(const std::string& text, std::string* error) {
    QuestVarDoc doc;
    std::string message;
    if (!parseQuestVar(text, doc, message)) {
        if (error) *error = message;
        return {};
    }
    return writeQuestVar(doc);
}

}  // namespace editorwriter
