// Writers of "gameaction.bin" (the action editor's export) and "Scene/music.bin" (the editor sound
// list), from a readable description or from the document structs (tests change those to make odd or
// broken files). The format of both descriptions is in data/actions/README.md.
//
//   types standard                       # the 62 action types of the game, ids 0 to 61
//   action 0 popup_enter                 # record 0 ("0" checks the position); the rest is a label
//     init scale 0.8 0.8 color 0x00FFFFFF
//     spawn
//       fadeIn 0.2
//       backOut
//         scaleTo 0.2 1 1
//
//   sound ball_click.mp3                 # music list: editor sound 0, 1, ... in order
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace actionwriter {

// Element codes of a type description: how one parameter is stored in the file.
enum ElementCode : int {
    kInt32 = 1,       // big-endian 32-bit integer
    kInt16 = 2,       // big-endian 16-bit integer
    kHundredths = 3,  // 32-bit integer, the number x 100
    kIntVec2 = 4,     // two 32-bit integers
    kVec2 = 5,        // two 32-bit integers, each the number x 100
    kIntVec3 = 6,     // three 32-bit integers
    kText = 7,        // 16-bit byte length, then the bytes
};

struct ActionType {
    std::string name;
    std::vector<int> codes;  // one per parameter position
};

// One parameter, already encoded: the integers the file holds (1 to 3 of them) or the text.
struct ActionParam {
    std::vector<int64_t> ints;
    std::string text;
    bool skip = false;  // takes no bytes (a position beyond the type's codes)
};

struct ActionNode {
    int type = -1;  // negative: the node ends after its type id
    std::vector<ActionParam> params;
    std::vector<ActionNode> children;
};

struct InitialState {
    int offsetX = 0;
    int offsetY = 0;
    int scaleX = 100;  // hundredths
    int scaleY = 100;
    int rotationX = 0;
    int rotationY = 0;
    int rotationZ = 0;
    uint32_t argb = 0xFFFFFFFF;
};

struct ActionRecord {
    std::string label;  // for readers of the description only
    int initFlag = 0;   // the byte written: 1 = the initial state follows
    InitialState init;
    int treeFlag = 0;  // the 16-bit value written: 1 = the root follows
    ActionNode root;
};

struct ActionDoc {
    std::vector<ActionType> types;
    std::vector<ActionRecord> records;
};

struct MusicDoc {
    std::vector<std::string> names;
};

// The action types the game understands, in id order (0 to 61; 59 is a free slot with no elements).
const std::vector<ActionType>& standardActionTypes();

std::vector<uint8_t> writeGameActions(const ActionDoc& doc);
std::vector<uint8_t> writeMusicList(const MusicDoc& doc);

bool parseGameActions(const std::string& text, ActionDoc& doc, std::string& error);
bool parseMusicList(const std::string& text, MusicDoc& doc, std::string& error);

// Description to bytes in one step; empty bytes (and the message in *error) when the text is wrong.
std::vector<uint8_t> gameActionsFromText(const std::string& text, std::string* error = nullptr);
std::vector<uint8_t> musicListFromText(const std::string& text, std::string* error = nullptr);

// Small sample files for fuzz seeds: kind "gameaction" or "music"; unknown kinds give none.
std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles(const std::string& kind);

}  // namespace actionwriter
