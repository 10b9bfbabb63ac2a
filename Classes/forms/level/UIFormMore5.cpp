/*
 * Offers the player a way to go on with the level, for coins or through a video. The constructor
 * paints what depends on the level and the player; the price, the video offer, the items and the
 * button callbacks come from the caller afterwards. initAdVisible picks the layout and starts a
 * timer that runs checkAdLoaded until a video is there. That check swaps the waiting note for the
 * video button, reports the video as shown and stops the timer.
 */
#include "forms/level/UIFormMore5.h"

#include <utility>

#include "app/SdkCalls.h"
#include "app/ads/ADsLogic.h"
#include "app/sdk/VelmSDK.h"
#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/UserManager.h"

namespace orv {

UIFormMore5::UIFormMore5(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    // Kept because checkAdLoaded needs it later to choose the event's category.
    challenge_ = levelsteps::isChallenge();
    const int d = levelsteps::difficulty();
    levelsteps::showBoard(this, d, {5, 15});
    showCoins();
    // The broadcast may outlive the form, hence the weak reference.
    cc::WeakNodeRef<UIFormMore5> self(this);
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("RefreshGolds", this, [self] {
        if (UIFormMore5* form = self.get()) form->showCoins();
    });
    // The note starts visible; initWithItemList passes it on to be settled with the actual cells.
    levelsteps::setShown(levelsteps::child(this, "tb9"), true);
    initLabel(d, challenge_);
}

UIFormMore5::~UIFormMore5() = default;

void UIFormMore5::showCoins() {
    levelsteps::setText(levelsteps::child(this, "tb5"), UserManager::getInstance()->getGolds());
}

void UIFormMore5::initLabel(int difficulty, bool) {
    levelsteps::setText(levelsteps::child(this, "tb3"), levelsteps::levelTitle());
    levelsteps::colourLabels(this, difficulty, "tb3", {"tb8"}, {"tb9"});
}

void UIFormMore5::setRevivalCost(int coins) {
    levelsteps::setText(levelsteps::child(this, "tb4"), coins);
    levelsteps::setText(levelsteps::child(this, "tb6"), coins);
}

// Three outcomes: not offered shows "bt1" alone; offered and ready shows "or12", "bt5" and "bt6";
// offered but not ready shows "or13" in place of "bt6".
void UIFormMore5::initAdVisible(bool allowed) {
    const bool offered = allowed && sdk::calls().isNetworkConnected();
    const bool ready = offered && sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL);
    levelsteps::setShown(levelsteps::child(this, "or12"), offered);
    levelsteps::setShown(levelsteps::child(this, "bt5"), offered);
    levelsteps::setShown(levelsteps::child(this, "bt6"), offered && ready);
    levelsteps::setShown(levelsteps::child(this, "or13"), offered && !ready);
    levelsteps::setShown(levelsteps::child(this, "bt1"), !offered);
    // The plain layout has no video to wait for, so no timer is started.
    if (!offered) return;
    // Started even when a video is ready, because the show event is sent from checkAdLoaded; the
    // first tick then sends it.
    schedule(
        kRefreshAdLoadKey, [this](float) { checkAdLoaded(); }, 0.1);
}

void UIFormMore5::checkAdLoaded() {
    if (!sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL)) return;
    levelsteps::setShown(levelsteps::child(this, "bt6"), true);
    levelsteps::setShown(levelsteps::child(this, "or13"), false);
    ADsLogic::trackVideo(challenge_ ? ADsLogic::ChallengeRevival : ADsLogic::Revival, ADsLogic::VideoShow);
    // Stopping here keeps the show event to one per started timer.
    unschedule(kRefreshAdLoadKey);
}

void UIFormMore5::initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge) {
    levelsteps::layOutItemRow(levelsteps::child(this, "tb2"), levelsteps::child(this, "tb9"), true, cells,
                              badge);
}

void UIFormMore5::setRetryButtonEndCallback(cc::UITouchCallback callback) {
    // The callback is copied, not moved, since two buttons need it; a missing button is skipped.
    for (const char* name : {"bt1", "bt5"}) {
        if (cc::UIBase* button = levelsteps::child(this, name)) button->setTouchEndCallback(callback);
    }
}

void UIFormMore5::setVideoButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt6")) button->setTouchEndCallback(std::move(callback));
}

void UIFormMore5::setExitButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt2")) button->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
