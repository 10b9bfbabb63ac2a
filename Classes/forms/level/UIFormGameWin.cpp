// The HUD's win flow: the tap-to-skip button of the win bonus, the win form with what it updates
// (league points, daily-mission increments, achievements, top level, first try, win streak, daily
// challenge, the victory interstitial), its two buttons, and the collected items that the win,
// continue, restart and quit forms show.
#include <algorithm>

#include "app/analytics/UserDimension.h"
#include "app/config/RemoteConfig.h"
#include "engine/core/actions/act.h"
#include "engine/nodes/sprite.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "forms/level/LevelFlowRules.h"
#include "forms/level/LevelFormSteps.h"
#include "forms/level/UIFormGame.h"
#include "forms/level/UIFormItemlist.h"
#include "forms/level/UIFormWin.h"
#include "gameplay/board/BallProperty.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/CommonTools.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/ChallengeSystem.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace act = engine::act;

namespace {

constexpr const char* kFirstTryFrame = "img/first_try.png";

// Read from the remote config on each call, so isCollectItems and createCollectItems share one
// threshold for the player's top level.
int taskOpenLevel() {
    return remoteInt(RemoteConfig::getRemoteConfig("task_open_level").level);
}

void goToScene(int id) {
    CommonTools::replaceScene<CommonTools::PlainTransition>(id, 0);
}

}  // namespace

// ---- Skip button ----

void UIFormGame::showTapToSkip(std::function<void()> skip) {
    cc::UIBase* button = element("bt10");
    if (!button) return;
    // The button can be destroyed before it is tapped, so the callback holds a weak reference and
    // does nothing once the node is gone.
    cc::WeakNodeRef<cc::UIBase> weak(button);
    button->setTouchEndCallback([weak, skip](cc::UIBase*) {
        cc::UIBase* live = weak.get();
        if (!live) return;
        // Touch goes off before skip runs, so a second tap cannot call skip again.
        live->setEnableUserTouch(false);
        live->setVisible(false);
        if (skip) skip();
    });
    button->setEnableUserTouch(true);
    // Starting from opacity 0 keeps show() from flashing the button at full strength: it turns
    // visible after 0.5 s and the fade brings it in by 0.7 s.
    button->setOpacity(0);
    button->run(act::sequence({act::delay(0.5), act::show(), act::fadeIn(0.2)}));
}

void UIFormGame::hideTapToSkip() {
    cc::UIBase* button = element("bt10");
    if (!button) return;
    // A reveal that is still waiting in its delay would otherwise reach show() later and bring the
    // hidden button back.
    button->stopActions();
    button->setVisible(false);
    button->setEnableUserTouch(false);
}

// ---- First try and collected items ----

bool UIFormGame::missionsHeld() {
    const MissionSystem* missions = MissionSystem::getInstance();
    return missions->isMissionOpen && !missions->dMission.empty();
}

// True while the level being played is the player's top level and the first-try flag still stands.
// Once a win raises topLevelId this turns false for the level just won, so whatever depends on it
// has to ask before that.
bool UIFormGame::isFirstTry() const {
    const UserManager* user = UserManager::getInstance();
    return GameData::getInstance()->currentLevel == user->userRef->topLevelId && user->isFirstTry;
}

// Finds the ball kind that the normal or the hard mission collects, by using the mission's index
// in its own table. The result -1 means nothing to collect, and callers must test for it before
// casting to BallProperty.
int UIFormGame::collectKindOf(bool hard) const {
    const RDMissionData* table = RunDataManager::find<RDMissionData>();
    if (!table) return -1;
    const MissionSystem* missions = MissionSystem::getInstance();
    const int index = hard ? missions->getHMission().first : missions->getNMission().first;
    const std::vector<Mission>& rows = hard ? table->hardMissions : table->normalMissions;
    // A mission index outside its table counts nothing.
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return -1;
    return rows[static_cast<size_t>(index)].collectKind;
}

bool UIFormGame::timeLimitCounts() const {
    const MissionSystem* missions = MissionSystem::getInstance();
    if (missions->tListType != 1) return false;
    // A parameter list with fewer than two entries gives a duration of 0.
    const int duration = missions->tMissionParams.size() > 1 ? missions->tMissionParams[1] : 0;
    const long long now = static_cast<long long>(engine::clock().now().seconds);
    // A mission that was running when the level began still counts when its window closes during
    // play.
    return levelflow::timeLimitWindowOpen(now, missions->tStartTime, duration) ||
           missions->tRunningAtLevelStart;
}

int UIFormGame::timeLimitMissionCount() const {
    if (!timeLimitCounts()) return 0;
    return levelflow::timeLimitCount(MissionSystem::getInstance()->tIndex, lastRemaining_, preLevelPropsUsed,
                                     threeBallUses_);
}

bool UIFormGame::isCollectItems() const {
    if (UserManager::getInstance()->userRef->topLevelId < taskOpenLevel()) return false;
    const GameLayer* layer = playLayer_.get();
    if (!layer) return false;
    // One destroyed ball of either kind is enough, so the loop stops at the first match. A kind of
    // -1 is skipped before the cast.
    for (bool hard : {false, true}) {
        const int kind = collectKindOf(hard);
        if (kind >= 0 && layer->getDestroyBall(static_cast<BallProperty>(kind)) >= 1) return true;
    }
    return false;
}

// Builds the cells in a fixed order: normal mission, hard mission, time-limited mission. A mission
// with a count below 1 gets no cell, and below the opening level the list stays empty.
std::vector<UIFormItemlist*> UIFormGame::createCollectItems(bool inWinForm) {
    std::vector<UIFormItemlist*> cells;
    if (UserManager::getInstance()->userRef->topLevelId < taskOpenLevel()) return cells;
    const GameLayer* layer = playLayer_.get();
    cc::UIManager* ui = cc::UIManager::getInstance();
    // Gives null when the form cannot be created or has another class; the callers then leave that
    // cell out.
    auto newCell = [ui] {
        return dynamic_cast<UIFormItemlist*>(ui->createFormByName(UIFormItemlist::kFormName, false));
    };
    for (bool hard : {false, true}) {
        const int kind = collectKindOf(hard);
        const int count = kind >= 0 && layer ? layer->getDestroyBall(static_cast<BallProperty>(kind)) : 0;
        if (count < 1) continue;
        UIFormItemlist* cell = newCell();
        if (!cell) continue;
        engine::Sprite* picture = engine::Sprite::withFrameName(levelflow::collectFrame(kind));
        // With no frame for this kind, an empty sprite stands in, so the cell still shows its
        // count.
        if (!picture) picture = engine::Sprite::create();
        cell->initWithItem(picture, count, inWinForm);
        cells.push_back(cell);
    }
    const int timeCount = timeLimitMissionCount();
    if (timeCount >= 1) {
        const MissionSystem* missions = MissionSystem::getInstance();
        const RDTMissionData* table = RunDataManager::find<RDTMissionData>();
        const int index = missions->tIndex;
        if (table) {
            const std::vector<TMission>& rows = table->getTMissionDataByType(missions->tListType);
            // The time-limited index comes from the mission state and the rows from the table, so
            // an index outside the rows adds no cell instead of reading past the end.
            if (index >= 0 && static_cast<size_t>(index) < rows.size()) {
                if (UIFormItemlist* cell = newCell()) {
                    cell->initWithItem(rows[static_cast<size_t>(index)].icon, timeCount, inWinForm);
                    cells.push_back(cell);
                }
            }
        }
    }
    return cells;
}

// Null means no first-try picture, either because this is no first try or because the frame is not
// found.
engine::Sprite* UIFormGame::createFirstTry() {
    return isFirstTry() ? engine::Sprite::withFrameName(kFirstTryFrame) : nullptr;
}

// ---- The win ----

void UIFormGame::showWin() {
    // A second call would count the same win again in the streak, the achievements and the league,
    // so the flag is set before anything else happens.
    if (winShown_) return;
    winShown_ = true;
    GameLayer* layer = playLayer_.get();
    // If the play layer is gone, the last score sent to the HUD is used and the win counts as 0
    // stars.
    const int score = layer ? layer->getScore() : shownScore_;
    const int stars = layer ? layer->getStarNum() : 0;
    cc::UIManager* ui = cc::UIManager::getInstance();
    auto* win = dynamic_cast<UIFormWin*>(ui->popUpFormByName(UIFormWin::kFormName, false));
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<UIFormWin> weakWin(win);

    if (!challenge_) {
        // The league and mission updates compare this win with the stored stars, and the league
        // also with the top level and the first-try flag. They must run before the code below
        // changes those: once topLevelId goes from 12 to 13, a win on 12 no longer passes as a
        // first try.
        updateRank();
        updateDMission();
        UserManager* user = UserManager::getInstance();
        // Read before the new result is stored, since showWinChievement needs the earlier best to
        // tell whether the third star is new.
        const int oldStars = user->getUserStar(level_);
        if (win) {
            win->initWithScore(score, stars, false);
            // The first-try picture has to be made here, while topLevelId still names the level
            // just won.
            if (missionsHeld()) win->initWithItemList(createCollectItems(true), createFirstTry());
        } else {
            // The best stars are stored without the form too.
            GameData::getInstance()->lastWinStars = stars;
            user->setUserStar(GameData::getInstance()->currentLevel, std::max(oldStars, stars));
        }
        showWinChievement(oldStars);
        // Replaying an older level leaves the streak, the top level and the first-try flag as they
        // are.
        if (level_ == topLevel_) {
            WinStreakSystem* streak = WinStreakSystem::getInstance();
            if (streak->isWSOpen()) streak->setLevels(streak->levels + 1);
            // This raises the player's stored top level; the code here does not assign the form's
            // own topLevel_, and onWinNext still compares level_ with it.
            user->setTopLevelId(topLevel_ + 1);
            UserDimension::add(UserDimension::ReportTopLevel, 1.0f);
            GameData::getInstance()->newLevelUnlocked = true;
            // The flag now belongs to the newly unlocked level. Raising it before updateRank would
            // make a win after failed tries count as a first try. The setting is written along
            // with it so that memory and storage agree.
            user->isFirstTry = true;
            writeSetting(SettingsKeys::UserDefault_IsFirstTry, true);
            // Each counter is tested against its own config section, with the level just won and
            // not the one unlocked. The reset comes before checkFullAD below.
            if (RemoteConfig::checkNewSection("show_victory_ads", topLevel_)) winTimes_ = 0;
            if (RemoteConfig::checkNewSection("show_fail_ads", topLevel_)) failTimes_ = 0;
        }
        if (win) {
            // Both forms are held weakly because either can be gone by the time the button is
            // tapped; the tap then does nothing.
            win->setNextButtonEndCallback([self, weakWin](cc::UIBase*) {
                UIFormGame* form = self.get();
                if (form && weakWin.get()) form->onWinNext(weakWin.get());
            });
        }
        checkFullAD(levelflow::OccasionVictory);
    } else {
        // A challenge win leaves league points, missions, level stars and the win streak
        // untouched; it marks the chosen challenge as done and reports one achievement.
        if (win) win->initWithScore(score, stars, true);
        // The calendar day is the chosen challenge number, not its place in the level set.
        ChallengeSystem::getInstance()->addCFByLevel(ChallengeSystem::getInstance()->selectedLevel);
        if (win) {
            win->setNextButtonEndCallback([weakWin](cc::UIBase*) {
                UIFormWin* live = weakWin.get();
                if (!live) return;
                live->setTouchEnable(false);
                goToScene(3);
                live->runOutAction();
            });
        }
        checkChievement(16, 1, true);
    }
    if (win) {
        win->setCloseButtonEndCallback([self, weakWin](cc::UIBase*) {
            UIFormGame* form = self.get();
            if (form && weakWin.get()) form->onWinClose(weakWin.get());
        });
    } else {
        // Without its form the win leaves for the main menu as its close button would.
        engine::log::debug("battleui: the win form cannot be built");
        goToScene(3);
    }
}

void UIFormGame::onWinNext(UIFormWin* win) {
    const RemoteConfigData direct = RemoteConfig::getRemoteConfig("pass_map_level");
    GameData* game = GameData::getInstance();
    // Goes straight to the next level when the feature is on, the limit is above topLevel_ and the
    // top level was just won. With a limit of 20, winning 12 as top level sets currentLevel to 13
    // and opens scene 4; winning 20, or replaying 5, leads to scene 3.
    if (direct.show != 0 && remoteInt(direct.level) > topLevel_ && level_ == topLevel_) {
        game->lastWinStars = 0;
        // The better result is kept: 3 stored stars stay 3 after a 1-star win. Without the play
        // layer there is no result to store.
        if (GameLayer* layer = playLayer_.get())
            UserManager::getInstance()->setUserStar(
                level_, std::max(UserManager::getInstance()->getUserStar(level_), layer->getStarNum()));
        game->currentLevel = level_ + 1;
        // Takes back the flag that showWin raised for the unlocked level.
        game->newLevelUnlocked = false;
        leaveStageWork();
        goToScene(4);
    } else {
        goToScene(3);
    }
    // Stops further taps from asking for another scene while the form animates out.
    win->setTouchEnable(false);
    win->runOutAction();
}

void UIFormGame::onWinClose(UIFormWin* win) {
    win->setTouchEnable(false);
    goToScene(3);
}

// ---- What a win updates ----

void UIFormGame::updateRank() {
    const UserManager* user = UserManager::getInstance();
    const int top = user->userRef->topLevelId;
    // Below the configured opening level nothing is counted and nothing is pushed.
    if (top < remoteInt(RemoteConfig::getRemoteConfig("race_open_level").level)) return;
    GameLayer* layer = playLayer_.get();
    const int level = GameData::getInstance()->currentLevel;
    // This must still be the best from before this win, because the gain is worked out from old
    // and new stars together.
    const int oldStars = user->getUserStar(level);
    const int newStars = layer ? layer->getStarNum() : 0;
    const bool first = isFirstTry();
    RankSystem* league = RankSystem::getInstance();
    const int bombs = layer ? layer->getDestroyBall(BallProperty::Bomb) : 0;
    const int fireBalls = layer ? layer->getDestroyBall(BallProperty::FireBall) : 0;
    const levelflow::LeagueGain gain =
        levelflow::leagueGain(league->type, level, top, oldStars, newStars, bombs, fireBalls);
    if (gain.applies) {
        league->ownCount = levelflow::leagueCountAfter(league->ownCount, gain, first);
        // The plain increment is kept apart from the first-try flag, so a reader of lastGain has
        // to look at lastGainTripled as well.
        league->lastGain = gain.increment;
        league->lastGainTripled = first;
    }
    // Runs even when this win brings no gain.
    league->pushRoundRobinData();
}

void UIFormGame::updateDMission() {
    if (!missionsHeld()) return;
    const GameLayer* layer = playLayer_.get();
    // Gives 0 for a kind of -1 or a missing layer, so a mission without a valid row adds nothing.
    auto destroyed = [layer](int kind) {
        return kind >= 0 && layer ? layer->getDestroyBall(static_cast<BallProperty>(kind)) : 0;
    };
    const int oldStars = UserManager::getInstance()->getUserStar(level_);
    const int newStars = layer ? layer->getStarNum() : 0;
    const std::vector<int> increments =
        levelflow::missionIncrements(oldStars, newStars, destroyed(collectKindOf(false)),
                                     destroyed(collectKindOf(true)), timeLimitMissionCount());
    // With nothing gained, or an empty list, increments stored earlier and their flag stay as they
    // are.
    if (std::all_of(increments.begin(), increments.end(), [](int v) { return v == 0; })) return;
    MissionSystem* missions = MissionSystem::getInstance();
    // The new list replaces the stored one and is not added to it.
    missions->missionIncre = increments;
    missions->hasIncre = true;
}

// Takes the old stars as an argument because the stored value may already include this win when it
// is called.
void UIFormGame::showWinChievement(int oldStars) {
    const GameLayer* layer = playLayer_.get();
    const int newStars = layer ? layer->getStarNum() : 0;
    const int score = layer ? layer->getScore() : 0;
    const int matched = layer ? layer->matchedBubbles : 0;
    const int dropped = layer ? layer->droppedBubbles : 0;
    // Ids and values pair up by position, so both lists must keep the same length and order. Id 8,
    // for example, gets 1 when the stars go from 2 to 3, but 0 when the level already had 3.
    checkChievement({0, 1, 7, 8, 9, 10, 13},
                    {matched, dropped, level_ == topLevel_ ? 1 : 0, oldStars != 3 && newStars == 3 ? 1 : 0,
                     score, 1, lastRemaining_ == 0 ? 1 : 0},
                    false);
}

}  // namespace orv
