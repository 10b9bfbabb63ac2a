// StateMachine: the three phases of a turn. Waiting for the player to aim and release, a ball in
// flight, and the board resolving after it landed; while the board resolves, the falling phase runs
// the post-shot steps (StableStateMachine) once the board is at rest.
//
// A state asks for a change by setting its pending next state; the machine switches at the start of
// the next update, so a change asked for during a frame takes effect at the start of the next frame.
//
//   waiting  --onShootBegan-->  shooting  --ball placed / onCollisionByLaser-->  falling
//   shooting --onShootFail-->   waiting
//   falling  --onBoardStableBegan--> post-shot steps run at once
//   falling  --onBoardStableEnded--> waiting (touch back on);  --afterRefreshStable--> stays falling
//
// Every other pairing of phase and event is ignored. The machine and its states belong to one
// GameLayer, which does all the actual work.
#pragma once

#include <memory>

class GameLayer;
class StableStateMachine;
class StateMachine;

class GameState {
public:
    virtual ~GameState() = default;

    // Stores the machine; answers whether the state is usable.
    virtual bool init(StateMachine* machine);
    virtual void update(float dt) {}
    // The base versions clear the pending next state.
    virtual void onEnter();
    virtual void onExit();
    virtual void afterRefreshStable() {}
    virtual void onBoardStableBegan() {}
    virtual void onBoardStableEnded() {}
    virtual void onShootBegan() {}
    virtual void onShootFail() {}
    virtual void onCollisionByLaser() {}

    GameState* getNextState() const { return next_; }
    void setNextState(GameState* state) { next_ = state; }
    StateMachine* getMachine() const { return machine_; }
    GameLayer* getLayer() const;

private:
    GameState* next_ = nullptr;
    StateMachine* machine_ = nullptr;
};

class WaitingState : public GameState {
public:
    void onEnter() override;
    void onExit() override;
    void onShootBegan() override;
};

class ShootingState : public GameState {
public:
    // Fires the ball; the layer calls back when it has been placed, which asks for falling.
    void onEnter() override;
    void onExit() override;
    void onShootFail() override;
    void onCollisionByLaser() override;
};

class FallingMatchState : public GameState {
public:
    ~FallingMatchState() override;
    // Creates the post-shot step machine.
    bool init(StateMachine* machine) override;
    // Touch off while the board resolves.
    void onEnter() override;
    void onExit() override;
    // The board's per-frame resolution, then the step machine.
    void update(float dt) override;
    void onBoardStableBegan() override;
    void afterRefreshStable() override;
    void onBoardStableEnded() override;

    StableStateMachine* getStableMachine() const { return stable_.get(); }

private:
    std::unique_ptr<StableStateMachine> stable_;
};

class StateMachine : public std::enable_shared_from_this<StateMachine> {
public:
    static std::shared_ptr<StateMachine> create(GameLayer* layer);

    explicit StateMachine(GameLayer* layer);
    ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Makes the waiting state current (following its pending chain to its end).
    void initState();
    // Every frame: a pending change first, then the current state's update.
    void update(float dt);
    // The same switch done at once.
    void changeState(GameState* state);

    // Events, forwarded to the current state (ignored when there is none).
    void onShootBegan();
    void onShootFail();
    void onCollisionByLaser();
    void onBoardStableBegan();
    void onBoardStableEnded();
    void afterRefreshStable();

    GameState* getCurrentState() const { return current_; }
    GameLayer* getLayer() const { return layer_; }
    FallingMatchState* getFallingState() const { return falling_.get(); }
    WaitingState* getWaitingState() const { return waiting_.get(); }
    ShootingState* getShootingState() const { return shooting_.get(); }

private:
    // The last state of the pending chain that starts at the state.
    static GameState* endOfChain(GameState* state);
    void switchTo(GameState* state);

    GameState* current_ = nullptr;
    GameLayer* layer_ = nullptr;
    std::unique_ptr<FallingMatchState> falling_;
    std::unique_ptr<WaitingState> waiting_;
    std::unique_ptr<ShootingState> shooting_;
};
