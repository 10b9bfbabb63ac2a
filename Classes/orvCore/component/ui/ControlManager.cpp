/*
 * Holds touch states per control index, written by input code and polled by game code. Every set
 * passes one gate, writable(), so an inactive store or an index outside the sized list drops it,
 * while reads check only the index and otherwise answer off. Both lists start empty and must be
 * sized before a write can land.
 */
#include "orvCore/component/ui/ControlManager.h"

#include <algorithm>

#include "engine/core/queue.h"

namespace cc {

void ControlManager::initButtonControlCount(int count) {
    // Assigning replaces the whole list, so sizing again also wipes recorded states; a negative
    // count gives an empty list.
    buttons_.assign(static_cast<size_t>(std::max(count, 0)), ButtonRecord{});
}

void ControlManager::initJoyControlCount(int count) {
    joys_.assign(static_cast<size_t>(std::max(count, 0)), JoyRecord{});
}

bool ControlManager::writable(int index, size_t count) const {
    return active_ && index >= 0 && static_cast<size_t>(index) < count;
}

void ControlManager::setButtonState(int index, ControlState state, bool value) {
    if (!writable(index, buttons_.size())) return;
    ButtonRecord& record = buttons_[index];
    record[state].on = value;
    // This works one way only: writing released true leaves touching as it was.
    if (state == CS_TOUCHING && value) record[CS_RELEASED].on = false;
}

void ControlManager::setJoyState(int index, ControlState state, bool value, int x, int y) {
    if (!writable(index, joys_.size())) return;
    JoyRecord& record = joys_[index];
    record[state] = {value, x, y};
    if (state == CS_TOUCHING && value) record[CS_RELEASED].on = false;
}

ControlManager::ButtonBaseState ControlManager::getButtonState(int index, ControlState state) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size()) return {};
    const ButtonRecord& record = buttons_[index];
    // A lookup with find, unlike operator[], adds no entry for a state never written.
    auto it = record.find(state);
    return it == record.end() ? ButtonBaseState{} : it->second;
}

bool ControlManager::testButtonState(int index, ControlState state) const {
    return getButtonState(index, state).on;
}

ControlManager::JoyBaseState ControlManager::getJoyState(int index, ControlState state) const {
    if (index < 0 || static_cast<size_t>(index) >= joys_.size()) return {};
    const JoyRecord& record = joys_[index];
    auto it = record.find(state);
    return it == record.end() ? JoyBaseState{} : it->second;
}

bool ControlManager::testJoyState(int index, ControlState state) const {
    return getJoyState(index, state).on;
}

void ControlManager::pulseButtonState(int index, ControlState state) {
    const std::weak_ptr<void> alive = alive_.weak();
    engine::MainQueue::shared().postFor(alive, [this, alive, index, state] {
        setButtonState(index, state, true);
        // Posted from inside the first task, so the true write stands for a turn before this
        // clears it. Both writes check the gate when they run, not when the pulse is requested.
        engine::MainQueue::shared().postFor(alive,
                                            [this, index, state] { setButtonState(index, state, false); });
    });
}

void ControlManager::setActivate(bool active) {
    active_ = active;
    // Runs on activation too, so no state outlives a switch either way; the list sizes stay.
    reset();
}

void ControlManager::reset() {
    for (ButtonRecord& record : buttons_)
        record.clear();
    for (JoyRecord& record : joys_)
        record.clear();
}

}  // namespace cc
