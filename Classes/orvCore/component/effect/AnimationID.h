// cc::AnimationID: names an animation by the actor's class id, the action inside it and the sequence
// entry to start on, with how it plays. Class id and action id -1 mean no animation.
#pragma once

namespace cc {

enum AniPlayState : int {
    ANI_PLAY_STATE_LOOP = 0,  // wrap around at the end of the action
    ANI_PLAY_STATE_ONCE = 1,  // stop on the last entry and report the end once
    ANI_PLAY_STATE_HOLD = 2,  // never advance
};

enum AniPlayType : int {
    ANI_PLAY_TYPE_FORWARD = 0,
    ANI_PLAY_TYPE_BACKWARD = 1,
};

struct AnimationID {
    int classId = -1;
    int actionId = -1;
    int sequenceId = 0;
    bool selfUpdate = true;
    AniPlayState playState = ANI_PLAY_STATE_LOOP;
    AniPlayType playType = ANI_PLAY_TYPE_FORWARD;

    AnimationID() = default;
    AnimationID(int classId, int actionId) : classId(classId), actionId(actionId) {}

    // Both ids set: something to show.
    bool isValid() const { return classId >= 0 && actionId >= 0; }
    bool operator==(const AnimationID&) const = default;
};

}  // namespace cc
