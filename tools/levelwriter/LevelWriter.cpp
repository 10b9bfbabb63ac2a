/*
 * Turns a LevelFile into the bytes of a level file, with its numbers in little-endian order. write
 * puts down the tag, the property table, the level count and then the levels, each ending with its
 * grid. The Table is built from all levels before the first byte, because it stands ahead of the
 * grids that refer to it by key. Formats 2 and up store a 16-bit key per cell; formats 0 and 1
 * store a key byte or a packed word. The grid writers append to the same byte vector and report
 * failure through error.
 */
#include "levelwriter/LevelWriter.h"

#include <algorithm>
#include <map>
#include <set>

namespace levelwriter {
namespace {

// Bit offsets and widths of the twelve properties in the current packing; the old packing puts
// the type in 5 bits and every property 3 bits lower.
constexpr int kShifts[kPropertyCount] = {8, 11, 12, 14, 15, 16, 17, 19, 23, 24, 28, 30};
// Each width is the gap to the next shift, so the fields touch without overlap: 8 + 3 = 11, 11 + 1
// = 12, and so on up to bit 30. Widening one means moving all shifts after it. A current word thus
// fits in 31 bits, an old one in 28.
constexpr int kWidths[kPropertyCount] = {3, 1, 2, 1, 1, 1, 2, 4, 1, 4, 2, 1};
constexpr int kOldShift = 3;

void putU8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool keyed(const Level& level) {
    return level.format >= 2;
}

// Levels are counted from 1 but rows and columns from 0, so the very first cell is "level 1, row
// 0, column 0".
std::string at(size_t level, size_t row, size_t col) {
    return "level " + std::to_string(level + 1) + ", row " + std::to_string(row) + ", column " +
           std::to_string(col) + ": ";
}

// Keys and words of the property table.
class Table {
public:
    // Keeps a reference, so the file must outlive the table. build has to run before the other
    // methods are of use.
    Table(const LevelFile& file) : file_(file) {}

    // Gives each distinct content cell a key in order of first use, level by level and row by row;
    // repeats share it. When the words are given, only keys_ is filled, one key per word, and no
    // cell gets a key.
    bool build(std::string& error) {
        if (file_.table == TableForm::None) return true;
        if (file_.tableWords) {
            for (size_t i = 0; i < file_.tableWords->size(); ++i)
                keys_.insert(firstKey() + i);
            return true;
        }
        // ORVVER keys start at 0; the empty word takes key 0, so real cells start at 1 in both forms.
        if (file_.table == TableForm::OrvVer) {
            words_.push_back(0);
            keys_.insert(0);
        }
        for (size_t l = 0; l < file_.levels.size(); ++l) {
            const Level& level = file_.levels[l];
            // An inline grid without table keys writes its cells as words, so they take no room in
            // the table.
            if (!keyed(level) && !level.inlineTableKeys) continue;
            for (size_t r = 0; r < level.grid.size(); ++r) {
                for (size_t c = 0; c < level.grid[r].size(); ++c) {
                    const GridCell& cell = level.grid[r][c];
                    if (cell.kind != GridCell::Kind::Content || byCell_.count(cell.cell)) continue;
                    std::optional<uint64_t> word = tableWord(cell.cell);
                    if (!word) {
                        // An inline grid can still carry the cell as an inline word.
                        if (!keyed(level)) continue;
                        error = at(l, r, c) + "cell does not fit the table's packing";
                        return false;
                    }
                    // Computed before the word is appended, so that key and position stay in step.
                    // The first cell gets 1 in both forms: 1 + 0 for ORVBIN, and 0 + 1 for ORVVER,
                    // where the empty word is already in place.
                    uint64_t key = firstKey() + words_.size();
                    if (key > 0xFFFF) {
                        error = "more distinct cells than 16-bit keys";
                        return false;
                    }
                    byCell_[cell.cell] = key;
                    keys_.insert(key);
                    words_.push_back(*word);
                }
            }
        }
        return true;
    }

    // Keys are not stored; position alone links them to words, the word at index i having key
    // firstKey() + i. Reordering the words would change what the grids mean.
    void writeTo(std::vector<uint8_t>& out, std::string& error) const {
        const std::vector<uint64_t>& words = file_.tableWords ? *file_.tableWords : words_;
        switch (file_.table) {
            case TableForm::None:
                return;
            case TableForm::OrvBin:
                putU32(out, static_cast<uint32_t>(words.size()));
                for (uint64_t word : words) {
                    if (word > 0xFFFFFFFFull) error = "an \"ORVBIN\" table word exceeds 32 bits";
                    putU32(out, static_cast<uint32_t>(word));
                }
                return;
            case TableForm::OrvVer:
                putU16(out, file_.version);
                putU32(out, static_cast<uint32_t>(words.size()));
                for (uint64_t word : words)
                    putU64(out, word);
                return;
        }
    }

    std::optional<uint64_t> keyOf(const Cell& cell) const {
        auto found = byCell_.find(cell);
        if (found == byCell_.end()) return std::nullopt;
        return found->second;
    }
    // The smallest key at or above lowest that the table lacks.
    uint64_t freeKey(uint64_t lowest) const {
        // The result can lie past the key range, such as 65536 when all 16-bit keys are taken, so
        // the grid writers check it before use.
        uint64_t key = lowest;
        while (keys_.count(key))
            ++key;
        return key;
    }

private:
    uint64_t firstKey() const { return file_.table == TableForm::OrvBin ? 1 : 0; }
    // ORVVER files up to version 2 keep the old packing, even though their words are stored in 64
    // bits.
    bool oldPacked() const {
        return file_.table == TableForm::OrvBin || (file_.table == TableForm::OrvVer && file_.version <= 2);
    }
    std::optional<uint64_t> tableWord(const Cell& cell) const {
        if (oldPacked()) {
            std::optional<uint32_t> word = packOld(cell);
            if (!word) return std::nullopt;
            return *word;
        }
        return pack(cell);
    }

    const LevelFile& file_;
    std::vector<uint64_t> words_;
    std::map<Cell, uint64_t> byCell_;
    std::set<uint64_t> keys_;
};

// Writes the row and column counts, then one key for each column of each row. Short rows are
// filled up with empty cells, while a row that is too wide is an error.
bool writeKeyedGrid(const Level& level, size_t l, const Table& table, bool explicitTable,
                    std::vector<uint8_t>& out, std::string& error) {
    if (level.grid.size() > 0xFFFF) {
        error = "level " + std::to_string(l + 1) + ": more than 65535 rows";
        return false;
    }
    putU16(out, static_cast<uint16_t>(level.grid.size()));
    putU16(out, level.columns);
    // An empty cell is written as a key the table lacks. ORVBIN leaves 0 free. In ORVVER the empty
    // word holds 0, so with three distinct cells the keys 0 to 3 are taken and empty becomes 4.
    uint64_t emptyKey = table.freeKey(0);
    for (size_t r = 0; r < level.grid.size(); ++r) {
        const std::vector<GridCell>& row = level.grid[r];
        if (row.size() > level.columns) {
            error = at(l, r, level.columns) + "row is wider than the grid's " +
                    std::to_string(level.columns) + " columns";
            return false;
        }
        for (size_t c = 0; c < level.columns; ++c) {
            GridCell cell = c < row.size() ? row[c] : GridCell::empty();
            uint64_t key = emptyKey;
            switch (cell.kind) {
                case GridCell::Kind::Empty:
                    break;
                case GridCell::Kind::RawKey:
                    key = cell.raw;
                    break;
                case GridCell::Kind::Content: {
                    // build keys no cells when the words are given, so the lookup could not
                    // succeed then either; explicitTable mainly picks the fitting message.
                    std::optional<uint64_t> found = explicitTable ? std::nullopt : table.keyOf(cell.cell);
                    if (!found) {
                        error =
                            at(l, r, c) + (explicitTable ? "with given table words, cells are keys"
                                                         : "the file has no property table for this cell");
                        return false;
                    }
                    key = *found;
                    break;
                }
                case GridCell::Kind::RawWord:
                    error = at(l, r, c) + "inline words belong to formats 0 and 1";
                    return false;
            }
            // Catches a raw key set too large by the caller as well as an empty key of 65536. The
            // cast below would silently drop their high bits.
            if (key > 0xFFFF) {
                error = at(l, r, c) + "key exceeds 16 bits";
                return false;
            }
            putU16(out, static_cast<uint16_t>(key));
        }
    }
    return true;
}

// Each cell takes either one byte, a table key from 1 to 255, or five: a 0 byte and a 32-bit word.
// Key 0 has no byte form, since 0 announces a word.
bool writeInlineGrid(const Level& level, size_t l, const Table& table, std::vector<uint8_t>& out,
                     std::string& error) {
    size_t defaultCount = level.grid.size() * 11;
    if (!level.cellCount && defaultCount > 0xFFFF) {
        error = "level " + std::to_string(l + 1) + ": too many cells for an inline grid";
        return false;
    }
    uint16_t count = level.cellCount ? *level.cellCount : static_cast<uint16_t>(defaultCount);
    // Rounds up to whole rows: a count of 22 gives (22 + 10) / 11 = 2 rows, and 23 gives 3. Rows
    // the grid lacks are written as empty cells.
    size_t rows = (static_cast<size_t>(count) + 10) / 11;
    if (level.grid.size() > rows) {
        error = "level " + std::to_string(l + 1) + ": the grid has more rows than its cell count holds";
        return false;
    }
    putU16(out, count);
    uint64_t emptyKey = table.freeKey(1);
    for (size_t r = 0; r < rows; ++r) {
        static const std::vector<GridCell> kNoRow;
        const std::vector<GridCell>& row = r < level.grid.size() ? level.grid[r] : kNoRow;
        if (row.size() > 11) {
            error = at(l, r, 11) + "inline grids hold 11 columns";
            return false;
        }
        for (size_t c = 0; c < 11; ++c) {
            GridCell cell = c < row.size() ? row[c] : GridCell::empty();
            switch (cell.kind) {
                case GridCell::Kind::Empty:
                    // One byte is enough while a key up to 255 is free. Once the table takes all
                    // of 1 to 255, an empty cell becomes an inline word of 0.
                    if (emptyKey <= 0xFF) {
                        putU8(out, static_cast<uint8_t>(emptyKey));
                    } else {
                        putU8(out, 0);
                        putU32(out, 0);
                    }
                    break;
                case GridCell::Kind::RawKey:
                    if (cell.raw == 0 || cell.raw > 0xFF) {
                        error = at(l, r, c) + "an inline key byte is 1 to 255 (0 starts a word)";
                        return false;
                    }
                    putU8(out, static_cast<uint8_t>(cell.raw));
                    break;
                case GridCell::Kind::RawWord:
                    if (cell.raw > 0xFFFFFFFFull) {
                        error = at(l, r, c) + "an inline word has 32 bits";
                        return false;
                    }
                    putU8(out, 0);
                    putU32(out, static_cast<uint32_t>(cell.raw));
                    break;
                case GridCell::Kind::Content: {
                    std::optional<uint64_t> key =
                        level.inlineTableKeys ? table.keyOf(cell.cell) : std::nullopt;
                    // A cell without a key, or with one above 255, falls back to an inline word,
                    // so a large table does not by itself make the grid fail.
                    if (key && *key >= 1 && *key <= 0xFF) {
                        putU8(out, static_cast<uint8_t>(*key));
                        break;
                    }
                    std::optional<uint32_t> word = packOld(cell.cell);
                    if (!word) {
                        error = at(l, r, c) +
                                "cell does not fit the old packing (type above 31 or a property too large)";
                        return false;
                    }
                    putU8(out, 0);
                    putU32(out, *word);
                    break;
                }
            }
        }
    }
    return true;
}

// Writes the fields in file order; the format decides the layout. Formats 4 and up have a counted
// preset list and a 64-bit extra value. Formats 0 to 3 have five fixed preset slots, followed
// after the single-byte fields by a 32-bit spare word, which format 0 leaves out.
bool writeLevel(const Level& level, size_t l, const Table& table, bool explicitTable,
                std::vector<uint8_t>& out, std::string& error) {
    putU32(out, level.format);
    for (uint32_t star : level.stars)
        putU32(out, star);
    if (level.format >= 4) {
        if (level.presetBalls.size() > 0xFFFF) {
            error = "level " + std::to_string(l + 1) + ": more than 65535 preset balls";
            return false;
        }
        putU16(out, static_cast<uint16_t>(level.presetBalls.size()));
        for (uint32_t ball : level.presetBalls)
            putU32(out, ball);
    } else {
        if (level.presetBalls.size() > 5) {
            error = "level " + std::to_string(l + 1) + ": formats 0 to 3 hold five preset balls";
            return false;
        }
        // Unused slots are written as 0, so the block takes 20 bytes however many balls are set.
        for (size_t i = 0; i < 5; ++i)
            putU32(out, i < level.presetBalls.size() ? level.presetBalls[i] : 0);
    }
    for (uint16_t flag : level.colorFlags)
        putU16(out, flag);
    putU8(out, level.shots);
    putU8(out, level.difficulty);
    putU8(out, level.difficultyStars);
    putU8(out, level.twoColor);
    if (level.format >= 4) {
        putU64(out, level.extraValue);
    } else if (level.format >= 1) {
        putU32(out, level.spareWord);
    }
    return keyed(level) ? writeKeyedGrid(level, l, table, explicitTable, out, error)
                        : writeInlineGrid(level, l, table, out, error);
}

// Packs one cell into the given layout: type bits, then each property at its shift less down.
std::optional<uint64_t> packInto(const Cell& cell, int typeBits, int down) {
    // Bits left over after shifting out the field's width mean the value is too large. Refusing
    // it, here and for each property below, keeps it from spilling into the next field.
    if (cell.type >> typeBits) return std::nullopt;
    uint64_t word = cell.type;
    for (int i = 0; i < kPropertyCount; ++i) {
        if (cell.props[i] >> kWidths[i]) return std::nullopt;
        // Type 6 with the first property at 2 gives 6 + (2 << 8) = 518 in the current packing and
        // 6 + (2 << 5) = 70 in the old one.
        word |= static_cast<uint64_t>(cell.props[i]) << (kShifts[i] - down);
    }
    return word;
}

}  // namespace

std::optional<uint64_t> pack(const Cell& cell) {
    return packInto(cell, 8, 0);
}

// The cast to 32 bits loses nothing, as the highest old field sits at bit 30 - 3 = 27.
std::optional<uint32_t> packOld(const Cell& cell) {
    std::optional<uint64_t> word = packInto(cell, 5, kOldShift);
    if (!word) return std::nullopt;
    return static_cast<uint32_t>(*word);
}

Result write(const LevelFile& file) {
    Result result;
    // ORVBIN and ORVVER are six characters long, so a tag of the file's own must be too, or the
    // level count after it would shift.
    if (file.table == TableForm::None && file.tag.size() != 6) {
        result.error = "a tag has 6 bytes";
        return result;
    }
    Table table(file);
    if (!table.build(result.error)) return result;

    std::vector<uint8_t>& out = result.bytes;
    const char* tag = file.table == TableForm::OrvBin   ? "ORVBIN"
                      : file.table == TableForm::OrvVer ? "ORVVER"
                                                        : nullptr;
    std::string tagText = tag ? tag : file.tag;
    out.insert(out.end(), tagText.begin(), tagText.end());
    table.writeTo(out, result.error);
    if (!result.ok()) return result;
    // levelCount changes only the number stored here, not how many levels follow, so the two can
    // differ.
    putU32(out, file.levelCount ? *file.levelCount : static_cast<uint32_t>(file.levels.size()));
    for (size_t l = 0; l < file.levels.size(); ++l) {
        if (!writeLevel(file.levels[l], l, table, file.tableWords.has_value(), out, result.error)) {
            // Drops the bytes written so far, so a failed level leaves just the error and no
            // partial file.
            result.bytes.clear();
            return result;
        }
    }
    return result;
}

}  // namespace levelwriter
