/*
 * A gate overlay whose skeleton has a standing and a changing clip for each of two states; init
 * and filp both build the clip names through clipName.
 */
#include "gameplay/bubble/FlipCover.h"

FlipCover* FlipCover::create(int index, int value) {
    return engine::create<FlipCover>(index, value);
}

bool FlipCover::init(int i, int v) {
    if (!Cover::init(i, v)) return false;
    cc::Spine* gate = cc::Spine::create(kSkeleton, "");
    if (!gate) return true;
    animation = gate;
    gate->setAnimation(0, clipName("stand", value), true);
    add(gate);
    return true;
}

void FlipCover::filp(int state) {
    if (!animation) return;
    animation->setAnimation(0, clipName("show", state), false);
    // Queued behind the one-shot clip with no extra delay, so for state 1 "open_show" runs to its
    // end and "open_stand" then loops. A second setAnimation here would cut the first clip off.
    animation->addAnimation(0, clipName("stand", state), true, 0);
}

const char* FlipCover::stateName(int state) {
    return state == 1 ? "open" : "close";
}

std::string FlipCover::clipName(const char* kind, int state) {
    return std::string(stateName(state)) + "_" + kind;
}
