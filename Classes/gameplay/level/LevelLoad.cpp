/*
 * Turns the bytes of a level file into a key table, an index of record offsets and, on demand,
 * parsed records. loadData() drops the old state, reads the table, then walks the records with
 * bytesToIndex() to find where the next one starts. getLevelMeta() later hands a stored offset to
 * bytesToLevelMeta(), which fills the grid cells. The walker and the parser each decode the same
 * layout, so a format change must be made in both or offsets and contents drift apart. Many reads
 * go unchecked because BytesUtils::failed() is asked about the position afterwards.
 */
#include "gameplay/level/LevelLoad.h"

#include <climits>

#include "engine/services/files.h"
#include "engine/services/log.h"

namespace {

constexpr uint64_t kMaxKey = 0xFFFF;

// Packed cell word fields in tile-data order: bit offset and width.
struct Field {
    int shift;
    int width;
};
// Each field starts where the one before it ends, 31 bits in all, and entry i becomes tile byte i,
// so the order matters as much as the numbers. Word 0x305 gives type 5, second colour 3 and zeros
// elsewhere.
constexpr Field kFields[LevelMeta::kTileBytes] = {
    {0, 8},   // type
    {8, 3},   // second colour
    {11, 1},  // slime
    {12, 2},  // stone
    {14, 1},  // water
    {15, 1},  // fire
    {16, 1},  // fly-ball
    {17, 2},  // chain
    {19, 4},  // count-down
    {23, 1},  // ice
    {24, 4},  // laser
    {28, 2},  // flip
    {30, 1},  // blocking
};

// Header fields up to the grid differ by format: presets, then the extra value or spare word.
bool hasPresetCount(uint32_t format) {
    // From format 4 on, a u16 count precedes the preset words; older records have exactly five
    // words and no count.
    return format >= 4;
}
// Bytes between the two-colour flag and the grid: none in format 0, a word the parser skips in 1
// to 3, the extra value from 4 on.
uint64_t trailerBytes(uint32_t format) {
    return format >= 4 ? 8 : format >= 1 ? 4 : 0;
}
// From format 2 on, the grid is a u16 row count, a u16 column count and u16 keys. Before that it
// is a u16 cell count and one-byte keys.
bool isKeyed(uint32_t format) {
    return format >= 2;
}

// Rounds up, because the last row is stored in full: 12 cells give (12 + 10) / 11 = 2 rows, so 22
// cells are read. Zero cells give no rows.
uint64_t inlineRows(uint16_t cellCount) {
    return (static_cast<uint64_t>(cellCount) + LevelMeta::kColumns - 1) / LevelMeta::kColumns;
}

// The bounds of LevelMeta::cells; the parser must pass this test before it indexes that array.
bool fitsGrid(uint64_t rows, uint64_t cols) {
    return rows <= static_cast<uint64_t>(LevelMeta::kMaxRows) &&
           cols <= static_cast<uint64_t>(LevelMeta::kColumns);
}

}  // namespace

void LevelLoad::intToProperty(uint64_t word, TileData& data) {
    // Sets the count to 13 first: writing through [] does not change it, and a fresh tile would
    // still read as empty.
    data.assign(LevelMeta::kTileBytes, 0);
    for (size_t i = 0; i < LevelMeta::kTileBytes; ++i)
        data[i] = static_cast<uint8_t>((word >> kFields[i].shift) & ((1u << kFields[i].width) - 1));
}

// The reference points into tableByKey_ or at one shared empty tile, so copy it before the table
// changes.
const TileData& LevelLoad::tileOf(uint16_t key) const {
    static const TileData kNone;
    return key < tableByKey_.size() ? tableByKey_[key] : kNone;
}

void LevelLoad::clear() {
    // Moving leaves null pointers in the map, so it must be cleared after this loop. retired_
    // keeps growing with each reload that follows parsed levels.
    for (auto& [level, meta] : metaCache_)
        retired_.push_back(std::move(meta));
    metaCache_.clear();
    propertyTable.clear();
    tableByKey_.clear();
    levelIndex.clear();
    difficulty_.clear();
    difficultyStars_.clear();
    oversized_.clear();
    data_.clear();
}

void LevelLoad::load(const std::string& path) {
    std::vector<uint8_t> bytes = engine::Files::instance().readBytes(path);
    // No return here: the empty bytes still go to loadData(), which drops the levels of the
    // previous file.
    if (bytes.empty()) engine::log::warn("level file %s is missing or empty", path.c_str());
    loadData(std::move(bytes), path);
}

void LevelLoad::loadData(std::vector<uint8_t> data, const std::string& label) {
    clear();
    const std::string name = label.empty() ? "(in memory)" : label;
    data_ = std::move(data);
    // Built from the member, since the parameter has just been moved from; the offsets stored
    // below refer to data_.
    BytesUtils::Bytes bytes(data_);
    uint64_t position = 0;

    std::string tag(6, '\0');
    if (!BytesUtils::read(bytes, tag, position)) return;
    if (!readTable(bytes, tag, position)) {
        engine::log::warn("level file %s: property table runs past the end; %d entries kept", name.c_str(),
                          static_cast<int>(propertyTable.size()));
        // Without the end of the table the place of the level count is unknown, so no level is
        // indexed.
        return;
    }

    uint32_t count = 0;
    if (!BytesUtils::read(bytes, count, position)) {
        engine::log::warn("level file %s: no level count", name.c_str());
        return;
    }
    // The second bound keeps i + 1 within int. A count larger than the data holds ends at the
    // first truncated record.
    for (uint64_t i = 0; i < count && i <= static_cast<uint64_t>(INT_MAX - 1); ++i) {
        // Saved before the walk, because bytesToIndex() moves position on to the next record.
        uint64_t start = position;
        RecordCheck check = bytesToIndex(bytes, static_cast<int>(i), position);
        if (check == RecordCheck::Truncated) {
            engine::log::warn("level file %s: level %d runs past the end; %d levels kept", name.c_str(),
                              static_cast<int>(i + 1), static_cast<int>(i));
            break;
        }
        levelIndex[static_cast<uint32_t>(i)] = start;
        if (check == RecordCheck::Oversized) {
            engine::log::warn("level file %s: level %d has a grid over 100 x 11; left out", name.c_str(),
                              static_cast<int>(i + 1));
            oversized_.insert(static_cast<int>(i));
        }
    }
}

bool LevelLoad::readTable(BytesUtils::Bytes data, const std::string& tag, uint64_t& position) {
    bool orvBin = tag == "ORVBIN";
    bool orvVer = tag == "ORVVER";
    if (!orvBin && !orvVer) return true;

    uint16_t version = 0;
    // Not checked here: if the data ends inside the version, the count read next fails as well.
    if (orvVer) BytesUtils::read(data, version, position);
    uint32_t count = 0;
    if (!BytesUtils::read(data, count, position)) return false;

    TileData tile;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t word = 0;
        if (orvBin) {
            uint32_t small = 0;
            if (!BytesUtils::read(data, small, position)) return false;
            // The type widens from 5 to 8 bits and the rest moves up by 3: 0x65 becomes 0x305.
            word = fromOldPacking(small);
        } else {
            if (!BytesUtils::read(data, word, position)) return false;
            if (version <= 2) word = fromOldPacking(word);
        }
        // Grids name cells by u16 keys; a key past that range could never be used.
        uint64_t key = orvBin ? i + 1 : i;
        // Continues instead of stopping, because the remaining words must still be consumed for
        // position to reach the level count.
        if (key > kMaxKey) continue;
        intToProperty(word, tile);
        propertyTable[static_cast<uint16_t>(key)] = tile;
        if (tableByKey_.size() <= key) tableByKey_.resize(key + 1);
        tableByKey_[key] = tile;
    }
    return true;
}

// Works on a local pos and writes position and the difficulty maps only once the record has proved
// complete, so a truncated record leaves no trace.
LevelLoad::RecordCheck LevelLoad::bytesToIndex(BytesUtils::Bytes data, int level, uint64_t& position) {
    uint64_t pos = position;
    uint32_t format = 0;
    BytesUtils::read(data, format, pos);
    BytesUtils::skip(data, 12, pos);  // star scores
    if (hasPresetCount(format)) {
        uint16_t presets = 0;
        BytesUtils::read(data, presets, pos);
        BytesUtils::skip(data, 4ull * presets, pos);
    } else {
        BytesUtils::skip(data, 20, pos);
    }
    // Six u16 flags and one shots byte: 6 x 2 + 1 = 13.
    BytesUtils::skip(data, 13, pos);  // colour flags and shots
    uint8_t difficulty = 0;
    uint8_t difficultyStars = 0;
    BytesUtils::read(data, difficulty, pos);
    BytesUtils::read(data, difficultyStars, pos);
    BytesUtils::skip(data, 1 + trailerBytes(format), pos);  // two-colour flag, extra value or spare word

    bool fits = true;
    if (isKeyed(format)) {
        uint16_t rows = 0;
        uint16_t cols = 0;
        BytesUtils::read(data, rows, pos);
        BytesUtils::read(data, cols, pos);
        // 2ull makes the product 64-bit; 65535 x 65535 keys of two bytes would wrap in 32 bits and
        // the skip would end too early.
        BytesUtils::skip(data, 2ull * rows * cols, pos);
        fits = fitsGrid(rows, cols);
    } else {
        uint16_t cellCount = 0;
        BytesUtils::read(data, cellCount, pos);
        uint64_t rows = inlineRows(cellCount);
        // A cell takes one byte, or five when its key is 0, so the grid's length is known only by
        // walking it.
        for (uint64_t cell = 0; cell < rows * LevelMeta::kColumns && !BytesUtils::failed(data, pos); ++cell) {
            uint8_t key = 0;
            BytesUtils::read(data, key, pos);
            if (key == 0) BytesUtils::skip(data, 4, pos);
        }
        fits = fitsGrid(rows, LevelMeta::kColumns);
    }

    // Tested before the grid size counts, so a record that is both truncated and oversized ends
    // the load.
    if (BytesUtils::failed(data, pos)) return RecordCheck::Truncated;
    position = pos;
    // An oversized grid only keeps the record from being parsed; its header bytes are sound.
    difficulty_[level] = difficulty;
    difficultyStars_[level] = difficultyStars;
    return fits ? RecordCheck::Whole : RecordCheck::Oversized;
}

std::unique_ptr<LevelMeta> LevelLoad::bytesToLevelMeta(BytesUtils::Bytes data, uint64_t offset) const {
    auto meta = std::make_unique<LevelMeta>();
    uint64_t pos = offset;
    BytesUtils::read(data, meta->format, pos);
    BytesUtils::read(data, meta->starScore1, pos);
    BytesUtils::read(data, meta->starScore2, pos);
    BytesUtils::read(data, meta->starScore3, pos);

    uint64_t presets = 5;
    if (hasPresetCount(meta->format)) {
        uint16_t count = 0;
        BytesUtils::read(data, count, pos);
        presets = count;
    }
    // A count past the end of the data fails below; reserve only what the data can hold.
    if (!BytesUtils::failed(data, pos) && presets * 4 <= data.size() - pos)
        meta->presetBalls.reserve(presets);
    for (uint64_t i = 0; i < presets && !BytesUtils::failed(data, pos); ++i) {
        uint32_t ball = 0;
        BytesUtils::read(data, ball, pos);
        meta->presetBalls.push_back(ball);
    }

    for (uint16_t& flag : meta->colorFlags)
        BytesUtils::read(data, flag, pos);
    // One byte each in the file but int in LevelMeta, hence the byte-wide locals.
    uint8_t shots = 0;
    uint8_t difficulty = 0;
    uint8_t difficultyStars = 0;
    BytesUtils::read(data, shots, pos);
    BytesUtils::read(data, difficulty, pos);
    BytesUtils::read(data, difficultyStars, pos);
    BytesUtils::read(data, meta->twoColor, pos);
    meta->shots = shots;
    meta->difficulty = difficulty;
    meta->difficultyStars = difficultyStars;
    if (meta->format >= 4) {
        BytesUtils::read(data, meta->extraValue, pos);
    } else if (meta->format >= 1) {
        BytesUtils::skip(data, 4, pos);
    }

    if (isKeyed(meta->format)) {
        uint16_t rows = 0;
        uint16_t cols = 0;
        BytesUtils::read(data, rows, pos);
        BytesUtils::read(data, cols, pos);
        // Must precede both the writes to cells and the subtraction of pos below, which needs a
        // position that has not failed.
        if (BytesUtils::failed(data, pos) || !fitsGrid(rows, cols)) return nullptr;
        // The whole grid is checked against the end once, then read key by key (little-endian u16).
        const uint64_t gridBytes = 2ull * rows * cols;
        if (gridBytes > data.size() - pos) return nullptr;
        const uint8_t* keys = data.data() + pos;
        for (int r = 0; r < rows; ++r) {
            // Bytes 02 01 give key 2 + 1 * 256 = 258. A key the table lacks leaves the cell empty.
            for (int k = 0; k < cols; ++k, keys += 2)
                meta->cells[r][k] = tileOf(static_cast<uint16_t>(keys[0] | (keys[1] << 8)));
        }
        pos += gridBytes;
        meta->rows = rows;
    } else {
        uint16_t cellCount = 0;
        BytesUtils::read(data, cellCount, pos);
        uint64_t rows = inlineRows(cellCount);
        if (BytesUtils::failed(data, pos) || !fitsGrid(rows, LevelMeta::kColumns)) return nullptr;
        for (uint64_t r = 0; r < rows; ++r) {
            for (int k = 0; k < LevelMeta::kColumns; ++k) {
                uint8_t key = 0;
                if (!BytesUtils::read(data, key, pos)) return nullptr;
                TileData& cell = meta->cells[r][k];
                // Key 0 is followed by the tile itself as an old-packed word, so a table entry
                // under key 0 is not reachable from this kind of grid.
                if (key == 0) {
                    uint32_t word = 0;
                    if (!BytesUtils::read(data, word, pos)) return nullptr;
                    intToProperty(fromOldPacking(word), cell);
                } else if (const TileData& found = tileOf(key); !found.empty()) {
                    cell = found;
                } else {
                    // Unlike in the keyed grid, an unknown key gives 13 zero bytes here, so the
                    // cell does not count as empty.
                    cell.assign(LevelMeta::kTileBytes, 0);
                }
            }
        }
        meta->rows = static_cast<int>(rows);
    }
    if (BytesUtils::failed(data, pos)) return nullptr;
    return meta;
}

const LevelMeta* LevelLoad::getLevelMeta(int level) {
    if (level < 1) return nullptr;
    // Levels are 1-based for callers and 0-based in the index, the cache and the difficulty maps:
    // level 1 is key 0.
    int key = level - 1;
    if (auto cached = metaCache_.find(key); cached != metaCache_.end()) return cached->second.get();
    auto indexed = levelIndex.find(static_cast<uint32_t>(key));
    if (indexed == levelIndex.end() || oversized_.count(key)) return nullptr;
    std::unique_ptr<LevelMeta> meta = bytesToLevelMeta(BytesUtils::Bytes(data_), indexed->second);
    if (!meta) return nullptr;
    // Taken before the move, which leaves meta null. The record itself stays at its address while
    // the map owns it.
    const LevelMeta* result = meta.get();
    metaCache_[key] = std::move(meta);
    return result;
}

// Answers from the index without parsing, so it also works for an oversized level.
int LevelLoad::getLevelDiff(int level) const {
    if (level < 1) return 0;
    auto found = difficulty_.find(level - 1);
    return found != difficulty_.end() ? found->second : 0;
}

int LevelLoad::getLevelDiffStars(int level) const {
    if (level < 1) return 0;
    auto found = difficultyStars_.find(level - 1);
    return found != difficultyStars_.end() ? found->second : 0;
}
