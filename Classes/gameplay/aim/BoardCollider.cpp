#include "gameplay/aim/BoardCollider.h"

#include <algorithm>
#include <cmath>

#include "gameplay/bubble/Circle.h"

namespace {

constexpr int kLastCol = LevelModel::kCols - 1;

float squaredDistance(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

IntCoord BoardCollider::getCollinsion(engine::Vec2 point) const {
    const Circle shot(point, kShotRadius);
    // The sum exactly as Circle::intersectsCircle forms it: a cell whose centre lies this far from the
    // point along one axis cannot be hit (a float distance is never below either of its legs).
    const float reach = kShotRadius + kCellRadius;
    const float cellStep = static_cast<float>(BoardGeometry::kCellWidth);
    // A row can be hit only when its centre lies within reach of the point in y, less than 0.78 rows;
    // rows are a whole row apart, so only the rows next to `at` (the row the point's y falls on)
    // are tried, lowest first as before. What is tried is tested as before.
    const float at = static_cast<float>(geometry_.levelRows + geometry_.rowOffset) -
                     (point.y - static_cast<float>(geometry_.baseY)) / BoardGeometry::kRowHeight;
    if (!(at > static_cast<float>(windowTop() - 3) && at < static_cast<float>(rowCount_ + 3)))
        return IntCoord::NPOS;
    const int nearest = static_cast<int>(std::floor(at + 0.5f));
    const int lowest = std::min(rowCount_, nearest + 2);
    const int highest = std::max(windowTop(), nearest - 2);
    for (int row = lowest; row >= highest; --row) {
        const float rowY = geometry_.worldPosition(row, 0).y;
        if (std::fabs(point.y - rowY) >= reach) continue;
        // Likewise along the row: only the cells next to the column the point's x falls on, and the
        // outer cells through their circles one cell beyond the walls, can be hit.
        const float atCol = (point.x - geometry_.cellX(row, 0)) / cellStep;
        if (!(atCol > -4.0f && atCol < static_cast<float>(LevelModel::kCols + 3))) continue;
        const int nearCol = static_cast<int>(std::floor(atCol + 0.5f));
        const int lastCol = std::min(kLastCol, nearCol + 2);
        for (int col = std::max(0, nearCol - 2); col <= lastCol; ++col) {
            if (!model_.tileAt(row, col).occupied()) continue;
            engine::Vec2 centre = geometry_.worldPosition(row, col);
            if (Circle(centre, kCellRadius).intersectsCircle(shot)) return {row, col};
            // The walls: a circle one cell further out also counts for the outer cells.
            if (col == kLastCol) {
                centre.x += cellStep;
                if (Circle(centre, kCellRadius).intersectsCircle(shot)) return {row, col};
            } else if (col == 0) {
                centre.x -= cellStep;
                if (Circle(centre, kCellRadius).intersectsCircle(shot)) return {row, col};
            }
        }
    }
    return IntCoord::NPOS;
}

IntCoord BoardCollider::getCollinsionLine(engine::Vec2 point) const {
    const Circle shot(point, kTopRowShotRadius);
    IntCoord best = IntCoord::NPOS;
    float bestDistance = 0;
    for (int col = 0; col < LevelModel::kCols; ++col) {
        if (model_.tileAt(0, col).occupied()) continue;
        const engine::Vec2 centre = geometry_.worldPosition(0, col);
        bool reached = Circle(centre, kCellRadius).intersectsCircle(shot);
        if (!reached && (col == 0 || col == kLastCol)) {
            const float out = col == 0 ? -kCellRadius : kCellRadius;
            reached = Circle({centre.x + out, centre.y}, kCellRadius).intersectsCircle(shot);
        }
        if (!reached) continue;
        const float distance = squaredDistance(centre, point);
        if (best.isNpos() || distance < bestDistance) {
            best = {0, col};
            bestDistance = distance;
        }
    }
    return best;
}

IntCoord BoardCollider::getPlaceCoord(const IntCoord& hit, engine::Vec2 from, engine::Vec2 to) const {
    if (hit.row < 0 || hit.col < 0) {
        const IntCoord top = getCollinsionLine(to);
        return top.row >= 0 && top.col >= 0 ? top : IntCoord::NPOS;
    }
    const float hitX = geometry_.worldPosition(hit).x;
    const bool passedCentre = (to.x > from.x && to.x > hitX) || (to.x < from.x && to.x < hitX);
    const Circle ball(to, kCellRadius);
    IntCoord best = IntCoord::NPOS;
    float bestDistance = 0;
    for (const IntCoord& offset : model_.neibourCoords(hit.row, 1)) {
        if (passedCentre && offset.row == 0) continue;
        const IntCoord cell = hit + offset;
        // Rows past the grid are no cells to land in.
        if (!LevelModel::isValidCoord(cell) || model_.tileAt(cell).occupied()) continue;
        const engine::Vec2 centre = geometry_.worldPosition(cell);
        bool reached = Circle(centre, kCellRadius).intersectsCircle(ball);
        if (!reached) {
            const bool odd = BoardGeometry::isOddRow(cell.row);
            if (cell.col == kLastCol && !odd) {
                reached = Circle({centre.x + kCellRadius, centre.y}, kCellRadius).intersectsCircle(ball);
            } else if (cell.col == 0 && odd) {
                reached = Circle({centre.x - kCellRadius, centre.y}, kCellRadius).intersectsCircle(ball);
            }
        }
        if (!reached) continue;
        const float distance = squaredDistance(centre, to);
        if (best.isNpos() || distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    if (best.isNpos() && hit.row == LevelModel::kRows - 1) best = nearestFreeNeighbour(hit, to);
    return best;
}

IntCoord BoardCollider::nearestFreeNeighbour(const IntCoord& hit, engine::Vec2 to) const {
    IntCoord best = IntCoord::NPOS;
    float bestDistance = 0;
    for (const IntCoord& offset : model_.neibourCoords(hit.row, 1)) {
        const IntCoord cell = hit + offset;
        if (!LevelModel::isValidCoord(cell) || model_.tileAt(cell).occupied()) continue;
        const float distance = squaredDistance(geometry_.worldPosition(cell), to);
        if (best.isNpos() || distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

LevelModel::CellList BoardCollider::fireBallCells(engine::Vec2 point) const {
    LevelModel::CellList cells;
    const IntCoord centre = geometry_.worldConverToIntCoord(point);
    const Circle fire(point, kFireRadius);
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            const IntCoord cell{centre.row + dr, centre.col + dc};
            if (!LevelModel::isValidCoord(cell)) continue;
            const TileModel& tile = model_.tileAt(cell);
            if (!tile.occupied() || tile.searchMark != 0) continue;
            const int type = tile.type();
            if (type == toInt(BallProperty::Rock) || type == toInt(BallProperty::SingleColor)) continue;
            if (!Circle(geometry_.worldPosition(cell), kFireCellRadius).intersectsCircle(fire)) continue;
            cells.push_back(cell);
        }
    }
    return cells;
}
