// One child of a composite action, with the bookkeeping that the timing contracts need.
#pragma once

#include "engine/core/action.h"
#include "engine/core/counted.h"

namespace engine::act {

class Child {
public:
    Child() = default;
    explicit Child(Action* action);

    Action* action() const { return action_.get(); }
    double duration() const { return action_->duration(); }
    bool zeroLength() const { return action_->duration() <= 0; }

    // Starts the child on the node unless it already runs (or ran) in this pass.
    void begin(Node* target);
    // Drives the child to progress t, starting it when needed. A child that already finished is
    // updated again only when it is a catalogue action (those keep writing to their node after
    // stop); others keep their final state.
    void driveTo(Node* target, double t);
    // Ends the child: update(1) unless it already sits at its end, then stop().
    void finish(Node* target);
    // stop() for a started child that has not finished (the composite itself is stopped).
    void abandon();
    // Forgets the pass: the next begin() starts the child again.
    void reset();

    bool started() const { return started_; }
    bool finished() const { return finished_; }
    // Whether the last progress given was the end.
    bool atEnd() const { return atEnd_; }

private:
    Ptr<Action> action_;
    bool catalogue_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool atEnd_ = false;
    bool dirtyAfterFinish_ = false;
};

}  // namespace engine::act
