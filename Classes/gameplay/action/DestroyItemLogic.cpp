/*
 * Advances the board's queued destruction and change effects by one step per call. An action
 * normally goes from new to running to finished: the view part starts it and its picture, a
 * countdown in the logic part ends it, and the finished action then changes the tile data and
 * leaves the list. Views can therefore still read the tile's old values, and the logic part relies
 * on what a view has stored in the action. A finished action may also set off deletes, dyes or
 * spreads on other cells through the layer.
 */
#include "gameplay/action/DestroyItemLogic.h"

#include <algorithm>
#include <memory>
#include <string>

#include "gameplay/action/GameBoardActionArray.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/bubble/NormalBubble.h"
#include "gameplay/bubble/SingleColorBubble.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/effect/SoundManager.h"

namespace {

using Kind = GameItemActionType;
using Action = GameBoardActionDataSet;

// The highest numbered pop sound: a combo of 9 is cut to 7 and plays ball_dead_7.mp3.
constexpr int kComboSounds = 7;

void playSound(const std::string& path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f);
}

// Empties a cell: marks cleared, tile data removed. The node is left to its own death; a laser
// overlay still there (a lava set off by its neighbour is no match) goes with it.
void emptyCell(GameLayer& layer, const IntCoord& cell) {
    layer.endLaserAni(cell);
    if (TileModel* tile = layer.levelModel->tile(cell)) tile->clear();
}

// A property level lowered by one, not below 0.
void lower(TileModel& tile, Property property) {
    // Two breaks of a level 1 overlay leave 0, not -1.
    tile.set(property, std::max(tile.get(property) - 1, 0));
}

// The bubble shows the colour: its picture and its type, when the colour has a picture.
void showColour(Bubble& bubble, int colour) {
    if (engine::SheetFrame* frame = BubbleUtils::createColorSpriteFrame(colour)) {
        bubble.setSpriteFrame(frame);
        bubble.setTypeId(colour);
    }
}

void addOverlay(Bubble& bubble, int index, int value) {
    if (Cover* cover = BubbleUtils::createProperty(index, value))
        bubble.addPropertySprite(cover, index, value, 0);
}

}  // namespace

// The result tells whether the list held anything when the call began, not whether anything
// remains. The pass walks a snapshot, because finished actions erase themselves from the list on
// the way.
bool DestroyItemLogic::update(GameLayer& layer) {
    const GameBoardActionArray::Snapshot actions =
        layer.boardActions.snapshot(GameBoardActionArray::kDestroyList);
    if (actions.empty()) return false;
    for (const GameBoardActionDataSet::Ptr& action : actions) {
        // Logic comes before view, so an action that is new in this pass starts in its view and is
        // first counted down in the next pass. The state is read again after a possible erase,
        // which relies on the snapshot's pointer keeping the action alive.
        runLogicAction(layer, *action);
        // A finished action has left the list.
        if (action->state != Action::kStateFinished) runViewAction(layer, *action);
    }
    return true;
}

void DestroyItemLogic::runLogicAction(GameLayer& layer, GameBoardActionDataSet& action) {
    if (!layer.levelModel) return;
    // The test is for below 0, not for 0. An action running with delayFrames 2 is left at 1, 0 and
    // -1 by three passes, and the fourth finishes it and applies its board change at once.
    if (action.state == Action::kStateRunning) {
        if (action.delayFrames < 0)
            action.state = Action::kStateFinished;
        else
            --action.delayFrames;
    }
    // Steps that act in any state.
    if (action.type == Kind::IceBreak && !action.spreadDone) runGameItemIceSpreadOnce(layer, action);
    // Runs ahead of the finished test below, so an action that ends here is also erased in this
    // pass.
    if (action.type == Kind::FireEnergyAdd) runGameItemFireEnergyAdd(layer, action);

    if (action.state == Action::kStateFinished) {
        switch (action.type) {
            case Kind::ColorDeleted:
                runGameItemColorDeleted(layer, action);
                break;
            case Kind::LightingDeleted:
                runGameItemLightingDeleted(layer, action);
                break;
            case Kind::LavaDeleted:
                runGameItemLavaDeleted(layer, action);
                break;
            case Kind::SingleColorDeleted:
                runGameItemSingleColorDeleted(layer, action);
                break;
            case Kind::RainbowDeleted:
                runGameItemRainbowDeleted(layer, action);
                break;
            case Kind::SmilebombDeleted:
                runGameItemSmilebombDeleted(layer, action);
                break;
            case Kind::InkpotDeleted:
                runGameItemInkpotDeleted(layer, action);
                break;
            case Kind::AddStepDeleted:
                runGameItemAddStepDeleted(layer, action);
                break;
            case Kind::BombDeleted:
                runGameItemBombDeleted(layer, action);
                break;
            case Kind::Dyeing:
                runGameItemDyeing(layer, action);
                break;
            case Kind::LockBreak:
                runGameItemLockBreak(layer, action);
                break;
            case Kind::BlockBreak:
                runGameItemBlockBreak(layer, action);
                break;
            case Kind::WaterBreak:
                runGameItemWaterBreak(layer, action);
                break;
            case Kind::IceBreak:
                runGameItemIceBreak(layer, action);
                break;
            case Kind::SmileSpread:
                runGameItemSmileSpread(layer, action);
                break;
            case Kind::DeleteByFire:
                runGameItemDeleteByFire(layer, action);
                break;
            case Kind::IceSpread:  // the board model set the ice when it chose the cell
            case Kind::FireEnergyAdd:
            case Kind::Falling:
            case Kind::Flying:
                break;
        }
        // The kinds that share the bare break above change nothing on the board here, but still
        // reach this line and leave the list.
        layer.boardActions.erase(&action);
    }
}

// ---- The final board change of each kind ----

void DestroyItemLogic::runGameItemColorDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    // The cell is emptied last, so both deletes run while the tile still has its data.
    layer.doDeleteAtByCoverAt(action.coord);
    layer.doDeleteAtByAroundAt(action.coord);
    emptyCell(layer, action.coord);
}

void DestroyItemLogic::runGameItemLightingDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    // Emptied before the blast, the reverse of the colour match, so a delete that comes back to
    // this cell finds it already cleared.
    emptyCell(layer, action.coord);
    layer.deleteByLightingBall(action.coord);
}

void DestroyItemLogic::runGameItemLavaDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    emptyCell(layer, action.coord);
    // Its own, now empty, cell first: that destruction is what the lava scores.
    std::vector<IntCoord> around;
    layer.levelModel->findBombRangeBubble(action.coord, 1, around);
    for (const IntCoord& c : around)
        layer.tryDeleteBubble(c, GameLayer::Lava, 1.0f);
}

void DestroyItemLogic::runGameItemSingleColorDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    // The bubble stays, as a plain bubble of the colour it went off with. Without that colour (no
    // single-colour node was there to read it from) nothing changes.
    TileModel* tile = layer.levelModel->tile(action.coord);
    if (!tile || !isColor(action.color)) return;
    layer.dyeingColorBySingleColorBubble(action.coord, action.color);
    // A dye that reached the plain bubble after it went off has recoloured it since: the cell takes
    // the colour its bubble shows, so cell and node agree whichever came last.
    const Bubble* shown = layer.bubbleAt(action.coord);
    // If the action went off with colour 3 and the bubble now shows colour 5, the cell becomes 5;
    // with no bubble there it becomes 3.
    tile->setType(shown && isColor(shown->getTypeId()) ? shown->getTypeId() : action.color);
}

// The effect runs first and the cell is emptied after it, so the tile's data is still in place
// while the layer dyes. The smile bomb, inkpot and add-step handlers below keep the same order.
void DestroyItemLogic::runGameItemRainbowDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    layer.dyeingColorByRainbowBubble(action.coord);
    emptyCell(layer, action.coord);
}

void DestroyItemLogic::runGameItemSmilebombDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    layer.trySmileSpread(action.coord, action.level);
    emptyCell(layer, action.coord);
}

void DestroyItemLogic::runGameItemInkpotDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    layer.dyeingColorByInkpotBubble(action.coord);
    emptyCell(layer, action.coord);
}

void DestroyItemLogic::runGameItemAddStepDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    layer.addStepByAddStepBubble(action.coord);
    emptyCell(layer, action.coord);
}

// Clears its own cell only; no deletes of neighbours start from here.
void DestroyItemLogic::runGameItemBombDeleted(GameLayer& layer, GameBoardActionDataSet& action) {
    emptyCell(layer, action.coord);
}

void DestroyItemLogic::runGameItemDyeing(GameLayer& layer, GameBoardActionDataSet& action) {
    TileModel* tile = layer.levelModel->tile(action.coord);
    if (!tile || !tile->occupied()) return;
    // A second colour equal to the new main one is dropped, so the tile does not carry the same
    // colour twice: main 2 with second 4, dyed 4, ends as plain 4.
    if (tile->secondColor() != 0 && tile->secondColor() == action.color) tile->set(Property::SecondColor, 0);
    tile->setType(action.color);
    // A cell of a kind that has no node (a type without a bubble class) is a plain colour now: it
    // shows. A node that is only on its way out (dying, falling) is no missing node. A node made by
    // an earlier dye of the cell, after this dye's own view step, takes this colour too.
    Bubble* bubble = layer.bubbleAt(action.coord);
    if (!bubble && tile->dropMark == 0 && !layer.boardActions.hasUnfinishedDestruction(action.coord))
        layer.showCellAnew(action.coord);
    else if (bubble && bubble->getTypeId() != action.color)
        showColour(*bubble, action.color);
}

// Break and change effects touch only a tile that still has data.
void DestroyItemLogic::runGameItemLockBreak(GameLayer& layer, GameBoardActionDataSet& action) {
    if (TileModel* tile = layer.levelModel->tile(action.coord); tile && !tile->data.empty())
        lower(*tile, Property::Chain);
}

void DestroyItemLogic::runGameItemBlockBreak(GameLayer& layer, GameBoardActionDataSet& action) {
    if (TileModel* tile = layer.levelModel->tile(action.coord); tile && !tile->data.empty())
        lower(*tile, Property::Stone);
}

// One break takes all the water whatever its level, while chain and stone lose one level per
// action.
void DestroyItemLogic::runGameItemWaterBreak(GameLayer& layer, GameBoardActionDataSet& action) {
    if (TileModel* tile = layer.levelModel->tile(action.coord); tile && !tile->data.empty())
        tile->set(Property::Water, 0);
}

// Called in every pass until spreadDone is set. The mark is set before the tile is checked, so a
// tile without data uses up the one spread too. It comes before runGameItemIceBreak, so the ice is
// still on the tile when the spread starts.
void DestroyItemLogic::runGameItemIceSpreadOnce(GameLayer& layer, GameBoardActionDataSet& action) {
    action.spreadDone = true;
    if (TileModel* tile = layer.levelModel->tile(action.coord); tile && !tile->data.empty())
        layer.tryIceSpread(action.coord);
}

void DestroyItemLogic::runGameItemIceBreak(GameLayer& layer, GameBoardActionDataSet& action) {
    if (TileModel* tile = layer.levelModel->tile(action.coord); tile && !tile->data.empty())
        tile->set(Property::Ice, 0);
}

void DestroyItemLogic::runGameItemSmileSpread(GameLayer& layer, GameBoardActionDataSet& action) {
    if (TileModel* tile = layer.levelModel->tile(action.coord); tile && !tile->data.empty())
        tile->set(Property::Slime, 1);
}

void DestroyItemLogic::runGameItemFireEnergyAdd(GameLayer& layer, GameBoardActionDataSet& action) {
    // Ends when its picture has reached the fire prop, whatever its state.
    if (action.tag != Action::kTagOver) return;
    layer.addCombo(6);
    action.state = Action::kStateFinished;
}

// The type is read when the delay has run out, so it is what the cell holds then, not what it held
// when the action was made. A black hole is spared.
void DestroyItemLogic::runGameItemDeleteByFire(GameLayer& layer, GameBoardActionDataSet& action) {
    const TileModel& tile = layer.levelModel->tileAt(action.coord);
    if (tile.type() != toInt(BallProperty::BlackHole))
        layer.tryDeleteBubble(action.coord, GameLayer::FireBall, 1.0f);
}

void DestroyItemLogic::runViewAction(GameLayer& layer, GameBoardActionDataSet& action) {
    Bubble* bubble = layer.bubbleAt(action.coord);

    if (action.type == Kind::ColorDeleted) {
        // Starts the countdown, while score, sound and death wait until delayFrames is exactly 0.
        // From a start value of 2 that is the second pass after this one; from 0 it is this pass.
        // The next pass moves the value to -1, so they happen once.
        if (action.state == Action::kStateNew) action.state = Action::kStateRunning;
        if (action.delayFrames != 0) return;
        layer.addScore(static_cast<GameLayer::DeleteType>(action.deleteType));
        playSound("sounds/ball_dead_" + std::to_string(std::min(action.comboAtCreation, kComboSounds)) +
                  ".mp3");
        // Only a NormalBubble is told what killed it; other bubbles take the general death. With
        // no node in the cell, the score and the sound above have still been given.
        if (auto* plain = dynamic_cast<NormalBubble*>(bubble))
            plain->dieBy(action.deleteType);
        else if (bubble)
            bubble->die();
        return;
    }

    // Every other view acts once, as the action starts.
    if (action.state != Action::kStateNew) return;
    action.state = Action::kStateRunning;
    // The logic part returns early without a level model but the view still runs, so the reference
    // below needs a lasting empty tile to bind to.
    static const TileModel kNoTile;
    const TileModel& tile = layer.levelModel ? layer.levelModel->tileAt(action.coord) : kNoTile;

    switch (action.type) {
        case Kind::LightingDeleted:
        case Kind::LavaDeleted:
        case Kind::RainbowDeleted:
        case Kind::SmilebombDeleted:
        case Kind::InkpotDeleted:
        case Kind::AddStepDeleted:
        case Kind::BombDeleted:
            if (bubble) bubble->die();
            break;
        case Kind::SingleColorDeleted: {
            auto* single = dynamic_cast<SingleColorBubble*>(bubble);
            if (!single) break;
            // Kept in the action for runGameItemSingleColorDeleted, which sets the cell's colour
            // at the end and changes nothing if no colour was stored.
            action.color = single->getColor();
            // A copy, so the tile keeps its own type until the action finishes. Short data is
            // padded with zeros, which also makes sure byte 0 exists for the colour.
            TileData data = tile.data;
            if (data.size() < TileModel::kBytes) data.resize(TileModel::kBytes, 0);
            data[0] = static_cast<uint8_t>(action.color);
            Bubble* plain = BubbleUtils::createBubble(data, action.coord.row, action.coord.col);
            if (plain && layer.bubbleLayer) {
                // Position, z and tag are taken from the old node, so it may be detached only
                // after the new one is in place.
                plain->setPosition(single->position());
                layer.bubbleLayer->add(plain, single->z(), single->tag());
            }
            single->detach(true);
            playSound("sounds/pop_colorchange.mp3");
            break;
        }
        case Kind::Dyeing:
            if (!bubble) break;
            showColour(*bubble, action.color);
            // The tile still has its second colour here, since runGameItemDyeing clears it only at
            // the end; that value names the overlay to remove.
            if (const int second = tile.secondColor(); second != 0 && second == action.color)
                bubble->removePropertySprite(toInt(Property::SecondColor), second);
            playSound("sounds/pop_colorchange.mp3");
            break;
        case Kind::LockBreak: {
            if (!bubble) break;
            // Read before the logic part lowers it. At level 2 the overlay for 2 is swapped for
            // the one for 1; at level 1 it just goes. The tile's own value drops when the action
            // finishes.
            const int level = tile.get(Property::Chain);
            bubble->removePropertySprite(toInt(Property::Chain), level);
            if (level == 2) addOverlay(*bubble, toInt(Property::Chain), 1);
            break;
        }
        case Kind::BlockBreak: {
            const int level = tile.get(Property::Stone);
            // At level 0 there is no stone left to break, so the sound is skipped as well.
            if (!bubble || level == 0) break;
            bubble->removePropertySprite(toInt(Property::Stone), level);
            playSound("sounds/dead_stone.mp3");
            if (level == 2) addOverlay(*bubble, toInt(Property::Stone), 1);
            break;
        }
        case Kind::WaterBreak:
            // The overlay is looked up by the current level, which is still there because the tile
            // is set to 0 only at the end.
            if (bubble) bubble->removePropertySprite(toInt(Property::Water), tile.get(Property::Water));
            break;
        case Kind::IceBreak:
            if (bubble) bubble->removePropertySprite(toInt(Property::Ice), tile.get(Property::Ice));
            break;
        case Kind::IceSpread:
            if (bubble) addOverlay(*bubble, toInt(Property::Ice), 1);
            break;
        // The overlay shows at once, but the tile's own slime value is set only when the action
        // finishes.
        case Kind::SmileSpread:
            if (bubble) addOverlay(*bubble, toInt(Property::Slime), 1);
            break;
        case Kind::FireEnergyAdd:
            // Gets the action itself, not just its cell, because runGameItemFireEnergyAdd waits
            // for the tag on this same object.
            layer.flyFireEnergy(action);
            break;
        case Kind::ColorDeleted:
        case Kind::DeleteByFire:
        case Kind::Falling:
        case Kind::Flying:
            break;
    }
}
