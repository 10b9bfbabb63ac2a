/*
 * Holds the running scene and carries out switches. A requested scene waits in pending_ until
 * phase() hands it to switchTo, which takes the old scene through its exit before the new one
 * enters, so a transition's overlay is drawn over the new scene and not the old. The first scene
 * passed to run() skips the wait.
 */
#include "engine/view/scene_manager.h"

#include "engine/services/log.h"

namespace engine {

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    end();
}

void SceneManager::run(Scene* scene) {
    if (!scene) {
        log::tagged("engine", log::Level::Warn, "run: null scene");
        return;
    }
    if (running_ || pending_) {
        replace(scene);
        return;
    }
    // The first scene enters at once, so its actions step from the next phase 3.
    Ptr<Scene> first = scene;
    // A transition given as the first scene is unwrapped and its effect skipped.
    if (auto* t = dynamic_cast<Transition*>(scene)) first = t->inScene();
    running_ = first;
    if (onSwitch_) onSwitch_();
    first->onStageEnter();
    // A replace from inside onStageEnter only fills pending_; running_ differs here if the hook
    // called end(), for example.
    if (running_ == first) first->onStageEnterDone();
}

void SceneManager::replace(Scene* scene) {
    if (!scene) {
        log::tagged("engine", log::Level::Warn, "replace: null scene");
        return;
    }
    if (!running_ && !pending_ && !transition_) {
        // Nothing runs yet: a replace still waits for phase 5.
        log::tagged("engine", log::Level::Debug, "replace before any scene runs; switching in phase 5");
    }
    pending_ = scene;  // an earlier pending scene is released unentered
}

void SceneManager::phase(double dt) {
    if (pending_) {
        Ptr<Scene> next = std::move(pending_);
        // Cleared before the switch, so a replace made by one of its hooks is kept for the next
        // frame.
        pending_ = nullptr;
        switchTo(next);
        // Returning here means a transition started by this switch does not yet count this frame's
        // dt.
        return;
    }
    if (transition_ && transition_->advance(dt)) {
        Ptr<Transition> done = std::move(transition_);
        transition_ = nullptr;
        done->dropScene();
        if (running_) running_->onStageEnterDone();
    }
}

void SceneManager::exitRunning() {
    Ptr<Scene> old = std::move(running_);
    // running() is already null while the exit hooks run; the local pointer keeps the scene alive
    // until cleanup is done.
    running_ = nullptr;
    if (!old) return;
    if (old->isRunning()) {
        old->onStageExitBegin();
        old->onStageExit();
    }
    old->cleanup();
}

void SceneManager::switchTo(const Ptr<Scene>& next) {
    Ptr<Transition> transition(dynamic_cast<Transition*>(next.get()));
    Ptr<Scene> scene = transition ? Ptr<Scene>(transition->inScene()) : next;
    if (!scene) return;
    if (scene == running_) {
        log::tagged("engine", log::Level::Warn, "replace with the running scene itself: ignored");
        return;
    }
    if (transition_) {
        // A new switch cuts the running transition short.
        transition_->dropScene();
        transition_ = nullptr;
    }
    // If its transition was cut short, the old scene leaves without having got onStageEnterDone.
    exitRunning();
    running_ = scene;
    if (onSwitch_) onSwitch_();
    scene->onStageEnter();
    if (running_ != scene) return;  // the enter hook switched again
    if (transition && transition->duration() > 0) {
        transition_ = transition;
    } else {
        if (transition) transition->dropScene();
        scene->onStageEnterDone();
    }
}

void SceneManager::visit(DrawRecorder& recorder, uint32_t flags) {
    if (running_) {
        Ptr<Scene> hold = running_;
        hold->visit(recorder, Mat4::identity(), flags);
    }
    if (transition_) transition_->drawOverlay(recorder);
}

void SceneManager::end() {
    pending_ = nullptr;
    if (transition_) {
        transition_->dropScene();
        transition_ = nullptr;
    }
    exitRunning();
}

}  // namespace engine
