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

    // The final board change of each kind, run by the logic step once the action has finished (the
    // ice spread of an IceBreak on its first step, a FireEnergyAdd's end whenever its picture is in).
    static void runGameItemColorDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemLightingDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemLavaDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemSingleColorDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemRainbowDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemSmilebombDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemInkpotDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemAddStepDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemBombDeleted(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemDyeing(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemLockBreak(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemBlockBreak(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemWaterBreak(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemIceSpreadOnce(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemIceBreak(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemSmileSpread(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemFireEnergyAdd(GameLayer& layer, GameBoardActionDataSet& action);
    static void runGameItemDeleteByFire(GameLayer& layer, GameBoardActionDataSet& action);
};
