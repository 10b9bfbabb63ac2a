// The HUD's in-level props: the bomb, fire-ball and three-ball buttons with their stock, the free
// props earned by the fire-ball energy bar and by big drops, their reminders, the item shop and the
// fire energy's flight to the fire-ball button.
#include <algorithm>

#include "app/net/DcUtil.h"
#include "engine/core/actions/act.h"
#include "engine/nodes/sprite.h"
#include "forms/level/LevelFormSteps.h"
#include "forms/level/UIFormGame.h"
#include "forms/level/UIFormItemshop.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace act = engine::act;

namespace {

constexpr const char* kFireEnergyFrame = "bubbles/fire_energy.png";
constexpr const char* kFireEnergyEffect = "fireball_energy";
constexpr const char* kFireEnergySound = "sounds/fireball_energy.mp3";
constexpr double kFireFlight = 0.5;
constexpr int kPropReadyAction = 84;
constexpr int kBombTipAction = 137;
constexpr int kFireBallTipAction = 62;
constexpr int kEnergyBarDirection = 3;
constexpr float kEnergyMax = 6;

// Badge, count label and plus mark of each stock slot.
struct StockElements {
    const char* badge;
    const char* count;
    const char* plus;
};
// Indexed by stock slot, so the rows must stay in the order of the Slot constants.
constexpr StockElements kStockElements[3] = {
    {"or37", "tb4", "or34"},  // three-ball mode
    {"or38", "tb5", "or35"},  // fire ball
    {"or16", "tb2", "or17"},  // bomb
};

// Statistics counters of the level record ("props1" .. "props5").
enum PropCounter : int {
    // The values index levelInfo.props, so reordering them would book uses under the wrong
    // counter.
    BombsShot = 0,
    FireBallsShot = 1,
    ThreeBallsUsed = 2,
    FreeBombsUsed = 3,
    FreeFireBallsUsed = 4
};

void countProp(PropCounter counter) {
    ++DcUtil::levelInfo.props[counter];
}

const char* buttonOf(unsigned prop) {
    switch (prop) {
        case UIFormGame::PROP_BOMB:
            return "or11";
        case UIFormGame::PROP_FIRE_BALL:
            return "or14";
        case UIFormGame::PROP_THREE_BALLS:
            return "or13";
        default:
            return nullptr;
    }
}

}  // namespace

// Gives -1 for an unknown prop or a combination of props. showItemShop tests for that; returnProp
// and onSpecialBallButton use the result directly as an array index, so they must be given exactly
// one known prop.
int UIFormGame::stockSlotOf(unsigned prop) const {
    switch (prop) {
        case PROP_THREE_BALLS:
            return SlotThreeBalls;
        case PROP_FIRE_BALL:
            return SlotFireBall;
        case PROP_BOMB:
            return SlotBomb;
        default:
            return -1;
    }
}

// ---- Set-up and reset ----

void UIFormGame::initFuncButton() {
    blocker_ = element("or48");
    cc::WeakNodeRef<UIFormGame> self(this);
    // Turns a member function into a tap callback that does nothing once the form is gone.
    auto tap = [self](void (UIFormGame::*operation)()) {
        return [self, operation](cc::UIBase*) {
            if (UIFormGame* form = self.get()) (form->*operation)();
        };
    };
    if (cc::UIBase* button = element("or13"))
        button->setTouchEndCallback(tap(&UIFormGame::onThreeBallButton));
    if (cc::UIBase* button = element("or11")) button->setTouchEndCallback(tap(&UIFormGame::onBombButton));
    if (cc::UIBase* button = element("or14")) button->setTouchEndCallback(tap(&UIFormGame::onFireBallButton));
    if (auto* bar = dynamic_cast<LocalProgressBar*>(element("or39"))) bar->setDirection(kEnergyBarDirection);
    setFireEnergyBar(0, kEnergyMax);
    for (unsigned prop : {PROP_THREE_BALLS, PROP_FIRE_BALL, PROP_BOMB}) {
        deselectProp(prop);
        updateSelectState(prop);
    }
}

void UIFormGame::resetFuncButton() {
    if (GameLayer* layer = playLayer_.get())
        layer->setExtensionCord(UserManager::getInstance()->isExtensionCordOpen);
    // A stock bomb or fire ball that was loaded but never shot goes back to the stock.
    if ((selectedProps_ & PROP_FIRE_BALL) && fireBallFromStock_) ++stock_[SlotFireBall];
    if ((selectedProps_ & PROP_BOMB) && bombFromStock_) ++stock_[SlotBomb];
    // The refund above has to come first, because deselectProp clears the from-stock flags it
    // reads. With 3 bombs and one of them loaded, the stock reads 2 and is back at 3 by now. A
    // loaded free prop is not refunded, and a three-ball use counts as spent once confirmed.
    for (unsigned prop : {PROP_THREE_BALLS, PROP_FIRE_BALL, PROP_BOMB}) {
        deselectProp(prop);
        updateSelectState(prop);
    }
    // Cleared before the call below, which leaves the bar alone while a free fire ball is waiting.
    freeFireBall_ = false;
    setFireEnergyBar(0, kEnergyMax);
    fireBallReminder_ = 4;
    // With keep set, the next call would hold on to an earned bomb, so the flag has to go first.
    freeBomb_ = false;
    setBombEnergyBar(false, true);
    bombReminder_ = 4;
    updateVisibleState(true);
}

// Writes the in-level stock back to the player's items without changing stock_ or the selection.
// With 2 bombs left and a third loaded from the stock, 3 are stored; a loaded free bomb adds
// nothing. The baseline takes the same value, so refreshPropStock does not mistake this write for
// an outside change.
void UIFormGame::saveData() {
    UserManager* user = UserManager::getInstance();
    for (int slot = 0; slot < 3; ++slot) {
        int value = stock_[slot];
        // A loaded stock bomb or fire ball is not spent until it is shot.
        if (slot == SlotFireBall && (selectedProps_ & PROP_FIRE_BALL) && fireBallFromStock_) ++value;
        if (slot == SlotBomb && (selectedProps_ & PROP_BOMB) && bombFromStock_) ++value;
        stockBaseline_[slot] = value;
        user->setItem(kStockItems[slot], value);
    }
}

// Takes over changes made to the stored items during the level by adding only their difference.
// With a baseline of 5 and 2 used, stock_ is 3; if the stored number rises to 8, the difference of
// 3 makes it 6. Overwriting stock_ with 8 would give the 2 used ones back.
void UIFormGame::refreshPropStock() {
    const UserManager* user = UserManager::getInstance();
    for (unsigned prop : {PROP_THREE_BALLS, PROP_FIRE_BALL, PROP_BOMB}) {
        const int slot = stockSlotOf(prop);
        const int stored = user->getUserPropNumber(kStockItems[slot]);
        if (stored == stockBaseline_[slot]) continue;
        stock_[slot] += stored - stockBaseline_[slot];
        stockBaseline_[slot] = stored;
        updateSelectState(prop);
    }
}

// ---- Display ----

void UIFormGame::selectProp(unsigned prop, bool fromStock) {
    selectedProps_ |= prop;
    // The origin decides later whether an unloaded ball returns to the stock or becomes a free one
    // again. The three-ball mode keeps no origin, as it is not returned.
    if (prop == PROP_BOMB) bombFromStock_ = fromStock;
    if (prop == PROP_FIRE_BALL) fireBallFromStock_ = fromStock;
}

void UIFormGame::deselectProp(unsigned prop) {
    selectedProps_ &= ~prop;
    if (prop == PROP_BOMB) bombFromStock_ = false;
    if (prop == PROP_FIRE_BALL) fireBallFromStock_ = false;
}

// For the bomb and the fire ball only: a different prop would be judged by the fire ball's origin.
// That origin is read before deselectProp clears it.
void UIFormGame::returnProp(unsigned prop) {
    const bool fromStock = prop == PROP_BOMB ? bombFromStock_ : fireBallFromStock_;
    if (fromStock) {
        ++stock_[stockSlotOf(prop)];
    } else if (prop == PROP_BOMB) {
        freeBomb_ = true;
    } else {
        freeFireBall_ = true;
    }
    deselectProp(prop);
    updateSelectState(prop);
}

void UIFormGame::showStock(int slot) {
    const StockElements& names = kStockElements[slot];
    const bool empty = stock_[slot] == 0;
    levelsteps::setShown(element(names.badge), !empty);
    if (!empty) levelsteps::setText(element(names.count), stock_[slot]);
    levelsteps::setShown(element(names.plus), empty);
}

void UIFormGame::updateSelectState(unsigned prop) {
    // Refreshed whichever prop is passed: the three-ball button works only while nothing at all is
    // selected, so loading a bomb also turns it off.
    setButtonEnable(PROP_THREE_BALLS, (selectedProps_ & PROP_ALL) == 0);
    if (prop == PROP_BOMB) {
        levelsteps::setShown(element("or40"), freeBomb_);
        if (freeBomb_) {
            levelsteps::setShown(element("or16"), false);
            levelsteps::setShown(element("or17"), false);
        } else {
            // Hides the reminder that runFreePropTips puts here, since it has no meaning without a
            // free bomb.
            levelsteps::setShown(element("or49"), false);
            showStock(SlotBomb);
        }
    } else if (prop == PROP_FIRE_BALL) {
        levelsteps::setShown(element("or41"), freeFireBall_);
        levelsteps::setShown(element("or39"), !freeFireBall_);
        if (freeFireBall_) {
            levelsteps::setShown(element("or35"), false);
            levelsteps::setShown(element("or38"), false);
        } else {
            levelsteps::setShown(element("or50"), false);
            showStock(SlotFireBall);
        }
    } else if (prop == PROP_THREE_BALLS) {
        levelsteps::setShown(element("or33"), (selectedProps_ & PROP_THREE_BALLS) != 0);
        showStock(SlotThreeBalls);
    }
}

void UIFormGame::setButtonEnable(unsigned prop, bool on) {
    if (const char* name = buttonOf(prop))
        if (cc::UIBase* button = element(name)) button->setEnableUserTouch(on);
}

// The blocker element is the only record of this state: propTapsBlocked reads its visibility back.
// If the element is missing, taps are not blocked.
void UIFormGame::setPropTouchEnable(bool on) {
    levelsteps::setShown(blocker_.get(), !on);
}

bool UIFormGame::propTapsBlocked() {
    cc::UIBase* blocker = blocker_.get();
    return blocker && blocker->isVisible();
}

void UIFormGame::updateVisibleState(bool on) {
    levelsteps::setShown(element("or11"), on);
    levelsteps::setShown(element("or14"), on);
    levelsteps::setShown(element("or13"), on);
    levelsteps::setShown(element("or58"), !on);
}

// ---- The buttons ----

void UIFormGame::onBombButton() {
    onSpecialBallButton(PROP_BOMB);
}

void UIFormGame::onFireBallButton() {
    onSpecialBallButton(PROP_FIRE_BALL);
}

// The bomb and the fire ball work alike: a free one is loaded first, a selected one is unloaded, else
// one comes from the stock (the other special ball goes back), else the item shop opens.
void UIFormGame::onSpecialBallButton(unsigned prop) {
    if (propTapsBlocked()) return;
    const bool bomb = prop == PROP_BOMB;
    const unsigned other = bomb ? PROP_FIRE_BALL : PROP_BOMB;
    GameLayer* layer = playLayer_.get();
    cc::WeakNodeRef<UIFormGame> self(this);
    if (bomb ? freeBomb_ : freeFireBall_) {
        if (selectedProps_ & other) returnProp(other);
        // A ball of the same kind that came from the stock goes back first, so using the free one
        // does not cost it.
        if ((selectedProps_ & prop) && (bomb ? bombFromStock_ : fireBallFromStock_)) returnProp(prop);
        if (bomb) {
            useFreeBomb();
        } else {
            useFreeFireBall();
        }
        // Counted here, not in useFreeBomb or useFreeFireBall, so free props given by a restart
        // video do not enter this counter.
        countProp(bomb ? FreeBombsUsed : FreeFireBallsUsed);
    } else if (selectedProps_ & prop) {
        returnProp(prop);
        // False for a ball unloaded unused; the shot callbacks pass true.
        if (layer) layer->recoverSpecBall(false);
    } else if (stock_[stockSlotOf(prop)] > 0) {
        if (selectedProps_ & other) returnProp(other);
        // Taken from the stock on loading, not on shooting. Until the callback below clears the
        // selection, returnProp, resetFuncButton and saveData still count the ball as owned. With
        // 2 bombs, loading one leaves 1, and a second tap on the button brings the stock back to
        // 2.
        --stock_[stockSlotOf(prop)];
        selectProp(prop, true);
        updateSelectState(prop);
        if (layer) {
            layer->setSpecBall(static_cast<int>(prop), [self, prop, bomb] {
                UIFormGame* form = self.get();
                if (!form) return;
                form->checkChievement(bomb ? 2 : 3, 1, false);
                if (GameLayer* live = form->playLayer_.get()) live->recoverSpecBall(true);
                // Drops the from-stock flag too, which makes the use final: from here on no refund
                // is due.
                form->deselectProp(prop);
                form->updateSelectState(prop);
                countProp(bomb ? BombsShot : FireBallsShot);
            });
        }
    } else {
        showItemShop(prop);
    }
}

void UIFormGame::onThreeBallButton() {
    if (propTapsBlocked()) return;
    if (stock_[SlotThreeBalls] > 0) {
        showAddBalls();
    } else {
        showItemShop(PROP_THREE_BALLS);
    }
}

void UIFormGame::showAddBalls() {
    cc::UIBase* popUp = cc::UIManager::getInstance()->popUpFormByName("addballs", false);
    if (!popUp) return;
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<cc::UIBase> weakPopUp(popUp);
    auto close = [weakPopUp] {
        cc::UIBase* live = weakPopUp.get();
        if (!live) return false;
        live->setTouchEnable(false);
        live->runOutAction();
        return true;
    };
    if (cc::UIBase* confirm = popUp->findChildByName("addballs", "bt1")) {
        confirm->setTouchEndCallback([self, weakPopUp, close](cc::UIBase*) {
            UIFormGame* form = self.get();
            cc::UIBase* live = weakPopUp.get();
            // close() turns the pop-up's touch off, so a second tap stops here and cannot take
            // another use from the stock.
            if (!form || !live || !live->isTouchEnable()) return;
            form->checkChievement(4, 1, false);
            ++form->threeBallUses_;
            if (GameLayer* layer = form->playLayer_.get()) layer->setThreeBallMode(true);
            --form->stock_[SlotThreeBalls];
            countProp(ThreeBallsUsed);
            // The selection makes updateSelectState disable the three-ball button, so the mode
            // cannot be started again while it runs.
            form->selectProp(PROP_THREE_BALLS, true);
            form->updateSelectState(PROP_THREE_BALLS);
            close();
        });
    }
    if (cc::UIBase* cancel = popUp->findChildByName("addballs", "bt2"))
        cancel->setTouchEndCallback([close](cc::UIBase*) { close(); });
}

// ---- Free props ----

void UIFormGame::useFreeBomb() {
    // The three prop buttons stay hidden until the shot callback brings them back, so no other
    // prop can be tapped over the free one. This also runs after a restart video, when freeBomb_
    // need not be set.
    updateVisibleState(false);
    selectProp(PROP_BOMB, false);
    updateSelectState(PROP_BOMB);
    // Cleared only after the bomb is selected; the second update then replaces the free mark with
    // the stock display.
    freeBomb_ = false;
    updateSelectState(PROP_BOMB);
    bombReminder_ = 4;
    cc::WeakNodeRef<UIFormGame> self(this);
    if (GameLayer* layer = playLayer_.get()) {
        layer->setSpecBall(PROP_BOMB, [self] {
            UIFormGame* form = self.get();
            if (!form) return;
            form->checkChievement(2, 1, false);
            if (GameLayer* live = form->playLayer_.get()) live->recoverSpecBall(true);
            form->deselectProp(PROP_BOMB);
            form->updateSelectState(PROP_BOMB);
            form->updateVisibleState(true);
        });
    }
}

void UIFormGame::useFreeFireBall() {
    updateVisibleState(false);
    selectProp(PROP_FIRE_BALL, false);
    updateSelectState(PROP_FIRE_BALL);
    GameLayer* layer = playLayer_.get();
    if (layer) layer->setCombo(0);
    // Must be cleared before the bar is reset, since setFireEnergyBar returns early while it is
    // set and the old charge would remain.
    freeFireBall_ = false;
    setFireEnergyBar(0, kEnergyMax);
    fireBallReminder_ = 4;
    cc::WeakNodeRef<UIFormGame> self(this);
    if (layer) {
        layer->setSpecBall(PROP_FIRE_BALL, [self] {
            UIFormGame* form = self.get();
            if (!form) return;
            form->checkChievement(3, 1, false);
            if (GameLayer* live = form->playLayer_.get()) live->recoverSpecBall(true);
            form->deselectProp(PROP_FIRE_BALL);
            form->updateSelectState(PROP_FIRE_BALL);
            form->updateVisibleState(true);
        });
    }
}

void UIFormGame::setFireEnergyBar(float value, float maximum) {
    // A waiting free fire ball freezes the bar: new energy is not taken until the ball is used or
    // reset.
    if (freeFireBall_) {
        updateSelectState(PROP_FIRE_BALL);
        return;
    }
    // The bar works in percent: 3 of 6 gives 50, 9 of 6 is held at 100, and a maximum of zero
    // gives 0 instead of a division by zero.
    const float target = maximum > 0 ? std::clamp(value / maximum * 100.0f, 0.0f, 100.0f) : 0.0f;
    fireBarTarget_ = target;
    startFireBarFill(target);
    // The free ball counts as earned at once, even if the shown value has yet to catch up;
    // onFireBarArrived adds only the effect and the tip.
    if (maximum > 0 && value >= maximum) freeFireBall_ = true;
    updateSelectState(PROP_FIRE_BALL);
}

void UIFormGame::startFireBarFill(float target) {
    auto* bar = dynamic_cast<LocalProgressBar*>(element("or39"));
    if (!bar) {
        // No bar to fill: the energy arrives at once.
        fireBarShown_ = target;
        if (target >= 100.0f) onFireBarArrived(target);
        return;
    }
    cc::WeakNodeRef<UIFormGame> self(this);
    bar->run(act::call([self, target](engine::Node* node) {
        auto* energy = dynamic_cast<LocalProgressBar*>(node);
        if (!energy) return;
        energy->setRefreshFunc([self, target](LocalProgressBar* live) {
            UIFormGame* form = self.get();
            if (!form) {
                live->setRefreshFunc({});
                return;
            }
            // Adds one percent per refresh, so going from 0 to 50 takes 50 of them, while a lower
            // target is taken in a single step: from 50 to 0, min(51, 0) is 0. The minimum also
            // lands on the target itself and not just near it, which the comparison below depends
            // on.
            form->fireBarShown_ = std::min(form->fireBarShown_ + 1.0f, target);
            live->setPercent(form->fireBarShown_, false);
            if (live->getPercent() != target) return;
            live->setRefreshFunc({});
            if (target >= 100.0f) form->onFireBarArrived(target);
        });
    }));
}

void UIFormGame::onFireBarArrived(float /*target*/) {
    if (cc::UIBase* ready = element("or41")) cc::UIEditorActions::runBy(ready, kPropReadyAction, nullptr, -1);
    runTipsEffect("fireball_ready");
}

// With keep set, an earned bomb outlasts a call with full false; without it such a call takes the
// bomb away. The ready effect plays only on the change from not ready to ready, so repeated calls
// with full true do not repeat it.
void UIFormGame::setBombEnergyBar(bool full, bool keep) {
    if (keep) full = full || freeBomb_;
    const bool wasReady = freeBomb_;
    freeBomb_ = full;
    if (!wasReady && full) {
        if (cc::UIBase* ready = element("or40"))
            cc::UIEditorActions::runBy(ready, kPropReadyAction, nullptr, -1);
        runTipsEffect("bomb_ready");
    }
    updateSelectState(PROP_BOMB);
}

void UIFormGame::runFreePropTips(unsigned prop) {
    const bool bomb = prop == PROP_BOMB;
    cc::UIBase* anchor = element(bomb ? "or49" : "or50");
    if (!anchor) return;
    // Made before the anchor is emptied, so a failed copy leaves the earlier reminder in place.
    cc::UIBase* tip = cc::UIManager::getInstance()->createUIControlByName(kFormName, "or51", true);
    if (!tip) return;
    anchor->removeChildren();
    anchor->addChild(tip, 1);
    tip->setPosition(0, 0);
    anchor->setVisible(true);
    tip->setVisible(true);
    cc::UIEditorActions::runBy(tip, bomb ? kBombTipAction : kFireBallTipAction, nullptr, -1);
}

// ---- Item shop ----

void UIFormGame::showItemShop(unsigned prop) {
    const int slot = stockSlotOf(prop);
    if (slot < 0) return;
    const int item = kStockItems[slot];
    const RDLevelPropData* table = RunDataManager::find<RDLevelPropData>();
    const LevelProp* offer = nullptr;
    if (table) {
        auto it = std::find_if(table->props.begin(), table->props.end(),
                               [item](const LevelProp& row) { return row.itemId == item; });
        if (it != table->props.end()) offer = &*it;
    }
    if (!offer) return;  // nothing to sell for this prop
    auto* shop = dynamic_cast<UIFormItemshop*>(
        cc::UIManager::getInstance()->popUpFormByName(UIFormItemshop::kFormName, false));
    if (!shop) return;
    const int price = offer->price;
    shop->initWithItem(price, offer->shopCaption, offer->shopIcon);
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<UIFormItemshop> weakShop(shop);
    shop->setConfirmButtonEndCallback([self, weakShop, slot, item, prop, price](cc::UIBase*) {
        UIFormGame* form = self.get();
        UIFormItemshop* live = weakShop.get();
        if (!form || !live || !live->isTouchEnable()) return;
        // When this returns false, the callback adds nothing and does not close the shop.
        if (!live->isBuySuccess(price)) return;
        form->checkChievement(12, price, false);
        form->stock_[slot] += 3;
        // Bought props are the player's at once, not only when the level ends.
        UserManager::getInstance()->addItem(item, 3);
        // Matches the addItem call above, so refreshPropStock does not add the same 3 again. With
        // stock 0 and baseline 2, buying gives stock 3, baseline 5 and 5 stored, so no difference
        // remains.
        form->stockBaseline_[slot] += 3;
        form->showStock(slot);
        form->updateSelectState(prop);
        live->setTouchEnable(false);
        live->runOutAction();
    });
    shop->setExitButtonEndCallback([weakShop](cc::UIBase*) {
        if (UIFormItemshop* live = weakShop.get()) live->runOutAction();
    });
}

// ---- Fire energy ----

void UIFormGame::flyToFireProp(engine::Vec2 start, std::function<void()> done) {
    engine::Sprite* picture = engine::Sprite::withFrameName(kFireEnergyFrame);
    cc::UIBase* prop = element("or14");
    // Both paths run done after the same half second, so the energy does not depend on the picture
    // or the button being there.
    if (!picture || !prop) {
        // Nothing to show: the energy still arrives after the flight's time.
        engine::Node* timer = engine::Node::create();
        addChild(timer);
        timer->run(act::sequence({act::delay(kFireFlight), act::call([done] {
                                      if (done) done();
                                  }),
                                  act::removeSelf()}));
        return;
    }
    picture->setPosition(toLocal(start));
    addChild(picture, kEffectZOrder);
    // Both ends are turned into the HUD's own coordinates, because the picture is its child. The
    // target is taken once, at the start, and is not updated in flight.
    const engine::Vec2 target = toLocal(prop->toWorld({0, 0}));
    cc::WeakNodeRef<UIFormGame> self(this);
    picture->run(act::sequence(
        {act::moveTo(kFireFlight, target), act::call([self, target, done] {
             if (UIFormGame* form = self.get()) {
                 if (cc::ParticleGroup* effect =
                         cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(
                             kFireEnergyEffect)) {
                     effect->setPosition(target);
                     form->addChild(effect, kEffectZOrder);
                 }
                 cc::SoundManager::getInstance()->playSound(kFireEnergySound);
             }
             if (done) done();
         }),
         act::removeSelf()}));
}

}  // namespace orv
