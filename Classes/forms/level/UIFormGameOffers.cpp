// The HUD's offers of more shots: ten for coins at exactly ten left, three for a video at ten or fewer
// (from level 11), and the continue offer "more5" when the shots have run out (five for coins at a
// rising price, three for a video within the remote limit, or giving up towards the retry form).
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/SdkCalls.h"
#include "app/ads/ADsLogic.h"
#include "app/config/RemoteConfig.h"
#include "app/net/DcUtil.h"
#include "app/sdk/VelmSDK.h"
#include "forms/level/LevelFlowRules.h"
#include "forms/level/LevelFormSteps.h"
#include "forms/level/UIFormAdd10Balls.h"
#include "forms/level/UIFormAdd3Balls.h"
#include "forms/level/UIFormGame.h"
#include "forms/level/UIFormMore5.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"

namespace orv {

namespace {

// Serves as both the threshold of the two in-level offers and the number of shots sold by the coin
// offer.
constexpr int kTenShots = 10;
constexpr int kVideoShotsFromLevel = 11;
constexpr int kCoinRevivalShots = 5;
constexpr int kVideoShots = 3;
// Applies when the staged prices are switched off or the price list is too short.
constexpr int kPlainRevivalCost = 20;
// Reward kinds of the rewarded videos asked for here.
constexpr int kLevelBackReward = 0;
constexpr int kFailedBackReward = 1;
constexpr int kChallengeFailedBackReward = 9;

// Closes a pop-up once: no more taps, then its out action.
void closePopUp(cc::UIBase* popUp) {
    if (!popUp) return;
    popUp->setTouchEnable(false);
    popUp->runOutAction();
}

// The top pop-up, when it is the named one.
cc::UIBase* topPopUpNamed(const char* name) {
    cc::UIBase* top = cc::UIManager::getInstance()->getTopPopUpForm();
    return top && top->getFormName() == name ? top : nullptr;
}

std::string topLevelParameter() {
    char data[48];
    std::snprintf(data, sizeof data, "level,level_%d", UserManager::getInstance()->userRef->topLevelId);
    return data;
}

}  // namespace

// ---- In-level offers ----

void UIFormGame::updateShotOffers(int remaining) {
    cc::WeakNodeRef<UIFormGame> self(this);
    // The coin offer needs a count of exactly ten, so a jump from 12 to 9 passes it by. The armed
    // flag is set even for a negative price, which hides the button, and it keeps the offer to one
    // per attempt until retry() clears it.
    if (remaining == kTenShots && !tenShotOfferArmed_) {
        tenShotPrice_ = RemoteConfig::getLevelInAdd10BallPrice();
        if (cc::UIBase* button = element("bt7")) {
            button->setVisible(tenShotPrice_ >= 0);
            button->setTouchEndCallback([self](cc::UIBase*) {
                if (UIFormGame* form = self.get()) form->showAdd10Balls();
            });
        }
        tenShotOfferArmed_ = true;
    }
    // Any count up to ten qualifies here. The flag stays unset while no rewarded video is ready,
    // so a later call with, say, 7 shots left can still bring the button up.
    if (remaining <= kTenShots && level_ >= kVideoShotsFromLevel && !videoShotOfferArmed_ &&
        sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL)) {
        if (cc::UIBase* button = element("bt8")) {
            button->setVisible(true);
            button->setTouchEndCallback([self](cc::UIBase*) {
                if (UIFormGame* form = self.get()) form->showAdd3Balls();
            });
        }
        videoShotOfferArmed_ = true;
    }
}

void UIFormGame::showAdd10Balls() {
    auto* offer = dynamic_cast<UIFormAdd10Balls*>(
        cc::UIManager::getInstance()->popUpFormByName(UIFormAdd10Balls::kFormName, false));
    if (!offer) return;
    // The callback keeps this copy, so the sum charged is the one the form was given.
    const int price = tenShotPrice_;
    offer->initPrice(price);
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<UIFormAdd10Balls> weakOffer(offer);
    offer->setYesButtonEndCallback([self, weakOffer, price](cc::UIBase*) {
        UIFormGame* form = self.get();
        UIFormAdd10Balls* live = weakOffer.get();
        if (!form || !live || !live->isTouchEnable()) return;
        UserManager* user = UserManager::getInstance();
        // Equality passes: 50 coins buy an offer of 50. The offer is not closed on a shortage, so
        // it can be tapped again after a visit to the shop.
        if (user->getGolds() < price) {
            // Too few coins spend nothing: the coin shop opens over the offer.
            form->lackOfCoins();
            cc::UIManager::getInstance()->popUpFormByName("shop", false);
            return;
        }
        user->addItem(0, -price);
        if (GameLayer* layer = form->playLayer_.get()) layer->addRemainingbubble(kTenShots, false);
        // The armed flag stays set, so counting down to ten again does not bring the button back
        // in this attempt.
        levelsteps::setShown(form->element("bt7"), false);
        form->runTipsEffect("add_10_balls");
        form->checkChievement(12, price, false);
        closePopUp(live);
    });
}

void UIFormGame::showAdd3Balls() {
    auto* offer = dynamic_cast<UIFormAdd3Balls*>(
        cc::UIManager::getInstance()->popUpFormByName(UIFormAdd3Balls::kFormName, false));
    if (!offer) return;
    cc::WeakNodeRef<UIFormAdd3Balls> weakOffer(offer);
    // A tap only asks for the video. The shots arrive through onLevelBackVideoReward, which also
    // closes this pop-up.
    offer->setYesButtonEndCallback([weakOffer](cc::UIBase*) {
        UIFormAdd3Balls* live = weakOffer.get();
        if (!live) return;
        levelsteps::requestRewardVideo(ADsLogic::RevivalLevelIn, kLevelBackReward);
        levelsteps::setShown(levelsteps::child(live, "or7"), true);
    });
}

void UIFormGame::onLevelBackVideoReward() {
    // The pop-up is closed only if it is still on top; the grant below does not depend on it.
    closePopUp(topPopUpNamed(UIFormAdd3Balls::kFormName));
    if (GameLayer* layer = playLayer_.get()) layer->addRemainingbubble(kVideoShots, false);
    levelsteps::setShown(element("bt8"), false);
    runTipsEffect("add_3_balls");
}

// ---- The continue offer ----

int UIFormGame::revivalCost() const {
    if (!RemoteConfig::getStageRevivalOpen()) return kPlainRevivalCost;
    // The index stops at the third price. With prices 20, 40 and 60, counts 0, 1 and 2 pick them
    // in turn and a count of 5 still costs 60; a list of two prices falls back to the plain cost
    // at the third.
    const size_t at = static_cast<size_t>(std::clamp(coinRevivals_, 0, 2));
    return at < revivalCosts_.size() ? revivalCosts_[at] : kPlainRevivalCost;
}

void UIFormGame::showMore5() {
    auto* offer = dynamic_cast<UIFormMore5*>(
        cc::UIManager::getInstance()->popUpFormByName(UIFormMore5::kFormName, false));
    if (!offer) {
        // Without the offer the player gives up, so the level still ends in the retry form.
        giveUp(nullptr);
        return;
    }
    const int limit = challenge_ ? ADsLogic::getCFBVideoShowTimes() : ADsLogic::getFBVideoShowTimes();
    // With a limit of 2 the video is offered after 0 and 1 video revivals, but not after the
    // second. Challenges have their own limit, while the counter is the same for both kinds of
    // level.
    offer->initAdVisible(videoRevivals_ < limit);
    const int cost = revivalCost();
    offer->setRevivalCost(cost);
    if (!challenge_ && missionsHeld()) offer->initWithItemList(createCollectItems(false), createFirstTry());

    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<UIFormMore5> weakOffer(offer);
    offer->setRetryButtonEndCallback([self, weakOffer, cost](cc::UIBase*) {
        UIFormGame* form = self.get();
        UIFormMore5* live = weakOffer.get();
        if (form && live && live->isTouchEnable()) form->continueForCoins(live, cost);
    });
    const bool challenge = challenge_;
    offer->setVideoButtonEndCallback([challenge](cc::UIBase*) {
        if (challenge) {
            levelsteps::requestRewardVideo(ADsLogic::ChallengeRevival, kChallengeFailedBackReward);
        } else {
            levelsteps::requestRewardVideo(ADsLogic::Revival, kFailedBackReward);
        }
    });
    offer->setExitButtonEndCallback([self, weakOffer](cc::UIBase*) {
        UIFormGame* form = self.get();
        UIFormMore5* live = weakOffer.get();
        if (form && live && live->isTouchEnable()) form->giveUp(live);
    });
}

void UIFormGame::continueForCoins(cc::UIBase* more5, int cost) {
    UserManager* user = UserManager::getInstance();
    // On a shortage this returns before anything is counted or charged, and the continue offer
    // remains open.
    if (user->getGolds() < cost) {
        lackOfCoins();
        cc::UIManager::getInstance()->popUpFormByName("shop", false);
        return;
    }
    // The cost was fixed when the offer opened, so this raise affects only the next offer's price.
    ++coinRevivals_;
    user->addItem(0, -cost);
    if (GameLayer* layer = playLayer_.get()) layer->reviveWithRemainingbubble(kCoinRevivalShots);
    runTipsEffect("add_5_balls");
    if (!challenge_) firstRevival();
    ++DcUtil::levelInfo.revivalCoin;
    // The two lists run in parallel: number 11 gets one revival, number 12 the coins paid.
    if (!challenge_) checkChievement({11, 12}, {1, cost}, false);
    ++user->useBuypopLevelin;
    writeSetting(SettingsKeys::UserDefault_UseBuypopLevelin, user->useBuypopLevelin);
    sdk::calls().trackEvent("use_buypop_levelin", std::to_string(user->useBuypopLevelin).c_str());
    // Also turns the offer's touch off, which the retry callback checks, so a second tap cannot
    // charge again.
    closePopUp(more5);
}

void UIFormGame::onFailedBackVideoReward() {
    onVideoRevival(false);
}

void UIFormGame::onChallengeFailedBackVideoReward() {
    onVideoRevival(true);
}

void UIFormGame::onVideoRevival(bool challengeReward) {
    closePopUp(topPopUpNamed(UIFormMore5::kFormName));
    if (GameLayer* layer = playLayer_.get()) layer->reviveWithRemainingbubble(kVideoShots);
    // showMore5 compares this with the video limit; retry() sets it back to zero for a new
    // attempt.
    ++videoRevivals_;
    runTipsEffect("add_3_balls");
    if (!challengeReward) firstRevival();
    ++DcUtil::levelInfo.revivalVideo;
    // Fed as a normal level: a challenge's revival counts nothing.
    checkChievement(11, 1, false);
}

// Leads from the continue offer to the retry form; more5 is null when the offer could not be
// opened, and closePopUp accepts that. A challenge skips the streak check. Otherwise
// checkWinStreakInterrupt runs the second callback before the first, so the offer starts closing
// before the fail effect begins, and with a streak running both wait for the warning.
void UIFormGame::giveUp(cc::UIBase* more5) {
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<cc::UIBase> weakOffer(more5);
    if (challenge_) {
        if (GameLayer* layer = playLayer_.get()) {
            layer->playFailEffect([self] {
                if (UIFormGame* form = self.get()) {
                    form->checkFullAD(levelflow::OccasionChallengeFail);
                    form->showRetry();
                }
            });
        }
        closePopUp(more5);
        return;
    }
    checkWinStreakInterrupt(
        [self] {
            UIFormGame* form = self.get();
            if (!form) return;
            // Taps on the HUD stay off through the fail effect and the retry form; retry() turns
            // them on again.
            form->setTouchEnable(false);
            GameLayer* layer = form->playLayer_.get();
            if (!layer) {
                form->showRetry();
                return;
            }
            layer->playFailEffect([self] {
                if (UIFormGame* live = self.get()) {
                    live->checkFullAD(levelflow::OccasionFail);
                    live->showRetry();
                }
            });
        },
        [self, weakOffer] {
            if (UIFormGame* form = self.get()) form->checkChievement({14, 10}, {1, -1}, false);
            closePopUp(weakOffer.get());
        });
}

// Reports only the first shortage of coins. The flag is cleared in memory and in the settings, so
// that later sessions can know of it too.
void UIFormGame::lackOfCoins() {
    UserManager* user = UserManager::getInstance();
    if (!user->isFirstLackCoin) return;
    sdk::calls().trackEvent("firstlackcoin_passlevels", topLevelParameter().c_str());
    user->isFirstLackCoin = false;
    writeSetting(SettingsKeys::UserDefault_IsFirstLackCoin, false);
}

// Coins and videos both lead here, so whichever revival comes first uses up the one report.
void UIFormGame::firstRevival() {
    UserManager* user = UserManager::getInstance();
    if (!user->isFirstRevival) return;
    sdk::calls().trackEvent("firstrevival_passlevels", topLevelParameter().c_str());
    user->isFirstRevival = false;
    writeSetting(SettingsKeys::UserDefault_IsFirstRevival, false);
}

}  // namespace orv
