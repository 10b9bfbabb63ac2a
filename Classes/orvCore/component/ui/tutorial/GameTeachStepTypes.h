// The game's tutorial step types, registered with the runner after the framework's (ids 6, 7, 8):
//   6 tap a control of an open form, found by form name and element name each time it is needed
//     (a hole over it, a pointer, a text box with an optional animation and skip button);
//   7 and 8 placeholders: they claim and swallow every touch and never end by themselves.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "orvCore/component/ui/tutorial/TeachSourceTypeCallBackData.h"

namespace orv {

class GameTeachStepTypes {
public:
    static constexpr int kTapControl = 6;
    static constexpr int kHold7 = 7;
    static constexpr int kHold8 = 8;
    // Type 6 leaves touches alone during its first frames.
    static constexpr int kTapControlBlindFrames = 20;
    static constexpr const char* kSkipName = "skip";

    static cc::TeachSourceTypeCallBackData tapControl();
    static cc::TeachSourceTypeCallBackData hold(int type);

    // The control's rectangle in world coordinates: centred on its world origin, of its content size;
    // none when the form (a main form, else a pop-up) or the element is not there.
    static std::optional<engine::Rect> findControlRect(int teach, int step);

    // Registers types 6, 7 and 8.
    static void registerGameTypes();
};

}  // namespace orv
