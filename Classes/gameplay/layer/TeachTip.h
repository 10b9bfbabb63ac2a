// TeachTip: the tutorial tip "teach" as the play layer opens it. The layer pops the form up by name
// through the form manager and, when its class is a TeachTip (orv::UIFormTeach), shows the level's
// tutorial animation in it; the form's out delegate tells the layer that the tip is gone.
#pragma once

namespace cc {
struct AnimationID;
}

class TeachTip {
public:
    virtual void initWithAni(const cc::AnimationID& animation) = 0;

protected:
    ~TeachTip() = default;
};
