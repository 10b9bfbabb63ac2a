/*
 * Builds a board from level data or empty, then fills in what later calls lean on: the neighbour
 * tables and the colour pool. Random placeholder bubbles are turned into real ones from that pool,
 * by a seeded shuffle and a stream of draws. The searches and spreads walk the neighbour tables
 * around a cell. Several searches share the search marks stored in the tiles: a marked cell is
 * passed over, so marks left from an earlier search hide cells from the next one until they are
 * cleared.
 */
#include "gameplay/board/LevelModel.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/services/clock.h"
#include "gameplay/level/LevelMeta.h"
#include "gameplay/level/RandomObject.h"

namespace {

const TileModel kEmptyTile{};
// neibourCoords returns a reference, so its "no neighbours" answer has to be an object that
// outlives the call.
const LevelModel::OffsetList kNoOffsets{};

// Laser levels above this are read as this.
constexpr int kMaxLaserLevel = 6;

// Added to a board that shows fewer than three colours (colour 4 is left out on purpose).
constexpr std::array<uint8_t, 5> kFillColors{6, 1, 5, 3, 2};

}  // namespace

LevelModel::LevelModel() {
    buildNeighbourTables();
    buildColorPool();
}

// The cells and colour flags must be in place before buildColorPool runs at the end, because it
// reads both. Rows past the level's own count keep their default tiles.
LevelModel::LevelModel(const LevelMeta& meta) {
    shots = static_cast<uint32_t>(meta.shots);
    starScore1 = meta.starScore1;
    starScore2 = meta.starScore2;
    starScore3 = meta.starScore3;
    for (size_t i = 0; i < colorFlags.size(); ++i)
        colorFlags[i] = meta.colorFlags[i];
    // The clamp keeps the copy loop below inside the tile array, whatever row count the level
    // gives.
    rows = static_cast<uint32_t>(std::clamp(meta.rows, 0, kRows));
    twoColor = meta.twoColor;
    difficulty = static_cast<uint32_t>(meta.difficulty);
    // Zero entries are dropped and the rest keep their order, so an index into presetBalls need
    // not match the index in the level data.
    for (uint32_t ball : meta.presetBalls) {
        if (ball != 0) presetBalls.push_back(static_cast<int>(ball));
    }

    for (int r = 0; r < static_cast<int>(rows); ++r) {
        for (int c = 0; c < kCols; ++c) {
            TileData& data = tiles[r][c].data;
            data = meta.cells[r][c];
            const size_t laser = static_cast<size_t>(Property::Laser);
            // A cell's data may be shorter than the laser byte's index, so the length is tested
            // before the byte is read.
            if (data.size() > laser && data[laser] > kMaxLaserLevel) data[laser] = kMaxLaserLevel;
        }
    }

    buildNeighbourTables();
    buildColorPool();
}

// --- Cells -----------------------------------------------------------------------------------------

const TileModel& LevelModel::emptyTile() {
    return kEmptyTile;
}

// Gives null for a cell outside the board; callers in this class test for it before they write.
TileModel* LevelModel::tile(int row, int col) {
    return isValidCoord(row, col) ? &tiles[row][col] : nullptr;
}

namespace {

// Applies one reset to every tile of a row range. The ends may come in either order and may lie
// off the board: they are swapped first and clamped second, and a range wholly outside leaves the
// loop with nothing to do.
template <class Clear>
void forRows(std::array<std::array<TileModel, LevelModel::kCols>, LevelModel::kRows>& tiles, int first,
             int last, Clear clear) {
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, LevelModel::kRows - 1);
    for (int r = first; r <= last; ++r) {
        for (TileModel& t : tiles[r])
            clear(t);
    }
}

}  // namespace

void LevelModel::clearSearchMarks(int firstRow, int lastRow) {
    forRows(tiles, firstRow, lastRow, [](TileModel& t) { t.searchMark = 0; });
}

void LevelModel::clearDestroyMarks(int firstRow, int lastRow) {
    forRows(tiles, firstRow, lastRow, [](TileModel& t) { t.destroyMark = 0; });
}

void LevelModel::clearDropMarks(int firstRow, int lastRow) {
    forRows(tiles, firstRow, lastRow, [](TileModel& t) { t.dropMark = 0; });
}

// --- Neighbour tables ------------------------------------------------------------------------------

void LevelModel::buildNeighbourTables() {
    for (int r = 1; r <= kMaxRadius; ++r) {
        OffsetList& even = evenRowOffsets[r - 1];
        OffsetList& odd = oddRowOffsets[r - 1];
        even.clear();
        odd.clear();
        for (int dy = -r; dy <= r; ++dy) {
            const int n = 2 * r + 1 - std::abs(dy);
            const int from = -(n / 2);
            const int to = (n + 1) / 2 - 1;
            // Only rows an odd distance away are offset against the centre's row. For r = 1 and dy
            // = -1, dx runs from -1 to 0 for an even row and from 0 to 1 for an odd one.
            const bool shifted = (std::abs(dy) % 2) == 1;
            for (int dx = from; dx <= to; ++dx) {
                if (dy == 0 && dx == 0) continue;
                even.emplace_back(dy, dx);
                odd.emplace_back(dy, shifted ? dx + 1 : dx);
            }
        }
    }
}

const LevelModel::OffsetList& LevelModel::neibourCoords(int row, int radius) const {
    if (radius < 1 || radius > kMaxRadius) return kNoOffsets;
    return (row & 1) ? oddRowOffsets[radius - 1] : evenRowOffsets[radius - 1];
}

// --- Colour pool and random colours ----------------------------------------------------------------

void LevelModel::buildColorPool() {
    std::set<uint8_t> found;
    for (const auto& row : tiles) {
        for (const TileModel& t : row) {
            if (isColor(t.type())) found.insert(static_cast<uint8_t>(t.type()));
        }
    }
    if (found.size() < 3) found.insert(kFillColors.begin(), kFillColors.end());
    colorPool.assign(found.begin(), found.end());

    // Any flag set replaces the pool found on the board altogether, even with a single colour.
    // Flag i stands for colour i + 1, so flags 0 and 3 give {1, 4}.
    std::vector<uint8_t> flagged;
    for (size_t i = 0; i < colorFlags.size(); ++i) {
        if (colorFlags[i] != 0) flagged.push_back(static_cast<uint8_t>(i + 1));
    }
    if (!flagged.empty()) colorPool = std::move(flagged);
}

int LevelModel::drawColor(RandomObject& random) const {
    // With the pool {1, 2, 3, 5, 6}, a draw of 7 gives index 2, colour 3.
    return colorPool[static_cast<size_t>(random.rand()) % colorPool.size()];
}

int LevelModel::randColor(const RandomPtr& random) const {
    // Without a source every draw reads 0: the pool's first colour.
    return random ? drawColor(*random) : colorPool.front();
}

void LevelModel::randBall(const RandomPtr& random, const IntCoord& cell) {
    TileModel* t = tile(cell);
    if (!t) return;
    // A cell without data gets a full set of zero bytes before its type is set. A cell that has
    // data keeps its other properties.
    if (t->data.empty()) t->data.assign(TileModel::kBytes, 0);
    t->setType(randColor(random));
}

void LevelModel::resetRandBall(const RandomPtr& random) {
    // The engine's clock: the wall clock in the app, the run's own clock in a seeded host run or a test.
    const engine::TimeValue now = engine::clock().now();
    // The time is cut to 32 bits and seeds only the shuffle of the group colours; the draws from
    // the random source do not depend on it.
    resetRandBall(random, static_cast<uint32_t>(now.seconds * 1000000 + now.micros));
}

void LevelModel::resetRandBall(const RandomPtr& random, uint32_t shuffleSeed) {
    RandomObject fallback;  // a null source draws from a fresh one (state 0)
    RandomObject& source = random ? *random : fallback;

    // Works on a copy, because the list is emptied below while drawColor still needs the pool.
    std::vector<uint8_t> shuffled = colorPool;
    std::minstd_rand shuffler(shuffleSeed);
    for (size_t i = shuffled.size(); i > 1; --i) {
        // The standard leaves the distribution's algorithm open, so one seed may shuffle
        // differently with another standard library.
        std::uniform_int_distribution<size_t> pick(0, i - 1);
        std::swap(shuffled[i - 1], shuffled[pick(shuffler)]);
    }

    // Random draws first; the shuffled colours then overwrite them, so with five or more colours in
    // the pool the five groups get five different colours.
    std::array<int, 5> groupColors{};
    // Five draws are taken even when all of them will be overwritten, so the source stands at the
    // same point afterwards whatever the pool's size.
    for (int& color : groupColors)
        color = drawColor(source);
    // With three colours, groups 0 to 2 take them and groups 3 and 4 keep their random draws. With
    // six, the last one wraps round and replaces group 0's.
    for (size_t k = 0; !shuffled.empty(); k = (k + 1) % groupColors.size()) {
        groupColors[k] = shuffled.back();
        shuffled.pop_back();
    }

    resolvePlaceholders(source, groupColors);
}

// Cells are visited row by row from the top left, and each draw advances the source, so changing
// the visiting order or the number of draws changes every random bubble that follows.
void LevelModel::resolvePlaceholders(RandomObject& random, const std::array<int, 5>& groupColors) {
    for (auto& row : tiles) {
        for (TileModel& t : row) {
            if (t.data.empty()) continue;
            const int type = t.type();
            if (type >= toInt(BallProperty::RandomGroupFirst) &&
                type <= toInt(BallProperty::RandomGroupLast)) {
                // Ids 17 to 21 map to indices 0 to 4, so all cells with the same id get the same
                // colour.
                t.setType(groupColors[type - toInt(BallProperty::RandomGroupFirst)]);
            } else if (type == toInt(BallProperty::RandomColor)) {
                // Drawn before the cases are told apart, so a cell that already has a second
                // colour uses up this draw too.
                const int value = random.rand();
                const int second = t.secondColor();
                // On levels that allow two colours, a draw divisible by 3 makes a two-coloured
                // bubble, unless both colours come out equal; then it stays plain.
                if (value % 3 == 0 && second == 0 && twoColor) {
                    const int a = drawColor(random);
                    const int b = drawColor(random);
                    t.setType(a);
                    if (b != a) t.set(Property::SecondColor, b);
                } else if (second != 0) {
                    const bool otherColor = std::any_of(colorPool.begin(), colorPool.end(),
                                                        [second](uint8_t c) { return c != second; });
                    if (!otherColor) {
                        t.setType(colorPool.front());  // nothing else to draw: the draw loop would never end
                    } else {
                        // Draws again until the main colour differs from the second one the level
                        // gave; the test above guarantees that such a colour exists.
                        int color = drawColor(random);
                        while (color == second)
                            color = drawColor(random);
                        t.setType(color);
                    }
                } else {
                    t.setType(drawColor(random));
                }
            } else if (type == toInt(BallProperty::AddStepRandom)) {
                // A remainder of 0 gives id 40, a remainder of 1 gives 41.
                t.setType(toInt(BallProperty::AddStepPlus) + random.rand() % 2);
            }
            // Covers every tile with data, not just the placeholders: a group cell resolved to
            // colour 3 whose second colour is also 3 becomes a plain 3. It also settles the case
            // above where the pool held nothing but the second colour.
            if (t.type() != 0 && t.secondColor() == t.type()) t.set(Property::SecondColor, 0);
        }
    }
}

// --- Searches (the flood search and the falling search's first pass are in FloodSearch.cpp) --------

void LevelModel::findContactBubble(const IntCoord& start, int color, bool strict, CellList& out) {
    out.push_back(start);
    if (TileModel* t = tile(start)) t->searchMark = 1;
    if (color == 0) return;

    for (const IntCoord& offset : neibourCoords(start.row, 1)) {
        const IntCoord n = start + offset;
        if (!isValidCoord(n)) continue;
        const TileModel& t = tiles[n.row][n.col];
        if (!t.occupied()) continue;
        // Slime is tested only here, for the direct neighbours; the flood search does not look at
        // it, so a slimed bubble can still be taken through another member of its group.
        if (strict && (t.get(Property::Slime) != 0 || t.get(Property::Stone) != 0 ||
                       t.get(Property::Laser) != 0 || t.flipClosed())) {
            continue;
        }
        // dfs marks what it takes, so a second neighbour from the same group adds nothing and no
        // cell is listed twice.
        if (color == -1 || t.matchesColor(color)) dfs(n, DFS::Color, color, strict, out);
    }
}

// Walks through empty, unmarked cells from the start, within the two rows given, and tells whether
// the walk touches bottomRow. The start is not tested for being empty.
bool LevelModel::isUnicom(const IntCoord& start, int topRow, int bottomRow, CellList& out) {
    const size_t first = out.size();
    std::vector<IntCoord> stack{start};
    if (TileModel* t = tile(start)) t->searchMark = 1;
    while (!stack.empty()) {
        const IntCoord c = stack.back();
        stack.pop_back();
        out.push_back(c);
        for (const IntCoord& offset : neibourCoords(c.row, 1)) {
            const IntCoord n = c + offset;
            if (n.row < topRow || n.row > bottomRow || !isValidCoord(n)) continue;
            TileModel& t = tiles[n.row][n.col];
            if (t.occupied() || t.searchMark != 0) continue;
            // Marked when stacked rather than when taken off, or a cell with several visited
            // neighbours would be stacked more than once.
            t.searchMark = 1;
            stack.push_back(n);
        }
    }
    // Only cells added by this call count, since the list may already hold others.
    const bool reachesBottom = std::any_of(out.begin() + first, out.end(),
                                           [bottomRow](const IntCoord& c) { return c.row == bottomRow; });
    // On failure the list is emptied, including what it held before the call; the search marks
    // stay set in both cases.
    if (!reachesBottom) out.clear();
    return reachesBottom;
}

void LevelModel::findWaterGroup(std::vector<CellList>& out) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            CellList group;
            // The first cell met of a group brings in all of it and marks it. Its other cells are
            // then refused and give an empty list, so each group comes out once. The search is not
            // strict, so stone, lasers and closed gates do not split a group.
            dfs({r, c}, DFS::Property, toInt(Property::Water), false, group);
            if (!group.empty()) out.push_back(std::move(group));
        }
    }
}

// The centre comes first and is taken unconditionally. Nothing is marked here, so overlapping
// blasts list the same bubble twice unless the caller sets destroy marks in between.
void LevelModel::findBombRangeBubble(const IntCoord& centre, int radius, CellList& out) const {
    out.push_back(centre);
    for (const IntCoord& offset : neibourCoords(centre.row, radius)) {
        const IntCoord n = centre + offset;
        if (!isValidCoord(n)) continue;
        const TileModel& t = tiles[n.row][n.col];
        const int type = t.type();
        if (type == 0 || t.destroyMark != 0) continue;
        if (type == toInt(BallProperty::Rock) || type == toInt(BallProperty::BlackHole) ||
            type == toInt(BallProperty::SingleColor)) {
            continue;
        }
        out.push_back(n);
    }
}

// Finds free cells where a bubble would hang: those in row 0 or next to a bubble that is not about
// to drop.
void LevelModel::findUnusedTile(int wanted, int startRow, CellList& out) const {
    if (startRow < 0) return;
    startRow = std::min(startRow, kRows - 1);
    const int alwaysTo = std::max(startRow - 11, 0);
    for (int r = startRow; r >= 0; --r) {
        // The first twelve rows are always searched in full: from startRow 40, rows 40 to 29.
        // Higher rows are added only while the list is short of the wanted number. The test runs
        // once per row, so the result can exceed it, and entries already in the list count. The
        // signed comparison keeps a negative number from turning into a huge one.
        if (r < alwaysTo && static_cast<long long>(out.size()) >= wanted) break;
        for (int c = 0; c < kCols; ++c) {
            if (tiles[r][c].occupied()) continue;
            bool supported = r == 0;
            for (const IntCoord& offset : neibourCoords(r, 1)) {
                if (supported) break;
                const IntCoord n = IntCoord{r, c} + offset;
                if (!isValidCoord(n)) continue;
                const TileModel& t = tiles[n.row][n.col];
                supported = t.occupied() && t.dropMark == 0;
            }
            if (supported) out.emplace_back(r, c);
        }
    }
}

void LevelModel::findLaser(CellList& out) const {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const TileModel& t = tiles[r][c];
            if (!t.data.empty() && t.get(Property::Laser) != 0 && !t.flipClosed()) out.emplace_back(r, c);
        }
    }
}

LevelModel::CellList LevelModel::getBallAllAroundPos(const IntCoord& cell, BallProperty type) const {
    CellList found;
    if (type == BallProperty::None) return found;
    for (const IntCoord& offset : neibourCoords(cell.row, 1)) {
        const IntCoord n = cell + offset;
        if (isValidCoord(n) && tiles[n.row][n.col].matchesColor(toInt(type))) found.push_back(n);
    }
    return found;
}

LevelModel::CellList LevelModel::getBallAllAroundPos(const IntCoord& cell, Property property) const {
    CellList found;
    for (const IntCoord& offset : neibourCoords(cell.row, 1)) {
        const IntCoord n = cell + offset;
        if (isValidCoord(n) && tiles[n.row][n.col].get(property) != 0) found.push_back(n);
    }
    return found;
}

bool LevelModel::hasBallAllAroundPos(const IntCoord& cell, BallProperty type) const {
    return !getBallAllAroundPos(cell, type).empty();
}

// --- Spreads ---------------------------------------------------------------------------------------

bool LevelModel::waterSpread(const IntCoord& cell, const CellCallback& onSpread) {
    for (const IntCoord& offset : neibourCoords(cell.row, 1)) {
        const IntCoord n = cell + offset;
        if (!isValidCoord(n)) continue;
        TileModel& t = tiles[n.row][n.col];
        if (t.data.empty()) continue;
        if (!isColor(t.type()) && t.secondColor() == 0) continue;
        if (!t.acceptsSpread()) continue;
        t.set(Property::Water, 1);
        if (onSpread) onSpread(n);
        return true;
    }
    return false;
}

void LevelModel::iceSpread(const IntCoord& cell, const CellCallback& onFrozen) {
    // A copy, because tried candidates are erased from it. Erasing before the tests means no cell
    // is tried twice and the loop ends after six tries at most, even when nothing can freeze.
    OffsetList candidates = neibourCoords(cell.row, 1);
    int frozen = 0;
    while (!candidates.empty() && frozen < 2) {
        // Uses the C library's global generator, so freezing does not advance the level's own
        // random source.
        const size_t index = static_cast<size_t>(std::rand()) % candidates.size();
        const IntCoord n = cell + candidates[index];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        if (!isValidCoord(n)) continue;
        TileModel& t = tiles[n.row][n.col];
        if (t.destroyMark != 0 || t.data.empty()) continue;
        const int type = t.type();
        if (!isColor(type) && type != toInt(BallProperty::Grey) && t.secondColor() == 0) continue;
        if (!t.acceptsSpread()) continue;
        t.set(Property::Ice, 1);
        ++frozen;
        if (onFrozen) onFrozen(n);
    }
}

// A cell at 3 reports 2, then 1, and on the third call turns to rock and reports 0. A count of 0
// also leads to rock, so call this only for cells that carry a countdown.
void LevelModel::countdown(const IntCoord& cell, const CountdownCallback& onStep) {
    TileModel* t = tile(cell);
    if (!t || t->data.empty()) return;
    const int turns = t->get(Property::Countdown);
    if (turns >= 2) {
        t->set(Property::Countdown, turns - 1);
        if (onStep) onStep(cell, turns - 1);
        return;
    }
    // Every byte is cleared before the type is set, so no second colour or other property survives
    // on the rock.
    std::fill(t->data.begin(), t->data.end(), 0);
    t->data[0] = static_cast<uint8_t>(BallProperty::Rock);
    if (onStep) onStep(cell, 0);
}

// --- Unused by gameplay ----------------------------------------------------------------------------

void LevelModel::bfs(const IntCoord& cell, DFS mode, int value, bool strict, std::deque<IntCoord>& out) {
    for (const IntCoord& offset : neibourCoords(cell.row, 1)) {
        const IntCoord n = cell + offset;
        if (!isValidCoord(n)) continue;
        TileModel& t = tiles[n.row][n.col];
        if (!FloodRule{mode, value, strict}.accepts(t)) continue;
        if (strict && t.get(Property::Slime) != 0) continue;
        t.searchMark = 1;
        out.push_front(n);
    }
}

void LevelModel::findNextLavas(const IntCoord& cell, std::set<IntCoord>& out) const {
    const int lava = toInt(BallProperty::Lava);
    // The result set doubles as the record of visited cells, so no search marks are touched. A
    // cell already in the set ends the call at once, without its neighbours being looked at.
    if (tileAt(cell).type() != lava || !out.insert(cell).second) return;
    std::vector<IntCoord> pending{cell};
    while (!pending.empty()) {
        const IntCoord c = pending.back();
        pending.pop_back();
        for (const IntCoord& offset : neibourCoords(c.row, 1)) {
            const IntCoord n = c + offset;
            if (tileAt(n).type() == lava && out.insert(n).second) pending.push_back(n);
        }
    }
}

void LevelModel::findNextRainbow(const IntCoord& cell, std::set<IntCoord>& out) const {
    for (const IntCoord& offset : neibourCoords(cell.row, 1)) {
        const IntCoord n = cell + offset;
        if (tileAt(n).type() == toInt(BallProperty::Rainbow)) out.insert(n);
    }
}
