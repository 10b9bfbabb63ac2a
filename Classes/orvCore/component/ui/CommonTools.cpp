/*
 * Gathers shortcuts over the engine and the framework's singletons for scenes, delayed calls,
 * shaking, animations, pop-ups, text and a touch effect. The two helpers that change an animation
 * reach its player through one shared lookup and do nothing when it yields null. Delays and shakes
 * run on the node they are given, so no list of running work is kept here.
 */
#include "orvCore/component/ui/CommonTools.h"

#include <limits>
#include <memory>
#include <utility>

#include "engine/core/actions/act.h"
#include "engine/core/events.h"
#include "engine/services/random.h"
#include "engine/view/context.h"
#include "engine/view/scene.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"

std::vector<std::string> CommonTools::formNameStack;
bool CommonTools::_useSubfield = true;

engine::Scene* CommonTools::buildScene(int id) {
    // With the flag off, a request for scene 3 gets scene 6; other ids pass through unchanged.
    if (id == 3 && !_useSubfield) id = 6;
    return cc::GameStateManager::getInstance()->getScene(id);
}

void CommonTools::handToEngine(engine::Scene* scene) {
    engine::Context::get().scenes().replace(scene);
}

void CommonTools::delayTimeDo(engine::Node* node, float seconds, std::function<void()> callback) {
    // Without a node there is nothing to run the delay, so the callback is dropped, not called at
    // once.
    if (!node) return;
    node->run(engine::act::sequence({engine::act::delay(seconds), engine::act::call(std::move(callback))}));
}

void CommonTools::shakeNode(engine::Node* node, float duration, float delay, float interval) {
    if (!node) return;
    struct Shake {
        engine::Vec2 position;
        float scaleX = 1;
        float scaleY = 1;
        double elapsed = 0;
        double end = 0;
    };
    // The pose is captured once, before the first jolt, and put back at the end, so a move or
    // scaling made by other code meanwhile is overwritten.
    auto shake = std::make_shared<Shake>();
    shake->position = node->position();
    shake->scaleX = node->scaleX();
    shake->scaleY = node->scaleY();
    shake->end = static_cast<double>(duration) + delay;
    // The timer belongs to the node and ends with it.
    node->schedule(
        kShakeKey,
        [node, shake](float dt) {
            shake->elapsed += dt;
            if (shake->elapsed >= shake->end) {
                node->unschedule(kShakeKey);
                node->setPosition(shake->position);
                node->setScale(shake->scaleX, shake->scaleY);
                return;
            }
            engine::Random& random = engine::random();
            float dx = static_cast<float>(random.uniformInt(1, 3));
            float dy = static_cast<float>(random.uniformInt(1, 4));
            // The vertical sign can flip only when the horizontal one has: offsets 2 and 3 give
            // (2, 3), (-2, 3) or (-2, -3).
            if (random.coin()) {
                dx = -dx;
                if (random.coin()) dy = -dy;
            }
            // Each jolt starts from the captured position, not the current one, so offsets never
            // add up to a drift.
            node->setPosition(shake->position + engine::Vec2{dx, dy});
        },
        interval, engine::kForever, delay);
}

void CommonTools::setBtnEnable(cc::UIBase* button, bool enable) {
    if (!button) return;
    button->setVisible(enable);
    button->setEnableUserTouch(enable);
}

cc::AniPlayer* CommonTools::getAnimation(cc::UIBase* control) {
    // The cast gives null for a null control as well as for one of another type, so callers need
    // only test the result.
    auto* box = dynamic_cast<cc::UIAniBox*>(control);
    return box ? box->getAniPlayer() : nullptr;
}

void CommonTools::changeAnimation(cc::UIBase* control, const cc::AnimationID& id) {
    if (!id.hasIds()) return;
    if (cc::AniPlayer* player = getAnimation(control)) player->resetAnimation(id);
}

void CommonTools::changeAniAction(cc::UIBase* control, int actionId) {
    cc::AniPlayer* player = getAnimation(control);
    // The box may have no player, and the player no inner one; either gap turns the call into a
    // no-op.
    cc::BaseAniPlayer* inner = player ? player->getAniPlayer() : nullptr;
    if (inner) inner->setActionID(actionId, false, 0);
}

cc::AniPlayer* CommonTools::createAniPlayer(const cc::AnimationID& id) {
    cc::AniPlayer* player = cc::AniPlayer::create(id);
    if (player) {
        player->setCheckI18nFunc(
            [](const std::string& path) {
                // The manager is asked on each call, so the path follows its answer at that
                // moment.
                return cc::MultiLanguageManager::getInstance()->getCurrentLanguageFontPath(path);
            },
            "");
    }
    return player;
}

void CommonTools::runAction(engine::Node* node, int actionId) {
    cc::UIEditorActions::runBy(node, actionId, nullptr, -1);
}

void CommonTools::removePopUp(const std::string& formName) {
    cc::UIManager::getInstance()->removePopUpFormByName(formName);
}

std::string CommonTools::toMultiString(const std::string& key) {
    return cc::MultiLanguageManager::getInstance()->getString(key, cc::MultiLanguageManager::InterpretUI,
                                                              true);
}

void CommonTools::addScreenTouchParticle(engine::Node* node, engine::Events* dispatcher) {
    if (!node) return;
    engine::Layer* layer = engine::Layer::create();
    if (!layer) return;
    // The highest order value keeps the effects in front of the node's other children.
    node->add(layer, std::numeric_limits<int>::max());
    engine::Events* events = dispatcher ? dispatcher : engine::Events::current();
    if (!events) return;
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onBegan = [layer](engine::Touch* touch, engine::Event*) {
        cc::ParticleGroup* effect =
            cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(kTouchParticleName);
        if (effect) {
            // The effect becomes a child of the layer, so the touch point is first converted to
            // the layer's coordinates.
            effect->setPosition(layer->toLocal(touch->location()));
            layer->add(effect);
        }
        // The touch is claimed even when no effect could be created.
        return true;
    };
    events->add(listener, layer);
}
