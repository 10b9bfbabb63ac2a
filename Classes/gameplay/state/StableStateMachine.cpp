/*
 * Runs a fixed chain of steps once the board has come to rest: countdown, water spread, flip,
 * added steps, then the turn-end check. The machine owns the steps, and each does its work by
 * calling the play layer. On entry the first four also record their successor, which lets run()
 * pass straight through them, while the check records none and so ends the run. The layer may call
 * back into the machine during a step, so current_ can become null in the middle of run().
 */
#include "gameplay/state/StableStateMachine.h"

#include <algorithm>

#include "gameplay/layer/GameLayer.h"

// ---- BaseStableState ----

bool BaseStableState::initialize(StableStateMachine* machine) {
    // Machine and layer are set before init(), so a step's own init() can use them. The result
    // decides whether the step joins the chain.
    machine_ = machine;
    layer_ = machine ? machine->getLayer() : nullptr;
    return init();
}

void BaseStableState::onEnter() {
    pendingCompletions_ = 0;
}

void BaseStableState::onExit() {
    pendingCompletions_ = 0;
}

void BaseStableState::onComplete() {
    // Never drops below zero, so a surplus completion does no harm.
    if (pendingCompletions_ > 0) --pendingCompletions_;
}

// Looked up in the machine's list on each call, so the answer follows steps that were erased.
BaseStableState* BaseStableState::nextState() {
    next_ = machine_ ? machine_->getNextState(this) : nullptr;
    return next_;
}

// ---- The steps ----

void CountdownState::onEnter() {
    BaseStableState::onEnter();
    next_ = nullptr;
    countdown();
    nextState();
}

void CountdownState::onExit() {
    BaseStableState::onExit();
    next_ = nullptr;
}

void CountdownState::countdown() {
    if (layer_) layer_->tryCountdown();
}

void WaterSpreadState::onEnter() {
    BaseStableState::onEnter();
    next_ = nullptr;
    waterSpread();
    nextState();
}

void WaterSpreadState::onExit() {
    BaseStableState::onExit();
    next_ = nullptr;
}

void WaterSpreadState::waterSpread() {
    if (layer_) layer_->tryWaterSpread();
}

void FlipState::onEnter() {
    BaseStableState::onEnter();
    next_ = nullptr;
    flip();
    nextState();
}

void FlipState::onExit() {
    BaseStableState::onExit();
    next_ = nullptr;
}

void FlipState::flip() {
    if (layer_) layer_->updateFlipProperty();
}

void AddStepState::onEnter() {
    BaseStableState::onEnter();
    next_ = nullptr;
    countdown();
    nextState();
}

void AddStepState::onExit() {
    BaseStableState::onExit();
    next_ = nullptr;
}

void AddStepState::countdown() {
    if (layer_) layer_->tryFlipAddStep();
}

void CheckState::onEnter() {
    BaseStableState::onEnter();
    next_ = nullptr;
    // The steps before may have changed what holds bubbles up (a cloud counted down to rock): what
    // hangs loose now falls first, and the turn end waits until the board is at rest again.
    waitingForBoard_ = layer_ && layer_->dropLooseBubbles();
    // When bubbles fall, the check is put off and the step stays current. No successor is recorded
    // in either case, so the chain stops here.
    if (!waitingForBoard_) checkGame();
}

void CheckState::onExit() {
    BaseStableState::onExit();
    next_ = nullptr;
    waitingForBoard_ = false;
}

void CheckState::checkGame() {
    if (layer_) layer_->checkGameState();
}

// ---- StableStateMachine ----

std::unique_ptr<StableStateMachine> StableStateMachine::create(GameLayer* layer) {
    return std::make_unique<StableStateMachine>(layer);
}

StableStateMachine::StableStateMachine(GameLayer* layer) : layer_(layer) {
    auto add = [this](std::unique_ptr<BaseStableState> step) {
        // A step that fails to initialise is left out of the list.
        if (step->initialize(this)) steps_.push_back(std::move(step));
    };
    // The order of these calls is the order of the chain.
    add(std::make_unique<CountdownState>());
    add(std::make_unique<WaterSpreadState>());
    add(std::make_unique<FlipState>());
    add(std::make_unique<AddStepState>());
    auto check = std::make_unique<CheckState>();
    if (check->initialize(this)) {
        // The raw pointer is taken before the move, which empties check. It remains valid because
        // the list owns the step.
        last_ = check.get();
        steps_.push_back(std::move(check));
    }
}

StableStateMachine::~StableStateMachine() {
    current_ = nullptr;
    layer_ = nullptr;
}

void StableStateMachine::onEnter() {
    // A matching step is entered on its own, and the chain below is not run.
    for (const auto& step : steps_) {
        if (!step->isMatched()) continue;
        step->onEnter();
        if (current_) current_->stopUpdate();
        return;
    }
    BaseStableState* start = nullptr;
    if (current_) {
        // A chain left unfinished goes on after its current step.
        start = current_->getNextState();
    } else if (layer_ && layer_->bubbleShot) {
        start = getNextState(nullptr);
    } else {
        // The board came to rest before the level's first shot: only the turn end runs.
        start = last_;
    }
    run(start);
}

// A null step does nothing. A step without a successor stays current and is not exited here; that
// is left to onExit() or change().
void StableStateMachine::run(BaseStableState* step) {
    while (step) {
        // Set before the step is entered, so an onExit() called by the layer during the step finds
        // it and clears it.
        current_ = step;
        if (onStepEntered) onStepEntered(*step);
        step->onEnter();
        // The turn end clears the chain through the layer (afterRefreshStable, onBoardStableEnded).
        if (!current_) return;
        // Read before onExit(), since the steps clear their successor there.
        BaseStableState* next = current_->getNextState();
        if (!next) return;
        current_->onExit();
        step = next;
    }
}

void StableStateMachine::onExit() {
    BaseStableState* step = current_;
    // Cleared before the step's own onExit(), so a nested call finds nothing left to exit.
    current_ = nullptr;
    if (step) step->onExit();
}

void StableStateMachine::update(float dt) {
    if (current_) current_->update(dt);
}

// Null asks for the first step. The last step and a step not in the list both give null: after
// AddStepState comes CheckState, and after CheckState nothing.
BaseStableState* StableStateMachine::getNextState(const BaseStableState* step) const {
    if (!step) return steps_.empty() ? nullptr : steps_.front().get();
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].get() == step) return i + 1 < steps_.size() ? steps_[i + 1].get() : nullptr;
    }
    return nullptr;
}

// Enters just this one step: it neither reports to onStepEntered nor goes on to the successor, as
// run() does.
void StableStateMachine::change(BaseStableState* step) {
    if (current_) current_->onExit();
    current_ = step;
    if (step) step->onEnter();
}

void StableStateMachine::erase(BaseStableState* step) {
    auto it = std::find_if(steps_.begin(), steps_.end(), [step](const auto& s) { return s.get() == step; });
    if (it == steps_.end()) return;
    // Erasing destroys the step, so the raw pointers to it are dropped first. Its onExit() is not
    // called.
    if (current_ == step) current_ = nullptr;
    if (last_ == step) last_ = nullptr;
    steps_.erase(it);
}

void StableStateMachine::filter() {
    // Removes empty entries only and keeps the order of the rest, on which getNextState() depends.
    steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
}
