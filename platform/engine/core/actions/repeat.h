// Repeat (a finite number of passes) and RepeatForever.
//
// Repeat lasts times x the child's duration and restarts the child for every pass; the next pass
// begins in the step where the previous one ends, so an instant at its start runs in that step.
// times <= 0 completes at once (on its first step) without running the child. RepeatForever never
// ends; a zero-length child runs once per frame.
#pragma once

#include "engine/core/actions/child.h"
#include "engine/core/actions/timed.h"

namespace engine::act {

class Repeat : public Timed {
public:
    // The child must be non-null and finite (the factory sees to it).
    Repeat(Action* child, int times);

    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;
    void stop() override;

    int times() const { return times_; }

private:
    // Loops taken at most in one update; longer jumps skip the passes between.
    static constexpr int kMaxPassesPerUpdate = 100000;

    void enterPass(int pass, Node* target);

    Child child_;
    int times_ = 0;
    int pass_ = 0;
};

class RepeatForever : public Action {
public:
    // The child must be non-null and finite (the factory sees to it).
    explicit RepeatForever(Action* child);

    Action* clone() const override;
    bool isFinite() const override { return false; }
    void start(Node* target) override;
    void step(double dt) override;
    void stop() override;

    Action* child() const { return child_.get(); }

private:
    Ptr<Action> child_;
    bool restartPending_ = false;
};

// Null for a null or endless child (logged).
Repeat* repeat(Action* child, int times);
RepeatForever* repeatForever(Action* child);

}  // namespace engine::act
