// cc::VelmActionCreater: the creators that turn editor action nodes into engine actions.
//
//   cc::VelmActionCreater::getInstance()->init();   // once, at preload: registers every creator
//
// Type ids 0 to 58, 60 and 61 have a creator (59 is free and builds nothing):
//   0-3    sequence, spawn, repeat forever, repeat            (of the built children)
//   4-27   move, scale, 3D rotate, skew, jump, Bezier, fade, tint, blink, delay, orbit, splines
//   28-42  bounce, back, elastic (period 0.3), exponential and sine eases, in, out and in-out
//   43-61  instant steps: a custom event, another editor action, main forms and pop-ups, hide and
//          show, sounds and music, removal, touch switches, actions on elements of named forms
// A creator reads parameter i of its node through the pool lookup of its kind; a position the node
// lacks reads as the kind's default. Instant steps copy their texts and numbers when built and look
// forms up when they run, so a cached action acts on the forms that exist at that moment.
#pragma once

#include <functional>

#include "orvCore/component/base/SingletonT.h"

namespace cc {

class VelmActionCreater : public SingletonT<VelmActionCreater> {
    friend class SingletonT<VelmActionCreater>;

public:
    using CustomEventHook = std::function<void(int value)>;

    // The ids that have a creator.
    static constexpr int kFreeTypeId = 59;
    static constexpr int kLastTypeId = 61;

    // Registers every creator with the action data manager (a second call registers them again).
    // Controls and forms then build their enter and out actions through it (cc::UIEditorActions).
    void init();

    // Called by step 43 with its value; nothing in the game installs one.
    void setCustomEventHook(CustomEventHook hook) { customEvent_ = std::move(hook); }
    const CustomEventHook& getCustomEventHook() const { return customEvent_; }

private:
    VelmActionCreater() = default;

    CustomEventHook customEvent_;
};

}  // namespace cc
