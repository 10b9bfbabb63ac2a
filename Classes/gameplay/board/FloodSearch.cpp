// LevelModel's flood search and the first pass of the falling search: the searches that run over
// whole boards, written as loops over bit masks of the rows.
#include "gameplay/board/LevelModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace {

bool inGrid(int row, int col) {
    return static_cast<unsigned>(row) < static_cast<unsigned>(LevelModel::kRows) &&
           static_cast<unsigned>(col) < static_cast<unsigned>(LevelModel::kCols);
}

// Bit c + shift set for each column c of the row whose tile passes the test: one test per column,
// unrolled, with constant shifts.
template <int shift, class Test>
uint32_t columnBits(const std::array<TileModel, LevelModel::kCols>& row, const Test& passes) {
    return [&]<size_t... c>(std::index_sequence<c...>) {
        return ((static_cast<uint32_t>(passes(row[c])) << (c + shift)) | ...);
    }
    (std::make_index_sequence<LevelModel::kCols>{});
}

// Calls `use` with the rule's test of one tile, its strictness and mode settled outside the test.
// Bytes past the data's length read as 0, so every byte is read without a check, and the parts of a
// test combine as integers without branches (a search runs it for every cell of every row it comes
// near): a test answers non-zero for a tile it takes.
template <class Use>
auto withFloodTest(LevelModel::DFS mode, int value, bool strict, Use use) {
    const auto strictly = [&](auto strictness) {
        // Unmarked, a bubble, and (strictly) no stone, no laser and no closed gate.
        const auto taken = [](const TileModel& t) -> unsigned {
            const TileData& d = t.data;
            unsigned barred = t.searchMark;
            if constexpr (decltype(strictness)::value) {
                barred |= d.byte(toInt(Property::Stone)) | d.byte(toInt(Property::Laser)) |
                          (d.byte(toInt(Property::Flip)) & ~1u);
            }
            return static_cast<unsigned>(barred == 0) & static_cast<unsigned>(d.byte(0) != 0);
        };
        const auto nothing = [](const TileModel&) -> unsigned { return 0; };
        switch (mode) {
            case LevelModel::DFS::Color: {
                if (value == -1) return use(taken);
                if (value == 0) return use(nothing);
                return use([&](const TileModel& t) -> unsigned {
                    const TileData& d = t.data;
                    const unsigned shows =
                        static_cast<unsigned>(d.byte(0) == value) |
                        static_cast<unsigned>(d.byte(toInt(Property::SecondColor)) == value);
                    // Strictly, taken() has refused a closed gate already.
                    if constexpr (decltype(strictness)::value) return taken(t) & shows;
                    return taken(t) & static_cast<unsigned>(d.byte(toInt(Property::Flip)) < 2) & shows;
                });
            }
            case LevelModel::DFS::Property: {
                if (value < 0 || value >= static_cast<int>(TileModel::kBytes)) return use(nothing);
                const size_t index = static_cast<size_t>(value);
                return use([&](const TileModel& t) -> unsigned {
                    return taken(t) & static_cast<unsigned>(t.data.byte(index) != 0);
                });
            }
            default:
                return use(taken);
        }
    };
    return strict ? strictly(std::true_type{}) : strictly(std::false_type{});
}

}  // namespace

bool LevelModel::FloodRule::accepts(const TileModel& t) const {
    return withFloodTest(mode, value, strict, [&](const auto& takes) { return takes(t) != 0; });
}

uint32_t LevelModel::FloodRule::openBits(const std::array<TileModel, kCols>& row) const {
    return withFloodTest(mode, value, strict, [&](const auto& takes) { return columnBits<1>(row, takes); });
}

namespace {

// The six neighbours of a cell form a ring, each touching the next: upper left, upper right, right,
// lower right, lower left, left (table indices 0, 1, 3, 5, 4, 2). kRingReach[open][i]: the open
// neighbours (table-index bits of `open`) joined to neighbour i along the ring through open ones.
constexpr std::array<std::array<uint8_t, 6>, 64> kRingReach = [] {
    constexpr int ring[6] = {0, 1, 3, 5, 4, 2};
    std::array<std::array<uint8_t, 6>, 64> table{};
    for (uint32_t open = 0; open < 64; ++open) {
        for (int at = 0; at < 6; ++at) {
            if (!((open >> ring[at]) & 1u)) continue;
            uint32_t reach = 1u << ring[at];
            for (int step : {1, 5}) {  // both ways round
                for (int k = (at + step) % 6; k != at && ((open >> ring[k]) & 1u); k = (k + step) % 6)
                    reach |= 1u << ring[k];
            }
            table[open][ring[at]] = static_cast<uint8_t>(reach);
        }
    }
    return table;
}();

}  // namespace

void LevelModel::dfs(const IntCoord& start, DFS mode, int value, bool strict, CellList& out) {
    const FloodRule rule{mode, value, strict};
    if (!inGrid(start.row, start.col) || !rule.accepts(tiles[start.row][start.col])) return;

    // Depth-first in neighbour-table order with an explicit stack; every cell is taken at most once,
    // so the stack never holds more than the grid. What the rule accepts is kept as one bit mask per
    // row, filled the first time the walk comes near the row, so finding the next neighbour to take
    // is a few bit operations instead of six tile lookups.
    //
    // open[r + 1] holds row r with column c at bit c + 1: rows -1 and 100 and columns -1 and 11 read
    // as clear bits.
    // A row not filled yet holds kUnfilled, a bit that the neighbour tests shift out of reach.
    constexpr uint32_t kUnfilled = 1u << 31;
    uint32_t open[kRows + 2];
    std::fill(std::begin(open), std::end(open), kUnfilled);
    open[0] = open[kRows + 1] = 0;
    // Open cells in the rows filled so far. Every neighbour of a taken cell lies in a filled row, so
    // once none is left the cells still on the stack have nothing more to give: the walk is over.
    int left = 0;
    // Captures nothing the walk changes, so the walk's state can stay in registers.
    const auto fill = [&open, &rule, this](int slot) {
        const uint32_t bits = rule.openBits(tiles[slot - 1]);
        open[slot] = bits;
        return std::popcount(bits);
    };

    const IntCoord* const tables[2] = {evenRowOffsets[0].data(), oddRowOffsets[0].data()};

    // The walk keeps the current cell in locals; the stack holds the cells to come back to, each with
    // the table index to resume at. Taken cells are collected locally and marked on the board at the
    // end (the open bits already keep them from being taken twice), which keeps byte stores, which
    // may alias anything, out of the loop.
    //
    // A frame holds one cell (col == last), or a run of cells along a row taken in one go, each to be
    // resumed after the same step (next 3 after a step left, 4 after a step right); they come back in
    // the reverse of their order, from col to last.
    struct Frame {
        int16_t row;
        int16_t col;
        int16_t last;
        int16_t next;
    };
    Frame stack[kRows * kCols];
    IntCoord taken[kRows * kCols];
    size_t depth = 0;
    size_t count = 0;
    int row = start.row;
    int col = start.col;
    // Inlined, so the walk's state stays in registers.
    const auto arrive = [&]() __attribute__((always_inline)) {
        open[row + 1] &= ~(1u << (col + 1));
        --left;
        taken[count++] = {row, col};
        if (open[row] == kUnfilled) [[unlikely]]
            left += fill(row);  // the row above
        if (open[row + 2] == kUnfilled) [[unlikely]]
            left += fill(row + 2);  // the row below
    };
    // Slot j (column j - 1) of a row of the parity: one of the two cells of the row mask next to it,
    // above or below, is open.
    const auto openNextTo = [](uint32_t bits, int odd) {
        const uint32_t pairs = bits | (bits >> 1);  // slot k: slot k or k + 1 is open
        return odd ? pairs : pairs << 1;
    };
    // The open neighbours of a cell as bits 0-5 in table order (two above, left, right, two below),
    // from the table index `from` on.
    const auto openAround = [&](int r, int c, int from) -> uint32_t {
        const int first = c + (r & 1);  // slot of the first cell above and below (column c - 1 + odd)
        const uint32_t same = open[r + 1];
        const uint32_t around = ((open[r] >> first) & 3u) | (((same >> c) & 1u) << 2) |
                                (((same >> (c + 2)) & 1u) << 3) | (((open[r + 2] >> first) & 3u) << 4);
        return (around >> from) << from;
    };
    left += fill(row + 1);
    arrive();
    while (left > 0) {
        uint32_t remaining = openAround(row, col, 0);
        // Back to the latest cell on the stack that still has an open neighbour.
        while (remaining == 0 && depth > 0) {
            Frame& back = stack[depth - 1];
            row = back.row;
            if (back.col == back.last) {
                col = back.col;
                remaining = openAround(row, col, back.next);
                --depth;
                continue;
            }
            // A run: the cell on the far side along the row is taken, so only the cells below can
            // be open; the first run cell (in the order they come back) with one resumes.
            const int lo = std::min(back.col, back.last) + 1;
            const int hi = std::max(back.col, back.last) + 1;
            const uint32_t waiting =
                openNextTo(open[row + 2], row & 1) & ((2u << hi) - 1) & ~((1u << lo) - 1);
            if (waiting == 0) {
                --depth;
                continue;
            }
            const bool leftRun = back.next == 3;
            col = (leftRun ? std::countr_zero(waiting) : 31 - std::countl_zero(waiting)) - 1;
            remaining = openAround(row, col, back.next);
            if (col == back.last)
                --depth;
            else
                back.col = static_cast<int16_t>(leftRun ? col + 1 : col - 1);
        }
        if (remaining == 0) break;
        const int odd = row & 1;
        const uint32_t up = open[row];
        const uint32_t same = open[row + 1];
        const int index = std::countr_zero(remaining);
        const auto r16 = static_cast<int16_t>(row);
        // The walk from the chosen neighbour takes everything joined to it before it comes back
        // here, so the cell is stacked only when a later neighbour is not joined to the chosen one
        // along the ring (through other paths it may still be: then it comes back with nothing).
        const uint32_t later = remaining & ~((2u << index) - 1);
        if ((later & ~uint32_t{kRingReach[remaining][index]}) != 0)
            stack[depth++] = {r16, static_cast<int16_t>(col), static_cast<int16_t>(col),
                              static_cast<int16_t>(index + 1)};
        if (index != 2 && index != 3) {
            const IntCoord& offset = tables[odd][index];
            row += offset.row;
            col += offset.col;
            arrive();
            continue;
        }
        // Left or right: the walk runs along the row for as long as each next cell again has no open
        // cell above it and an open cell on that side (for a run to the right, the cell on the left is
        // always the one just taken). Such a run is taken at once and stacked as one frame, exactly
        // as the walk would take and stack it one cell at a time.
        const uint32_t aboveOpen = openNextTo(up, odd);
        const int firstSlot = col + 1 + (index == 2 ? -1 : 1);
        // The run cells left behind come back with their two cells below; the one next to the way
        // the run went is joined to the next run cell, and with it the other, so a cell is worth
        // coming back to only when the near one is taken and the far one open.
        const uint32_t down = open[row + 2];
        const uint32_t lowerLeft = odd ? down : down << 1;   // slot j: the cell below left of column j - 1
        const uint32_t lowerRight = odd ? down >> 1 : down;  // ... and below right
        uint32_t run;
        if (index == 2) {
            const uint32_t goes = ~aboveOpen & (same << 1);
            const uint32_t stops = ~goes & ((2u << firstSlot) - 1);  // slot 0 always stops
            const int last = 31 - std::countl_zero(stops);
            run = ((2u << firstSlot) - 1) & ~((1u << last) - 1);
            for (int slot = firstSlot; slot >= last; --slot)
                taken[count++] = {row, slot - 1};
            const uint32_t behind = run & ~(1u << last);
            if ((behind & lowerRight & ~lowerLeft) != 0)
                stack[depth++] = {r16, static_cast<int16_t>(last), static_cast<int16_t>(firstSlot - 1),
                                  int16_t{3}};
            col = last - 1;
        } else {
            const uint32_t goes = ~aboveOpen & (same >> 1);
            const uint32_t stops = ~goes & ~((1u << firstSlot) - 1);  // slot 11 always stops
            const int last = std::countr_zero(stops);
            run = ((2u << last) - 1) & ~((1u << firstSlot) - 1);
            for (int slot = firstSlot; slot <= last; ++slot)
                taken[count++] = {row, slot - 1};
            const uint32_t behind = run & ~(1u << last);
            if ((behind & lowerLeft & ~lowerRight) != 0)
                stack[depth++] = {r16, static_cast<int16_t>(last - 2), static_cast<int16_t>(firstSlot - 1),
                                  int16_t{4}};
            col = last - 1;
        }
        open[row + 1] = same & ~run;
        left -= std::popcount(run);
    }

    out.insert(out.end(), taken, taken + count);
    for (size_t i = 0; i < count; ++i)
        tiles[taken[i].row][taken[i].col].searchMark = 1;
}
namespace {

// Row masks of the falling search: bit c is column c.
using RowBits = std::array<uint16_t, LevelModel::kRows>;
constexpr uint32_t kRowMask = (1u << LevelModel::kCols) - 1;

constexpr std::array<uint16_t, 1u << LevelModel::kCols> kReversed = [] {
    std::array<uint16_t, 1u << LevelModel::kCols> table{};
    for (uint32_t v = 0; v < table.size(); ++v) {
        uint32_t r = 0;
        for (int c = 0; c < LevelModel::kCols; ++c)
            r |= ((v >> c) & 1u) << (LevelModel::kCols - 1 - c);
        table[v] = static_cast<uint16_t>(r);
    }
    return table;
}();

// From every seed bit upwards to the end of its run of open bits (seeds within open).
uint32_t fillUp(uint32_t seeds, uint32_t open) {
    return (((open + seeds) ^ open) & open) | seeds;
}

// The runs of open bits (cells joined along the row) that hold a seed.
uint32_t runsWith(uint32_t seeds, uint32_t open) {
    seeds &= open;
    if (seeds == 0) return 0;
    return fillUp(seeds, open) | kReversed[fillUp(kReversed[seeds], kReversed[open])];
}

// The columns of the next row up or down touching the cells of a row of the parity.
uint32_t touching(uint32_t bits, int row) {
    return ((row & 1) ? bits | (bits << 1) : bits | (bits >> 1)) & kRowMask;
}

// Every open cell joined through open cells to a seed.
RowBits closure(const RowBits& open, RowBits seeds) {
    RowBits reach{};
    for (int r = 0; r < LevelModel::kRows; ++r)
        reach[r] = static_cast<uint16_t>(runsWith(seeds[r], open[r]));
    // Downwards, then upwards, until a pass adds nothing.
    for (bool grew = true; grew;) {
        grew = false;
        const auto spread = [&](int from, int to) {
            const uint32_t more = touching(reach[from], from) & open[to] & ~uint32_t{reach[to]};
            if (more == 0) return;
            reach[to] = static_cast<uint16_t>(runsWith(reach[to] | more, open[to]));
            grew = true;
        };
        for (int r = 1; r < LevelModel::kRows; ++r)
            spread(r - 1, r);
        for (int r = LevelModel::kRows - 2; r >= 0; --r)
            spread(r + 1, r);
    }
    return reach;
}

}  // namespace

bool LevelModel::markHeldGroups(int lastRow) {
    // The scan's searches take unmarked bubbles; it starts at those not to drop. Rows past the scan
    // count only as far as its groups can reach: no group crosses a row without an open cell.
    lastRow = std::min(lastRow, kRows - 1);
    if (lastRow < 0) return false;
    RowBits open{};
    RowBits starts{};
    for (int r = 0; r < kRows; ++r) {
        const uint32_t bits = columnBits<0>(tiles[r], [](const TileModel& t) {
            return static_cast<uint32_t>(t.searchMark == 0) & static_cast<uint32_t>(t.data.byte(0) != 0);
        });
        open[r] = static_cast<uint16_t>(bits);
        if (r <= lastRow) {
            starts[r] = static_cast<uint16_t>(
                bits & ~columnBits<0>(tiles[r], [](const TileModel& t) { return t.dropMark != 0; }));
        } else if (bits == 0) {
            break;
        }
    }
    // The groups holding a bubble of row 0, of those the scan reaches. Each holds an open cell of
    // row 0, so when every such cell is a start, the scan reaches them all.
    RowBits top{};
    top[0] = starts[0] == open[0] ? open[0] : closure(open, starts)[0];
    const RowBits held = closure(open, top);
    uint32_t loose = 0;
    for (int r = 0; r < kRows; ++r) {
        if (r <= lastRow) loose |= starts[r] & ~uint32_t{held[r]};
        for (uint32_t bits = held[r]; bits != 0; bits &= bits - 1)
            tiles[r][std::countr_zero(bits)].searchMark = 1;
    }
    return loose != 0;
}
