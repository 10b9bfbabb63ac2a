// Scene transitions: what SceneManager::replace does between two scenes.
//
// A transition wraps the incoming scene. At the switch the old scene exits and the new one enters
// and becomes the running scene. For d > 0 the transition then lasts d seconds of frame time
// (advanced in phase 5): a fade draws a colour overlay that fades in over the first half and out over
// the second; a plain transition draws nothing. onStageEnterDone reaches the new scene at the end.
// d <= 0 is a plain replace. Touches and keys are dropped while a transition runs.
#pragma once

#include "engine/view/scene.h"

namespace engine {

class Transition : public Scene {
public:
    static Transition* fade(double seconds, Scene* scene, Color3B color = Color3B::black());
    static Transition* plain(double seconds, Scene* scene);
    bool init(double seconds, Scene* scene, bool fade, Color3B color);

    Scene* inScene() const { return scene_.get(); }
    double duration() const { return duration_; }
    bool isFade() const { return fade_; }
    Color3B overlayColor() const { return color_; }
    double elapsed() const { return elapsed_; }
    // The overlay's opacity now: 0 -> 255 over the first half, 255 -> 0 over the second.
    uint8_t overlayOpacity() const;

    // Adds dt; true once the duration is reached.
    bool advance(double dt);
    bool isFinished() const;
    // Records the overlay (fades only).
    void drawOverlay(DrawRecorder& recorder) const;
    // Lets go of the incoming scene (after the switch, or when dropped unentered).
    void dropScene() { scene_ = nullptr; }

private:
    Ptr<Scene> scene_;
    double duration_ = 0;
    double elapsed_ = 0;
    bool fade_ = false;
    Color3B color_ = Color3B::black();
};

}  // namespace engine
