// ADsLogic: the game's rules for advertising on top of the platform SDK: when an interstitial may
// show, the remote limits the level-flow forms consult before offering ads, the visibility rule of
// rewarded-video buttons, the analytics events of every interstitial and video, and the dispatch of
// a rewarded video's result to the form that asked for it (by its refresh broadcast).
#pragma once

#include <utility>

namespace engine {
class Node;
}

// Interstitial kinds; each tracks under its own event format.
enum FullAD : int {
    FULL_AD_NONE = 0,
    FULL_AD_PASS_LEVEL = 1,      // after a won level
    FULL_AD_LOSE = 2,            // after a lost level
    FULL_AD_RETRY = 3,           // retry from the pause menu
    FULL_AD_EXIT_LEVEL = 4,      // leaving a level from the pause menu
    FULL_AD_EXIT = 5,            // the quit-app dialog
    FULL_AD_START = 6,           // shortly after app start
    FULL_AD_HOME_CUSTOM = 7,     // return from the background
    FULL_AD_CHALLENGE_LOSE = 8,  // a lost daily-challenge level
    FULL_AD_BANNER = 9,          // the banner (tracking only)
};

class ADsLogic {
public:
    // The in-level occasions the HUD counts; it shows them as FullAD 1, 2, 3, 4 and 8.
    enum FullADType : int { Victory = 0, Fail = 1, RetryFromPause = 2, ExitFromPause = 3, ChallengeFail = 4 };
    enum InnerVideoDataType : int { InnerShow = 0, InnerSuccess = 1 };
    // Rewarded-video placements.
    enum VideoTrackType : int {
        RetryLevelIn = 0,
        RetryPause = 1,
        Retry = 2,
        Revival = 3,
        RevivalLevelIn = 4,
        Sign = 5,
        DoubleCoin = 6,
        PreLevel = 7,
        ChallengePreLevel = 8,
        ChallengeRevival = 9,
    };
    enum VideoTrackDataType : int { VideoShow = 0, VideoClick = 1, VideoSuccess = 2 };

    // Installs the rewarded-video result and ad-shown handlers in the platform SDK bridge, and the
    // start-up interstitial's rules in GameData.
    static void init();

    // An interstitial, unless the player has paid or the last one (or a video) started under
    // _intervalTime seconds ago.
    static void showFullAd(FullAD kind, const char* placement);
    static void trackInnerVideo(FullAD kind, InnerVideoDataType stage);
    static void trackVideo(VideoTrackType placement, VideoTrackDataType stage);
    // The video-button rule; the no-video button and the extra node may be null.
    static void adBtnVisibleLogic(VideoTrackType placement, engine::Node* plain, engine::Node* video,
                                  engine::Node* noVideo, engine::Node* extra, bool allowed);

    // Remote limits; -1 (or (-1, -1.0)) when their record is off.
    static int getLockLastTimes();
    static std::pair<int, float> getStartGameInterval();
    static int getExitGameOpenLevel();
    static int getFBVideoShowTimes();
    static int getCFBVideoShowTimes();
    static int getSettingExitInterval();
    static int getSettingRetryInterval();
    static int getPassLevelInterval(int level, const char* key);

    // The handlers init() installs.
    static void onRewardAdResult(bool ok, int kind);
    static void onAdShown(int type, const char* info);

    // The refresh broadcast of a reward kind 0..9, or null.
    static const char* rewardBroadcast(int kind);
    // Wall-clock seconds with microseconds.
    static double now();

    static double _showAdTime;
    static double _intervalTime;
    static FullAD _currentShowAD;
    static bool _enterBG;
    static double _inactivesStartTime;
    static bool _isAdShow;

    ADsLogic() = delete;
};
