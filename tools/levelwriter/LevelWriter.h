// The level writer: builds level files from a plain description of their records, for test
// fixtures, fuzz seeds and the sample data set. Covers every record format (0 and 1: inline grids;
// 2 and up: keyed grids; 4 and up: preset count and extra value), both property-table forms and the
// old 5-bit-type packing. The readable text form is in LevelText.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace levelwriter {

enum class TableForm { None, OrvBin, OrvVer };

// Number of cell properties after the type byte, in tile-data order.
inline constexpr int kPropertyCount = 12;

// Property names as the text form spells them, in tile-data order (index 0 is tile byte 1).
inline constexpr std::array<const char*, kPropertyCount> kPropertyNames = {
    "second", "slime", "stone", "water", "fire", "fly", "chain", "count", "ice", "laser", "flip", "block"};

// One cell: its bubble type and the values of its twelve properties.
struct Cell {
    uint8_t type = 0;
    std::array<uint8_t, kPropertyCount> props{};

    bool operator==(const Cell&) const = default;
    auto operator<=>(const Cell&) const = default;
};

// What one grid position holds.
struct GridCell {
    enum class Kind {
        Empty,    // keyed grids: a key the table lacks; inline grids: an empty cell
        Content,  // a cell written through the table or as an inline word
        RawKey,   // this key, as it is (keyed: u16; inline: a key byte 1..255)
        RawWord,  // inline grids: key byte 0 and this old-packed u32 word
    };
    Kind kind = Kind::Empty;
    Cell cell;
    uint64_t raw = 0;

    static GridCell empty() { return {}; }
    static GridCell content(Cell cell) { return {Kind::Content, cell, 0}; }
    static GridCell key(uint64_t key) { return {Kind::RawKey, {}, key}; }
    static GridCell word(uint64_t word) { return {Kind::RawWord, {}, word}; }
};

struct Level {
    uint32_t format = 4;
    std::array<uint32_t, 3> stars{};
    // Formats 0-3 always write five (padded with 0); format 4 and up write a count and the list.
    std::vector<uint32_t> presetBalls;
    std::array<uint16_t, 6> colorFlags{};
    uint8_t shots = 0;
    uint8_t difficulty = 0;
    uint8_t difficultyStars = 0;
    uint8_t twoColor = 0;
    uint64_t extraValue = 0;  // format 4 and up
    uint32_t spareWord = 0;   // formats 1 to 3
    uint16_t columns = 11;    // keyed grids; inline grids always hold 11 per row
    // Inline grids: the stored cell count (default rows x 11); ceil(count / 11) rows are written.
    std::optional<uint16_t> cellCount;
    // Inline grids: write content cells as their table key when it fits a key byte, else as words.
    bool inlineTableKeys = false;
    std::vector<std::vector<GridCell>> grid;  // [row][column]
};

struct LevelFile {
    TableForm table = TableForm::OrvVer;
    uint16_t version = 3;        // "ORVVER": up to 2 the words are old-packed
    std::string tag = "NOTABL";  // TableForm::None: the 6 tag bytes
    // The table as given (current packing, or old for "ORVBIN" and "ORVVER" up to version 2);
    // without it the table is built from the cells the grids use.
    std::optional<std::vector<uint64_t>> tableWords;
    std::optional<uint32_t> levelCount;  // default: the number of levels
    std::vector<Level> levels;
};

struct Result {
    std::vector<uint8_t> bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The file's bytes, or an error naming the level and what does not fit.
Result write(const LevelFile& file);

// Packs a cell in the current packing; nullopt when a property exceeds its field.
std::optional<uint64_t> pack(const Cell& cell);
// Packs a cell in the old packing (5-bit type); nullopt when the type or a property does not fit.
std::optional<uint32_t> packOld(const Cell& cell);

// A small set of files covering every format and table form (fuzz seeds, round trips).
std::vector<std::pair<std::string, LevelFile>> sampleFiles();

}  // namespace levelwriter
