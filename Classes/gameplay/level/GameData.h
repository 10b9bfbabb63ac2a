// GameData: the process-wide record through which the menus, the level-flow forms and the play
// layer hand each other the level to play and the choices made before it. It also runs the
// one-second play-time counter ("Timer") that the level statistics use as their clock, and the
// start-up interstitial ("StartAd").
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "orvCore/component/base/SingletonT.h"

class GameData : public cc::SingletonT<GameData> {
    friend class cc::SingletonT<GameData>;

public:
    ~GameData() override;

    // Copies the player's top level into currentLevel and starts the play-time counter.
    void loadAll();
    // Every 1.0 s, for ever, on the engine's scheduler: playSeconds + 1.
    void initTimer();
    // The start-up interstitial: scheduled once after the remote delay, when today's count and the
    // launch count allow it.
    void showOpenAds();
    // The rule of showOpenAds for a start-game setting: times is the daily limit (-1 off), delay the
    // seconds until it shows. Answers whether "StartAd" was scheduled.
    bool scheduleStartAd(int times, float delay);

    int maxLevel = 7000;              // levels on the map
    int currentLevel = 1;             // the level being played or about to be played
    bool newLevelUnlocked = false;    // a win unlocked a new top level
    bool preLevelLightning = false;   // prop 4 chosen before the level
    bool preLevelExtraShots = false;  // prop 6 (five extra shots) chosen before the level
    int playSeconds = 0;              // seconds since loadAll, counted by "Timer"
    bool leftLevelFromPause = false;  // the player left a level through the pause menu
    std::map<int, bool> videoProps;   // props won by a pre-level video: 0 bomb, 1 fire ball
    int lastWinStars = 0;             // stars of the last win (the win form); 0 for a direct next level

    // The ad rules the start-up interstitial asks, installed by the ad logic above (ADsLogic::init):
    // the start-game setting (the daily limit, -1 off, and the delay in seconds) and the showing of
    // the interstitial. Without them no start-up interstitial is scheduled.
    static std::function<std::pair<int, float>()> _startAdSetting;
    static std::function<void()> _showStartAd;

private:
    GameData() = default;
    void startAdDue();
};
