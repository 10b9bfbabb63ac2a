/*
 * Spends a frame budget one step at a time and turns what happens into lines of output. waitFor()
 * and steps() both draw on that budget through step(). A wait that runs out and a refused tap meet
 * in fail(), which prints the reason with the frame number and, when set, the play state.
 */
#include "driver.h"

#include "app_run.h"
#include "engine/view/context.h"
#include "host_session.h"
#include "orvCore/component/ui/UIBase.h"
#include "screen.h"

namespace orv::host {

Driver::Driver(HostSession& session, AppRun& run, std::ostream& out, int maxFrames)
    : session_(session), run_(run), out_(out), finger_(session), budget_(maxFrames) {}

uint64_t Driver::frame() const {
    return session_.context().loop().frameIndex();
}

bool Driver::step() {
    if (budget_ <= 0) return false;
    // Paid before the frame runs, so a call that advances nothing still uses up budget. The
    // callback sets ran only when the frame index has moved.
    --budget_;
    bool ran = false;
    session_.run(1, [&](uint64_t f) {
        ran = true;
        run_.afterFrame(session_, f);
    });
    return ran;
}

bool Driver::steps(int n) {
    for (int i = 0; i < n; ++i) {
        if (!step()) return false;
    }
    return true;
}

bool Driver::waitFor(const std::string& what, int frames, const std::function<bool()>& test) {
    // With frames = 10 the test is asked up to 11 times around 10 steps; the break after the last
    // test keeps an eleventh frame from being spent.
    for (int i = 0; i <= frames; ++i) {
        if (test()) return true;
        if (i == frames) break;
        if (!step()) {
            fail(budget_ <= 0 ? "the frame budget ran out while waiting for " + what
                              : "the app stopped while waiting for " + what);
            return false;
        }
    }
    fail("waited " + std::to_string(frames) + " frames for " + what);
    return false;
}

bool Driver::tap(cc::UIBase* control, const std::string& label) {
    if (!screen::isTappable(control)) {
        fail("cannot tap " + label);
        return false;
    }
    note("tap " + label);
    const engine::Vec2 at = screen::centreOf(control);
    finger_.tap(at);
    return true;
}

void Driver::note(const std::string& line) {
    run_.note("frame " + std::to_string(frame()) + ": " + line);
    run_.flush();
}

void Driver::say(const std::string& line) {
    run_.flush();
    out_ << line << "\n";
    out_.flush();
}

void Driver::fail(const std::string& why) {
    // Later failures are dropped, so failure() keeps the first cause and not its consequences.
    if (failed_) return;
    failed_ = true;
    failure_ = why;
    say("frame " + std::to_string(frame()) + ": stopped: " + why +
        (stopDetail_ ? " (" + stopDetail_() + ")" : ""));
}

}  // namespace orv::host
