/*
 * Flies one icon from its holder to a tab of the navigation bar and closes the form afterwards.
 * initUI fills the title, creates the icon and checks that a flight is possible; flyIcon then
 * builds one action sequence whose last step calls back into initUI's closing function. Positions
 * are worked out in the space of "or2", the icon's parent, because the actions move the icon
 * within that node.
 */
#include "forms/menu/UIFormIconFly.h"

#include <utility>
#include <vector>

#include "engine/core/actions/act.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/TopUINavigationBar.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace orv {

UIFormIconFly::UIFormIconFly(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
}

UIFormIconFly::~UIFormIconFly() = default;

engine::Vec2 UIFormIconFly::controlPoint(engine::Vec2 start, engine::Vec2 target) {
    // From a start at (0, 0) to a target at (200, 500) this gives (120, -50): 60% of the way
    // across and slightly to the far side of the start, so the icon swings away before it heads
    // for the tab.
    return {0.6f * (target.x - start.x), -0.1f * (target.y - start.y)};
}

void UIFormIconFly::initUI(const EventConfigInfo& event, TopUINavigationBar* bar) {
    _navigationBar = bar;

    cc::UIBase* title = findChildByName(kFormName, "tb1");
    // An animation wins over the text; when the event has ids but no player can be made from them,
    // the text is not used instead.
    if (event.labelAnimation.hasIds()) {
        if (title) {
            if (cc::AniPlayer* player = cc::AniPlayer::create(event.labelAnimation)) title->addChild(player);
        }
    } else if (!event.labelText.empty()) {
        menu::setLabel(title, event.labelText);
    }

    cc::UIBase* holder = findChildByName(kFormName, "or2");
    cc::AniPlayer* icon = holder ? cc::AniPlayer::create(event.flyIcon) : nullptr;
    if (!icon || !_navigationBar) {
        // Nothing would ever close a form whose flight cannot run.
        runOutAction();
        return;
    }
    holder->addChild(icon);
    // The callback runs only when the flight ends, so it holds the form weakly and does nothing if
    // the form has gone by then.
    flyIcon(icon, event, [self = cc::WeakNodeRef<UIFormIconFly>(this)] {
        if (UIFormIconFly* form = self.get()) form->runOutAction();
    });
}

void UIFormIconFly::flyIcon(engine::Node* icon, const EventConfigInfo& event, std::function<void()> done) {
    cc::UIBase* holder = findChildByName(kFormName, "or2");
    // Leaving here does not call `done`. initUI tests the same three conditions beforehand and
    // closes the form itself.
    if (!icon || !holder || !_navigationBar) return;

    const engine::Vec2 start = icon->position();
    const engine::Vec2 world = _navigationBar->getBtnWorldPositionWithType(event.targetPage);
    const engine::Vec2 target = holder->toLocal(world);
    const engine::Vec2 control = controlPoint(start, target);

    namespace act = engine::act;
    cc::VelmActionDataManager* actions = cc::VelmActionDataManager::getInstance();
    std::vector<engine::Action*> steps;
    // The lift and landing actions come from the action data and are left out when their id yields
    // none; the flight still runs.
    if (engine::Action* lift = actions->getGameActionBy(kLiftActionId)) steps.push_back(lift);
    // The curve and the shrinking run side by side over the same 0.8 seconds under one easing, so
    // the icon reaches half size just as it arrives.
    steps.push_back(
        act::ease(act::Ease::SineInOut, act::spawn({act::bezierTo(kFlightSeconds, {control, control, target}),
                                                    act::scaleTo(kFlightSeconds, kLandingScale)})));
    cc::WeakNodeRef<cc::UIBase> landing = holder;
    steps.push_back(act::call([landing, target] {
        cc::UIBase* parent = landing.get();
        if (!parent) return;
        cc::ParticleGroup* effect =
            cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(kLandingEffect);
        if (!effect) return;
        effect->setPosition(target);
        parent->addChild(effect, -1);
    }));
    if (engine::Action* land = actions->getGameActionBy(kLandActionId)) steps.push_back(land);
    // As the last step, this keeps the form open until the landing action has finished too.
    steps.push_back(act::call([done = std::move(done)] {
        if (done) done();
    }));
    icon->run(act::sequence(steps));
}

}  // namespace orv
