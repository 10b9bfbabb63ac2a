// GameBoardActionArray: the play layer's pending board actions, six lists in insertion order. The
// layer uses list 2 (the destruction list) for every kind but Falling and Flying, and list 5 (the
// falling list) for those two; lists 0, 1, 3 and 4 stay empty.
//
// The array owns its actions. erase() unlinks an action and drops the array's hold on it; a runner
// that took a snapshot of a list keeps the actions of its snapshot alive until it is done with them,
// so an action erased during a pass is never touched after it was freed.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "gameplay/action/GameBoardActionDataSet.h"

class GameBoardActionArray {
public:
    static constexpr int kListCount = 6;
    static constexpr int kDestroyList = 2;
    static constexpr int kFallingList = 5;

    using List = std::list<GameBoardActionDataSet::Ptr>;
    using Snapshot = std::vector<GameBoardActionDataSet::Ptr>;

    GameBoardActionArray() = default;
    GameBoardActionArray(const GameBoardActionArray&) = delete;
    GameBoardActionArray& operator=(const GameBoardActionArray&) = delete;

    // Appends at the end of the list; a null action or a list outside 0-5 is ignored.
    void append(int list, GameBoardActionDataSet::Ptr action);
    // Looks for the action in lists 0 to 5, each front to back; the first list holding it lets go of
    // it. False (nothing changes) when no list holds it.
    bool erase(const GameBoardActionDataSet* action);
    // The same search for `old`; when found, `replacement` takes its place.
    bool replace(const GameBoardActionDataSet* old, GameBoardActionDataSet::Ptr replacement);
    // Every action of every list goes.
    void clear();

    const List& list(int index) const;
    // A copy of the list as it is now, for a runner's pass.
    Snapshot snapshot(int index) const;
    bool empty(int index) const { return list(index).empty(); }
    size_t size(int index) const { return list(index).size(); }
    size_t totalSize() const;

    // The action of that serial still held by the array, or null.
    GameBoardActionDataSet* findBySerial(uint64_t serial) const;
    // Whether some list holds a destruction action (isDestruction) of the cell that has not finished.
    bool hasUnfinishedDestruction(const IntCoord& cell) const;
    // Whether some list holds a Flying action that ends in the cell.
    bool hasFlightTo(const IntCoord& cell) const;

private:
    void count(const GameBoardActionDataSet& action, int delta);

    std::array<List, kListCount> lists_;
    // Destruction actions held, by cell (rows 0-99, columns 0-10), so the common answer "none" of
    // hasUnfinishedDestruction needs no walk through the lists.
    std::array<std::array<uint16_t, 11>, 100> destructionsAt_{};
    // Flying actions held, by the cell they end in: a bubble that starts to fall asks whether it is
    // still on its way, and most never are.
    std::array<std::array<uint16_t, 11>, 100> flightsTo_{};
};
