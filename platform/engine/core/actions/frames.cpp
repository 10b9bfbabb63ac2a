/*
 * Turns the progress of a timed action into a position in a frame list and shows that frame on the
 * node. FrameAnimation holds the cleaned-up data, which several Frames actions can share. Each
 * Frames keeps the state of its own run: start() looks up the display and remembers its current
 * frame, progress() shows a frame when the position changes, and stop() may restore the remembered
 * one.
 */
#include "engine/core/actions/frames.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/timing.h"
#include "engine/services/log.h"

namespace engine::act {

FrameAnimation* FrameAnimation::create(std::vector<AnimationFrame> frames, float delayPerUnit, int loops,
                                       bool restoreOriginalFrame) {
    auto* animation = new FrameAnimation();
    animation->frames_ = std::move(frames);
    animation->delayPerUnit_ = delayPerUnit > 0 ? delayPerUnit : 0;
    animation->loops_ = loops > 0 ? loops : 1;
    animation->restoreOriginalFrame_ = restoreOriginalFrame;
    for (AnimationFrame& frame : animation->frames_) {
        // The negated test also turns NaN into 0, which would otherwise spoil the total.
        if (!(frame.units > 0)) frame.units = 0;
        animation->totalUnits_ += frame.units;
    }
    animation->autorelease();
    return animation;
}

FrameAnimation* FrameAnimation::create(const std::vector<Counted*>& frames, float delay, int loops,
                                       bool restoreOriginalFrame) {
    std::vector<AnimationFrame> list;
    list.reserve(frames.size());
    for (Counted* frame : frames)
        list.push_back({frame, 1});
    return create(std::move(list), delay, loops, restoreOriginalFrame);
}

Frames::Frames(FrameAnimation* animation)
    : Timed(animation->loopDuration() * animation->loops()), animation_(animation) {}

Action* Frames::clone() const {
    auto* copy = make<Frames>(animation_.get());
    copyBaseInto(*copy);
    return copy;
}

void Frames::start(Node* target) {
    Timed::start(target);
    // Stays null on a node that cannot show frames; progress() and stop() then leave the node
    // alone.
    display_ = dynamic_cast<FrameDisplay*>(target);
    shown_ = -1;
    original_ = nullptr;
    if (!display_) {
        log::tagged("engine", log::Level::Warn, "frames: node \"%s\" cannot show frames",
                    target->name().c_str());
        return;
    }
    original_ = display_->displayedFrame();
}

void Frames::progress(double t) {
    if (!display_) return;
    const auto& list = animation_->frames();
    const int loops = animation_->loops();
    const double total = animation_->totalUnits();
    // Position in units over all loops; the end shows the last frame.
    double units = t * total * loops;
    if (units < 0) units = 0;
    long index;
    if (t >= 1 || total <= 0) {
        // The last position over all loops: 4 frames played twice give 7. Animations whose units
        // add up to nothing also land here, which avoids dividing by zero below.
        index = static_cast<long>(list.size()) * loops - 1;
    } else {
        // Frame boundaries are elapsed thresholds too: reached within the time epsilon.
        const double delay = animation_->delayPerUnit();
        // The epsilon is a time, so dividing by the delay converts it to units.
        const double slack = delay > 0 ? kTimeEpsilon / delay : 0;
        const double loop = std::floor((units + slack) / total);
        double into = units - loop * total;
        size_t frame = 0;
        // With 4 one-unit frames, 2 loops and t = 0.625, units is 5, so loop is 1 and into is 1;
        // one frame is passed and the index becomes 1 * 4 + 1 = 5, the second frame of the list.
        while (frame + 1 < list.size() && into + slack >= list[frame].units) {
            into -= list[frame].units;
            ++frame;
        }
        index = static_cast<long>(loop) * static_cast<long>(list.size()) + static_cast<long>(frame);
    }
    // The index counts over all loops, so a one-frame list is shown again at each new loop.
    if (index == shown_) return;
    shown_ = index;
    display_->showFrame(list[static_cast<size_t>(index) % list.size()].frame.get());
}

void Frames::stop() {
    if (display_ && animation_->restoresOriginalFrame()) display_->showFrame(original_.get());
    // Once this is cleared, later progress() calls show nothing until the next start().
    display_ = nullptr;
    original_ = nullptr;
    Timed::stop();
}

Frames* frames(FrameAnimation* animation) {
    if (!animation || animation->frames().empty()) {
        log::tagged("engine", log::Level::Warn, "frames: %s", animation ? "no frames" : "no animation");
        return nullptr;
    }
    return make<Frames>(animation);
}

}  // namespace engine::act
