#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "../board/BoardText.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/state/StableStateMachine.h"
#include "gameplay/state/StateMachine.h"
#include "testing/harness.h"

namespace {

// The turn machine of a bare layer (a one-bubble board, no nodes), stepped by the layer's own
// per-frame update. The board keeps a colour and the shots last, so every turn end plays on.
class TurnMachine : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = GameLayer::create();
        ASSERT_NE(layer, nullptr);
        layer->levelModel = std::shared_ptr<LevelModel>(boardtext::parseModel("1"));
        layer->rowCount = 1;
        layer->remainingbubble = 100;
        stage()->add(layer);
        layer->startUpdates();
        machine()->initState();
    }

    StateMachine* machine() { return layer->stateMachine.get(); }

    std::string phase() {
        GameState* current = machine()->getCurrentState();
        if (current == machine()->getWaitingState()) return "waiting";
        if (current == machine()->getShootingState()) return "shooting";
        if (current == machine()->getFallingState()) return "falling";
        return "none";
    }

    // The phase after each of n frames.
    std::vector<std::string> phasesOver(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            frames().step();
            out.push_back(phase());
        }
        return out;
    }

    // Holds the board unresolved, so the falling phase waits for the events a test sends.
    void holdBoard() {
        layer->boardResolving = false;
        layer->boardStable = false;
        layer->stableNotified = false;
    }

    GameLayer* layer = nullptr;
};

using Phases = std::vector<std::string>;

TEST_F(TurnMachine, StartsWaitingAndSwitchesAtTheStartOfTheNextFrame) {
    EXPECT_EQ(phase(), "waiting");
    machine()->onShootBegan();
    EXPECT_EQ(phase(), "waiting");
    // Shooting from the next frame; without an aim path the shot fails and the frame after is waiting.
    EXPECT_EQ(phasesOver(3), Phases({"shooting", "waiting", "waiting"}));
    EXPECT_TRUE(layer->isTouchOn());
}

TEST_F(TurnMachine, TheLaterRequestOfAFrameWinsAndTheSwitchHappensOnce) {
    machine()->onShootBegan();
    machine()->onShootBegan();
    frames().step();
    ASSERT_EQ(phase(), "shooting");
    holdBoard();
    // The failed shot asked for waiting at entry; the laser hit in the same frame overrides it.
    machine()->onCollisionByLaser();
    EXPECT_EQ(phasesOver(3), Phases({"falling", "falling", "falling"}));
    // The falling phase switched touch off once.
    EXPECT_EQ(layer->touchDisableStack.size(), 1u);
}

TEST_F(TurnMachine, OnlyTheWaitingPhaseTakesARelease) {
    machine()->onShootBegan();
    frames().step();
    holdBoard();
    machine()->onCollisionByLaser();
    frames().step();
    ASSERT_EQ(phase(), "falling");
    machine()->onShootBegan();
    machine()->onShootFail();
    EXPECT_EQ(phasesOver(2), Phases({"falling", "falling"}));
}

TEST_F(TurnMachine, BoardAtRestRunsTheTurnEndAndTheNextTurnWaitsWithTouchOn) {
    machine()->onShootBegan();
    frames().step();
    machine()->onCollisionByLaser();
    // Falling: the board is at rest in its first frame, the turn end plays on, waiting follows.
    EXPECT_EQ(phasesOver(3), Phases({"falling", "waiting", "waiting"}));
    EXPECT_TRUE(layer->stableNotified);
    EXPECT_TRUE(layer->isTouchOn());
}

TEST_F(TurnMachine, AfterRefreshStableKeepsTheFallingPhaseUntilTheBoardIsReleased) {
    machine()->onShootBegan();
    frames().step();
    holdBoard();
    machine()->onCollisionByLaser();
    frames().step();
    StableStateMachine* steps = machine()->getFallingState()->getStableMachine();
    machine()->afterRefreshStable();
    EXPECT_EQ(steps->getCurrentState(), nullptr);
    EXPECT_EQ(phasesOver(5), Phases(5, "falling"));
    EXPECT_FALSE(layer->isTouchOn());
    // A continue releases the board: waiting from the next frame, touch back on.
    machine()->onBoardStableEnded();
    EXPECT_TRUE(layer->isTouchOn());
    EXPECT_EQ(phasesOver(1), Phases({"waiting"}));
}

// --- The post-shot chain ---

class PostShotChain : public TurnMachine {
protected:
    std::vector<std::string> trace;

    void SetUp() override {
        TurnMachine::SetUp();
        StableStateMachine* steps = machine()->getFallingState()->getStableMachine();
        steps->onStepEntered = [this](const BaseStableState& step) {
            if (typeid(step) == typeid(CountdownState)) trace.push_back("countdown");
            if (typeid(step) == typeid(WaterSpreadState)) trace.push_back("water");
            if (typeid(step) == typeid(FlipState)) trace.push_back("flip");
            if (typeid(step) == typeid(AddStepState)) trace.push_back("addstep");
            if (typeid(step) == typeid(CheckState)) trace.push_back("check");
        };
        machine()->onShootBegan();
        frames().step();
        holdBoard();
        machine()->onCollisionByLaser();
        frames().step();
    }
};

TEST_F(PostShotChain, AfterAShotEveryStepRunsInOrderWithinOneCall) {
    layer->bubbleShot = true;
    machine()->onBoardStableBegan();
    EXPECT_EQ(trace, std::vector<std::string>({"countdown", "water", "flip", "addstep", "check"}));
    // The turn end released the board: the chain is over.
    EXPECT_EQ(machine()->getFallingState()->getStableMachine()->getCurrentState(), nullptr);
    EXPECT_EQ(phasesOver(1), Phases({"waiting"}));
}

TEST_F(PostShotChain, BeforeTheFirstShotOnlyTheTurnEndRuns) {
    layer->bubbleShot = false;
    machine()->onBoardStableBegan();
    EXPECT_EQ(trace, std::vector<std::string>({"check"}));
}

TEST_F(PostShotChain, ChainSteps) {
    const StableStateMachine* steps = machine()->getFallingState()->getStableMachine();
    ASSERT_EQ(steps->getSteps().size(), 5u);
    for (const auto& step : steps->getSteps())
        EXPECT_NE(step, nullptr);
    EXPECT_EQ(steps->getLastState(), steps->getSteps().back().get());
    EXPECT_EQ(steps->getNextState(nullptr), steps->getSteps().front().get());
    EXPECT_EQ(steps->getNextState(steps->getLastState()), nullptr);
    static_assert(std::has_virtual_destructor_v<GameState>);
}

}  // namespace
