// AimPlayer: the host program's built-in player. It looks at the board and the loaded ball, walks
// the shared aim path for a fan of directions, and picks the touch point whose landing cell does the
// most: a group of three or more of the ball's colour (more cells, and more cut loose, are better),
// else a cell next to the most bubbles of that colour. It only chooses; the shot itself is made by
// touching the screen at the chosen point.
//
//   std::optional<AimChoice> aim = AimPlayer::choose(*layer, view);
//   if (aim) { finger.press(aim->touch); finger.move(aim->touch); finger.release(aim->touch); }
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "gameplay/board/IntCoord.h"

class GameLayer;
namespace engine {
class View;
}

namespace orv::host {

struct AimChoice {
    engine::Vec2 touch;  // world point to touch
    float angle = 270;   // the direction the aim line takes from that point
    IntCoord landing = IntCoord::NPOS;
    int group = 0;  // cells of the ball's colour the landing joins, the ball included
    int loose = 0;  // cells the burst would cut loose from the top (an estimate)
    int value = 0;  // the score the choice was picked by
};

class AimPlayer {
public:
    // Distance from the loaded ball at which the finger touches.
    static constexpr float kReach = 300.0f;
    // The fan: from 270 (straight up) outwards in steps of this many degrees, alternately right and
    // left, within the aim line's accepted band.
    static constexpr float kAngleStep = 0.5f;

    // No choice without a level, an aim line or a loaded ball, or when no direction lands anywhere.
    static std::optional<AimChoice> choose(GameLayer& layer, const engine::View& view);
};

}  // namespace orv::host
