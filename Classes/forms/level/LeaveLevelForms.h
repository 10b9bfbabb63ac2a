// The construction that the restart confirmation ("restart") and the quit dialog ("exit") share:
// the random layout choice between the video buttons "bt4" and "bt5", the ad logic's choice of
// buttons, the title "tb5", the board parts "or7"+d and "or12"+d and the colours of "tb5", "tb4" and
// "tb6" by the level's difficulty.
#pragma once

#include "app/ads/ADsLogic.h"

namespace cc {
class UIBase;
}

namespace orv::levelsteps {

// The buttons of the ad logic for the form (null names: no such button); answers the layout choice.
int buildLeaveLevelForm(cc::UIBase* form, ADsLogic::VideoTrackType videoKind, const char* plain,
                        const char* alternative, const char* waiting);

}  // namespace orv::levelsteps
