// CommonTools: static helpers for screens. Scene switching:
//
//   CommonTools::replaceScene<CommonTools::FadeTransition>(4, 1.0f);   // the game scene, 1 s fade
//   CommonTools::replaceScene<CommonTools::PlainTransition>(3, 0);     // a menu at once
//
// Id 3 (the paged main menu) becomes 6 (the single-map menu) while the paged menu is switched off.
#pragma once

#include <string>
#include <vector>

#include "engine/view/transition.h"

namespace engine {
class Scene;
}

class CommonTools {
public:
    // The transition kinds replaceScene is instantiated with.
    struct FadeTransition {
        static engine::Scene* wrap(double seconds, engine::Scene* scene) {
            return engine::Transition::fade(seconds, scene);
        }
    };
    struct PlainTransition {
        static engine::Scene* wrap(double seconds, engine::Scene* scene) {
            return engine::Transition::plain(seconds, scene);
        }
    };

    // Builds the scene of the id and hands it to the engine's scene replacement; with a duration above
    // 0 the form-name stack is emptied and the scene goes in wrapped in the transition. Answers the new
    // scene (not the transition), or null (nothing changes) for an id that gives no scene.
    template <class TransitionT = FadeTransition>
    static engine::Scene* replaceScene(int id, float duration) {
        engine::Scene* scene = buildScene(id);
        if (!scene) return nullptr;
        engine::Scene* shown = scene;
        if (duration > 0) {
            formNameStack.clear();
            if (engine::Scene* wrapped = TransitionT::wrap(duration, scene)) shown = wrapped;
        }
        handToEngine(shown);
        return scene;
    }

    // Form names; emptied by every timed scene replacement, never pushed onto in this game.
    static std::vector<std::string> formNameStack;

private:
    // The registry's scene for the id, after turning 3 into 6 while the paged menu is off.
    static engine::Scene* buildScene(int id);
    static void handToEngine(engine::Scene* scene);
};
