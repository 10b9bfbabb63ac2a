// cc::AnimationID: names one animation — an actor of the scene configuration (class id), an action
// of that actor's data and the sequence entry to start on — with how a player should run it.
//
//   cc::AnimationID icon(12, 3);                               // {12, 3, 0, true, loop, forward}
//   cc::AnimationID once(12, 3, 0, true, cc::APS_ONCE);
//   if (cc::AnimationID().isNone()) { ... }                    // {-1, -1}: no animation
#pragma once

namespace cc {

// How a player moves through an action's sequence entries.
enum AniPlayState : int {
    APS_LOOP = 0,  // wrap around at the end of the action
    APS_ONCE = 1,  // stop on the last entry and report the end once
    APS_HOLD = 2,  // never advance; clip players report the end on every step while held
};

// Which way a player walks the entries.
enum AniPlayType : int {
    APT_FORWARD = 0,
    APT_BACKWARD = 1,
};

struct AnimationID {
    int classID = -1;
    int actionID = -1;
    int sequenceID = 0;
    bool selfUpdate = true;  // clip players: advance while drawn (true) or by their owner's update calls
    AniPlayState playState = APS_LOOP;
    AniPlayType playType = APT_FORWARD;

    AnimationID() = default;
    AnimationID(int classId, int actionId, int sequenceId = 0, bool selfUpdate_ = true,
                AniPlayState state = APS_LOOP, AniPlayType type = APT_FORWARD)
        : classID(classId),
          actionID(actionId),
          sequenceID(sequenceId),
          selfUpdate(selfUpdate_),
          playState(state),
          playType(type) {}

    // Class id and action id both -1.
    bool isNone() const { return classID == -1 && actionID == -1; }
    // Both ids 0 or more: what the controls require before they show a reference.
    bool hasIds() const { return classID >= 0 && actionID >= 0; }

    bool operator==(const AnimationID&) const = default;
};

}  // namespace cc
