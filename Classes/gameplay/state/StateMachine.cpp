/*
 * Moves a turn between waiting, shooting and falling by passing board events to whichever state is
 * current. That state answers by recording a pending next state, and the following update reads
 * the record and switches. A switch runs the old state's exit and then the new state's entry; both
 * clear their own record, so a request is used once. Until initState or changeState has made a
 * state current, events and updates do nothing.
 */
#include "gameplay/state/StateMachine.h"

#include "engine/services/log.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/state/StableStateMachine.h"

// ---- GameState ----

bool GameState::init(StateMachine* machine) {
    machine_ = machine;
    return true;
}

void GameState::onEnter() {
    next_ = nullptr;
}

void GameState::onExit() {
    next_ = nullptr;
}

GameLayer* GameState::getLayer() const {
    return machine_ ? machine_->getLayer() : nullptr;
}

// ---- WaitingState ----

void WaitingState::onEnter() {
    GameState::onEnter();
}

void WaitingState::onExit() {
    GameState::onExit();
}

void WaitingState::onShootBegan() {
    setNextState(getMachine()->getShootingState());
}

// ---- ShootingState ----

void ShootingState::onEnter() {
    // The base entry clears the pending state, so it has to run before the shot: a callback
    // arriving while shootBubble is still running would otherwise lose its request.
    GameState::onEnter();
    GameLayer* layer = getLayer();
    if (!layer) return;
    // The flight may end after the layer is gone: the callback holds the machine weakly, and asks only
    // while this state is still the current one.
    std::weak_ptr<StateMachine> machine = getMachine()->weak_from_this();
    layer->shootBubble([this, machine] {
        // The lock keeps the machine, and with it this state, alive until the callback returns, so
        // the captured this is used only after the lock has succeeded.
        const std::shared_ptr<StateMachine> alive = machine.lock();
        if (alive && alive->getCurrentState() == this) setNextState(alive->getFallingState());
    });
}

void ShootingState::onExit() {
    GameState::onExit();
}

void ShootingState::onShootFail() {
    setNextState(getMachine()->getWaitingState());
}

void ShootingState::onCollisionByLaser() {
    setNextState(getMachine()->getFallingState());
}

// ---- FallingMatchState ----

FallingMatchState::~FallingMatchState() = default;

bool FallingMatchState::init(StateMachine* machine) {
    if (!GameState::init(machine)) return false;
    // Runs inside the machine's constructor. The layer can be read because the initialiser list
    // has set it, but the waiting and shooting states do not exist yet.
    stable_ = StableStateMachine::create(machine->getLayer());
    return stable_ != nullptr;
}

void FallingMatchState::onEnter() {
    if (GameLayer* layer = getLayer()) layer->setTouchEnabled(false);
    GameState::onEnter();
}

void FallingMatchState::onExit() {
    GameState::onExit();
}

void FallingMatchState::update(float dt) {
    if (GameLayer* layer = getLayer()) layer->fallingMatchUpdate(dt);
    stable_->update(dt);
}

void FallingMatchState::onBoardStableBegan() {
    stable_->onEnter();
}

void FallingMatchState::afterRefreshStable() {
    stable_->onExit();
}

void FallingMatchState::onBoardStableEnded() {
    setNextState(getMachine()->getWaitingState());
    stable_->onExit();
    if (GameLayer* layer = getLayer()) layer->setTouchEnabled(true);
}

// ---- StateMachine ----

std::shared_ptr<StateMachine> StateMachine::create(GameLayer* layer) {
    auto machine = std::make_shared<StateMachine>(layer);
    // A constructor cannot return a failure, so a state whose init failed is left null and
    // detected here.
    if (!machine->falling_ || !machine->waiting_ || !machine->shooting_) return nullptr;
    return machine;
}

StateMachine::StateMachine(GameLayer* layer) : layer_(layer) {
    // Created in this order: the falling state's initialisation creates the step machine.
    auto falling = std::make_unique<FallingMatchState>();
    if (falling->init(this)) falling_ = std::move(falling);
    auto waiting = std::make_unique<WaitingState>();
    if (waiting->init(this)) waiting_ = std::move(waiting);
    auto shooting = std::make_unique<ShootingState>();
    if (shooting->init(this)) shooting_ = std::move(shooting);
}

StateMachine::~StateMachine() = default;

// Needs a non-null state. If waiting points to shooting and shooting to falling, two hops give
// falling; shooting is passed over without entry or exit, so no ball is fired.
GameState* StateMachine::endOfChain(GameState* state) {
    // States only point at the machine's three states; a cycle would be a fault, so stop after three.
    for (int hops = 0; hops < 3 && state->getNextState(); ++hops)
        state = state->getNextState();
    return state;
}

void StateMachine::switchTo(GameState* state) {
    GameState* previous = current_;
    if (previous) previous->onExit();
    // Current first: events that the new state's entry raises reach the new state.
    current_ = state;
    if (state) state->onEnter();
}

void StateMachine::initState() {
    if (!waiting_) return;
    switchTo(endOfChain(waiting_.get()));
}

void StateMachine::update(float dt) {
    // The chain is followed before switchTo clears the record. The state entered here is also
    // updated in this frame, but a request made by its entry waits for the next one.
    if (current_ && current_->getNextState()) switchTo(endOfChain(current_));
    if (current_) current_->update(dt);
}

void StateMachine::changeState(GameState* state) {
    if (!state) return;
    // Passing the current state with nothing pending makes it exit and enter again.
    switchTo(endOfChain(state));
}

void StateMachine::onShootBegan() {
    if (current_) current_->onShootBegan();
}

void StateMachine::onShootFail() {
    if (current_) current_->onShootFail();
}

void StateMachine::onCollisionByLaser() {
    if (current_) current_->onCollisionByLaser();
}

void StateMachine::onBoardStableBegan() {
    if (current_) current_->onBoardStableBegan();
}

void StateMachine::onBoardStableEnded() {
    if (current_) current_->onBoardStableEnded();
}

void StateMachine::afterRefreshStable() {
    if (current_) current_->afterRefreshStable();
}
