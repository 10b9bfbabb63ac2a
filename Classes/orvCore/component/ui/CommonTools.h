// CommonTools: static helpers for screens. Scene switching:
//
//   CommonTools::replaceScene<CommonTools::FadeTransition>(4, 1.0f);   // the game scene, 1 s fade
//   CommonTools::replaceScene<CommonTools::PlainTransition>(3, 0);     // a menu at once
//
// Id 3 (the paged main menu) becomes 6 (the single-map menu) while the paged menu is switched off.
//
// And the rest of a screen's small jobs:
//
//   CommonTools::delayTimeDo(form, 0.5f, [] { ... });          // one of the form's actions
//   CommonTools::shakeNode(board, 0.3f, 0, 0.02f);               // back in place after 0.3 s
//   CommonTools::setBtnEnable(form->findChildByName("standby", "bt3"), false);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/view/transition.h"
#include "orvCore/component/editorData/AnimationID.h"

namespace engine {
class Events;
class Node;
class Scene;
}  // namespace engine

namespace cc {
class AniPlayer;
class UIBase;
}  // namespace cc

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
    // While off, a request for the paged main menu (scene 3) builds the single-map menu (scene 6).
    // The app's remote configuration keeps its switch here (RemoteConfig::_useSubfield).
    static bool _useSubfield;

    static constexpr const char* kShakeKey = "updateShake";
    static constexpr const char* kTouchParticleName = "click_click";

    // Runs the callback after the delay, as a delay followed by a call among the node's actions.
    static void delayTimeDo(engine::Node* node, float seconds, std::function<void()> callback);
    // Every interval seconds from `delay` on, moves the node by a random 1-3 points in x and 1-4 in y
    // around where it stood ((+, +), (-, +) or (-, -)); after duration + delay puts it back at its
    // position and scale. A new shake of the node replaces one under way.
    static void shakeNode(engine::Node* node, float duration, float delay, float interval);
    // Shows or hides the button and turns its user touch on or off with it; null is ignored.
    static void setBtnEnable(cc::UIBase* button, bool enable);

    // The animation player of an animated box (buttons included); null for anything else.
    static cc::AniPlayer* getAnimation(cc::UIBase* control);
    // The box's player shows another animation; nothing for a negative class or action id.
    static void changeAnimation(cc::UIBase* control, const cc::AnimationID& id);
    // The box's player plays another action of its animation.
    static void changeAniAction(cc::UIBase* control, int actionId);
    // A player for the reference with the language's image paths; null without data.
    static cc::AniPlayer* createAniPlayer(const cc::AnimationID& id);
    // Runs the editor action on the node (its initial state first).
    static void runAction(engine::Node* node, int actionId);
    static void removePopUp(const std::string& formName);
    // The current language's text of the key (the key itself when there is none).
    static std::string toMultiString(const std::string& key);
    // A top layer on the node that shows the effect "click_click" wherever a touch starts.
    static void addScreenTouchParticle(engine::Node* node, engine::Events* dispatcher);

    // The network-wait overlay and the login are not part of this game: nothing is shown, nothing
    // is called.
    static void showNetLoading(const std::string& text) {}
    static bool hasNetLoading() { return false; }
    static void removeNetLoading() {}
    static void login(const std::function<void()>& onSuccess, const std::function<void()>& onFailure) {}

private:
    // The registry's scene for the id, after turning 3 into 6 while the paged menu is off.
    static engine::Scene* buildScene(int id);
    static void handToEngine(engine::Scene* scene);
};
