// The finite actions of the catalogue: Timed (progress over a duration), Instant and Delay.
//
// Timed keeps the base timing contract (elapsed grows by dt; the step where elapsed reaches the
// duration completes with progress exactly 1) but carries progress as a double, so composites can
// place the boundaries of their children on the same elapsed thresholds as top-level actions.
// Composites drive children through drive(), which uses progress() for catalogue actions and the
// base update(float) for other Action subclasses.
//
// Values are written to originalTarget(), which stays set after stop(): a sequence moved back by an
// overshooting ease updates a child that has already finished.
#pragma once

#include "engine/core/action.h"

namespace engine {
class Node;
}

namespace engine::act {

class Timed : public Action {
public:
    // Progress in [0, 1]; eases may pass values outside it.
    virtual void progress(double t) = 0;

    void update(float t) final { progress(t); }
    void step(double dt) override;
    bool isTimed() const final { return true; }

protected:
    Timed() = default;
    explicit Timed(double duration) : Action(duration) {}
    // The node values are written to.
    Node* node() const { return originalTarget(); }
};

// The node a step acts on. A step that stops its own action, or takes that node off the stage
// (removal with or without cleanup), ends there: composites ask stepHalted() after every child. A
// node taken off without cleanup keeps the rest for the step after it comes back. Scopes nest:
// a targeted action acts on its other node inside the step of its own.
class StepScope {
public:
    explicit StepScope(Node* target);
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    Node* previous_;
    bool previousWasRunning_;
};

// Whether the current step of `action` must end: it was stopped, or the node of the innermost scope
// was running when the scope began and is not any more.
bool stepHalted(const Action& action);
// The second half of that test.
bool stepNodeLeft();

// Drives any finite action to progress t: catalogue actions in double precision, others through
// update(float).
void drive(Action* action, double t);

// Zero-length actions that do their work once per start, when progress first arrives.
class Instant : public Timed {
public:
    void start(Node* target) override;
    void progress(double t) final;

protected:
    Instant() = default;
    virtual void fire(Node* target) = 0;

private:
    bool fired_ = false;
};

// Waits; a 0 s delay completes on its first step.
class Delay : public Timed {
public:
    explicit Delay(double seconds) : Timed(seconds) {}
    Action* clone() const override;
    void progress(double) override {}
};

// Allocates an action and hands it to the release pool, as every factory does.
template <class T, class... Args>
T* make(Args&&... args) {
    T* action = new T(std::forward<Args>(args)...);
    action->autorelease();
    return action;
}

Delay* delay(double seconds);

}  // namespace engine::act
