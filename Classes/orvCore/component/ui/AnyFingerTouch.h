// The listener of the controls that follow any finger (multi-touch buttons and sticks). Each touch
// reaches the handlers as a batch of one; the control claims it by tracking its id in the began
// handler, and then gets its moves, its end and its cancel.
//
// It is a one-by-one listener that never swallows, so these controls take their place in the
// front-to-back order of every other control: a touch swallowed behind them (by a pop-up taking
// what its controls leave, or by the play layer) still reaches them first.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/events.h"

namespace cc {

struct AnyFingerHandlers {
    using Batch = std::function<void(const std::vector<engine::Touch*>&, engine::Event*)>;
    Batch began;
    Batch moved;
    Batch ended;
    Batch cancelled;
    // Whether the control now tracks the touch of that id.
    std::function<bool(int touchId)> tracks;
};

// The caller adds it to the events, bound to the control.
engine::TouchListener* createAnyFingerListener(AnyFingerHandlers handlers);

}  // namespace cc
