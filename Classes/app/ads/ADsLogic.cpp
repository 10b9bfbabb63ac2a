/*
 * Decides when ads may be offered and follows each one from request to result. showFullAd() stamps
 * the time and kind before handing over to the SDK, and onAdShown() later uses that kind to report
 * success. Rewarded videos come back through onRewardAdResult(), which checks the pending kind
 * held by VelmSDK, tracks the success and broadcasts to the user interface. The remote limits are
 * read from RemoteConfig at each call. init() has to run first, since it connects the callbacks.
 */
#include "app/ads/ADsLogic.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/SdkCalls.h"
#include "app/analytics/UserDimension.h"
#include "app/config/RemoteConfig.h"
#include "app/sdk/VelmSDK.h"
#include "engine/core/node.h"
#include "engine/services/clock.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/UserManager.h"

// Zero lies far before any current wall-clock time, so the first interstitial passes the interval
// check.
double ADsLogic::_showAdTime = 0;
double ADsLogic::_intervalTime = 10.0;
FullAD ADsLogic::_currentShowAD = FULL_AD_NONE;
bool ADsLogic::_enterBG = false;
double ADsLogic::_inactivesStartTime = 0;
bool ADsLogic::_isAdShow = false;

namespace {

constexpr int kVideoLevel = 10;  // video buttons show above this level

struct RewardKind {
    const char* broadcast;
    ADsLogic::VideoTrackType trackedAs;
};

// Indexed by the reward kind, so the order is part of the contract with whoever requests the
// video. It is not the VideoTrackType order: kind 0 tracks as RevivalLevelIn, which is 4. Kinds 7
// and 8 share a broadcast and differ only in tracking.
constexpr RewardKind kRewardKinds[] = {
    {"LevelBackVideoReward", ADsLogic::RevivalLevelIn},
    {"FailedBackVideoReward", ADsLogic::Revival},
    {"LevelRestartVideoReward", ADsLogic::RetryLevelIn},
    {"LevelExitRestartVideoReward", ADsLogic::RetryPause},
    {"DoubleCoinVideoReward", ADsLogic::DoubleCoin},
    {"DoubleDailyBonusVideoReward", ADsLogic::Sign},
    {"FailRetryVideoReward", ADsLogic::Retry},
    {"PrevPropVideoReward", ADsLogic::PreLevel},
    {"PrevPropVideoReward", ADsLogic::ChallengePreLevel},
    {"ChallengeFailedBackVideoReward", ADsLogic::ChallengeRevival},
};
constexpr int kRewardKindCount = static_cast<int>(std::size(kRewardKinds));

const char* fullAdFormat(FullAD kind) {
    switch (kind) {
        case FULL_AD_PASS_LEVEL:
            return "inter_passlevel_%s";
        case FULL_AD_LOSE:
            return "inter_lose_%s";
        case FULL_AD_RETRY:
            return "inter_retry_%s";
        case FULL_AD_EXIT_LEVEL:
            return "inter_exitlevel_%s";
        case FULL_AD_EXIT:
            return "inter_exit_%s";
        case FULL_AD_START:
            return "inter_start_%s";
        case FULL_AD_HOME_CUSTOM:
            return "inter_homecustom_%s";
        case FULL_AD_CHALLENGE_LOSE:
            return "inter_challenge_lose_%s";
        case FULL_AD_BANNER:
            return "banner%s_bubble";
        default:
            return nullptr;
    }
}

const char* videoFormat(ADsLogic::VideoTrackType placement) {
    switch (placement) {
        case ADsLogic::RetryLevelIn:
            return "retry_levelin_video_%s";
        case ADsLogic::RetryPause:
            return "retry_pause_video_%s";
        case ADsLogic::Retry:
            return "retry_video_%s";
        case ADsLogic::Revival:
            return "revival_video_%s";
        case ADsLogic::RevivalLevelIn:
            return "revival_levelin_video_%s";
        case ADsLogic::Sign:
            return "sign_video_%s";
        case ADsLogic::DoubleCoin:
            return "doublecoin_video_%s";
        case ADsLogic::PreLevel:
            return "pre_level_video_%s";
        case ADsLogic::ChallengePreLevel:
            return "challenge_prelevel_video_%s";
        case ADsLogic::ChallengeRevival:
            return "challenge_revival_video_%s";
        default:
            return nullptr;
    }
}

// Fills the stage word into the format: "sign_video_%s" with "click" sends "sign_video_click". A
// null format, as for FULL_AD_NONE, sends nothing. The formats are literals from the two functions
// above and fit well within the buffer; snprintf would cut a longer one short.
void trackFormatted(const char* format, const char* stage) {
    if (!format) return;
    char name[96];
    std::snprintf(name, sizeof name, format, stage);
    sdk::calls().trackEvent(name);
}

// A record is on when its "show" is set and its unlock level is at most the top level.
bool isOn(const RemoteConfigData& record) {
    const float top = static_cast<float>(UserManager::getInstance()->userRef->topLevelId);
    return record.show != 0 && record.level <= top;
}

// The level gate is inclusive: a record with level 20 answers -1 at top level 19 and its times
// value at 20.
int timesWhenOn(const char* key) {
    const RemoteConfigData record = RemoteConfig::getRemoteConfig(key);
    return isOn(record) ? remoteInt(record.times) : -1;
}

void setVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// The start-up hooks are stored as functions, so the remote record is read when GameData calls
// them, not here.
void ADsLogic::init() {
    VelmSDK::onRewardAdResultCallback = &ADsLogic::onRewardAdResult;
    VelmSDK::onAdshowdCallback = &ADsLogic::onAdShown;
    GameData::_startAdSetting = &ADsLogic::getStartGameInterval;
    GameData::_showStartAd = [] { showFullAd(FULL_AD_START, VelmSDK::AD_GAME_PASSLEVEL); };
}

double ADsLogic::now() {
    const engine::TimeValue t = engine::clock().now();
    return static_cast<double>(t.seconds) + static_cast<double>(t.micros) * 1e-6;
}

void ADsLogic::showFullAd(FullAD kind, const char* placement) {
    if (!UserManager::getInstance()->isFirstPurchase) return;  // the player has paid
    // With the last stamp at 100.0 and the interval at 10, a request at 109.9 is dropped without
    // an event and one at 110.0 goes through.
    if (now() - _showAdTime < _intervalTime) return;
    trackInnerVideo(kind, InnerShow);
    // Kind and time are set before the SDK call, because onAdShown() reads the kind and could run
    // as soon as the ad is requested. The stamp marks the request, not a confirmed showing.
    _currentShowAD = kind;
    _showAdTime = now();
    UserDimension::add(UserDimension::InterstitialsShown, 1.0f);
    sdk::calls().showFullAd(placement ? placement : "");
}

void ADsLogic::trackInnerVideo(FullAD kind, InnerVideoDataType stage) {
    trackFormatted(fullAdFormat(kind), stage == InnerShow ? "show" : "success");
}

void ADsLogic::trackVideo(VideoTrackType placement, VideoTrackDataType stage) {
    const char* word = stage == VideoShow ? "show" : stage == VideoClick ? "click" : "success";
    trackFormatted(videoFormat(placement), word);
}

// Up to level 10, or when not allowed, only the plain button shows. From level 11 the extra node
// shows, with the video button if a video is ready and the no-video button if not. Where there is
// no no-video button, the plain one stands in whenever the video button isn't visible. The show
// event is sent on each call that leaves the video button visible, so repeated refreshes count
// again.
void ADsLogic::adBtnVisibleLogic(VideoTrackType placement, engine::Node* plain, engine::Node* video,
                                 engine::Node* noVideo, engine::Node* extra, bool allowed) {
    const bool shown = allowed && GameData::getInstance()->currentLevel > kVideoLevel;
    const bool ready = allowed && sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL);
    setVisible(extra, shown);
    setVisible(video, shown && ready);
    setVisible(noVideo, shown && !ready);
    const bool videoVisible = video && shown && ready;
    setVisible(plain, !shown || (!noVideo && !videoVisible));
    if (videoVisible) trackVideo(placement, VideoShow);
}

// Reads the record's time field, not times as most limits here do; GameApplication compares it
// with the seconds spent in the background.
int ADsLogic::getLockLastTimes() {
    const RemoteConfigData record = RemoteConfig::getRemoteConfig("show_homecustom_ads");
    return isOn(record) ? remoteInt(record.time) : -1;
}

std::pair<int, float> ADsLogic::getStartGameInterval() {
    const RemoteConfigData record = RemoteConfig::getRemoteConfig("show_play_ads");
    if (!isOn(record)) return {-1, -1.0f};
    return {remoteInt(record.times), record.time};
}

int ADsLogic::getExitGameOpenLevel() {
    return timesWhenOn("show_quit_ads");
}

int ADsLogic::getFBVideoShowTimes() {
    return timesWhenOn("show_revival_video_times");
}

// Looks at the show flag alone; the record's unlock level plays no part, unlike in timesWhenOn().
int ADsLogic::getCFBVideoShowTimes() {
    const RemoteConfigData record = RemoteConfig::getRemoteConfig("challenge_revival_video");
    return record.show != 0 ? remoteInt(record.times) : -1;
}

int ADsLogic::getSettingExitInterval() {
    return timesWhenOn("show_exit_setting_ads");
}

int ADsLogic::getSettingRetryInterval() {
    return timesWhenOn("show_retry_setting_ads");
}

// Both ends of a range count and the first match wins. With {1, 20, 3} and {21, 50, 2}, level 20
// gives 3 and level 21 gives 2. Ranges with fewer than three numbers are skipped, and a level
// outside them all gives -1, the same answer as a record that is off.
int ADsLogic::getPassLevelInterval(int level, const char* key) {
    const RemoteConfigData record = RemoteConfig::getRemoteConfig(key);
    if (record.show == 0) return -1;
    for (const std::vector<int>& range : record.levelRanges) {
        if (range.size() >= 3 && range[0] <= level && level <= range[1]) return range[2];
    }
    return -1;
}

const char* ADsLogic::rewardBroadcast(int kind) {
    return kind >= 0 && kind < kRewardKindCount ? kRewardKinds[kind].broadcast : nullptr;
}

void ADsLogic::onRewardAdResult(bool ok, int kind) {
    if (!ok) {
        VelmSDK::takePendingRewardKind();  // the video asked for ended without a reward
        return;
    }
    // The range test has to come before the table is indexed. A kind outside it leaves the pending
    // request untouched.
    if (kind < 0 || kind >= kRewardKindCount) return;
    // Only the video asked for pays, and only once.
    if (VelmSDK::pendingRewardKind() != kind) return;
    // Taken before the broadcast, so the request is already settled when the form's refresh
    // function runs and may ask for another video.
    VelmSDK::takePendingRewardKind();
    trackVideo(kRewardKinds[kind].trackedAs, VideoSuccess);
    // The form that asked for the video grants the reward.
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName(kRewardKinds[kind].broadcast, true);
}

void ADsLogic::onAdShown(int type, const char* /*info*/) {
    if (type == 1) {
        trackInnerVideo(_currentShowAD, InnerSuccess);
        // Resetting the kind makes a repeated callback harmless to the counts: FULL_AD_NONE has no
        // format, so no second success event goes out.
        _currentShowAD = FULL_AD_NONE;
    } else if (type == 3) {
        trackInnerVideo(FULL_AD_BANNER, InnerSuccess);
    }
}
