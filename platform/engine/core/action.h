// The base of every action: a counted object that changes a node over frame time.
//
// Life of an action run with node->run(a):
//   1. run() binds it to the node (target() is the node from then on). It does not step at once.
//   2. In frame phase 3 the runner calls start(target) right before the first step, then step(dt)
//      once per frame while the target runs, with the frame's dt.
//   3. When isDone() answers true after a step, the runner removes it and calls stop().
//   Stopping it early (node->stopAction, cleanup) calls stop() without a final step.
//
// Timing contract of the base step(): elapsed grows by dt; progress t = elapsed / duration, clamped
// to [0, 1], goes to update(t); the action completes in the step where elapsed reaches its duration
// (elapsed >= duration - 1e-6), with update(1) exactly. A 0 s action therefore completes on its first
// step, which is a later tick than the one that ran it.
//
// Deriving:
//   - timed actions set their duration (setDuration) and implement update(t); "To" actions capture
//     their start values in start(), which the runner (or a composite) calls at the first step;
//   - instant actions have duration 0 and act in update(1);
//   - actions that are not finite (repeat forever, speed 0) override isFinite() and step();
//   - composites drive their children with start(), update() or step(), and stop(). After a child
//     runs user code, isStopped() tells whether this action was stopped meanwhile (its target
//     removed with cleanup, or the action stopped by its callback): then skip the rest of the step.
//   - clone() returns a deep, unbound, autoreleased copy (engine::create or new + autorelease).
// The catalogue of actions (engine::act) derives from this class.
#pragma once

#include "engine/core/counted.h"

namespace engine {

class Node;
class ActionRunner;

class Action : public Counted {
public:
    static constexpr int kNoTag = -1;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The node this action is bound to, or null when it is not running.
    Node* target() const { return target_; }
    // The node it was last started on; stays set after stop (composites and logs use it).
    Node* originalTarget() const { return originalTarget_; }

    // A deep copy that is not bound to any node (autoreleased).
    virtual Action* clone() const = 0;
    virtual bool isFinite() const { return true; }
    // Whether it is an act::Timed action (driven by progress); composites ask this for every child
    // on every step, so it is answered without a cast.
    virtual bool isTimed() const { return false; }
    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }

    // Prepares the first step on `target`: binds it and resets the elapsed time.
    virtual void start(Node* target);
    // One frame of dt seconds; see the timing contract above.
    virtual void step(double dt);
    // Progress in [0, 1] for timed actions (eases may pass values outside it).
    virtual void update(float t) {}
    // Ends the action: unbinds it. Called once, without a final step.
    virtual void stop();

    virtual bool isDone() const { return done_; }
    // True from stop() until the next start().
    bool isStopped() const { return stopped_; }
    // True between start() and stop().
    bool isStarted() const { return started_; }

protected:
    Action() = default;
    explicit Action(double duration) : duration_(duration >= 0 ? duration : 0) {}
    void setDuration(double seconds) { duration_ = seconds >= 0 ? seconds : 0; }
    // For step() overrides: marks the action complete.
    void setDone(bool done = true) { done_ = done; }
    void setElapsed(double seconds) { elapsed_ = seconds; }
    // Copies tag and duration into a clone.
    void copyBaseInto(Action& other) const {
        other.tag_ = tag_;
        other.duration_ = duration_;
    }

private:
    friend class ActionRunner;

    int tag_ = kNoTag;
    double duration_ = 0;
    double elapsed_ = 0;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;
    bool started_ = false;
};

}  // namespace engine
