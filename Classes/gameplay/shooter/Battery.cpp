/*
 * Keeps the shooter's balls in five slots and animates them between places read from the editor
 * control. initWith() must run after init(), because the places are converted into the play
 * layer's space and need both the control and the layer. In normal play balls pass from the third
 * to the second to the main slot; chambering() only moves them, while swap() also reassigns the
 * slots. A prop ball goes into the main slot while the real ball waits in parkedBall, until
 * recoverSpecBall() puts it back. Touch on the layer is switched off during a swap or a recovery
 * and comes back when the animation ends.
 */
#include "gameplay/shooter/Battery.h"

#include "engine/core/actions/act.h"
#include "engine/services/log.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/board/BallProperty.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace act = engine::act;

namespace {

constexpr const char* kChamber = "or30";
constexpr const char* kSecond = "or27";
constexpr const char* kSecond3 = "or28";
constexpr const char* kThird = "or29";
constexpr const char* kSwapButton = "bt9";
constexpr const char* kBackdrop3 = "or20";
constexpr const char* kBackdrop2 = "or31";
constexpr const char* kDecoration = "or21";

void playSound(const char* path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f, nullptr);
}

// Both parts run together, so the whole takes `seconds`, not twice that.
engine::Action* moveAndScale(double seconds, engine::Vec2 to, float scale) {
    return act::spawn({act::scaleTo(seconds, scale), act::moveTo(seconds, to)});
}

}  // namespace

Battery::Battery() = default;
Battery::~Battery() = default;

bool Battery::init() {
    if (!engine::Node::init()) return false;
    parkedDown = true;
    shooterUi =
        cc::UIManager::getInstance()->createUIControlByName<cc::UIBase>(kFormName, kControlName, true);
    if (shooterUi) {
        shooterUi->setPosition(0, 0);
        add(shooterUi);
    }
    return true;
}

// The layer is stored before the places are read, since placeOf() returns its fallback without
// one.
void Battery::initWith(GameLayer* playLayer, AimLine* line) {
    layer = playLayer;
    aimLine = line;
    readPlaces();
    if (aimLine) aimLine->setPosition(aimPos);
    if (shooterUi) {
        if (cc::UIBase* button = shooterUi->findChildByName(kFormName, kSwapButton)) {
            button->setTouchEndCallback([this](cc::UIBase* control) {
                // Tested at the moment of the touch, so setTouchEnable(false) blocks the swap
                // without removing the callback.
                if (control->getEnableUserTouch()) swap();
            });
        }
    }
    setThreeBallMode(false);
    // Derived from mainPos, so it has to follow readPlaces(): a chamber at y 150 gives a parking
    // place at y -450.
    downPos = {mainPos.x, mainPos.y - kDownDistance};
}

// Takes the element's origin to world space and from there into the layer's space, where the balls
// live. readPlaces() passes the current value as the fallback, so a missing element leaves that
// place unchanged.
engine::Vec2 Battery::placeOf(const char* element, engine::Vec2 fallback) const {
    if (!shooterUi || !layer) return fallback;
    cc::UIBase* node = shooterUi->findChildByName(kFormName, element);
    if (!node) return fallback;
    return layer->toLocal(node->toWorld({0, 0}));
}

void Battery::readPlaces() {
    aimPos = placeOf(kChamber, aimPos);
    mainPos = aimPos;
    secondPos = placeOf(kSecond, secondPos);
    secondPos3 = placeOf(kSecond3, secondPos3);
    thirdPos = placeOf(kThird, thirdPos);
}

void Battery::showElement(const char* element, bool visible) {
    if (!shooterUi) return;
    if (cc::UIBase* node = shooterUi->findChildByName(kFormName, element)) node->setVisible(visible);
}

void Battery::resetPos(engine::Vec2 position) {
    // The shooter moves first: its control is a child, so the places read next already include the
    // new position.
    setPosition(position);
    readPlaces();
    if (aimLine) aimLine->setPosition(aimPos);
    // Only the slots that hold a ball are placed.
    if (mainBall) mainBall->setPosition(mainPos);
    if (secondBall) secondBall->setPosition(secondPos);
    if (thirdBall) thirdBall->setPosition(thirdPos);
    downPos = {mainPos.x, mainPos.y - kDownDistance};
}

void Battery::addToLayer(Bubble* ball) {
    // A ball that already has a parent is left where it is, so a ball moving between slots is not
    // added twice.
    if (ball && !ball->parent() && layer) layer->add(ball, kBallZOrder);
}

void Battery::followMainBall() {
    if (!mainBall) return;
    const int type = mainBall->getTypeId();
    if (aimLine) aimLine->setAimDot(BubbleUtils::createAimDot(type), type);
    if (layer) layer->changeSingleColorBall(type);
}

// Only fills the slot: the ball held before is not detached, and a null ball just empties the
// slot. The aim dot and the single-colour bubbles are updated at once, before any animation of the
// ball.
void Battery::setMainBall(Bubble* ball) {
    mainBall = ball;
    if (!ball) return;
    followMainBall();
    ball->setVisible(true);
    ball->setPosition(mainPos);
    addToLayer(ball);
}

void Battery::setSecondBall(Bubble* ball) {
    secondBall = ball;
    if (!ball) return;
    ball->setVisible(true);
    addToLayer(ball);
    if (threeBallMode) {
        ball->setScale(kSecondScale3);
        ball->setPosition(secondPos3);
    } else {
        ball->setPosition(secondPos);
    }
}

void Battery::setThirdBall(Bubble* ball) {
    thirdBall = ball;
    if (!ball) return;
    ball->setPosition(thirdPos);
    // Outside three-ball mode the third ball is held and placed but stays hidden.
    ball->setVisible(threeBallMode);
    addToLayer(ball);
}

// The slot is taken by reference, so one routine serves the parked, second and third slots. With
// an empty slot the new ball keeps its own position and visibility; with a null ball the old one
// leaves and the slot ends up empty.
void Battery::replaceSlot(engine::Ptr<Bubble>& slot, Bubble* ball) {
    if (ball && slot) {
        ball->setPosition(slot->position());
        ball->setVisible(slot->isVisible());
    }
    addToLayer(ball);
    if (slot) slot->detach(true);
    slot = ball;
}

void Battery::replaceReserveFirstBall(Bubble* ball) {
    replaceSlot(parkedBall, ball);
}

void Battery::replaceSecondBall(Bubble* ball) {
    replaceSlot(secondBall, ball);
}

void Battery::replaceThirdBall(Bubble* ball) {
    replaceSlot(thirdBall, ball);
}

// Rearranges only the second ball when turned on; turning it off hides the third ball and switches
// the backdrops, but moves nothing.
void Battery::setThreeBallMode(bool on) {
    threeBallMode = on;
    if (on && secondBall) {
        secondBall->setPosition(secondPos3);
        secondBall->setScale(kSecondScale3);
    }
    if (thirdBall) thirdBall->setVisible(on);
    showElement(kBackdrop3, on);
    showElement(kBackdrop2, !on);
}

void Battery::swap() {
    // Every ball that takes part must exist, because the code below uses them without further
    // tests.
    if (!mainBall || !secondBall || (threeBallMode && !thirdBall)) return;
    playSound("sounds/ball_change.mp3");
    // Stays off until the closing callback, so no shot starts while the slots still name the old
    // balls.
    if (layer) layer->setTouchEnabled(false);

    const bool three = threeBallMode;
    // Local references go into the callback, so the balls outlive the animation and the slots are
    // reassigned from what was there at the start.
    engine::Ptr<Bubble> main = mainBall;
    engine::Ptr<Bubble> second = secondBall;
    engine::Ptr<Bubble> third = thirdBall;
    main->run(three ? moveAndScale(0.15, thirdPos, kThirdScale)
                    : moveAndScale(0.15, secondPos, kSecondScale));
    if (three) third->run(moveAndScale(0.15, secondPos3, kSecondScale3));
    auto done = act::call([this, three, main, second, third] {
        // In three-ball mode the balls rotate: second to main, third to second, main to third.
        // Three swaps restore the first order; in two-ball mode two do.
        if (three) {
            mainBall = second;
            secondBall = third;
            thirdBall = main;
        } else {
            mainBall = second;
            secondBall = main;
        }
        followMainBall();
        if (layer) layer->setTouchEnabled(true);
    });
    // The ball dips to 100 below the chamber in 0.1 s and rises in 0.05 s, 0.15 s in all like the
    // other moves, so the callback runs as they end.
    second->run(act::spawn(
        {act::scaleTo(0.15, 1.0f), act::sequence({act::moveTo(0.1, {mainPos.x, mainPos.y - 100.0f}),
                                                  act::moveTo(0.05, mainPos), done})}));
}

// Moves the balls without touching the slots: until the caller reassigns them, secondBall still
// names the ball now in the chamber.
void Battery::chambering(std::function<void()> done) {
    playSound("sounds/ball_reload.mp3");
    auto finish = act::call([done] {
        if (done) done();
    });
    if (threeBallMode) {
        if (secondBall) {
            secondBall->run(act::sequence({act::scaleTo(0.05, 1.0f), act::moveTo(0.1, mainPos), finish}));
        }
        // Needs no scaling, as the third ball and the second ball of three-ball mode share the
        // scale 0.7.
        if (thirdBall) thirdBall->run(act::moveTo(0.1, secondPos3));
    } else {
        if (secondBall) {
            secondBall->run(
                act::spawn({act::scaleTo(0.1, 1.0f), act::sequence({act::moveTo(0.1, mainPos), finish})}));
        }
        if (thirdBall) {
            // In two-ball mode the next ball does not travel; it grows from 0.3 at the second
            // place.
            thirdBall->setScale(0.3f);
            thirdBall->setPosition(secondPos);
            thirdBall->run(act::scaleTo(0.1, kThirdScale));
        }
    }
    // Without a second ball nothing moves: the reload is done at once.
    if (!secondBall && done) done();
}

void Battery::setSpecBall(int prop) {
    int type = 0;
    const char* sound = nullptr;
    if (prop == kPropFireBall) {
        type = toInt(BallProperty::FireBall);
        sound = "sounds/ball_change_fire.mp3";
    } else if (prop == kPropBomb) {
        type = toInt(BallProperty::Bomb);
        sound = "sounds/ball_change_bomb.mp3";
    }
    // The prop ball is made first: when it cannot be made, the shooter stays as it is.
    engine::Ptr<Bubble> ball = type != 0 ? BubbleUtils::createBubble(type, -1, -1) : nullptr;
    if (type != 0 && !ball) {
        engine::log::debug("Battery: no prop ball of type %d", type);
        return;
    }

    showElement(kDecoration, false);
    // With a prop ball already loaded, the real ball is in parkedBall and mainBall is the prop, so
    // parking mainBall again would lose the real one.
    if (propBall) {
        propBall->detach(true);
        propBall = nullptr;
    } else {
        // Parked before slideDownAni(), which animates parkedBall, and before setMainBall()
        // overwrites the main slot.
        parkedBall = mainBall;
        slideDownAni(false);
    }
    if (aimLine) aimLine->setTouchOff(false);
    if (!ball) return;
    propBall = ball;
    playSound(sound);

    // parkedDown is false while the slide is still running, and the ball is then left to finish
    // it. Once it is down, it is pinned at downPos.
    if (parkedDown && parkedBall) {
        parkedBall->stopActions();
        parkedBall->setPosition(downPos);
    }
    for (Bubble* waiting : {secondBall.get(), thirdBall.get()}) {
        if (!waiting) continue;
        // Stops the shrinking that slideDownAni() may just have started; the balls are hidden at
        // once instead.
        waiting->stopActions();
        waiting->setVisible(false);
    }
    // Stays hidden while the prop ball is loaded; slideUpAni() shows it again together with the
    // second ball.
    showElement(kSwapButton, false);
    propBall->setScale(0.8f);
    // From here mainBall and propBall name the same ball, which removeShootBall() relies on.
    setMainBall(propBall.get());
    propBall->run(act::scaleTo(0.15, 1.0f));
}

// Two jobs: with withProp and a loaded prop ball, that ball drops away and removes itself.
// Otherwise the parked ball and the waiting balls make room for a prop ball.
void Battery::slideDownAni(bool withProp) {
    if (withProp && propBall) {
        engine::Ptr<Bubble> ball = propBall;
        // Emptied at once, so the shooter no longer counts as holding a prop while the ball is
        // still sliding.
        propBall = nullptr;
        ball->run(act::sequence({moveAndScale(0.1, downPos, 1.0f), act::removeSelf()}));
        return;
    }
    // Cleared for the length of the slide and set again by its last step, or at once when there is
    // no ball to slide.
    parkedDown = false;
    showElement(threeBallMode ? kBackdrop3 : kBackdrop2, false);
    if (parkedBall) {
        parkedBall->stopActions();
        parkedBall->run(
            act::sequence({moveAndScale(0.15, downPos, 0.8f), act::call([this] { parkedDown = true; })}));
    } else {
        parkedDown = true;
    }
    auto shrinkAway = [](Bubble* ball) {
        // The ball is hidden after 0.1 s of the 0.15 s shrink, before it reaches half size.
        if (ball)
            ball->run(act::spawn({act::scaleTo(0.15, 0.5f), act::sequence({act::delay(0.1), act::hide()})}));
    };
    shrinkAway(secondBall.get());
    if (threeBallMode) shrinkAway(thirdBall.get());
}

// The 0.25 s wait leaves time for a withdrawn prop ball, which needs 0.1 s to drop. The parked
// ball arrives after 0.4 s and only then does done run; without a parked ball done runs
// immediately.
void Battery::slideUpAni(std::function<void()> done) {
    playSound("sounds/ball_exchange.mp3");
    showElement(threeBallMode ? kBackdrop3 : kBackdrop2, true);
    auto finish = act::call([done] {
        if (done) done();
    });
    if (parkedBall) {
        parkedBall->run(act::sequence({act::delay(0.25), moveAndScale(0.15, mainPos, 1.0f), finish}));
    } else if (done) {
        done();
    }
    if (secondBall) {
        secondBall->run(act::sequence(
            {act::delay(0.25), act::spawn({act::scaleTo(0.15, kSecondScale3),
                                           act::sequence({act::delay(0.1), act::show(), act::call([this] {
                                                              showElement(kSwapButton, true);
                                                          })})})}));
    }
    if (threeBallMode && thirdBall) {
        thirdBall->run(act::sequence(
            {act::delay(0.25),
             act::spawn({act::scaleTo(0.15, kThirdScale), act::sequence({act::delay(0.1), act::show()})})}));
    }
}

void Battery::recoverSpecBall(bool shotFired) {
    auto touchBack = [this] {
        if (layer) layer->setTouchEnabled(true);
    };
    if (shotFired) {
        // Switched off before slideUpAni(), which may call touchBack directly; in the other order
        // touch would stay off.
        if (layer) layer->setTouchEnabled(false);
        slideUpAni(touchBack);
    } else {
        // Comes before slideUpAni(), so the prop ball leaves the chamber first.
        slideDownAni(true);
        if (layer) layer->setTouchEnabled(false);
        slideUpAni(touchBack);
    }
    resetZOrder();
    // Follows slideUpAni(), which still needs parkedBall for its animation. The slot and the aim
    // line change at once, while the ball is still on its way up.
    if (parkedBall) {
        mainBall = parkedBall;
        parkedBall = nullptr;
        followMainBall();
    }
    showElement(kDecoration, true);
}

void Battery::removeShootBall() {
    // The prop ball is also the main ball, so it is detached once and both slots are emptied; the
    // parked ball stays for recoverSpecBall().
    if (propBall) {
        propBall->detach(true);
        propBall = nullptr;
        mainBall = nullptr;
        return;
    }
    if (mainBall) mainBall->detach(true);
    mainBall = nullptr;
}

void Battery::hideShootBall() {
    if (parkedBall) parkedBall->setVisible(false);
    if (thirdBall) thirdBall->setVisible(false);
}

void Battery::setTouchEnable(bool on) {
    if (!shooterUi) return;
    if (cc::UIBase* button = shooterUi->findChildByName(kFormName, kSwapButton))
        button->setEnableUserTouch(on);
}

void Battery::onTouchBegin() {
    // Only a fire ball changes the depth; with a bomb or an ordinary ball aiming leaves it alone.
    if (propBall && propBall->getTypeId() == toInt(BallProperty::FireBall)) upZOrder();
}

void Battery::onTouchEnd() {
    if (propBall && propBall->getTypeId() == toInt(BallProperty::FireBall)) resetZOrder();
}

void Battery::upZOrder() {
    setZ(2);
    if (aimLine) aimLine->setZ(2);
}

void Battery::resetZOrder() {
    setZ(0);
    if (aimLine) aimLine->setZ(0);
}
