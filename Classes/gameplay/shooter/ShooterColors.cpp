/*
 * Works out the colours worth loading from the board and picks the next ball's type from them. The
 * two search functions gather colours in a bit set, which drops duplicates and gives an ascending
 * list, and a caller can pass such a list to chooseBallType(). The class holds no state: search
 * marks live in the model, while the fixed sequence and the dealt counts belong to the caller and
 * are changed in place.
 */
#include "gameplay/shooter/ShooterColors.h"

#include <algorithm>
#include <bitset>

#include "gameplay/board/BallProperty.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/level/RandomObject.h"

namespace {

using ColorSet = std::bitset<kLastColor + 1>;

// What one cell adds to the colours it shows.
void addCellColors(const TileModel& tile, ColorSet& colors) {
    // An empty cell or a laser rules out the second colour as well.
    if (tile.data.empty() || tile.get(Property::Laser) != 0 || tile.type() == 0) return;
    // The isColor test also keeps the index inside the set, which has room for 0 to kLastColor.
    if (isColor(tile.type())) colors.set(static_cast<size_t>(tile.type()));
    if (isColor(tile.secondColor())) colors.set(static_cast<size_t>(tile.secondColor()));
}

void addRowColors(const LevelModel& model, int row, ColorSet& colors) {
    for (int col = 0; col < LevelModel::kCols; ++col)
        addCellColors(model.tileAt(row, col), colors);
}

std::vector<int> ascending(const ColorSet& colors) {
    std::vector<int> out;
    for (int color = kFirstColor; color <= kLastColor; ++color) {
        if (colors.test(static_cast<size_t>(color))) out.push_back(color);
    }
    return out;
}

}  // namespace

std::vector<int> ShooterColors::findBubbleTypeVecInView(const LevelModel& model, int rowCount) {
    const int top = windowTop(rowCount);
    ColorSet colors;
    for (int row = rowCount; row >= top; --row)
        addRowColors(model, row, colors);
    if (colors.none()) {
        // Reached only when the window shows no colour. For rowCount 20 the window is rows 20 to 9
        // and this goes on from 9 to 0; reading row 9 twice changes nothing.
        for (int row = top; row >= 0; --row)
            addRowColors(model, row, colors);
    }
    return ascending(colors);
}

// Unlike findBubbleTypeVecInView(), it has no fallback to higher rows, so the result can be empty
// while colours remain above.
std::vector<int> ShooterColors::findBubbleTypeVecInViewLine(LevelModel& model, int rowCount) {
    const int top = windowTop(rowCount);
    // Cells with a mark are skipped below, so marks left by another search would hide open space.
    model.clearSearchMarks(rowCount, 0);
    ColorSet colors;
    LevelModel::CellList region;
    for (int row = rowCount; row >= top; --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const TileModel& start = model.tileAt(row, col);
            if (start.occupied() || start.searchMark != 0) continue;
            region.clear();
            // Open space that does not pass this test adds no colours, so bubbles that only border
            // a closed pocket are left out.
            if (!model.isUnicom({row, col}, top, rowCount, region)) continue;
            for (const IntCoord& cell : region) {
                // The offsets are asked for with the cell's own row, so they must not be reused
                // for cells of other rows.
                for (const IntCoord& offset : model.neibourCoords(cell.row, 1)) {
                    const IntCoord next = cell + offset;
                    if (next.row < top || next.row > rowCount || next.col < 0 ||
                        next.col >= LevelModel::kCols) {
                        continue;
                    }
                    addCellColors(model.tileAt(next), colors);
                }
            }
        }
    }
    model.clearSearchMarks(rowCount, 0);
    return ascending(colors);
}

int ShooterColors::chooseBallType(std::vector<int>& presetQueue, std::map<int, int>& dealtCounts, bool useAI,
                                  RandomObject& random, const std::vector<int>& colors) {
    // Preset balls bypass dealtCounts, so they do not influence later balanced picks.
    if (!presetQueue.empty()) {
        const int type = presetQueue.front();
        presetQueue.erase(presetQueue.begin());
        return type;
    }
    if (colors.empty()) return toInt(BallProperty::Blue);
    const int n = static_cast<int>(colors.size());
    if (useAI) return colors[static_cast<size_t>(random.rand() % n)];

    // Balanced pick: colour i weighs S - c_i, S the sum of the counts c_i of the listed colours.
    std::vector<long long> counts;
    counts.reserve(colors.size());
    long long sum = 0;
    for (int color : colors) {
        // A colour not dealt before gets an entry of 0 here.
        const long long c = dealtCounts[color];
        counts.push_back(c);
        sum += c;
    }
    // Stands when total is 0: nothing listed has been dealt yet, or only one colour is listed.
    int index = random.rand() % n;
    long long total = 0;
    std::vector<long long> running;
    running.reserve(colors.size());
    for (long long c : counts) {
        total += sum - c;
        running.push_back(total);
    }
    if (total >= 1) {
        // Counts 3, 1, 0 give S = 4, weights 1, 3, 4 and running sums 1, 4, 8. A t of 3 falls
        // below 4 and picks index 1. upper_bound also skips weight 0: counts 5, 0 give sums 0, 5,
        // and t = 0 picks index 1.
        const long long t = random.rand() % total;
        index = static_cast<int>(std::upper_bound(running.begin(), running.end(), t) - running.begin());
    }
    const int chosen = colors[static_cast<size_t>(index)];
    ++dealtCounts[chosen];
    return chosen;
}

bool ShooterColors::contains(const std::vector<int>& colors, int type) {
    return std::find(colors.begin(), colors.end(), type) != colors.end();
}
