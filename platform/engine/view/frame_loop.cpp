/*
 * Runs one frame as a fixed series of phases, handing the same dt to the scheduler, the actions,
 * the scene manager and the hooks. The current phase is kept in phase_, which also blocks a nested
 * step and tells removeHook whether the hook lists may be edited at once. Services are reached
 * through the context, so they must be in place before the first step.
 */
#include "engine/view/frame_loop.h"

#include <algorithm>

#include "engine/core/counted.h"
#include "engine/core/queue.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "engine/view/context.h"

namespace engine {

FrameLoop::FrameLoop(Context& context) : context_(context) {}

void FrameLoop::setFrameInterval(double seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(seconds > 0)) {
        log::tagged("engine", log::Level::Warn, "frame interval must be positive");
        return;
    }
    interval_ = seconds;
}

int FrameLoop::addIntake(Hook hook) {
    intake_.push_back({nextHook_, std::move(hook)});
    return nextHook_++;
}

int FrameLoop::addAfterVisit(Hook hook) {
    afterVisit_.push_back({nextHook_, std::move(hook)});
    return nextHook_++;
}

// Both lists share one id counter, so a live id matches at most one entry. During a frame the
// entry is only marked, because erasing it would shift the indexes runHooks is walking.
void FrameLoop::removeHook(int id) {
    for (auto* list : {&intake_, &afterVisit_}) {
        for (auto& e : *list) {
            if (e.id == id) {
                e.id = 0;  // dropped after the current run of the hooks
                if (phase_ == Phase::None) e.hook = nullptr;
            }
        }
    }
    if (phase_ == Phase::None) {
        for (auto* list : {&intake_, &afterVisit_}) {
            list->erase(std::remove_if(list->begin(), list->end(), [](const Entry& e) { return e.id == 0; }),
                        list->end());
        }
    }
}

void FrameLoop::runHooks(std::vector<Entry>& hooks, double dt) {
    // The count is taken first, so a hook added by a hook of the same list first runs next frame.
    const size_t n = hooks.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks[i].id == 0 || !hooks[i].hook) continue;
        Hook hook = hooks[i].hook;  // the hook may register or remove hooks
        hook(dt);
    }
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const Entry& e) { return e.id == 0; }),
                hooks.end());
}

bool FrameLoop::step(double dt) {
    // Checked only here: a stop() during a frame lets that frame finish.
    if (stopped_) return false;
    if (phase_ != Phase::None) {
        log::tagged("engine", log::Level::Warn, "frame step inside a frame: ignored");
        return false;
    }
    // NaN and negative steps become 0: the frame still runs and counts, but elapsed_ stays put.
    if (!(dt >= 0)) dt = 0;
    ++frame_;
    elapsed_ += dt;

    phase_ = Phase::Intake;
    if (auto* manual = dynamic_cast<ManualClock*>(&clock())) {
        if (manual->isLinked()) manual->advance(dt);
    }
    runHooks(intake_, dt);

    phase_ = Phase::Updates;
    context_.scheduler().runUpdates(dt);

    phase_ = Phase::Timers;
    context_.scheduler().runTimers(dt);

    phase_ = Phase::Actions;
    context_.actions().step(dt);

    phase_ = Phase::Queue;
    MainQueue::shared().drain();

    phase_ = Phase::Switch;
    context_.scenes().phase(dt);

    phase_ = Phase::Visit;
    DrawRecorder& recorder = context_.recorder();
    recorder.beginFrame();
    context_.scenes().visit(recorder, 0);
    if (Node* overlay = context_.overlayIfAny()) overlay->visit(recorder, Mat4::identity(), 0);
    runHooks(afterVisit_, dt);

    phase_ = Phase::Release;
    ReleasePool::frame().drain();

    phase_ = Phase::None;
    return true;
}

}  // namespace engine
