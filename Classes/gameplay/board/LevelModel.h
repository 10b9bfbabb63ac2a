// LevelModel: the logical board of one level: 100 rows by 11 columns of cells on a hexagonal grid,
// the level's header values, the neighbour tables and the colour pool random bubbles are drawn from,
// and the searches and spreads gameplay runs on the board. It owns no nodes.
//
// Odd rows sit half a cell to the right of even rows; every row keeps 11 cells. Searches mark the
// cells they take (TileModel::searchMark) and never clear marks: each caller clears the marks its
// search relies on before it searches.
//
// Rows from 100 on do not exist: tileAt() reads them as empty cells and tile() gives null, so scans
// that run a few rows past the board stay harmless; nothing is ever written there.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "gameplay/board/BallProperty.h"
#include "gameplay/board/IntCoord.h"
#include "gameplay/board/TileModel.h"

struct LevelMeta;
class RandomObject;

class LevelModel {
public:
    static constexpr int kRows = 100;
    static constexpr int kCols = 11;
    static constexpr int kMaxRadius = 6;

    // What the flood search accepts; any value other than Color and Property accepts every bubble.
    enum class DFS : int {
        Color = 0,     // value: a colour, -1 any bubble, 0 nothing
        Property = 1,  // value: a Property index whose level is non-zero
        Any = 2,
    };

    using CellList = std::vector<IntCoord>;
    using OffsetList = std::vector<IntCoord>;  // (row offset, column offset) pairs
    using CellCallback = std::function<void(const IntCoord&)>;
    using CountdownCallback = std::function<void(const IntCoord&, int)>;
    using RandomPtr = std::shared_ptr<RandomObject>;

    // An empty board: no rows, no tiles, a default colour pool.
    LevelModel();
    // Builds the board from a parsed level record: header copies, tiles, neighbour tables, pool.
    explicit LevelModel(const LevelMeta& meta);

    // Header values copied from the level record.
    uint32_t shots = 0;
    uint32_t starScore1 = 0;
    uint32_t starScore2 = 0;
    uint32_t starScore3 = 0;
    std::array<uint32_t, 6> colorFlags{};
    uint32_t rows = 0;      // rows in use
    bool twoColor = false;  // random-colour cells may also get a random second colour
    uint32_t difficulty = 0;
    std::vector<int> presetBalls;  // the level's shooter list without its 0 entries

    // [row][col]. Prefer tileAt()/tile(), which handle rows past the board.
    std::array<std::array<TileModel, kCols>, kRows> tiles;

    // Index radius - 1: the cells at distance 1 up to the radius, for a centre in an odd or even row.
    std::array<OffsetList, kMaxRadius> oddRowOffsets;
    std::array<OffsetList, kMaxRadius> evenRowOffsets;

    // Colours (1-6), ascending, that random bubbles are drawn from. Never empty.
    std::vector<uint8_t> colorPool;

    // --- Cells ---------------------------------------------------------------------------------
    static bool isValidCoord(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }
    static bool isValidCoord(const IntCoord& c) { return isValidCoord(c.row, c.col); }
    // The cell, or a shared empty cell outside the grid.
    const TileModel& tileAt(int row, int col) const {
        return isValidCoord(row, col) ? tiles[row][col] : emptyTile();
    }
    const TileModel& tileAt(const IntCoord& c) const { return tileAt(c.row, c.col); }
    // The cell to change, or null outside the grid.
    TileModel* tile(int row, int col);
    TileModel* tile(const IntCoord& c) { return tile(c.row, c.col); }
    // Clear one kind of mark in rows first..last (either order; clamped to the grid).
    void clearSearchMarks(int firstRow, int lastRow);
    void clearDestroyMarks(int firstRow, int lastRow);
    void clearDropMarks(int firstRow, int lastRow);

    // The offset list for the row's parity and radius; empty for a radius outside 1-6.
    const OffsetList& neibourCoords(int row, int radius) const;

    // --- Random colours --------------------------------------------------------------------------
    // Replaces every random placeholder (17-21, 31, 39) on the board. The group colours of 17-21 are
    // spread by a shuffle seeded from the engine's clock; every other draw comes from the random source.
    void resetRandBall(const RandomPtr& random);
    // The same with a given shuffle seed, so a seed pair resolves one board exactly.
    void resetRandBall(const RandomPtr& random, uint32_t shuffleSeed);
    // Gives the cell a colour from the pool (an empty cell first gets 13 zero bytes).
    void randBall(const RandomPtr& random, const IntCoord& cell);
    // A colour from the pool.
    int randColor(const RandomPtr& random) const;

    // --- Searches (each appends to its out list) -------------------------------------------------
    // Flood search from the start cell through radius-1 neighbours.
    void dfs(const IntCoord& start, DFS mode, int value, bool strict, CellList& out);
    // The start cell (always listed first), then every group of the colour touching it. Colour -1
    // takes any bubble.
    void findContactBubble(const IntCoord& start, int color, bool strict, CellList& out);
    // The first pass of the falling search, which scans rows lastRow up to 0 and, from every bubble
    // it starts at (occupied, unmarked, not to drop), takes the bubble's whole group with
    // findContactBubble(cell, -1, false) and lets it fall unless it holds a bubble of row 0. This
    // marks every group that scan would reach and keep, exactly as its searches would mark them,
    // working on whole rows at a time; the scan is then left with the groups that hang from nothing.
    // False when none is left: the scan would then find nothing to do.
    bool markHeldGroups(int lastRow);
    // Walks the empty region around the start between the two rows; true when it reaches the bottom
    // row, otherwise the out list is cleared.
    bool isUnicom(const IntCoord& start, int topRow, int bottomRow, CellList& out);
    // Every connected group of water cells, in the order of their first cell.
    void findWaterGroup(std::vector<CellList>& out);
    // The centre (always), then the destroyable bubbles within the radius; the centre only for a
    // radius outside 1-6.
    void findBombRangeBubble(const IntCoord& centre, int radius, CellList& out) const;
    // Empty cells next to a bubble that stays, scanning upwards from the start row (at most row 99).
    void findUnusedTile(int wanted, int startRow, CellList& out) const;
    // Every open cell carrying a laser, row by row.
    void findLaser(CellList& out) const;

    // Radius-1 neighbours showing the type by type or second colour, gate not closed; empty for 0.
    CellList getBallAllAroundPos(const IntCoord& cell, BallProperty type) const;
    // Radius-1 neighbours whose property is set.
    CellList getBallAllAroundPos(const IntCoord& cell, Property property) const;
    bool hasBallAllAroundPos(const IntCoord& cell, BallProperty type) const;

    // --- Spreads -----------------------------------------------------------------------------------
    // Gives water to the first qualifying radius-1 neighbour; true if it did.
    bool waterSpread(const IntCoord& cell, const CellCallback& onSpread);
    // Freezes up to two random qualifying radius-1 neighbours (process-wide std::rand()).
    void iceSpread(const IntCoord& cell, const CellCallback& onFrozen);
    // One count-down step: the count drops by one, or at its end the bubble turns to rock.
    void countdown(const IntCoord& cell, const CountdownCallback& onStep);

    // --- Kept for completeness; gameplay does not use them ----------------------------------------
    // One breadth-first step: pushes to the front every unmarked radius-1 neighbour the flood rules
    // accept (strict also excluding slime) and marks it.
    void bfs(const IntCoord& cell, DFS mode, int value, bool strict, std::deque<IntCoord>& out);
    // The lava cell and, through radius-1 neighbours, every lava cell joined to it.
    void findNextLavas(const IntCoord& cell, std::set<IntCoord>& out) const;
    // The rainbow cells around the cell.
    void findNextRainbow(const IntCoord& cell, std::set<IntCoord>& out) const;

private:
    static const TileModel& emptyTile();
    void buildNeighbourTables();
    void buildColorPool();
    int drawColor(RandomObject& random) const;
    void resolvePlaceholders(RandomObject& random, const std::array<int, 5>& groupColors);
    // What the flood search takes: an unmarked bubble the mode accepts, strict also refusing stone,
    // laser and closed gates.
    struct FloodRule {
        DFS mode;
        int value;
        bool strict;
        bool accepts(const TileModel& t) const;
        // Bit c + 1 for each column c of the row the rule takes.
        uint32_t openBits(const std::array<TileModel, kCols>& row) const;
    };
};
