// StableStateMachine: the post-shot board steps, run in a fixed order once the board has come to
// rest: count-downs, water spread, flip gates, add-step bubbles and the turn end (CheckState).
// Before the level's first shot only the turn end runs. The whole chain runs within one call; a step
// that starts board actions does not hold it up, and the turn end stops the chain itself. Only
// bubbles left hanging loose by the steps hold up the turn end: they fall first (CheckState).
#pragma once

#include <functional>
#include <memory>
#include <vector>

class GameLayer;
class StableStateMachine;

class BaseStableState {
public:
    virtual ~BaseStableState() = default;

    // Stores the machine and its layer, then runs init().
    bool initialize(StableStateMachine* machine);
    virtual bool init() { return true; }
    // The base versions reset the completion counter.
    virtual void onEnter();
    virtual void onExit();
    virtual void update(float dt) {}
    virtual void onComplete();
    virtual void onSleep() {}
    virtual BaseStableState* getNextState() const { return next_; }
    virtual void stopUpdate() { stopped_ = true; }
    // Asks the machine for the step after this one and keeps it as the next step.
    virtual BaseStableState* nextState();
    virtual bool isMatched() const { return false; }

    bool isStopped() const { return stopped_; }
    int pendingCompletions() const { return pendingCompletions_; }
    void addPendingCompletion() { ++pendingCompletions_; }

protected:
    StableStateMachine* machine_ = nullptr;
    GameLayer* layer_ = nullptr;
    BaseStableState* next_ = nullptr;

private:
    bool stopped_ = false;
    int pendingCompletions_ = 0;
};

class CountdownState : public BaseStableState {
public:
    void onEnter() override;
    void onExit() override;
    void countdown();
};

class WaterSpreadState : public BaseStableState {
public:
    void onEnter() override;
    void onExit() override;
    void waterSpread();
};

class FlipState : public BaseStableState {
public:
    void onEnter() override;
    void onExit() override;
    void flip();
};

class AddStepState : public BaseStableState {
public:
    void onEnter() override;
    void onExit() override;
    void countdown();
};

class CheckState : public BaseStableState {
public:
    // The turn end; the chain ends here. When bubbles hang loose after the steps before, they fall
    // first and the turn end waits: the next time the board comes to rest this step is matched and
    // runs again.
    void onEnter() override;
    void onExit() override;
    bool isMatched() const override { return waitingForBoard_; }
    void checkGame();

private:
    bool waitingForBoard_ = false;
};

class StableStateMachine {
public:
    static std::unique_ptr<StableStateMachine> create(GameLayer* layer);

    explicit StableStateMachine(GameLayer* layer);
    ~StableStateMachine();
    StableStateMachine(const StableStateMachine&) = delete;
    StableStateMachine& operator=(const StableStateMachine&) = delete;

    // Starts the chain, or continues an unfinished one from the step after the current.
    void onEnter();
    // Ends the current step and clears it.
    void onExit();
    void update(float dt);
    // The first step for null; otherwise the step after the given one, or null after the last or for
    // a step not in the list.
    BaseStableState* getNextState(const BaseStableState* step) const;

    // Kept for completeness; the game does not call them.
    void change(BaseStableState* step);
    void erase(BaseStableState* step);
    void filter();

    GameLayer* getLayer() const { return layer_; }
    BaseStableState* getCurrentState() const { return current_; }
    BaseStableState* getLastState() const { return last_; }
    const std::vector<std::unique_ptr<BaseStableState>>& getSteps() const { return steps_; }

    // Told of every step as the chain makes it current (a trace for diagnostics; may be empty).
    std::function<void(const BaseStableState&)> onStepEntered;

private:
    void run(BaseStableState* step);

    GameLayer* layer_ = nullptr;
    std::vector<std::unique_ptr<BaseStableState>> steps_;
    BaseStableState* last_ = nullptr;
    BaseStableState* current_ = nullptr;
};
