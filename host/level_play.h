// LevelPlay: one level played by the built-in player, from its first shot to the result, and back
// to the map. Each shot is aimed by AimPlayer and made with the finger (press, move, release on the
// play layer); when the turn is over the shot is reported. A won level's win form is closed with its
// close button; a lost level is given up on the continue offer and left from the retry form. Either
// way the run ends on the menu, where the player's kept progress is read.
//
//   LevelPlay play(driver);
//   std::optional<LevelResult> result = play.play(layer);    // null: the driver says why
//   if (result) play.leave(*result);
#pragma once

#include <optional>

#include "play_report.h"

class GameLayer;

namespace orv::host {

class Driver;

class LevelPlay {
public:
    // How long one turn, the end of a level and each form may take, in frames.
    static constexpr int kTurnFrames = 60 * 30;
    static constexpr int kEndFrames = 60 * 60;
    static constexpr int kFormFrames = 60 * 10;
    // Frames a shot has to leave after the finger is lifted.
    static constexpr int kFireFrames = 10;
    // Shots beyond the level's own that the run allows (offers add some) before it gives up.
    static constexpr int kExtraShots = 30;

    explicit LevelPlay(Driver& driver) : driver_(driver) {}

    std::optional<LevelResult> play(GameLayer* layer);
    // From the result to the menu; false when a form does not come or cannot be tapped.
    bool leave(const LevelResult& result);

private:
    // One shot: aim, touch, and the turn to its end. False when the run cannot go on.
    bool shoot(int number);

    Driver& driver_;
    int level_ = 0;
};

}  // namespace orv::host
