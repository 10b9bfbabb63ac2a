// Frame animation: shows a list of frames on a node over time.
//
// Frames are opaque counted objects (the sprite frames of the media layer); a node takes part by
// implementing FrameDisplay, which sprites do. Each frame lasts its units x the delay per unit; the
// list plays `loops` times. On other nodes the action only logs.
#pragma once

#include <vector>

#include "engine/core/actions/timed.h"
#include "engine/core/counted.h"

namespace engine::act {

// What a node that can show frames offers to the frame animation.
class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    // The frame shown now (null when none).
    virtual Counted* displayedFrame() const = 0;
    virtual void showFrame(Counted* frame) = 0;
};

struct AnimationFrame {
    Ptr<Counted> frame;
    float units = 1;
};

// The data of an animation, shared by the actions that play it.
class FrameAnimation : public Counted {
public:
    static FrameAnimation* create(std::vector<AnimationFrame> frames, float delayPerUnit, int loops = 1,
                                  bool restoreOriginalFrame = false);
    // Every frame one unit long.
    static FrameAnimation* create(const std::vector<Counted*>& frames, float delay, int loops = 1,
                                  bool restoreOriginalFrame = false);

    const std::vector<AnimationFrame>& frames() const { return frames_; }
    float delayPerUnit() const { return delayPerUnit_; }
    int loops() const { return loops_; }
    bool restoresOriginalFrame() const { return restoreOriginalFrame_; }
    double totalUnits() const { return totalUnits_; }
    // One loop.
    double loopDuration() const { return totalUnits_ * delayPerUnit_; }

private:
    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
    double totalUnits_ = 0;
};

class Frames : public Timed {
public:
    explicit Frames(FrameAnimation* animation);
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;
    void stop() override;

    FrameAnimation* animation() const { return animation_.get(); }

private:
    Ptr<FrameAnimation> animation_;
    FrameDisplay* display_ = nullptr;
    Ptr<Counted> original_;
    long shown_ = -1;  // index into the frames over all loops
};

// Null for a null animation or one without frames (logged).
Frames* frames(FrameAnimation* animation);

}  // namespace engine::act
