// Writers of "gamedata.bin" (the editor's game tables) and "Scene/questvar.bin" (system variables),
// from a readable description or from the document structs (tests change those to make broken files).
//
// gamedata description:
//
//   table Item 1                          # table 1 ("1" is optional; it checks the position)
//     fields id:int icon:pair             # one kind per field, optionally labelled "label:kind"
//     row 0 3,10                          # one value per field, in order
//     row 1 3,11 link Item 0 5            # then links: target table (name or number), record, value 1 [,
//     value 2]
//
// Field kinds: text (0), int (1, 32-bit), pair (2, two 16-bit), short (4, 16-bit), or a kind number
// (3 is a pair, 5 and 6 are 16-bit, 7 and above store nothing and take "-" as their value).
// Values: texts in double quotes (or a bare word), integers in decimal or 0x hex (16-bit kinds take
// 0x8000..0xFFFF as -32768..-1), pairs as 3,10 or (3,10).
//
// questvar description:
//
//   variables 4          # the variable count
//   scope 2 3            # variable 2 has scope 3; unlisted variables have scope 0
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editorwriter/Description.h"

namespace editorwriter {

struct GameDataValue {
    int64_t integer = 0;  // int and short kinds
    int first = 0;        // pair kinds
    int second = 0;
    std::string text;  // text kind
};

struct GameDataLink {
    int table = 0;
    int record = 0;
    int value1 = 0;
    int value2 = 0;
};

struct GameDataRow {
    std::vector<GameDataValue> values;  // one per field of the table
    std::vector<GameDataLink> links;
    int fieldCountOverride = -1;  // >= 0: written instead of the table's field count
};

struct GameDataField {
    std::string label;  // for readers of the description only; not written
    int kind = 1;
    int extra = 0;  // the second value of a field header
};

struct GameDataTable {
    std::string name;
    std::vector<GameDataField> fields;
    std::vector<GameDataRow> rows;
};

struct GameDataDoc {
    std::vector<GameDataTable> tables;
};

struct QuestVarDoc {
    int count = 0;
    std::vector<std::pair<int, int>> scopes;  // (variable index, scope), written in order
};

std::vector<uint8_t> writeGameData(const GameDataDoc& doc);
std::vector<uint8_t> writeQuestVar(const QuestVarDoc& doc);

bool parseGameData(const std::string& text, GameDataDoc& doc, std::string& error);
bool parseQuestVar(const std::string& text, QuestVarDoc& doc, std::string& error);

// Description to bytes in one step; empty bytes (and the message in *error) when the text is wrong.
std::vector<uint8_t> gameDataFromText(const std::string& text, std::string* error = nullptr);
std::vector<uint8_t> questVarFromText(const std::string& text, std::string* error = nullptr);

}  // namespace editorwriter
