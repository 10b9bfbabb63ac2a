// The framework's tutorial step types, registered with the runner at start-up (ids 0, 1, 2, 4, 3):
//   0 tap inside a rectangle (mask with a hole, pointer, text box; completes on a release inside
//     after a number of frames, or by itself after another number);
//   1 drag from a start rectangle to an end rectangle;
//   2 wait a number of frames (actions on the mask at its start and end);
//   3 run an action on the mask;
//   4 show the mask and run an action on it.
// Each step's fields are read from the tutorial data by (tutorial, step, field); the field tables
// are those of the tutorial editor (see data/tutorial/teach.txt for their kinds).
#pragma once

#include "orvCore/component/ui/tutorial/TeachSourceTypeCallBackData.h"

namespace cc {

class TeachStepTypes {
public:
    static constexpr int kTapRect = 0;
    static constexpr int kDrag = 1;
    static constexpr int kWait = 2;
    static constexpr int kMaskAction = 3;
    static constexpr int kShowMask = 4;
    // Type 0 refuses touches during its first frames.
    static constexpr int kTapRectBlindFrames = 60;

    static TeachSourceTypeCallBackData tapRect();
    static TeachSourceTypeCallBackData drag();
    static TeachSourceTypeCallBackData wait();
    static TeachSourceTypeCallBackData maskAction();
    static TeachSourceTypeCallBackData showMask();

    // Registers types 0, 1, 2, 4 and 3, in that order.
    static void registerFrameworkTypes();
};

}  // namespace cc
