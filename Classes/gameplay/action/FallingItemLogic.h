// FallingItemLogic: what falls after a shot. The falling search finds every group of bubbles that no
// longer hangs from the top row and queues a Falling action for each of its bubbles (a bubble with a
// fly-ball flies to a free cell next to the remaining bubbles instead: a Flying action); the runner
// of the falling list starts those actions (the fall animation, the flight) and finishes them.
//
// Stateless: everything it works on belongs to the layer.
#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/action/GameBoardActionDataSet.h"
#include "gameplay/board/IntCoord.h"
#include "gameplay/board/LevelModel.h"

class GameLayer;

class FallingItemLogic {
public:
    FallingItemLogic() = delete;

    // The falling search; true when some group was found falling this frame. The fly-balls of the
    // falling groups are placed once every group that falls is known, next to bubbles that stay.
    static bool update(GameLayer& layer);
    // One pass over the falling list: starts new actions, counts running ones down and finishes them;
    // true when the list held actions at the start of the call.
    static bool run(GameLayer& layer);
    // The start of a Falling action: the bubble's node leaves the board and drops. A flight still under
    // way to its cell ends there: the node drops from where it is and the Flying action is over.
    static void runGameItemActionFalling(GameLayer& layer, GameBoardActionDataSet& action);
    // The start of a Flying action: the bubble's node flies to its new cell.
    static void runGameItemActionFlying(GameLayer& layer, GameBoardActionDataSet& action);
    // The logic of a running Falling or Flying action (the count-down, then the end).
    static void runningGameItemLogicFalling(GameLayer& layer, GameBoardActionDataSet& action);
    static void runningGameItemLogicFlying(GameLayer& layer, GameBoardActionDataSet& action);

    // A group falls when none of it is in row 0 and it holds no cloud or only clouds (clouds hold up
    // the bubbles around them).
    static bool groupFalls(const LevelModel& model, const std::vector<IntCoord>& group);
    // The scan of the falling search, over rows lastRow up to 0 with the search marks cleared: every
    // group it starts at (an occupied, unmarked bubble not to drop) is taken whole with
    // findContactBubble(cell, -1, false), and `fallen` gets each that falls, in scan order. The groups
    // that stay are marked first (markHeldGroups). True when some group fell.
    template <class Fallen>
    static bool forEachFallingGroup(LevelModel& model, int lastRow, Fallen&& fallen);
    // The forward shuffle of the fly-ball destinations: a minimal-standard generator (48271,
    // 2147483647) seeded with the seed modulo 2147483647, 1 when that is 0.
    static void shuffle(std::vector<IntCoord>& cells, uint32_t seed);
};

template <class Fallen>
bool FallingItemLogic::forEachFallingGroup(LevelModel& model, int lastRow, Fallen&& fallen) {
    if (!model.markHeldGroups(lastRow)) return false;
    bool fell = false;
    LevelModel::CellList group;
    for (int row = lastRow; row >= 0; --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const TileModel& tile = model.tileAt(row, col);
            if (!tile.occupied() || tile.searchMark != 0 || tile.dropMark != 0) continue;
            group.clear();
            model.findContactBubble({row, col}, -1, false, group);
            if (!groupFalls(model, group)) continue;
            fell = true;
            fallen(group);
        }
    }
    return fell;
}
