// Fuzzes the level loader: any bytes as a level file, then every level looked up, parsed and checked.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/services/log.h"
#include "gameplay/level/LevelLoad.h"

namespace {

// Every check in the level walk below goes through here: it ends the process on a false condition
// through std::abort, which the fuzzer reports as a crash and which, unlike assert, stays active
// when NDEBUG is defined.
void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;

    LevelLoad load;
    load.loadData(std::vector<uint8_t>(data, data + size));
    for (const auto& [key, tile] : load.propertyTable)
        check(tile.size() == LevelMeta::kTileBytes);
    int count = load.getLevelCount();
    // Goes one level past each end: with a count of 3 it asks for 0 to 4, and levels 0 and 4 must
    // come back null. A count of 0 still asks for 0 and 1.
    for (int level = 0; level <= count + 1; ++level) {
        const LevelMeta* meta = load.getLevelMeta(level);
        check(!meta || (level >= 1 && level <= count));
        // Asking twice must give the same pointer, or null both times.
        check(load.getLevelMeta(level) == meta);
        load.getLevelDiff(level);
        load.getLevelDiffStars(level);
        if (!meta) continue;
        check(meta->rows >= 0 && meta->rows <= LevelMeta::kMaxRows);
        // Walks all kMaxRows rows, not just meta->rows, to prove that the rows past the level's
        // height hold only empty cells.
        for (int r = 0; r < LevelMeta::kMaxRows; ++r) {
            for (const TileData& cell : meta->cells[r]) {
                check(cell.empty() || cell.size() == LevelMeta::kTileBytes);
                check(r < meta->rows || cell.empty());
            }
        }
    }
    return 0;
}
