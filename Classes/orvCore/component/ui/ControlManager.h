// cc::ControlManager: the control state store, meant for on-screen gamepads. Buttons mirrored into
// it (value 6 of their record) write their touch states under their index; a game reads them:
//
//   auto* controls = cc::ControlManager::getInstance();
//   controls->initButtonControlCount(4);
//   if (controls->testButtonState(2, cc::ControlManager::CS_CLICKED)) { ... }
//
// Writes are dropped while the store is inactive or for an index outside the sized lists. The
// one-turn states (double tap, touch began, touch ended) are written on the next main-thread turn
// and cleared one turn later; writing "touching" true clears "released".
#pragma once

#include <map>
#include <vector>

#include "engine/core/counted.h"
#include "orvCore/component/base/SingletonT.h"

namespace cc {

class ControlManager : public SingletonT<ControlManager> {
    friend class SingletonT<ControlManager>;

public:
    enum ControlState : int {
        CS_DOUBLE_TAP = 0,
        CS_TOUCH_BEGAN = 1,
        CS_CLICKED = 2,  // the touch ended, on the control or not
        CS_TOUCHING = 3,
        CS_RELEASED = 4,  // cleared whenever touching is written true
    };

    struct ButtonBaseState {
        bool on = false;
    };
    struct JoyBaseState {
        bool on = false;
        int x = 0;
        int y = 0;
    };
    using ButtonRecord = std::map<ControlState, ButtonBaseState>;
    using JoyRecord = std::map<ControlState, JoyBaseState>;

    void initButtonControlCount(int count);
    void initJoyControlCount(int count);
    int getButtonControlCount() const { return static_cast<int>(buttons_.size()); }
    int getJoyControlCount() const { return static_cast<int>(joys_.size()); }

    void setButtonState(int index, ControlState state, bool value);
    void setJoyState(int index, ControlState state, bool value, int x, int y);
    // A state never written reads off (zeros).
    ButtonBaseState getButtonState(int index, ControlState state) const;
    bool testButtonState(int index, ControlState state) const;
    JoyBaseState getJoyState(int index, ControlState state) const;
    bool testJoyState(int index, ControlState state) const;

    // The one-turn states of a mirrored button: true on the next turn, false on the one after.
    void pulseButtonState(int index, ControlState state);

    // Sets the active flag and clears every record.
    void setActivate(bool active);
    bool isActivate() const { return active_; }
    void reset();

private:
    ControlManager() = default;
    bool writable(int index, size_t count) const;

    bool active_ = true;
    std::vector<JoyRecord> joys_;
    std::vector<ButtonRecord> buttons_;
    engine::AliveToken alive_;
};

}  // namespace cc
