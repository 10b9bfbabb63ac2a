// DestroyItemLogic: the runner of the play layer's destruction list (every board action kind but
// Falling and Flying). Each frame of the falling phase it takes a copy of the list and runs, for each
// action in order, its logic step (the count-down and, once finished, the kind's board change and
// chain effects, after which the action leaves the list) and then, unless the action is gone, its
// view step (the bubble's death, a cover's removal, a recolouring).
//
// Stateless: everything it works on belongs to the layer. Actions appended during a pass wait for
// the next frame.
#pragma once

#include "gameplay/action/GameBoardActionDataSet.h"

class GameLayer;

class DestroyItemLogic {
public:
    DestroyItemLogic() = delete;

    // One pass over the destruction list; true when it held actions at the start of the frame.
    static bool update(GameLayer& layer);
    static void runLogicAction(GameLayer& layer, GameBoardActionDataSet& action);
    static void runViewAction(GameLayer& layer, GameBoardActionDataSet& action);
};
