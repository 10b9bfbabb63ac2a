/*
 * Wraps a scene with a duration and an optional colour fade for the scene manager, which unwraps
 * it and enters only the inner scene. The manager then calls advance from phase 5 until it reports
 * the end, and drawOverlay after the scene's visit. A plain transition draws nothing but still
 * delays onStageEnterDone.
 */
#include "engine/view/transition.h"

#include "engine/core/timing.h"
#include "engine/services/log.h"

namespace engine {

Transition* Transition::fade(double seconds, Scene* scene, Color3B color) {
    return engine::create<Transition>(seconds, scene, true, color);
}

Transition* Transition::plain(double seconds, Scene* scene) {
    return engine::create<Transition>(seconds, scene, false, Color3B::black());
}

bool Transition::init(double seconds, Scene* scene, bool fade, Color3B color) {
    if (!scene) {
        log::tagged("engine", log::Level::Warn, "transition without a scene");
        return false;
    }
    if (dynamic_cast<Transition*>(scene)) {
        log::tagged("engine", log::Level::Warn, "a transition cannot wrap another transition");
        return false;
    }
    if (!Scene::init()) return false;
    scene_ = scene;
    // Negative and NaN durations become 0, which the manager treats as a plain switch.
    duration_ = seconds > 0 ? seconds : 0;
    fade_ = fade;
    color_ = color;
    return true;
}

uint8_t Transition::overlayOpacity() const {
    if (!fade_ || duration_ <= 0) return 0;
    double p = elapsed_ / duration_;
    if (p < 0) p = 0;
    if (p > 1) p = 1;
    // Rises to full at the midpoint and falls again: with duration 2, elapsed 0.5 gives p 0.25 and
    // level 0.5, and elapsed 1 gives level 1.
    const double level = p < 0.5 ? p * 2 : (1 - p) * 2;
    return clampByte(level * 255.0 + 1e-9);
}

bool Transition::advance(double dt) {
    elapsed_ += dt;
    return isFinished();
}

bool Transition::isFinished() const {
    return reached(elapsed_, duration_);
}

void Transition::drawOverlay(DrawRecorder& recorder) const {
    if (!fade_) return;
    DrawCommand c;
    c.kind = "overlay";
    c.node = this;
    c.name = "transition";
    c.color = Color4B(color_, overlayOpacity());
    c.blend = Blend::nonPremultiplied();
    c.quadCount = 1;
    recorder.add(std::move(c));
}

}  // namespace engine
