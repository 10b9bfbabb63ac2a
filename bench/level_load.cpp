// Level files: indexing a full 7,000-level file of 30-row keyed grids, and parsing one 100-row record.
// Goals: index under 20 ms, parse under 20 us with no heap allocation per cell (the counter
// "allocs" counts them per record), peak memory while indexing under twice the file size (the
// counters "peak_x_file" and "parsed_record_bytes" show it).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "gameplay/level/LevelLoad.h"
#include "levelwriter/LevelWriter.h"

namespace {

// Bytes now live, their high-water mark, and the number of allocations so far. The benchmarks read
// differences between two moments, since the totals also include the library's and the fixtures'
// own allocations.
size_t gLive = 0;
size_t gPeak = 0;
size_t gAllocs = 0;

// Counts the size malloc really reserved, not the size asked for, because noteFree gets only the
// pointer and must subtract exactly what was added here.
void noteAlloc(void* p) {
    if (!p) return;
    ++gAllocs;
    gLive += malloc_usable_size(p);
    if (gLive > gPeak) gPeak = gLive;
}

void noteFree(void* p) {
    if (p) gLive -= malloc_usable_size(p);
}

}  // namespace

// Replaces the global operator for the whole program, so allocations inside the level loader are
// counted too. A request for 0 bytes becomes 1, since malloc(0) may return null, which would be
// taken for a failure. The counting must not allocate through new itself, or it would recurse.
void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    noteAlloc(p);
    return p;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    // Must come before free: the block's usable size can be asked for only while the block is
    // still allocated.
    noteFree(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

using levelwriter::GridCell;

// Builds the same grid for the same arguments, so runs are comparable. The seed shifts colours and
// props from level to level: with seed 3, cell (0, 0) gets type 1 + 3 % 6 = 4.
levelwriter::Level keyedLevel(int rows, int seed) {
    levelwriter::Level level;
    level.format = 4;
    level.stars = {1000, 2000, 3000};
    level.presetBalls = {1, 2};
    level.shots = 25;
    level.difficulty = static_cast<uint8_t>(seed % 4);
    for (int r = 0; r < rows; ++r) {
        std::vector<GridCell> row;
        for (int c = 0; c < 11; ++c) {
            levelwriter::Cell cell;
            cell.type = static_cast<uint8_t>(1 + (r * 7 + c * 3 + seed) % 6);
            if ((r + c + seed) % 9 == 0) cell.props[8] = 1;   // ice
            if ((r * c + seed) % 13 == 0) cell.props[2] = 2;  // stone
            // Holes win over props: with seed 0, cell (0, 9) is given ice above but is still
            // written as empty.
            row.push_back((r + c) % 10 == 9 ? GridCell::empty() : GridCell::content(cell));
        }
        level.grid.push_back(row);
    }
    return level;
}

const std::vector<uint8_t>& fullFile() {
    // Built once, on the first call, and kept for the rest of the run, so repeated runs of the
    // benchmark share one file.
    static const std::vector<uint8_t> bytes = [] {
        levelwriter::LevelFile file;
        file.table = levelwriter::TableForm::OrvVer;
        file.version = 3;
        for (int i = 0; i < 7000; ++i)
            file.levels.push_back(keyedLevel(30, i));
        levelwriter::Result result = levelwriter::write(file);
        if (!result.ok()) std::fprintf(stderr, "level file: %s\n", result.error.c_str());
        return result.bytes;
    }();
    return bytes;
}

void BM_IndexSevenThousandLevels(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = fullFile();
    for (auto _ : state) {
        // The copy is made off the clock because each load consumes its buffer. The destruction of
        // the loader at the end of the iteration is still timed.
        state.PauseTiming();
        std::vector<uint8_t> copy = bytes;
        state.ResumeTiming();
        LevelLoad load;
        load.loadData(std::move(copy));
        benchmark::DoNotOptimize(load.getLevelCount());
    }

    // One more load, measured for memory: the file's own bytes plus the index, then one parsed record.
    size_t base = gLive;
    // Drops the peak left by building the file and by the timed loads. The copy below is made
    // after this point, so the ratio includes the file's own bytes: a value of 1.2 would mean 0.2
    // file sizes on top.
    gPeak = gLive;
    std::vector<uint8_t> copy = bytes;
    LevelLoad load;
    load.loadData(std::move(copy));
    if (load.getLevelCount() != 7000) state.SkipWithError("not every level was indexed");
    size_t indexPeak = gPeak - base;
    // Taken after indexing, so the difference below is what stays allocated once the record is
    // parsed; temporary buffers freed during the parse do not show.
    size_t beforeParse = gLive;
    benchmark::DoNotOptimize(load.getLevelMeta(1));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["peak_x_file"] = static_cast<double>(indexPeak) / static_cast<double>(bytes.size());
    state.counters["parsed_record_bytes"] = static_cast<double>(gLive - beforeParse);
}
BENCHMARK(BM_IndexSevenThousandLevels)->Unit(benchmark::kMillisecond);

void BM_ParseHundredRowRecord(benchmark::State& state) {
    levelwriter::LevelFile file;
    file.table = levelwriter::TableForm::OrvVer;
    file.levels.push_back(keyedLevel(100, 3));
    std::vector<uint8_t> bytes = levelwriter::write(file).bytes;
    LevelLoad load;
    // Passed without a move, because the loop below parses from this same buffer at the offset
    // taken from the index.
    load.loadData(bytes);
    if (load.getLevelCount() != 1) {
        state.SkipWithError("the record was not indexed");
        return;
    }
    uint64_t offset = load.levelIndex.at(0);
    // Read after the setup, so writing and indexing the file are left out. The grid has 1,100
    // cells, 110 of them empty, so one allocation per filled cell would add 990 to the counter.
    const size_t allocsBefore = gAllocs;
    for (auto _ : state) {
        std::unique_ptr<LevelMeta> meta = load.bytesToLevelMeta(bytes, offset);
        benchmark::DoNotOptimize(meta.get());
    }
    state.counters["allocs"] =
        static_cast<double>(gAllocs - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseHundredRowRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
