// BoardCollider: the circle tests with which a shot meets the board, in the play layer's space.
// The aim line asks it, step by step, which bubble a ball at a point touches; the landing ghost and
// the shot ask it which free cell the ball takes. Both read the same answers, so the cell the player
// is shown is the cell the ball lands in.
//
// Only the window of rows from rowCount up to max(rowCount - 11, 0) is searched for bubbles: the
// part of the board on screen. A view of the board, cheap to make: it holds references.
#pragma once

#include "engine/core/math.h"
#include "gameplay/board/IntCoord.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/BoardGeometry.h"

class BoardCollider {
public:
    static constexpr float kCellRadius = 31.0f;
    // Radius of a ball tested against the bubbles it passes.
    static constexpr float kShotRadius = 10.85f;
    // Radius of a ball snapping into the top row.
    static constexpr float kTopRowShotRadius = 24.8f;
    static constexpr int kWindowRows = 11;

    BoardCollider(const LevelModel& model, const BoardGeometry& geometry, int rowCount)
        : model_(model), geometry_(geometry), rowCount_(rowCount) {}

    // The first bubble, lowest row first and then the smaller column, whose centre is nearer than
    // 41.85 to the point; bubbles in the outer columns also answer through a circle one cell beyond
    // the wall. NPOS when none.
    IntCoord getCollinsion(engine::Vec2 point) const;

    // The free cell of row 0 nearest to the point among those within 55.8 of it (the outer free cells
    // also through a circle 31 beyond the wall); NPOS when none.
    IntCoord getCollinsionLine(engine::Vec2 point) const;

    // The landing cell of a ball that hit a bubble, coming from `from` and stopping at `to`: the free
    // neighbour of the hit cell nearest to `to` within two radii of it. A ball that has passed the hit
    // cell's centre sideways never takes a neighbour in the hit cell's row. With no hit cell, the top
    // row is tried. NPOS when no cell qualifies. The landing never leaves the board: a ball that hit
    // a bubble of the last row (100) and finds no such cell takes the free neighbour inside the board
    // nearest to `to`; NPOS only when it has none.
    IntCoord getPlaceCoord(const IntCoord& hit, engine::Vec2 from, engine::Vec2 to) const;

    // The cells a fire ball at the point burns: of the 3 x 3 block of rows and columns around the cell
    // under the point, each occupied cell not yet search-marked, neither rock nor single colour, whose
    // centre lies farther than 21.7 and nearer than 40.3 from the point; block order (rows, then
    // columns, ascending). Marks nothing: the caller marks what it burns.
    LevelModel::CellList fireBallCells(engine::Vec2 point) const;
    static constexpr float kFireCellRadius = 9.3f;
    static constexpr float kFireRadius = 31.0f;

    int windowTop() const { return rowCount_ - kWindowRows > 0 ? rowCount_ - kWindowRows : 0; }

private:
    // The free neighbour of the cell inside the board nearest to the point, or NPOS.
    IntCoord nearestFreeNeighbour(const IntCoord& hit, engine::Vec2 to) const;

    const LevelModel& model_;
    const BoardGeometry& geometry_;
    int rowCount_;
};
