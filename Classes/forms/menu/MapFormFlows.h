// The flows the two map forms share, written once over the form class: "map" (orv::UIFormMainMenu)
// and "map_a" (orv::UIFormMainMenuTemp) include this file and call these steps with themselves.
// Each twin declares kPaged (whether it is the paged menu's page: its markers and the end of a league
// step the paged menu's touch lock, and only it has the page gate) and kLoginAchievement (whether its
// queue announces the login-days achievement). Closures that outlive a call (timers, actions, server
// replies, pop-up callbacks) hold the form weakly and do nothing once it is gone.
//
// Included only by the two twins' .cpp files.
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/config/RemoteConfig.h"
#include "app/sdk/SDKConfig.h"
#include "app/sdk/VelmSDK.h"
#include "engine/core/actions/act.h"
#include "forms/feature/RewardPopUp.h"
#include "forms/feature/UIFormAchievements.h"
#include "forms/feature/UIFormDMission.h"
#include "forms/feature/UIFormDTimeMission.h"
#include "forms/feature/UIFormRankTips.h"
#include "forms/feature/UIFormWinStreak.h"
#include "forms/menu/MapFormCommon.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/MenuRules.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "forms/menu/UIFormVersionUpdateGift.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/AchievementSystem.h"
#include "player/DBSystem.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"
#include "player/rundata/MainSceneUIType.h"
#include "player/rundata/RunDataTypes.h"

namespace orv::mapflow {

template <class Form>
cc::UIBase* element(Form* form, const char* name) {
    return form->findChildByName(Form::kFormName, name);
}

inline int topLevel() {
    return UserManager::getInstance()->userRef->topLevelId;
}

// One step of the paged menu's touch lock ("map" only).
template <class Form>
void stepMenuLock(bool on) {
    if constexpr (Form::kPaged) {
        if (UIFormNewMainMenu* menu = mapform::pagedMenu()) menu->setCustomTouchEnable(on);
    }
}

// The form's own touch and, for "map", a step of the paged menu's lock.
template <class Form>
void setCustomTouchEnable(Form* form, bool on) {
    form->setTouchEnable(on);
    stepMenuLock<Form>(on);
}

// ---- Starting the queue ----

// The map's unlock callback: with the mission panel, its increment animation first.
template <class Form>
void onMapUnlocked(Form* form, int unlocked) {
    ScrollFlag flag;
    if (!mapform::scrollFlagOf(unlocked, &flag)) return;
    if (UIFormDMission* panel = form->_missionPanel) {
        cc::WeakNodeRef<Form> self(form);
        panel->showIncreAni(
            [self, flag] {
                if (Form* live = self.get()) live->startPopUpForm(flag);
            },
            form->_increAniDelay);
        return;
    }
    form->startPopUpForm(flag);
}

// ---- Construction ----

// The construction steps up to the filled queue: the visit count, the banner, the mission and league
// data, the mission panel in "or31", the league button with its broadcast, the map at the current
// level and the entry queue.
template <class Form>
void enterMap(Form* form) {
    ++Form::_enterMapTimes;
    VelmSDK::closeBanner();
    MissionSystem::getInstance()->checkMissionOpen(topLevel());
    RankSystem::getInstance()->load();

    cc::UIManager* ui = cc::UIManager::getInstance();
    if (auto* panel = dynamic_cast<UIFormDMission*>(ui->createFormByName("d_mission", true))) {
        if (cc::UIBase* holder = element(form, "or31")) {
            form->_missionPanel = panel;
            holder->addChild(panel);
        }
    }
    form->initRank();
    ui->registerUIRefreshFunctionWithName("RefreshUIRank", form, [form] { form->initRank(); });
    form->initScrollMap(SCROLL_DIR_LEVEL);
    form->checkPopForm();
}

// The construction steps after the queue: the play button, the counters and the win-streak corner.
template <class Form>
void finishEnterMap(Form* form) {
    mapform::initPlayButton(form, form->_scrollMap);
    mapform::initCounters(form);
    form->initWinStreakBar();
}

// The level map under "tb1", scrolled by `dir`, with the form's touch (and for "map" a step of the
// paged menu's lock) off until the queue starts. `root` is the form the map scrolls for.
template <class Form>
void initScrollMap(Form* form, ScrollDir dir, cc::UIBase* root) {
    form->_scrollMap = ScrollMap::create();
    ScrollMap* map = form->_scrollMap;
    if (!map) return;
    map->initScroll(root);
    form->setTouchEnable(false);
    stepMenuLock<Form>(false);
    if (dir == SCROLL_DIR_BOTTOM)
        map->jumpToBottom();
    else if (dir == SCROLL_DIR_TOP)
        map->jumpToTop();
    else
        map->jumpToLevelId(GameData::getInstance()->currentLevel);
    map->unLockNewLevel([form](int, int unlocked) { onMapUnlocked(form, unlocked); });
    if (cc::UIBase* holder = element(form, "tb1")) holder->addChild(map);
}

// ---- Filling the queue ----

template <class Form>
void fillQueue(Form* form) {
    std::vector<std::string>& queue = form->_popUpQueue;
    GameData* game = GameData::getInstance();
    UserManager* user = UserManager::getInstance();
    const int top = topLevel();

    queue.emplace_back(mapform::kTouchOpenMarker);
    if (game->newLevelUnlocked || game->leftLevelFromPause) queue.emplace_back("standby");

    MissionSystem* missions = MissionSystem::getInstance();
    if ((mapform::timeMissionWindowOpen() || missions->tRunningAtLevelStart) && missions->tInactive) {
        queue.emplace_back(mapform::kTimeMissionMarker);
        queue.emplace_back("t_mission");
        missions->tInactive = !missions->tActive;
    }

    RankSystem* league = RankSystem::getInstance();
    const int raceLevel = mapform::leagueOpenLevel();
    if (top >= raceLevel && !league->table.empty() &&
        (league->isLeagueFinish() || (top == raceLevel && league->firstOpen))) {
        queue.emplace_back("rank");
        league->setFirstOpen(false);
    }

    if constexpr (Form::kLoginAchievement) {
        if (menu::achievementsOpen()) queue.emplace_back("achieve_s");
    }

    if (game->newLevelUnlocked && top % 10 == 0) queue.emplace_back("freecoin");

    WinStreakSystem* streak = WinStreakSystem::getInstance();
    if (streak->checkPopCondition()) {
        queue.emplace_back("streak");
        streak->updateCheckDays();
    }

    if (DBSystem::getInstance()->canCollected() && top > 8 && Form::_enterMapTimes > 1)
        queue.emplace_back("dailybonus");

    const RemoteConfigData rate = RemoteConfig::getRemoteConfig("rate_open");
    if (game->newLevelUnlocked && rate.show != 0 &&
        mapform::ratingDue(top, remoteInt(rate.start_level), remoteInt(rate.interval_level)))
        queue.emplace_back("enjoygame");

    if (mapform::versionLess(user->newVer, SDKConfig::version)) {
        if (!user->newVer.empty()) {
            queue.emplace_back("updateget");
            // The version is stored as seen in this step, so the gift goes with it.
            UIFormVersionUpdateGift::grantGift();
        }
        user->newVer = SDKConfig::version;
        writeSetting(SettingsKeys::UserDefault_NewVer, user->newVer);
    }

    const RemoteConfigData update = RemoteConfig::getRemoteConfig("new_version");
    if (mapform::versionLess(SDKConfig::version, update.version) && update.show != 0 &&
        update.level <= static_cast<float>(top) && static_cast<float>(user->versionTimes) < update.times) {
        queue.emplace_back("update");
        ++user->versionTimes;
        writeSetting(SettingsKeys::RemoteConfig_VersionTimes, user->versionTimes);
    }

    queue.emplace_back(mapform::kTouchCloseMarker);
}

// ---- Handling the entries ----

template <class Form>
void showTimeMissionUnlock(Form* form) {
    UIFormDMission* panel = form->_missionPanel;
    if (!panel) return;
    panel->setTimeLimitMissionVisible(true);
    form->_isBusy = true;
    cc::WeakNodeRef<Form> self(form);
    panel->showTimeLimitMission([self] {
        if (Form* live = self.get()) live->_isBusy = false;
    });
}

inline void showWinStreak() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    auto* form = dynamic_cast<UIFormWinStreak*>(ui->popUpFormByName("streak", false));
    WinStreakSystem* streak = WinStreakSystem::getInstance();
    if (streak->getWSState() != 2) return;
    if (form) {
        cc::WeakNodeRef<UIFormWinStreak> shown(form);
        form->showUpAni([shown] {
            UIFormWinStreak* live = shown.get();
            if (!live) return;
            live->run(engine::act::sequence(
                {engine::act::delay(mapform::kStreakCloseDelay), engine::act::call([shown] {
                     if (UIFormWinStreak* still = shown.get()) still->runOutAction();
                 })}));
        });
    }
    streak->updateStage();
}

inline void showLoginAchievement() {
    AchievementSystem* achievements = AchievementSystem::getInstance();
    const int delta = achievements->getContinueLoginInDaysDelta();
    std::vector<AchievementToast> reached;
    achievements->checkStage(15, delta, reached);
    if (reached.empty()) return;
    UIFormAchievements::popUp(reached.back());
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("RefreshUIAchieve", true);
}

template <class Form>
void handleEntry(Form* form, const std::string& entry) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (entry == mapform::kTouchCloseMarker || entry == mapform::kTouchOpenMarker) {
        const bool on = entry == mapform::kTouchOpenMarker;
        form->setTouchEnable(on);
        stepMenuLock<Form>(on);
    } else if (entry == mapform::kTimeMissionMarker) {
        showTimeMissionUnlock(form);
    } else if (entry == "t_mission") {
        if (auto* mission = dynamic_cast<UIFormDTimeMission*>(ui->popUpFormByName("t_mission", false)))
            mission->switchState(false);
    } else if (entry == "rank") {
        if (RankSystem::getInstance()->isLeagueFinish())
            form->rankLeagueUpdate();
        else
            ui->popUpFormByName("rank", false);
    } else if (entry == "streak") {
        showWinStreak();
    } else if (entry == "standby") {
        mapform::openNextStandby();
    } else if (entry == "achieve_s" && Form::kLoginAchievement) {
        showLoginAchievement();
    } else {
        ui->popUpFormByName(entry, false);
    }
}

// One tick of the queue, past the busy flag and (for "map") the page gate.
template <class Form>
void tickQueue(Form* form) {
    if (form->_isBusy) return;
    if constexpr (Form::kPaged) {
        // No gate (the form outside the paged menu): the map counts as shown.
        if (form->_pageGate && !form->_pageGate(MAIN_SCENE_UI_MAP)) return;
    }
    std::vector<std::string>& queue = form->_popUpQueue;
    if (queue.empty()) {
        form->setTouchEnable(true);
    } else if (!cc::UIManager::getInstance()->isPopUpFormExit()) {
        const std::string entry = queue.back();
        queue.pop_back();
        handleEntry(form, entry);
    }
    menu::setLabel(element(form, "tb7"), RankSystem::getInstance()->getCntDown());
}

// Starts the queue's timer (later calls do nothing); "map" gives back the paged menu's touch-lock step
// taken by initScrollMap.
template <class Form>
void startQueue(Form* form) {
    if (form->isScheduled(mapform::kQueueTimerKey)) return;
    form->schedule(
        mapform::kQueueTimerKey, [form](float) { tickQueue(form); }, mapform::kQueueInterval);
    stepMenuLock<Form>(true);
}

// ---- The league button ----

template <class Form>
void updateRankUI(Form* form) {
    RankSystem* league = RankSystem::getInstance()->getUserInfo();
    const char* marks[] = {"or52", "or51", "or50", "or49"};  // league levels 1 to 4
    for (int level = 1; level <= 4; ++level)
        menu::setVisible(element(form, marks[level - 1]), league->level == level);
    cc::UIBase* icon = element(form, "or53");
    if (const RankData* tier = league->getRankData()) {
        menu::setVisible(icon, true);
        if (auto* box = dynamic_cast<cc::UIAniBox*>(icon)) box->setAnimationID(tier->badge3);
        if (auto* gain = dynamic_cast<cc::UIAniBox*>(element(form, "or34")))
            gain->setAnimationID(tier->badge3);
    } else {
        // A league level outside the tier table shows no tier.
        menu::setVisible(icon, false);
    }
    menu::setLabel(element(form, "tb9"), "# " + std::to_string(league->getSelfRank() + 1));
}

template <class Form>
void initRank(Form* form) {
    RankSystem* league = RankSystem::getInstance();
    const bool open = topLevel() >= mapform::leagueOpenLevel();
    const bool hasEntries = !league->table.empty();

    cc::UIBase* button = element(form, "bt4");
    menu::setVisible(button, open);
    menu::setUserTouch(button, open && hasEntries);
    if (button) {
        cc::WeakNodeRef<Form> self(form);
        button->setTouchEndCallback([self](cc::UIBase*) {
            Form* live = self.get();
            if (!live) return;
            if (RankSystem::getInstance()->isLeagueFinish())
                live->rankLeagueUpdate();
            else
                cc::UIManager::getInstance()->popUpFormByName("rank", false);
        });
    }
    menu::setVisible(element(form, "or55"), open && !hasEntries);
    menu::setVisible(element(form, "tb7"), open && hasEntries);

    if (open && hasEntries) {
        menu::setLabel(element(form, "tb7"), league->getCntDown());
        const int gain = league->lastGain;
        form->_increAniDelay = gain > 0 ? mapform::kGainBadgeDelay : 0.0f;
        menu::setVisible(element(form, "or34"), gain > 0);
        menu::setVisible(element(form, "tb8"), gain > 0);
        menu::setVisible(element(form, "or35"), gain > 0 && league->lastGainTripled);
        menu::setLabel(element(form, "tb8"), "x " + std::to_string(gain));
        form->updateRankUI();
    }
    league->lastGain = 0;  // a gain is shown once
}

// The end of the flow: the queue and the touch come back.
template <class Form>
void endLeagueFlow(Form* form) {
    form->_isBusy = false;
    form->setTouchEnable(true);
    stepMenuLock<Form>(true);
}

// Step 7: the tips go, the new race's table shows.
template <class Form>
void showNewLeague(Form* form, cc::WeakNodeRef<cc::UIBase> tips) {
    if (cc::UIBase* shown = tips.get()) shown->runOutAction();
    cc::UIManager::getInstance()->popUpFormByName("rank", false);
    form->updateRankUI();
    endLeagueFlow(form);
}

// Step 6: the result tips of the finished race for 4 s.
template <class Form>
void showLeagueTips(Form* form, int place, int league) {
    auto* tips =
        dynamic_cast<UIFormRankTips*>(cc::UIManager::getInstance()->popUpFormByName("ranktips", false));
    if (tips) tips->initWithRanking(place, league);
    cc::WeakNodeRef<Form> self(form);
    cc::WeakNodeRef<cc::UIBase> shown(tips);
    // The wait runs on the map form, so that the flow ends even if the tips are gone early.
    form->run(engine::act::sequence(
        {engine::act::delay(mapform::kLeagueTipsSeconds), engine::act::call([self, shown] {
             if (Form* live = self.get()) showNewLeague(live, shown);
         })}));
}

// Step 5: the server's answer for the next race. `table` is the finished table of step 2.
template <class Form>
void onNextLeague(cc::WeakNodeRef<Form> self, cc::WeakNodeRef<cc::UIBase> table, bool started, int place,
                  int league, const std::vector<std::pair<int, int>>& rewards) {
    const std::vector<Goods> goods = feature::toGoods(rewards);
    // The server has moved on to the next race: the finished race's rewards are the player's now.
    if (started) UserManager::getInstance()->addItems(goods);
    Form* form = self.get();
    if (!form) return;
    // Only the finished table goes, whatever else may have opened on top of it meanwhile.
    if (cc::UIBase* finished = table.get()) finished->runOutAction();
    if (!started) {
        endLeagueFlow(form);
        return;
    }
    if (goods.empty()) {
        showLeagueTips(form, place, league);
        return;
    }
    const bool shown = feature::popUpReward(goods, 1, [self, place, league] {
                           if (Form* live = self.get()) showLeagueTips(live, place, league);
                       }) != nullptr;
    // A reward pop-up that cannot be built counts as confirmed.
    if (!shown) showLeagueTips(form, place, league);
}

template <class Form>
void rankLeagueUpdate(Form* form) {
    form->_isBusy = true;
    form->setTouchEnable(false);
    stepMenuLock<Form>(false);
    cc::UIBase* finished = cc::UIManager::getInstance()->popUpFormByName("rank", false);
    if (finished) finished->setTouchEnable(false);
    cc::WeakNodeRef<Form> self(form);
    cc::WeakNodeRef<cc::UIBase> table(finished);
    form->run(engine::act::sequence(
        {engine::act::delay(mapform::kLeagueTableSeconds), engine::act::call([self, table] {
             if (!self.get()) return;
             RankSystem* league = RankSystem::getInstance();
             const int place = league->getSelfRank();
             const int level = league->level;
             const std::vector<std::pair<int, int>> rewards = league->getAward();
             league->nextRoundRobin([self, table, place, level, rewards](bool started) {
                 onNextLeague(self, table, started, place, level, rewards);
             });
         })}));
}

// ---- The win-streak corner ----

template <class Form>
void winStreakTick(Form* form) {
    const int remaining = WinStreakSystem::getInstance()->getRemainingTimes();
    cc::UIBase* button = element(form, "bt11");
    int shownSeconds = 0;
    if (remaining < 1) {
        if (menu::isShown(element(form, "or60"))) {
            // The window has just opened while the map shows.
            menu::setVisible(button, true);
            menu::setVisible(element(form, "or57"), false);
            menu::setVisible(element(form, "or60"), false);
            WinStreakSystem::getInstance()->updateCheckDays();
            form->_popUpQueue.emplace_back("streak");
        }
        shownSeconds = remaining < 0 ? -remaining : 0;
    } else {
        shownSeconds = menu::isShown(button) ? 0 : remaining;
    }
    menu::setLabel(element(form, "tb13"), Tools::formatTime(shownSeconds, true, false, false));
}

template <class Form>
void initWinStreakOther(Form* form) {
    const WinStreakSystem* streak = WinStreakSystem::getInstance();
    const bool eventOpen = streak->isWSOpen();
    const bool iconOpen = streak->isWSIconOpen();
    const bool levelOpen = streak->isWSLevelOpen();
    menu::setVisible(element(form, "bt11"), eventOpen && iconOpen);
    menu::setVisible(element(form, "or57"), iconOpen && !levelOpen);
    menu::setVisible(element(form, "or60"), iconOpen && levelOpen && !eventOpen);
    cc::UIBase* countDown = element(form, "tb13");
    menu::setVisible(countDown, true);
    if (!levelOpen) return;
    winStreakTick(form);
    if (!countDown) return;
    cc::WeakNodeRef<Form> self(form);
    countDown->schedule(
        mapform::kStreakCountDownKey,
        [self](float) {
            if (Form* live = self.get()) winStreakTick(live);
        },
        mapform::kStreakCountDownInterval);
}

template <class Form>
void initWinStreakBar(Form* form) {
    const bool newLevel = GameData::getInstance()->newLevelUnlocked;
    const auto [c, m] = WinStreakSystem::getInstance()->getWSBarPercent();
    auto* bar = dynamic_cast<LocalProgressBar*>(element(form, "or59"));
    const bool barShown = mapform::winStreakBarShown(c, m, newLevel);
    menu::setVisible(element(form, "or59"), barShown);
    if (!barShown || !bar) {
        initWinStreakOther(form);
        return;
    }
    menu::setVisible(element(form, "bt11"), false);
    menu::setVisible(element(form, "or57"), true);
    menu::setVisible(element(form, "or60"), false);
    cc::UIBase* text = element(form, "tb14");
    menu::setVisible(text, true);

    const int before = c - (newLevel ? 1 : 0);
    char label[32];
    std::snprintf(label, sizeof label, "%d/%d", std::max(before, 0), m);
    menu::setLabel(text, label);
    const double start = mapform::winStreakPercent(before, m);
    bar->setPercent(static_cast<float>(start), false);

    cc::WeakNodeRef<Form> self(form);
    const int reached = c;
    const int of = m;
    bar->run(engine::act::sequence({engine::act::delay(form->_increAniDelay + mapform::kStreakBarDelay),
                                    engine::act::call([self, bar, start, reached, of] {
                                        const double target = mapform::winStreakPercent(reached, of);
                                        const double step = target - start > 0 ? (target - start) / 10 : 0;
                                        auto percent = std::make_shared<double>(start);
                                        bar->setRefreshFunc([self, percent, step, target, reached,
                                                             of](LocalProgressBar* live) {
                                            *percent = std::min(*percent + step, target);
                                            live->setPercent(static_cast<float>(*percent), false);
                                            if (*percent < target) return;
                                            if (Form* form = self.get()) {
                                                char done[32];
                                                std::snprintf(done, sizeof done, "%d/%d", reached, of);
                                                menu::setLabel(element(form, "tb14"), done);
                                                if (target >= 100) {
                                                    live->setVisible(false);
                                                    menu::setVisible(element(form, "tb14"), false);
                                                    form->initWinStreakOther();
                                                }
                                            }
                                            live->setRefreshFunc({});
                                        });
                                    })}));
}

// ---- Unused by the system: the time-limit bar's visibility ----

template <class Form>
void checkTimeLimitMissionVisible(Form* form) {
    if (form->_missionPanel)
        form->_missionPanel->setTimeLimitMissionVisible(mapform::timeMissionWindowOpen());
}

}  // namespace orv::mapflow
