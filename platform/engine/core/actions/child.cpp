#include "engine/core/actions/child.h"

#include "engine/core/actions/timed.h"

namespace engine::act {

Child::Child(Action* action) : action_(action), catalogue_(action && action->isTimed()) {}

void Child::begin(Node* target) {
    if (started_) return;
    started_ = true;
    finished_ = false;
    atEnd_ = false;
    dirtyAfterFinish_ = false;
    action_->start(target);
}

void Child::driveTo(Node* target, double t) {
    begin(target);
    if (finished_) {
        if (!catalogue_) return;
        dirtyAfterFinish_ = true;
    }
    atEnd_ = t == 1;
    drive(action_.get(), t);
}

void Child::finish(Node* target) {
    begin(target);
    if (finished_ && !dirtyAfterFinish_) return;
    if (!atEnd_) {
        drive(action_.get(), 1);
        // A callback inside the child may have stopped the composite, which abandons this child.
        if (finished_ && !dirtyAfterFinish_) return;
        // Or taken the node off the stage: the child finishes in a later step.
        if (stepNodeLeft()) return;
        atEnd_ = true;
    }
    // A catalogue child that was moved back after it finished runs its end hook again (blink
    // restores visibility).
    action_->stop();
    finished_ = true;
    dirtyAfterFinish_ = false;
}

void Child::abandon() {
    if (started_ && (!finished_ || dirtyAfterFinish_)) action_->stop();
    finished_ = true;
    dirtyAfterFinish_ = false;
}

void Child::reset() {
    started_ = false;
    finished_ = false;
    atEnd_ = false;
    dirtyAfterFinish_ = false;
}

}  // namespace engine::act
