/*
 * Moves the percentage of a node that implements ProgressDisplay towards a target. start() looks
 * the interface up once and progress() writes through it; with any other node display_ is null and
 * the updates do nothing.
 */
#include "engine/core/actions/progress.h"

#include "engine/core/actions/values.h"
#include "engine/core/node.h"
#include "engine/services/log.h"

namespace engine::act {

Action* ProgressTo::clone() const {
    // Only a start given at construction is passed on; a captured from_ is left out, so the copy
    // reads the percentage of its own node.
    auto* copy = fixedStart_ ? make<ProgressTo>(duration(), from_, to_) : make<ProgressTo>(duration(), to_);
    copyBaseInto(*copy);
    return copy;
}

void ProgressTo::start(Node* target) {
    Timed::start(target);
    display_ = dynamic_cast<ProgressDisplay*>(target);
    if (!display_) {
        log::tagged("engine", log::Level::Warn, "progress: node \"%s\" shows no progress",
                    target->name().c_str());
        return;
    }
    if (!fixedStart_) from_ = display_->percentage();
}

void ProgressTo::progress(double t) {
    if (display_) display_->setPercentage(lerpf(from_, to_, t));
}

ProgressTo* progressTo(double duration, float percent) {
    return make<ProgressTo>(duration, percent);
}
ProgressTo* progressFromTo(double duration, float from, float to) {
    return make<ProgressTo>(duration, from, to);
}

}  // namespace engine::act
