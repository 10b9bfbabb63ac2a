#include "gameplay/action/DestroyItemLogic.h"

#include <algorithm>
#include <memory>
#include <string>

#include "forms/level/UIFormGame.h"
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

constexpr int kComboSounds = 7;

void playSound(const std::string& path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f);
}

// Empties a cell: marks cleared, tile data removed. The node is left to its own death.
void emptyCell(GameLayer& layer, const IntCoord& cell) {
    if (TileModel* tile = layer.levelModel->tile(cell)) tile->clear();
}

// A property level lowered by one, not below 0.
void lower(TileModel& tile, Property property) {
    tile.set(property, std::max(tile.get(property) - 1, 0));
}

void addOverlay(Bubble& bubble, int index, int value) {
    if (Cover* cover = BubbleUtils::createProperty(index, value))
        bubble.addPropertySprite(cover, index, value, 0);
}

}  // namespace

bool DestroyItemLogic::update(GameLayer& layer) {
    const GameBoardActionArray::Snapshot actions =
        layer.boardActions.snapshot(GameBoardActionArray::kDestroyList);
    if (actions.empty()) return false;
    for (const GameBoardActionDataSet::Ptr& action : actions) {
        runLogicAction(layer, *action);
        // A finished action has left the list.
        if (action->state != Action::kStateFinished) runViewAction(layer, *action);
    }
    return true;
}

void DestroyItemLogic::runLogicAction(GameLayer& layer, GameBoardActionDataSet& action) {
    if (!layer.levelModel) return;
    if (action.state == Action::kStateRunning) {
        if (action.delayFrames < 0)
            action.state = Action::kStateFinished;
        else
            --action.delayFrames;
    }
    const bool finished = action.state == Action::kStateFinished;
    const IntCoord cell = action.coord;
    TileModel* tile = layer.levelModel->tile(cell);
    const bool hasData = tile && !tile->data.empty();

    switch (action.type) {
        case Kind::ColorDeleted:
            if (finished) {
                layer.doDeleteAtByCoverAt(cell);
                layer.doDeleteAtByAroundAt(cell);
                emptyCell(layer, cell);
            }
            break;
        case Kind::LightingDeleted:
            if (finished) {
                emptyCell(layer, cell);
                layer.deleteByLightingBall(cell);
            }
            break;
        case Kind::LavaDeleted:
            if (finished) {
                emptyCell(layer, cell);
                // Its own, now empty, cell first: that destruction is what the lava scores.
                std::vector<IntCoord> around;
                layer.levelModel->findBombRangeBubble(cell, 1, around);
                for (const IntCoord& c : around)
                    layer.tryDeleteBubble(c, GameLayer::Lava, 1.0f);
            }
            break;
        case Kind::SingleColorDeleted:
            // The bubble stays, as a plain bubble of the colour it went off with. Without that colour
            // (no single-colour node was there to read it from) nothing changes.
            if (finished && tile && isColor(action.color)) {
                layer.dyeingColorBySingleColorBubble(cell, action.color);
                tile->setType(action.color);
            }
            break;
        case Kind::RainbowDeleted:
            if (finished) {
                layer.dyeingColorByRainbowBubble(cell);
                emptyCell(layer, cell);
            }
            break;
        case Kind::SmilebombDeleted:
            if (finished) {
                layer.trySmileSpread(cell, action.level);
                emptyCell(layer, cell);
            }
            break;
        case Kind::InkpotDeleted:
            if (finished) {
                layer.dyeingColorByInkpotBubble(cell);
                emptyCell(layer, cell);
            }
            break;
        case Kind::AddStepDeleted:
            if (finished) {
                layer.addStepByAddStepBubble(cell);
                emptyCell(layer, cell);
            }
            break;
        case Kind::BombDeleted:
            if (finished) emptyCell(layer, cell);
            break;
        case Kind::Dyeing:
            if (finished && tile && tile->occupied()) {
                if (tile->secondColor() != 0 && tile->secondColor() == action.color)
                    tile->set(Property::SecondColor, 0);
                tile->setType(action.color);
            }
            break;
        case Kind::LockBreak:
            if (finished && hasData) lower(*tile, Property::Chain);
            break;
        case Kind::BlockBreak:
            if (finished && hasData) lower(*tile, Property::Stone);
            break;
        case Kind::WaterBreak:
            if (finished && hasData) tile->set(Property::Water, 0);
            break;
        case Kind::IceBreak:
            if (!action.spreadDone) {
                action.spreadDone = true;
                if (hasData) layer.tryIceSpread(cell);
            }
            if (finished && hasData) tile->set(Property::Ice, 0);
            break;
        case Kind::IceSpread:
            break;
        case Kind::SmileSpread:
            if (finished && hasData) tile->set(Property::Slime, 1);
            break;
        case Kind::FireEnergyAdd:
            // Ends when its picture has reached the fire prop, whatever its state.
            if (action.tag == Action::kTagOver) {
                layer.addCombo(6);
                action.state = Action::kStateFinished;
            }
            break;
        case Kind::DeleteByFire:
            if (finished && (!tile || tile->type() != toInt(BallProperty::BlackHole)))
                layer.tryDeleteBubble(cell, GameLayer::FireBall, 1.0f);
            break;
        case Kind::Falling:
        case Kind::Flying:
            break;
    }
    if (action.state == Action::kStateFinished) layer.boardActions.erase(&action);
}

void DestroyItemLogic::runViewAction(GameLayer& layer, GameBoardActionDataSet& action) {
    Bubble* bubble = layer.bubbleAt(action.coord);

    if (action.type == Kind::ColorDeleted) {
        if (action.state == Action::kStateNew) action.state = Action::kStateRunning;
        if (action.delayFrames != 0) return;
        layer.addScore(static_cast<GameLayer::DeleteType>(action.deleteType));
        playSound("sounds/ball_dead_" + std::to_string(std::min(action.comboAtCreation, kComboSounds)) +
                  ".mp3");
        if (auto* plain = dynamic_cast<NormalBubble*>(bubble))
            plain->dieBy(action.deleteType);
        else if (bubble)
            bubble->die();
        return;
    }

    // Every other view acts once, as the action starts.
    if (action.state != Action::kStateNew) return;
    action.state = Action::kStateRunning;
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
            action.color = single->getColor();
            TileData data = tile.data;
            if (data.size() < TileModel::kBytes) data.resize(TileModel::kBytes, 0);
            data[0] = static_cast<uint8_t>(action.color);
            Bubble* plain = BubbleUtils::createBubble(data, action.coord.row, action.coord.col);
            if (plain && layer.bubbleLayer) {
                plain->setPosition(single->position());
                layer.bubbleLayer->add(plain, single->z(), single->tag());
            }
            single->detach(true);
            playSound("sounds/pop_colorchange.mp3");
            break;
        }
        case Kind::Dyeing:
            if (!bubble) break;
            if (engine::SheetFrame* frame = BubbleUtils::createColorSpriteFrame(action.color)) {
                bubble->setSpriteFrame(frame);
                bubble->setTypeId(action.color);
            }
            if (const int second = tile.secondColor(); second != 0 && second == action.color)
                bubble->removePropertySprite(toInt(Property::SecondColor), second);
            playSound("sounds/pop_colorchange.mp3");
            break;
        case Kind::LockBreak: {
            if (!bubble) break;
            const int level = tile.get(Property::Chain);
            bubble->removePropertySprite(toInt(Property::Chain), level);
            if (level == 2) addOverlay(*bubble, toInt(Property::Chain), 1);
            break;
        }
        case Kind::BlockBreak: {
            const int level = tile.get(Property::Stone);
            if (!bubble || level == 0) break;
            bubble->removePropertySprite(toInt(Property::Stone), level);
            playSound("sounds/dead_stone.mp3");
            if (level == 2) addOverlay(*bubble, toInt(Property::Stone), 1);
            break;
        }
        case Kind::WaterBreak:
            if (bubble) bubble->removePropertySprite(toInt(Property::Water), tile.get(Property::Water));
            break;
        case Kind::IceBreak:
            if (bubble) bubble->removePropertySprite(toInt(Property::Ice), tile.get(Property::Ice));
            break;
        case Kind::IceSpread:
            if (bubble) addOverlay(*bubble, toInt(Property::Ice), 1);
            break;
        case Kind::SmileSpread:
            if (bubble) addOverlay(*bubble, toInt(Property::Slime), 1);
            break;
        case Kind::FireEnergyAdd:
            layer.flyFireEnergy(action);
            break;
        case Kind::ColorDeleted:
        case Kind::DeleteByFire:
        case Kind::Falling:
        case Kind::Flying:
            break;
    }
}
