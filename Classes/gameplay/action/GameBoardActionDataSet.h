// GameBoardActionDataSet: one pending change of the board after a ball has landed (a bubble
// destroyed, a cover broken, a colour changed, a bubble falling or flying), played out over several
// runner frames so that the model change and its animation stay in step.
//
// Life of an action: new (state 1) -> its view step starts the animation and sets running (2) ->
// every frame the logic step counts delayFrames down; below 0 it becomes finished (3) -> the logic
// step applies the kind's final board change and erases the action from its list. Actions with
// delayFrames 100000 (FireEnergyAdd) or 10000 (Flying) end by their tag instead.
//
//   auto action = GameBoardActionDataSet::create(GameItemActionType::ColorDeleted, 1.0f, {cell});
//   layer->boardActions.append(GameBoardActionArray::kDestroyList, std::move(action));
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/board/IntCoord.h"

// The kind of a board action; 0 and 1 are not used.
enum class GameItemActionType : int {
    ColorDeleted = 2,
    LightingDeleted = 3,
    LavaDeleted = 4,
    SingleColorDeleted = 5,
    RainbowDeleted = 6,
    SmilebombDeleted = 7,
    InkpotDeleted = 8,
    AddStepDeleted = 9,
    BombDeleted = 10,
    Falling = 11,
    Flying = 12,
    Dyeing = 13,
    LockBreak = 14,
    BlockBreak = 15,
    WaterBreak = 16,
    IceBreak = 17,
    IceSpread = 18,
    SmileSpread = 19,
    FireEnergyAdd = 20,
    DeleteByFire = 21,
};

constexpr int toInt(GameItemActionType kind) {
    return static_cast<int>(kind);
}

// The destructions of a bubble: the kinds whose unfinished action means the bubble is already on its
// way out (ColorDeleted to BombDeleted, and DeleteByFire).
constexpr bool isDestruction(GameItemActionType kind) {
    const int k = toInt(kind);
    return (k >= toInt(GameItemActionType::ColorDeleted) && k <= toInt(GameItemActionType::BombDeleted)) ||
           kind == GameItemActionType::DeleteByFire;
}

class GameBoardActionDataSet {
public:
    using Ptr = std::shared_ptr<GameBoardActionDataSet>;

    static constexpr int kStateNew = 1;
    static constexpr int kStateRunning = 2;
    static constexpr int kStateFinished = 3;
    // delayFrames of an action that never runs out in play (it ends by its tag).
    static constexpr int kEndless = 100000;
    static constexpr const char* kTagOver = "over";
    static constexpr const char* kTagFlyOver = "flyOver";

    // The seven factories. Cells: a list gives coord = its first cell and coordTo = its second when it
    // holds exactly two; a list of ints holds (r1, c1[, r2, c2]) and any other count gives null.
    // Delays: a negative delay gives 100000, otherwise the delay truncated toward zero; the factories
    // without a delay give 100000.
    static Ptr create(GameItemActionType kind);
    static Ptr create(GameItemActionType kind, float delay);
    static Ptr create(GameItemActionType kind, float delay, const std::vector<IntCoord>& cells);
    static Ptr create(GameItemActionType kind, float delay, const std::vector<int>& cells);
    static Ptr create(GameItemActionType kind, float delay, const std::pair<IntCoord, IntCoord>& cells);
    static Ptr create(GameItemActionType kind, const std::vector<IntCoord>& cells);
    static Ptr create(GameItemActionType kind, const std::pair<IntCoord, IntCoord>& cells);

    // The frames a delay gives.
    static int framesOf(float delay);

    bool isUnfinished() const { return state == kStateNew || state == kStateRunning; }

    GameItemActionType type = GameItemActionType::ColorDeleted;
    int state = kStateNew;
    int delayFrames = kEndless;
    IntCoord coord = IntCoord::NPOS;
    IntCoord coordTo = IntCoord::NPOS;
    std::string tag;
    int deleteType = 0;  // GameLayer::DeleteType
    bool spreadDone = false;
    int color = 0;
    int level = 0;
    int comboAtCreation = 0;
    // Unique per action in the process: how a callback that may outlive the action finds it again.
    uint64_t serial = 0;

private:
    GameBoardActionDataSet() = default;
    static Ptr make(GameItemActionType kind, int frames, IntCoord coord, IntCoord coordTo);
};
