// LevelLoad: one level file in memory. load() reads the file, unpacks its property table and indexes
// its records; a record is parsed into a LevelMeta the first time its level is asked for and kept.
//
// File: a 6-byte tag; with "ORVBIN" a table of u32 old-packed cell words (keys from 1), with "ORVVER"
// a u16 version and a table of u64 words (keys from 0, old-packed up to version 2); any other tag
// means no table. Then a u32 level count and the records back to back (record i is level i + 1).
//
// Bad input: a table or record that runs past the end stops the load there, keeping the whole
// entries and records before it. A record whose grid is larger than 100 rows or 11 columns stays
// in the index (later levels keep their numbers) with its difficulty bytes, but its record reads
// as absent.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameplay/level/BytesUtils.h"
#include "gameplay/level/LevelMeta.h"

class LevelLoad {
public:
    // How walking one record ended.
    enum class RecordCheck {
        Whole,      // read to its end; the position is at the next record
        Oversized,  // complete, but its grid exceeds 100 x 11; the position is at the next record
        Truncated,  // runs past the end of the data
    };

    // Reads the whole file through the engine's file utilities (so the file-access hook applies).
    // A missing or empty file gives a loader without table and levels.
    void load(const std::string& path);
    // The same from bytes in memory; name only labels log lines.
    void loadData(std::vector<uint8_t> data, const std::string& name = "");

    // The parsed record of a 1-based level, or null when the file has no such (usable) level.
    // Every call for one level answers the same shared, read-only record.
    const LevelMeta* getLevelMeta(int level);
    // Difficulty and difficulty-stars bytes of a level from the index; 0 when the file lacks it.
    int getLevelDiff(int level) const;
    int getLevelDiffStars(int level) const;
    // Number of indexed records.
    int getLevelCount() const { return static_cast<int>(levelIndex.size()); }

    // Unpacks a packed cell word (current packing) into 13 bytes of tile data.
    static void intToProperty(uint64_t word, TileData& data);
    // Converts a word of the old packing (5-bit type) to the current one.
    static uint64_t fromOldPacking(uint64_t word) { return ((word >> 5) << 8) | (word & 0x1F); }

    // Walks the record at position; unless truncated, stores its difficulty bytes under the 0-based
    // level.
    RecordCheck bytesToIndex(BytesUtils::Bytes data, int level, uint64_t& position);
    // Parses the record at offset; null when it is truncated or oversized.
    std::unique_ptr<LevelMeta> bytesToLevelMeta(BytesUtils::Bytes data, uint64_t offset) const;

    std::map<uint16_t, TileData> propertyTable;  // table key -> tile data
    std::map<uint32_t, uint64_t> levelIndex;     // 0-based level -> offset of its record

private:
    void clear();
    bool readTable(BytesUtils::Bytes data, const std::string& tag, uint64_t& position);

    // The tile data of a key as a record's grid reads it: the table's entry, or empty data.
    const TileData& tileOf(uint16_t key) const;

    std::vector<uint8_t> data_;
    // propertyTable by key (empty data for keys it lacks), for parsing grids without map lookups.
    std::vector<TileData> tableByKey_;
    std::map<int, std::unique_ptr<LevelMeta>> metaCache_;
    std::map<int, int> difficulty_;
    std::map<int, int> difficultyStars_;
    std::set<int> oversized_;
    // Records of an earlier load: callers may still hold them, so they live on.
    std::vector<std::unique_ptr<LevelMeta>> retired_;
};
