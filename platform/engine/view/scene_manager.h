// The scene manager: the running scene and switches between scenes.
//
//   run(scene)      with no running scene, enters it at once (its init's actions step from frame 1);
//                   otherwise it acts as replace.
//   replace(scene)  waits for phase 5; the last replace of a frame wins and earlier pending scenes
//                   are released unentered. A Transition passed here is unwrapped (transition.h).
// At the switch the old scene runs its exit hooks, is cleaned up and released; the new scene runs
// onStageEnter, and a plain replace gives it onStageEnterDone at once. Replacing the running scene
// with itself does nothing (logged). Touches in progress are forgotten at every switch.
#pragma once

#include <functional>

#include "engine/core/counted.h"
#include "engine/core/draw.h"
#include "engine/view/transition.h"

namespace engine {

class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void run(Scene* scene);
    void replace(Scene* scene);

    Scene* running() const { return running_.get(); }
    bool isTransitioning() const { return transition_ != nullptr; }
    const Transition* transition() const { return transition_.get(); }
    bool hasPendingSwitch() const { return pending_ != nullptr; }
    Scene* pending() const { return pending_.get(); }

    // Frame phase 5: a pending switch, then the running transition advances (or ends).
    void phase(double dt);
    // Frame phase 6: the running scene and the transition's overlay.
    void visit(DrawRecorder& recorder, uint32_t flags);
    // Exits and releases everything (context teardown).
    void end();

    // Called at every switch (the context forgets touches in progress).
    void setOnSwitch(std::function<void()> fn) { onSwitch_ = std::move(fn); }

private:
    void switchTo(const Ptr<Scene>& next);
    void exitRunning();

    Ptr<Scene> running_;
    Ptr<Scene> pending_;
    Ptr<Transition> transition_;
    std::function<void()> onSwitch_;
};

}  // namespace engine
