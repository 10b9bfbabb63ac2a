/*
 * Builds actions for the runners. Every create() overload reduces its arguments to a frame count
 * and two cells and hands them to make(), which fills in a new action and numbers it. State, tag
 * and the remaining fields keep their defaults, so an action starts in the new state and the
 * caller sets any extras before or after appending it.
 */
#include "gameplay/action/GameBoardActionDataSet.h"

#include <cmath>
#include <limits>

namespace {

// Counting starts at 1, so 0, the field's default, matches no action made here.
uint64_t nextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

// Three or more cells give NPOS too: the extra cells are dropped, not queued.
IntCoord secondOf(const std::vector<IntCoord>& cells) {
    return cells.size() == 2 ? cells[1] : IntCoord::NPOS;
}

IntCoord firstOf(const std::vector<IntCoord>& cells) {
    return cells.empty() ? IntCoord::NPOS : cells.front();
}

}  // namespace

// With the falling list's countDown, a delay of 1.0 gives 1 frame: the passes take it to 0, then
// to -1, and the third marks the action finished.
int GameBoardActionDataSet::framesOf(float delay) {
    // NaN counts as negative: it never runs out.
    if (!(delay >= 0)) return kEndless;
    // As a float the int maximum rounds up to 2147483648, so this catches each value whose cast
    // below would overflow.
    if (delay >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(delay);
}

GameBoardActionDataSet::Ptr GameBoardActionDataSet::make(GameItemActionType kind, int frames, IntCoord coord,
                                                         IntCoord coordTo) {
    // The constructor is private, so std::make_shared could not call it.
    Ptr action(new GameBoardActionDataSet());
    action->type = kind;
    action->delayFrames = frames;
    action->coord = coord;
    action->coordTo = coordTo;
    action->serial = nextSerial();
    return action;
}

GameBoardActionDataSet::Ptr GameBoardActionDataSet::create(GameItemActionType kind) {
    return make(kind, kEndless, IntCoord::NPOS, IntCoord::NPOS);
}

GameBoardActionDataSet::Ptr GameBoardActionDataSet::create(GameItemActionType kind, float delay) {
    return make(kind, framesOf(delay), IntCoord::NPOS, IntCoord::NPOS);
}

GameBoardActionDataSet::Ptr GameBoardActionDataSet::create(GameItemActionType kind, float delay,
                                                           const std::vector<IntCoord>& cells) {
    return make(kind, framesOf(delay), firstOf(cells), secondOf(cells));
}

GameBoardActionDataSet::Ptr GameBoardActionDataSet::create(GameItemActionType kind, float delay,
                                                           const std::vector<int>& cells) {
    // Flat row and column pairs: 3, 4, 5, 6 gives coord (3, 4) and coordTo (5, 6). A caller must
    // check for null before setting fields, though append() ignores a null action.
    if (cells.size() == 4) return make(kind, framesOf(delay), {cells[0], cells[1]}, {cells[2], cells[3]});
    if (cells.size() == 2) return make(kind, framesOf(delay), {cells[0], cells[1]}, IntCoord::NPOS);
    return nullptr;
}

GameBoardActionDataSet::Ptr GameBoardActionDataSet::create(GameItemActionType kind, float delay,
                                                           const std::pair<IntCoord, IntCoord>& cells) {
    return make(kind, framesOf(delay), cells.first, cells.second);
}

GameBoardActionDataSet::Ptr GameBoardActionDataSet::create(GameItemActionType kind,
                                                           const std::vector<IntCoord>& cells) {
    return make(kind, kEndless, firstOf(cells), secondOf(cells));
}

GameBoardActionDataSet::Ptr GameBoardActionDataSet::create(GameItemActionType kind,
                                                           const std::pair<IntCoord, IntCoord>& cells) {
    return make(kind, kEndless, cells.first, cells.second);
}
