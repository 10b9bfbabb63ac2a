// GameLayer: the board view. The bubble nodes built from the board model, the rope above the top
// row, lookups of a cell's node by its tag, and the lightning prop.
#include "engine/nodes/sprite.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/bubble/LightingBubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/RandomObject.h"

namespace {

// Upper limit on the bubbles one use of the prop turns into lightning, each in a different row.
constexpr int kLightningRows = 3;

}  // namespace

void GameLayer::initBubblePool() {
    BubbleUtils::initBubblePool();
}

// Builds the nodes from the model as it stands. levelModel and rowCount must be set beforehand,
// since the model is used here without a check.
void GameLayer::addBubbleLayer() {
    bubbleLayer = engine::Node::create();
    baseY = BoardGeometry::computeBaseY(contentSize().height, rowCount);
    const BoardGeometry board = geometry();
    for (int row = 0; row < rowCount; ++row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const TileModel& tile = levelModel->tileAt(row, col);
            if (!tile.occupied()) continue;
            // A tile whose bubble cannot be made stays without a node.
            Bubble* bubble = BubbleUtils::createBubble(tile.data, row, col);
            if (!bubble) continue;
            bubble->setPosition(board.localPosition(row, col));
            // The tag is the only link from a cell to its node: bubbleNodeAt finds the child by
            // it, so whatever replaces a bubble must carry the same tag.
            bubbleLayer->add(bubble, 0, BoardGeometry::cellTag(row, col));
        }
    }
    ropeSprite = engine::Sprite::withFrameName(kRopeFrame);
    if (ropeSprite) {
        const float y =
            ropeHeight() + 15.0f + static_cast<float>(baseY + BoardGeometry::kRowHeight * rowCount);
        ropeSprite->setPosition(contentSize().width * 0.5f, y);
        bubbleLayer->add(ropeSprite);
    }
    // A short board starts one row lower, and rowOffset records that shift. updateBottomlineUp
    // counts it in: with fewer than 10 model rows and rowOffset -1 it tests 11 < bottom + 2, so
    // the board scrolls up once bottom reaches 10.
    if (rowCount <= 9) {
        rowOffset = -1;
        bubbleLayer->setY(-BoardGeometry::kRowHeight);
    }
    updateAimLineTop();
    add(bubbleLayer, 1);
}

// Works in two passes: first it gathers the columns that qualify in each row, then it draws up to
// three rows at random and one column in each.
void GameLayer::useLightingProp(bool animate) {
    if (!levelModel || !bubbleLayer) return;
    // Rows R down to 0 (R + 1 rows, the first the empty row below the board), bottom row first.
    std::vector<std::vector<int>> rows;
    std::vector<int> rowIndex;
    for (int row = rowCount; row >= 0; --row) {
        std::vector<int> cols;
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const TileModel& tile = levelModel->tileAt(row, col);
            if (!tile.occupied()) continue;
            // Only bubbles showing a colour, by their type or by a second colour, can be turned.
            if (!isColor(tile.type()) && tile.secondColor() == 0) continue;
            // No slime, stone, water, fire, chain, ice, laser or blocking; the gate not closed.
            if (!tile.acceptsSpread()) continue;
            cols.push_back(col);
        }
        // Rows without a candidate are left out, so the column draw below never takes a remainder
        // by zero. rows and rowIndex grow together, entry for entry.
        if (cols.empty()) continue;
        rows.push_back(std::move(cols));
        rowIndex.push_back(row);
    }
    // The loop ends early when fewer than three rows have candidates.
    for (int n = 0; n < kLightningRows && !rows.empty(); ++n) {
        // The remainder turns the random number into an index: 17 with 5 rows left picks entry 2.
        const size_t pick = static_cast<size_t>(random->rand()) % rows.size();
        const std::vector<int>& cols = rows[pick];
        const IntCoord cell{rowIndex[pick], cols[static_cast<size_t>(random->rand()) % cols.size()]};
        if (Bubble* old = bubbleAt(cell)) {
            TileModel* tile = levelModel->tile(cell);
            // The tile is changed before the new bubble is made, because createBubble builds from
            // the tile's data.
            tile->setType(toInt(BallProperty::Lighting));
            tile->set(Property::SecondColor, 0);
            Bubble* created = BubbleUtils::createBubble(tile->data, cell.row, cell.col);
            if (auto* lightning = dynamic_cast<LightingBubble*>(created)) {
                lightning->setPosition(old->position());
                // The new node takes over the old one's place, z order and tag, so lookups by cell
                // find the lightning once the old node is detached.
                bubbleLayer->add(lightning, old->z(), old->tag());
                if (animate) lightning->show();
            }
            old->detach(true);
        }
        // The used row leaves both lists at the same index, which keeps them in step and stops a
        // row from being drawn twice.
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(pick));
        rowIndex.erase(rowIndex.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

// Redraws one cell from its tile: an occupied tile gets a newly made bubble, an empty one just
// loses its node.
void GameLayer::showCellAnew(const IntCoord& cell) {
    if (!levelModel || !bubbleLayer) return;
    // The old node is looked up before the new one is added, since afterwards two children would
    // carry the same tag.
    Bubble* old = bubbleAt(cell);
    const TileModel& tile = levelModel->tileAt(cell);
    if (Bubble* fresh =
            tile.occupied() ? BubbleUtils::createBubble(tile.data, cell.row, cell.col) : nullptr) {
        fresh->setPosition(convertToLocalPosition(cell));
        bubbleLayer->add(fresh, old ? old->z() : 0, BoardGeometry::cellTag(cell));
    }
    if (old) old->detach(true);
}

engine::Node* GameLayer::bubbleNodeAt(const IntCoord& cell) const {
    // Without a bubble layer the result is null, as it is for a cell with no node.
    return bubbleLayer ? bubbleLayer->childByTag(BoardGeometry::cellTag(cell)) : nullptr;
}

Bubble* GameLayer::bubbleAt(const IntCoord& cell) const {
    // The cast yields null both for a missing node and for one that is not a Bubble, so callers
    // need a single null check.
    return dynamic_cast<Bubble*>(bubbleNodeAt(cell));
}
