// Driver: the frames and the finger of a play run. It steps the session one frame at a time within
// the run's frame budget, waits for what the screen should show next, taps controls where a finger
// would, and notes each of these in the run's output ("frame N: ...").
//
//   Driver driver(session, run, std::cout, options.maxFrames);
//   if (!driver.waitFor("the start button", 600, [&] { return screen::isTappable(start()); })) ...
//   driver.tap(start(), "cover/bt1");
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "finger.h"

namespace cc {
class UIBase;
}

namespace orv::host {

class AppRun;
class HostSession;

class Driver {
public:
    // Notes go through the run (printed unless it is quiet); report lines straight to `out`.
    Driver(HostSession& session, AppRun& run, std::ostream& out, int maxFrames);

    // One frame; false once the budget is spent or the app asked to exit.
    bool step();
    bool steps(int n);
    // Steps until the test passes (it is asked before each frame); false, with a note, when it has
    // not passed within `frames` frames or the budget ran out.
    bool waitFor(const std::string& what, int frames, const std::function<bool()>& test);
    // Touches the centre of the control, noting "tap <label>"; false (noted) when it cannot be tapped.
    bool tap(cc::UIBase* control, const std::string& label);

    // Notes "frame N: <line>".
    void note(const std::string& line);
    // Prints a report line, also in a quiet run.
    void say(const std::string& line);
    // A fault that ends the run: noted as "stopped: <why>".
    void fail(const std::string& why);
    bool failed() const { return failed_; }
    // Said after the reason of a stop, when set (the play layer's state while a level is played).
    void setStopDetail(std::function<std::string()> detail) { stopDetail_ = std::move(detail); }
    const std::string& failure() const { return failure_; }

    uint64_t frame() const;
    int framesLeft() const { return budget_; }
    Finger& finger() { return finger_; }
    HostSession& session() { return session_; }

private:
    HostSession& session_;
    AppRun& run_;
    std::ostream& out_;
    Finger finger_;
    int budget_;
    std::function<std::string()> stopDetail_;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace orv::host
