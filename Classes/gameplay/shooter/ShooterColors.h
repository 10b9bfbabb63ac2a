// ShooterColors: which colours the shooter may be loaded with, as plain board logic.
//
// The view window is the rows from rowCount (the empty row just below the board) up to
// max(rowCount - 11, 0). A cell shows a colour (1 to 6) by its type or its second colour; a bubble
// carrying a laser never counts. The level is won when no colour is left anywhere on the board:
// then there is nothing to load.
#pragma once

#include <map>
#include <vector>

class LevelModel;
class RandomObject;

class ShooterColors {
public:
    static constexpr int kWindowRows = 11;

    static int windowTop(int rowCount) { return rowCount - kWindowRows > 0 ? rowCount - kWindowRows : 0; }

    // The colours of the window, ascending; when the window shows none, the colours of the rows above
    // it as well. Empty when no coloured bubble is left on the board.
    static std::vector<int> findBubbleTypeVecInView(const LevelModel& model, int rowCount);

    // The colours of the window's bubbles that border open space joined to row rowCount, the space in
    // front of the shooter: what a shot can reach. Clears the search marks of rows rowCount to 0
    // before and after.
    static std::vector<int> findBubbleTypeVecInViewLine(LevelModel& model, int rowCount);

    // The type of the next shooter ball. The level's fixed sequence comes first, consumed from its
    // front. Otherwise, from the colours given (blue when there are none): with useAI one picked
    // uniformly from the random source; without it a balanced pick that favours colours dealt less
    // often so far, counted in dealtCounts.
    static int chooseBallType(std::vector<int>& presetQueue, std::map<int, int>& dealtCounts, bool useAI,
                              RandomObject& random, const std::vector<int>& colors);

    static bool contains(const std::vector<int>& colors, int type);
};
