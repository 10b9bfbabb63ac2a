// The HUD's ads: the banner for players who never paid, and the interstitial check at the five
// in-level occasions, each counted and shown every n-th time (the daily challenge caps its own per
// day). Whether an interstitial really shows is the ad logic's rule.
#include "app/ads/ADsLogic.h"
#include "app/config/RemoteConfig.h"
#include "app/sdk/VelmSDK.h"
#include "forms/level/LevelFlowRules.h"
#include "forms/level/UIFormGame.h"
#include "player/ChallengeSystem.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"

namespace orv {

namespace {

// Counts in-level occasions and requests an interstitial when one is due, and separately requests
// the banner. For an interstitial, control runs through checkFullAD: it looks up the occasion's
// interval, raises the matching counter, asks needFullAd about the raised value and ends in
// resetPlayTimes. Four counters are fields of the form, while the challenge's count lives in
// ChallengeSystem and so outlasts the form. The steps share these counters, so their order
// matters.
constexpr int kBannerPosition = 4;

// Picks the source of the interval by occasion. Only victory and fail depend on the top level; an
// unknown occasion gives -1.
int intervalOf(int occasion, int topLevel) {
    switch (occasion) {
        case levelflow::OccasionVictory:
            return ADsLogic::getPassLevelInterval(topLevel, "show_victory_ads");
        case levelflow::OccasionFail:
            return ADsLogic::getPassLevelInterval(topLevel, "show_fail_ads");
        case levelflow::OccasionRetry:
            return ADsLogic::getSettingRetryInterval();
        case levelflow::OccasionExit:
            return ADsLogic::getSettingExitInterval();
        case levelflow::OccasionChallengeFail:
            return RemoteConfig::getDailyChallengeFailTimes();
        default:
            return -1;
    }
}

}  // namespace

// Needs a top level of at least 1 and isFirstPurchase set; otherwise nothing is requested or
// tracked.
void UIFormGame::checkBannerAD() {
    const UserManager* user = UserManager::getInstance();
    if (user->userRef->topLevelId < 1 || !user->isFirstPurchase) return;
    VelmSDK::showBanner(kBannerPosition);
    ADsLogic::trackInnerVideo(FULL_AD_BANNER, ADsLogic::InnerShow);
}

// An occasion that occasionCounts rejects leaves everything as it was, including the day stamp.
// Example: with winTimes_ at 2, a counted victory makes it 3, needFullAd judges 3, and wrapCounter
// then receives 3.
void UIFormGame::checkFullAD(int occasion) {
    const int interval = intervalOf(occasion, topLevel_);
    if (!levelflow::occasionCounts(occasion, interval)) return;
    switch (occasion) {
        case levelflow::OccasionVictory:
            ++winTimes_;
            break;
        case levelflow::OccasionFail:
            ++failTimes_;
            break;
        case levelflow::OccasionRetry:
            ++retryTimes_;
            break;
        case levelflow::OccasionExit:
            ++exitTimes_;
            break;
        case levelflow::OccasionChallengeFail:
            // Called before the ad test, so a counted fail is recorded even when no interstitial
            // follows.
            ChallengeSystem::getInstance()->addShowFailAds();
            break;
        default:
            return;
    }
    if (needFullAd(occasion))
        ADsLogic::showFullAd(static_cast<FullAD>(levelflow::fullAdKind(occasion)),
                             VelmSDK::AD_GAME_PASSLEVEL);
    // Runs whether or not an ad was requested. It must follow the test, or needFullAd would judge
    // a counter already wrapped.
    resetPlayTimes(occasion);
}

// Changes no counter, so a direct call judges the count as it stands, without the current
// occasion.
bool UIFormGame::needFullAd(int occasion) {
    const int interval = intervalOf(occasion, topLevel_);
    int counter = 0;
    switch (occasion) {
        case levelflow::OccasionVictory:
            counter = winTimes_;
            break;
        case levelflow::OccasionFail:
            counter = failTimes_;
            break;
        case levelflow::OccasionRetry:
            counter = retryTimes_;
            break;
        case levelflow::OccasionExit:
            counter = exitTimes_;
            break;
        case levelflow::OccasionChallengeFail:
            counter = ChallengeSystem::getInstance()->failADShowTimes;
            break;
        default:
            return false;
    }
    return levelflow::needFullAd(occasion, interval, counter);
}

void UIFormGame::resetPlayTimes(int occasion) {
    // The first counted occasion of a new day stores the day in memory and in the settings;
    // clearing the flag keeps later ones from writing it again.
    if (newDay_) {
        UserManager* user = UserManager::getInstance();
        user->lastPlayDay = user->today;
        writeSetting(SettingsKeys::UserDefault_LastPlayDay, user->today);
        newDay_ = false;
    }
    const int interval = intervalOf(occasion, topLevel_);
    switch (occasion) {
        case levelflow::OccasionVictory:
            winTimes_ = levelflow::wrapCounter(winTimes_, interval);
            break;
        case levelflow::OccasionFail:
            failTimes_ = levelflow::wrapCounter(failTimes_, interval);
            break;
        case levelflow::OccasionRetry:
            retryTimes_ = levelflow::wrapCounter(retryTimes_, interval);
            break;
        case levelflow::OccasionExit:
            exitTimes_ = levelflow::wrapCounter(exitTimes_, interval);
            break;
        default:
            break;  // the challenge's day count has no wrap
    }
}

}  // namespace orv
