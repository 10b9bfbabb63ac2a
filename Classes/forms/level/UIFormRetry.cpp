/*
 * Lets the player try a level again, with props taken along and a video as another way in. The
 * constructor draws the layout, sets up the video offer, clears the boost flags in GameData, and
 * reads the prop stocks that initProp displays. A touch on a prop box toggles it while there is
 * stock and otherwise opens the item shop, whose purchase raises the stock and repaints the boxes.
 * Nothing is spent by checking a box: updatePropNum takes the checked props from the player and
 * sets the flags for the coming attempt.
 */
#include "forms/level/UIFormRetry.h"

#include <algorithm>
#include <utility>

#include "app/ads/ADsLogic.h"
#include "engine/services/log.h"
#include "forms/level/LevelFormSteps.h"
#include "forms/level/UIFormItemshop.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/ui/UICheckBoxBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace {

// The elements of one prop box: the box, the mark shown without stock, the mark shown with stock
// while unchecked, and the count.
struct PropBox {
    int prop;
    const char* box;
    const char* empty;
    const char* unchecked;
    const char* count;
};

// These rows have static storage, so the touch callbacks can keep pointers to them. The box, its
// marks and its count must belong to the same prop.
constexpr PropBox kExtraShotsBox = {UIFormRetry::kExtraShotsProp, "bt5", "or12", "or13", "tb4"};
constexpr PropBox kLightningBox = {UIFormRetry::kLightningProp, "bt6", "or14", "or15", "tb5"};

cc::UICheckBoxBase* checkBox(cc::UIBase* form, const char* name) {
    // Null when the element is missing or of another type; isChecked then answers false, so such a
    // prop is not taken.
    return dynamic_cast<cc::UICheckBoxBase*>(levelsteps::child(form, name));
}

bool isChecked(cc::UIBase* form, const char* name) {
    const cc::UICheckBoxBase* box = checkBox(form, name);
    return box && box->isChecked();
}

// The first pre-level boost row that sells the prop, or null.
const LevelBoost* boostOffer(int prop) {
    const RDLevelBoostData* table = RunDataManager::find<RDLevelBoostData>();
    if (!table) return nullptr;
    // The result points into the table's own row, and when several rows sell the prop the first
    // one counts.
    auto row = std::find_if(table->boosts.begin(), table->boosts.end(),
                            [prop](const LevelBoost& boost) { return boost.itemId == prop; });
    return row == table->boosts.end() ? nullptr : &*row;
}

}  // namespace

UIFormRetry::UIFormRetry(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    const bool challenge = levelsteps::isChallenge();
    // Drawn before initVideoOffer, which reads it to choose between "bt1" and "bt7".
    layoutChoice_ = levelsteps::drawLayoutChoice();
    initVideoOffer(challenge);

    GameData* game = GameData::getInstance();
    // Boosts left from an earlier attempt must not carry over; updatePropNum sets the flags again
    // for props that are paid for.
    game->preLevelExtraShots = false;
    game->preLevelLightning = false;

    const int d = levelsteps::difficulty();
    levelsteps::showBoard(this, d, {8, 20});
    // The stocks have to be read before initProp below, which displays these members and does not
    // ask the player's data itself.
    readStocks();
    initLabel(d, challenge);
    if (challenge) {
        const int stars = LevelManager::getInstance()->getLevelDiffStars(levelsteps::shownLevel(), 1);
        levelsteps::addChallengeBadge(levelsteps::child(this, "or25"), stars);
    }
    levelsteps::setShown(levelsteps::child(this, "or24"), !challenge);
    levelsteps::setShown(levelsteps::child(this, "or25"), challenge);

    cc::WeakNodeRef<UIFormRetry> self(this);
    // Stocks can change while the form is open, so the broadcast rereads them before repainting.
    // The weak reference makes it harmless once the form is gone.
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("RefreshProp", this, [self] {
        if (UIFormRetry* form = self.get()) {
            form->readStocks();
            form->initProp();
        }
    });
    initProp();
    initCallBack();
}

UIFormRetry::~UIFormRetry() = default;

void UIFormRetry::readStocks() {
    const UserManager* user = UserManager::getInstance();
    lightningStock_ = user->getUserPropNumber(kLightningProp);
    extraShotsStock_ = user->getUserPropNumber(kExtraShotsProp);
}

void UIFormRetry::initVideoOffer(bool challenge) {
    // Choice 1 uses "bt1" and hides "bt7"; any other choice does the reverse. The chosen button
    // goes to adBtnVisibleLogic together with the retry buttons and the waiting note.
    cc::UIBase* video = levelsteps::child(this, layoutChoice_ == 1 ? "bt1" : "bt7");
    levelsteps::setShown(levelsteps::child(this, layoutChoice_ == 1 ? "bt7" : "bt1"), false);
    ADsLogic::adBtnVisibleLogic(ADsLogic::Retry, levelsteps::child(this, "bt4"), video,
                                levelsteps::child(this, "or16"), levelsteps::child(this, "bt3"), !challenge);
    cc::WeakNodeRef<UIFormRetry> self(this);
    // Both buttons get the handler, so it need not know the layout choice: the pressed button is
    // handed on and hidden.
    for (const char* name : {"bt1", "bt7"}) {
        if (cc::UIBase* button = levelsteps::child(this, name)) {
            button->setTouchEndCallback([self](cc::UIBase* pressed) {
                if (UIFormRetry* form = self.get()) form->onVideoButton(pressed);
            });
        }
    }
}

void UIFormRetry::onVideoButton(cc::UIBase* pressed) {
    // The waiting note replaces the pressed button before the request goes out.
    levelsteps::setShown(levelsteps::child(this, "or16"), true);
    levelsteps::setShown(pressed, false);
    levelsteps::requestRewardVideo(ADsLogic::Retry, kVideoRewardKind);
}

void UIFormRetry::setRetryButtonEndCallback(cc::UITouchCallback callback) {
    for (const char* name : {"bt4", "bt3"}) {
        if (cc::UIBase* button = levelsteps::child(this, name)) button->setTouchEndCallback(callback);
    }
}

void UIFormRetry::setExitButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt2")) button->setTouchEndCallback(std::move(callback));
}

void UIFormRetry::updatePropNum() {
    // The HUD restarts from the retry button and from the video reward; should both reach an open
    // form, the props still pay for one attempt only.
    if (propsTaken_) return;
    // Set before the boxes are looked at, so even a call that finds nothing checked uses up the
    // form's one turn.
    propsTaken_ = true;
    UserManager* user = UserManager::getInstance();
    GameData* game = GameData::getInstance();
    // Each box is paired with the flag it switches on, so one loop serves both props.
    const std::pair<const PropBox*, bool*> boxes[] = {{&kExtraShotsBox, &game->preLevelExtraShots},
                                                      {&kLightningBox, &game->preLevelLightning}};
    for (const auto& [box, flag] : boxes) {
        // A box can stay checked after its stock was spent elsewhere: such a prop is not given.
        if (!isChecked(this, box->box) || user->getUserPropNumber(box->prop) <= 0) continue;
        // The stock is read from the player's data here, not from the members. A checked box with
        // 3 in stock leaves 2 and sets its flag; with 0 the prop is skipped and its flag stays
        // false.
        user->addItem(box->prop, -1);
        *flag = true;
    }
}

void UIFormRetry::initLabel(int difficulty, bool) {
    levelsteps::setText(levelsteps::child(this, "tb3"), levelsteps::levelTitle());
    levelsteps::colourLabels(this, difficulty, "tb3", {"tb1"}, {});
}

void UIFormRetry::initProp() {
    // With no stock the "empty" mark shows; with stock and an unchecked box the "unchecked" mark
    // shows; with stock and a checked box neither does.
    for (const PropBox* box : {&kExtraShotsBox, &kLightningBox}) {
        const int stock = stockOf(box->prop);
        levelsteps::setShown(levelsteps::child(this, box->empty), stock == 0);
        levelsteps::setShown(levelsteps::child(this, box->unchecked),
                             stock > 0 && !isChecked(this, box->box));
        levelsteps::setText(levelsteps::child(this, box->count), stock);
    }
}

void UIFormRetry::initCallBack() {
    cc::WeakNodeRef<UIFormRetry> self(this);
    for (const PropBox* box : {&kExtraShotsBox, &kLightningBox}) {
        cc::UIBase* element = levelsteps::child(this, box->box);
        if (!element) continue;
        // The row pointer is captured by value and stays valid, while the form is held weakly
        // because it may be gone when the touch arrives.
        element->setTouchEndCallback([self, box](cc::UIBase* touched) {
            if (UIFormRetry* form = self.get()) form->onPropBox(box->prop, touched, box->unchecked);
        });
    }
}

// The box flips its own state after this runs.
void UIFormRetry::onPropBox(int prop, cc::UIBase* box, const char* badge) {
    auto* check = dynamic_cast<cc::UICheckBoxBase*>(box);
    // Example with 2 in stock and the box unchecked: the state read here is still false, so the
    // mark is hidden, and the flip then checks the box. The next touch reads true and shows the
    // mark again.
    if (stockOf(prop) > 0) {
        // After the flip the mark follows the display rule: shown once the box is unchecked.
        levelsteps::setShown(levelsteps::child(this, badge), check && check->isChecked());
        return;
    }
    // Checked now, so that the flip leaves the box unchecked while the shop is open.
    if (check) check->setChecked(true);
    openItemShop(prop);
}

void UIFormRetry::openItemShop(int prop) {
    const LevelBoost* offer = boostOffer(prop);
    // Without an offer there is no price to show, so the touch ends with a log line and the box
    // unchecked.
    if (!offer) {
        engine::log::debug("retry: no pre-level boost row sells prop %d", prop);
        return;
    }
    auto* shop = dynamic_cast<UIFormItemshop*>(
        cc::UIManager::getInstance()->popUpFormByName(UIFormItemshop::kFormName, false));
    if (!shop) return;
    // Price and prop are copied into the callback, so a later touch does not depend on the table
    // row.
    const int price = offer->price;
    shop->initWithItem(price, offer->shopCaption, offer->shopIcon);
    cc::WeakNodeRef<UIFormRetry> self(this);
    // The shop can close before or after this form, so the callbacks hold both weakly and check
    // them at each touch.
    cc::WeakNodeRef<UIFormItemshop> weakShop(shop);
    shop->setConfirmButtonEndCallback([self, weakShop, prop, price](cc::UIBase*) {
        UIFormRetry* form = self.get();
        UIFormItemshop* live = weakShop.get();
        // Touch is switched off after a purchase, so this test stops a second touch from buying
        // again while the shop runs out.
        if (!form || !live || !live->isTouchEnable()) return;
        // On a lack of coins isBuySuccess has already opened the coin shop; this shop is left as
        // it is, for another try.
        if (!live->isBuySuccess(price)) return;
        // Raised before addItem: should that call lead to "RefreshProp", readStocks replaces the
        // member with the real stock. Adding afterwards would then count the purchase twice.
        form->stockOf(prop) += kBoughtProps;
        UserManager::getInstance()->addItem(prop, kBoughtProps);
        // Repaints the marks and the count from the new stock. The purchase does not check the
        // box; the player still has to touch it to take the prop along.
        form->initProp();
        live->setTouchEnable(false);
        live->runOutAction();
    });
    // Leaving closes the shop without spending, and the prop box stays unchecked.
    shop->setExitButtonEndCallback([weakShop](cc::UIBase*) {
        if (UIFormItemshop* live = weakShop.get()) live->runOutAction();
    });
}

}  // namespace orv
