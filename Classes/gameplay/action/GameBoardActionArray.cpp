/*
 * Holds the pending actions in six lists and, beside them, two tables of per-cell counters that
 * let the cell queries answer without a walk. append, erase and replace pass each action that
 * enters or leaves through count(), and clear() zeroes the tables along with the lists. The tables
 * are right as long as an action's type, coord and coordTo stay unchanged while it is held, since
 * its removal subtracts at the cell it then names.
 */
#include "gameplay/action/GameBoardActionArray.h"

#include <algorithm>

namespace {

const GameBoardActionArray::List kNoList;

// These bounds match the counter tables' dimensions; an action with a cell outside them is still
// held in its list but goes uncounted.
bool inGrid(const IntCoord& c) {
    return c.row >= 0 && c.row < 100 && c.col >= 0 && c.col < 11;
}

}  // namespace

void GameBoardActionArray::count(const GameBoardActionDataSet& action, int delta) {
    if (isDestruction(action.type) && inGrid(action.coord)) {
        uint16_t& n = destructionsAt_[action.coord.row][action.coord.col];
        n = static_cast<uint16_t>(n + delta);
    }
    if (action.type == GameItemActionType::Flying && inGrid(action.coordTo)) {
        uint16_t& n = flightsTo_[action.coordTo.row][action.coordTo.col];
        n = static_cast<uint16_t>(n + delta);
    }
}

void GameBoardActionArray::append(int list, GameBoardActionDataSet::Ptr action) {
    if (!action || list < 0 || list >= kListCount) return;
    count(*action, +1);
    lists_[list].push_back(std::move(action));
}

bool GameBoardActionArray::erase(const GameBoardActionDataSet* action) {
    if (!action) return false;
    for (List& list : lists_) {
        const auto it =
            std::find_if(list.begin(), list.end(),
                         [action](const GameBoardActionDataSet::Ptr& p) { return p.get() == action; });
        if (it == list.end()) continue;
        // Counted down before the unlinking, which may free the action if the list held its last
        // reference.
        count(**it, -1);
        list.erase(it);
        return true;
    }
    return false;
}

bool GameBoardActionArray::replace(const GameBoardActionDataSet* old,
                                   GameBoardActionDataSet::Ptr replacement) {
    if (!old) return false;
    for (List& list : lists_) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [old](const GameBoardActionDataSet::Ptr& p) { return p.get() == old; });
        if (it == list.end()) continue;
        count(**it, -1);
        if (replacement) {
            // Must come before the move, which leaves replacement null. For an old and a new
            // destruction of one cell the counter goes 1, 0, 1.
            count(*replacement, +1);
            *it = std::move(replacement);
        } else {
            list.erase(it);
        }
        return true;
    }
    return false;
}

void GameBoardActionArray::clear() {
    for (List& list : lists_)
        list.clear();
    for (auto& row : destructionsAt_)
        row.fill(0);
    for (auto& row : flightsTo_)
        row.fill(0);
}

const GameBoardActionArray::List& GameBoardActionArray::list(int index) const {
    // A bad index yields the shared empty list, so the returned reference stays valid and callers
    // can iterate it.
    return index >= 0 && index < kListCount ? lists_[index] : kNoList;
}

GameBoardActionArray::Snapshot GameBoardActionArray::snapshot(int index) const {
    const List& source = list(index);
    return Snapshot(source.begin(), source.end());
}

size_t GameBoardActionArray::totalSize() const {
    size_t n = 0;
    for (const List& list : lists_)
        n += list.size();
    return n;
}

GameBoardActionDataSet* GameBoardActionArray::findBySerial(uint64_t serial) const {
    for (const List& list : lists_) {
        for (const auto& action : list) {
            if (action->serial == serial) return action.get();
        }
    }
    return nullptr;
}

bool GameBoardActionArray::hasUnfinishedDestruction(const IntCoord& cell) const {
    // Finished actions stay counted until they are erased, so zero settles the answer but a higher
    // count still needs the walk to check states.
    if (!inGrid(cell) || destructionsAt_[cell.row][cell.col] == 0) return false;
    for (const List& list : lists_) {
        for (const auto& action : list) {
            if (action->coord == cell && isDestruction(action->type) && action->isUnfinished()) return true;
        }
    }
    return false;
}

bool GameBoardActionArray::hasFlightTo(const IntCoord& cell) const {
    // A flight already tagged as over counts until its erasure, which is why endFlightTo looks at
    // the tag as well.
    return inGrid(cell) && flightsTo_[cell.row][cell.col] != 0;
}
