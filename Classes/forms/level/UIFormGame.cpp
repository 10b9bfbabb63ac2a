/*
 * Runs the battle screen around the play layer, which reports shots and achievement values back to
 * it. The constructor's order matters: the layout comes first, then the level, then the play layer
 * built from it, and last the broadcasts and rewards that use that layer. Level-start rewards
 * block touch, wait for the layer's ready signal, show their pop-ups one after the other and then
 * give touch back. Deferred callbacks mostly hold weak references, since the form may leave before
 * they run. Interstitial counters are copied in at the start and written back on leaving the
 * stage.
 */
#include "forms/level/UIFormGame.h"

#include <string>

#include "app/SdkCalls.h"
#include "engine/core/actions/act.h"
#include "engine/core/queue.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "forms/feature/UIFormStreakShow.h"
#include "forms/level/LevelFlowRules.h"
#include "forms/level/LevelFormSteps.h"
#include "forms/level/UIFormPrevVideeoShow.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/CommonTools.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/ChallengeSystem.h"
#include "player/MissionSystem.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"

namespace orv {

namespace act = engine::act;

namespace {

constexpr const char* kTipsSkeleton = "tips_effect";
constexpr const char* kFireEnergyEffect = "fireball_energy";
constexpr const char* kBonusShowSound = "sounds/bonus_show.mp3";
constexpr const char* kAddBallsSound = "sounds/add_balls.mp3";
constexpr int kAddBallAction = 160;
constexpr int kTipsZOrder = 10;
// Vertical distance between tips that are on screen together.
constexpr float kTipSpacing = 50;

}  // namespace

UIFormGame::UIFormGame(cc::CustomControlCreateFuncParameters&& params) {
    // 1. Fields start as declared; the children come from the layout.
    initWith(std::move(params));

    // 2. Shot labels and the pause button.
    upperShotLabel_ = element("tb3");
    // Both labels are kept because setRemainingbubbleText swaps between them at ten shots.
    lowerShotLabel_ = element("tb10");
    cc::WeakNodeRef<UIFormGame> self(this);
    if (cc::UIBase* pause = element("bt1")) {
        pause->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormGame* form = self.get()) form->showPause();
        });
    }

    // 3. The level: a challenge day plays its level of the challenge set, never the top level.
    ChallengeSystem* calendar = ChallengeSystem::getInstance();
    challenge_ = calendar->isChallengeLevel;
    if (challenge_) {
        level_ = levelflow::challengeSetLevel(calendar->selectedLevel, calendar->levelCount);
        // Challenge level 7 gets a top level of 8, so a test for equality cannot hold.
        topLevel_ = level_ + 1;
    } else {
        level_ = GameData::getInstance()->currentLevel;
        topLevel_ = UserManager::getInstance()->userRef->topLevelId;
    }

    // 4. and 5. The score bar and the play layer.
    createScoreBar();
    // Needs level_, and has to run before the broadcasts and the level-start rewards, which look
    // for the layer.
    createPlayLayer();

    // 6. The in-level stock.
    UserManager* user = UserManager::getInstance();
    for (int i = 0; i < 3; ++i) {
        stock_[i] = user->getUserPropNumber(kStockItems[i]);
        // The baseline starts equal to the working stock.
        stockBaseline_[i] = stock_[i];
    }

    // 7. The interstitial counters.
    newDay_ = user->lastPlayDay != user->today;
    // From here on the form counts in its own copies; leaveStageWork overwrites the user's values
    // with them.
    retryTimes_ = user->clickRetryTimes;
    exitTimes_ = user->clickExitTimes;
    failTimes_ = user->playFailTimes;
    winTimes_ = user->playWinTimes;

    // 8. Broadcasts, props, banner, level-start rewards; 9. the time-limited mission's mark.
    registerBroadcasts();
    initFuncButton();
    checkBannerAD();
    // Comes after the play layer exists, because it subscribes to that layer's ready signal.
    setUpLevelStartRewards();
    markTimeLimitMission();
}

UIFormGame::~UIFormGame() = default;

cc::UIBase* UIFormGame::element(const char* name) {
    return findChildByName(kFormName, name);
}

void UIFormGame::createPlayLayer() {
    GameLayer* layer = GameLayer::create();
    // On failure playLayer_ stays empty, which is why its users test it before each use.
    if (!layer || !layer->initWith(this, level_)) {
        // A level that cannot be set up goes back to the main menu.
        engine::log::debug("battleui: level %d cannot be played", level_);
        // Queued because this runs inside the constructor; the scene should not be replaced while
        // the form is still being built.
        engine::MainQueue::shared().postFor(
            this, [] { CommonTools::replaceScene<CommonTools::PlainTransition>(3, 0); });
        return;
    }
    addPlayLayer(layer);
}

void UIFormGame::addPlayLayer(GameLayer* layer) {
    if (!layer) return;
    // Stored before placePlayLayer runs, as that function reads the layer from this field.
    playLayer_ = layer;
    addChild(layer);
    placePlayLayer();
}

void UIFormGame::placePlayLayer() {
    // The layer works in screen coordinates: its origin stays at the world origin wherever the form
    // stands.
    if (GameLayer* layer = playLayer_.get()) layer->setPosition(toLocal({0, 0}));
}

void UIFormGame::onStageEnter() {
    // The form may have been moved since the constructor placed the layer, so the offset is worked
    // out again on entering.
    placePlayLayer();
    cc::UICustomBase::onStageEnter();
}

void UIFormGame::registerBroadcasts() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::WeakNodeRef<UIFormGame> self(this);
    // Turns a member function into a broadcast callback that looks the form up at call time and
    // does nothing once it is gone.
    auto handler = [self](void (UIFormGame::*operation)()) {
        return [self, operation] {
            if (UIFormGame* form = self.get()) (form->*operation)();
        };
    };
    ui->registerUIRefreshFunctionWithName("RefreshProp", this, handler(&UIFormGame::refreshPropStock));
    // Applies the present setting at once, since the broadcast below reports only later changes.
    if (GameLayer* layer = playLayer_.get())
        layer->setExtensionCord(UserManager::getInstance()->isExtensionCordOpen);
    ui->registerUIRefreshFunctionWithName("RefreshExtensionCord", this, [self] {
        UIFormGame* form = self.get();
        // Covers both a form that is gone and a form whose level could not be set up.
        if (GameLayer* layer = form ? form->playLayer_.get() : nullptr)
            layer->setExtensionCord(UserManager::getInstance()->isExtensionCordOpen);
    });
    ui->registerUIRefreshFunctionWithName("LevelBackVideoReward", this,
                                          handler(&UIFormGame::onLevelBackVideoReward));
    ui->registerUIRefreshFunctionWithName("FailedBackVideoReward", this,
                                          handler(&UIFormGame::onFailedBackVideoReward));
    ui->registerUIRefreshFunctionWithName("ChallengeFailedBackVideoReward", this,
                                          handler(&UIFormGame::onChallengeFailedBackVideoReward));
    ui->registerUIRefreshFunctionWithName("LevelRestartVideoReward", this,
                                          handler(&UIFormGame::onLevelRestartVideoReward));
    ui->registerUIRefreshFunctionWithName("LevelExitRestartVideoReward", this,
                                          handler(&UIFormGame::onLevelExitRestartVideoReward));
    ui->registerUIRefreshFunctionWithName("FailRetryVideoReward", this,
                                          handler(&UIFormGame::onFailRetryVideoReward));
}

// ---- Level-start rewards ----

void UIFormGame::setUpLevelStartRewards() {
    GameLayer* layer = playLayer_.get();
    // Without a layer no ready signal would come, so leaving here keeps touch from being blocked
    // for good.
    if (!layer) return;
    cc::WeakNodeRef<UIFormGame> self(this);
    const std::map<int, bool>& videoProps = GameData::getInstance()->videoProps;
    // The map is ordered, so the first entry has the smallest key; a key of -1 there means that no
    // video prop is to be granted.
    if (!videoProps.empty() && videoProps.begin()->first != -1) {
        // Touch stays off until the pop-ups are closed and the rewards are in; each path through
        // the handlers has to end in setTouchEnable(true).
        setTouchEnable(false);
        layer->levelReadyDelegate += [self] {
            if (UIFormGame* form = self.get()) form->onVideoPropLevelReady();
        };
        // The streak handler is not subscribed as well, because onVideoPropLevelReady goes on to
        // the streak rewards itself; with both, they would be granted twice.
        return;
    }
    if (streakRewardsDue()) {
        setTouchEnable(false);
        layer->levelReadyDelegate += [self] {
            if (UIFormGame* form = self.get()) form->onStreakLevelReady();
        };
    }
}

bool UIFormGame::streakRewardsDue() const {
    const WinStreakSystem* streak = WinStreakSystem::getInstance();
    // Challenge levels never give streak rewards, and stage 0 has none to give.
    return !challenge_ && streak->isWSOpen() && streak->stage > 0;
}

void UIFormGame::onVideoPropLevelReady() {
    cc::WeakNodeRef<UIFormGame> self(this);
    auto afterPopUp = [self] {
        UIFormGame* form = self.get();
        if (!form) return;
        // The video prop is granted before the streak is looked at, so the two pop-ups follow each
        // other and touch returns only after the last one.
        form->grantVideoProp();
        if (form->streakRewardsDue()) {
            form->onStreakLevelReady();
        } else {
            form->setTouchEnable(true);
        }
    };
    auto* shown = dynamic_cast<UIFormPrevVideeoShow*>(
        cc::UIManager::getInstance()->popUpFormByName(UIFormPrevVideeoShow::kFormName, false));
    if (!shown) {
        afterPopUp();  // a pop-up that cannot be built counts as closed
        return;
    }
    const std::map<int, bool>& videoProps = GameData::getInstance()->videoProps;
    // The pop-up takes item ids, which are one above the map's keys: key 0, the bomb, is id 1 and
    // key 1, the fire ball, is id 2, as in addPropToGame.
    if (!videoProps.empty()) shown->initWithIconById({videoProps.begin()->first + 1});
    // Posted to the queue so that the next pop-up is not opened from within the closing form's own
    // exit notification.
    shown->onExitDelegate += [afterPopUp](cc::UIBase*) { engine::MainQueue::shared().post(afterPopUp); };
}

void UIFormGame::grantVideoProp() {
    // A reference to the shared map, not a copy, so the clear at the end takes effect for the
    // whole game.
    std::map<int, bool>& videoProps = GameData::getInstance()->videoProps;
    if (videoProps.empty() || videoProps.begin()->first == -1) return;
    const int key = videoProps.begin()->first;
    if (key == 1) {
        freeFireBall_ = true;
        playFirePartical(element("or14"));
        updateSelectState(PROP_FIRE_BALL);
    } else if (key == 0) {
        freeBomb_ = true;
        playFirePartical(element("or11"));
        updateSelectState(PROP_BOMB);
    }
    // Removes the grant so that it is not given again at the next level; an entry with another key
    // is dropped without effect.
    videoProps.clear();
}

void UIFormGame::onStreakLevelReady() {
    cc::WeakNodeRef<UIFormGame> self(this);
    // Copied so that the callback keeps its own list until the pop-up closes, whatever happens to
    // the streak system meanwhile.
    const std::vector<int> rewards = WinStreakSystem::getInstance()->stageRewards;
    auto afterPopUp = [self, rewards] {
        UIFormGame* form = self.get();
        if (!form) return;
        // Touch returns through the done callback, after the added shots have had their time, not
        // when the pop-up closes.
        form->addPropToGame(rewards, [self] {
            if (UIFormGame* live = self.get()) live->setTouchEnable(true);
        });
    };
    auto* shown = dynamic_cast<UIFormStreakShow*>(
        cc::UIManager::getInstance()->popUpFormByName(UIFormStreakShow::kFormName, false));
    if (!shown) {
        // A pop-up that cannot be built must not cost the rewards or leave touch blocked.
        afterPopUp();
        return;
    }
    shown->initWithIconById(rewards);
    shown->onExitDelegate += [afterPopUp](cc::UIBase*) { engine::MainQueue::shared().post(afterPopUp); };
}

void UIFormGame::addPropToGame(const std::vector<int>& itemIds, std::function<void()> done) {
    // Shots from several items are summed and arrive in one run; ids 6 and 7 together give 8.
    int shots = 0;
    for (int id : itemIds) {
        switch (id) {
            case 1:
                freeBomb_ = true;
                playFirePartical(element("or11"));
                updateSelectState(PROP_BOMB);
                break;
            case 2:
                freeFireBall_ = true;
                playFirePartical(element("or14"));
                updateSelectState(PROP_FIRE_BALL);
                break;
            case 4:
                // Takes effect at once in the play layer, unlike the bomb and fire ball, which set
                // a flag for a free prop.
                if (GameLayer* layer = playLayer_.get()) layer->useLightingProp(true);
                break;
            case 6:
                shots += 5;
                break;
            case 7:
                shots += 3;
                break;
            default:
                break;
        }
    }
    // With nothing to animate, done runs before this function returns.
    if (shots == 0) {
        if (done) done();
        return;
    }
    // The wait grows with the number of shots, 0.9 seconds for 5 and 1.2 for 8, so that done comes
    // after they have been added. The form runs this sequence itself, which is why a plain this is
    // enough.
    run(act::sequence({act::call([this, shots] { addBallPartical(shots); }), act::delay(0.4 + 0.1 * shots),
                       act::call([done] {
                           if (done) done();
                       })}));
}

void UIFormGame::addBallPartical(int n) {
    cc::WeakNodeRef<UIFormGame> self(this);
    // Starts a repeating timer on the form instead of adding the shots in one go, so the count
    // climbs step by step with a sound for each.
    auto startAdding = act::call([self, n] {
        UIFormGame* form = self.get();
        if (!form) return;
        form->schedule(
            kAddBallKey,
            [self](float) {
                UIFormGame* live = self.get();
                // Looked up again on every tick, because the form can go away between two of them.
                if (!live) return;
                if (GameLayer* layer = live->playLayer_.get()) layer->addRemainingbubble(1, false);
                cc::SoundManager::getInstance()->playSound(kAddBallsSound);
            },
            0.1, n);
    });
    // Built once and run once: beside the label's editor action, alone on the label, or on the
    // form when the label cannot run it.
    engine::Action* adding = act::sequence({act::delay(0.3), startAdding});
    cc::UIBase* label = element("tb7");
    if (label) {
        levelsteps::setText(label, "+" + std::to_string(n));
        const bool running = cc::UIEditorActions::runBy(
            label, kAddBallAction,
            [adding](engine::Action* editor) {
                // Without an editor action the label still runs the shots on their own.
                return editor ? act::spawn({editor, adding}) : adding;
            },
            -1);
        // The shots are already part of the label's action; going on would run them a second time.
        if (running) return;
    }
    // Without the label or its action the shots still arrive.
    run(adding);
}

void UIFormGame::playFirePartical(engine::Node* node) {
    if (!node) return;
    if (cc::ParticleGroup* effect =
            cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(kFireEnergyEffect)) {
        effect->setPosition(0, 0);
        node->add(effect, kEffectZOrder);
    }
    // The sound does not depend on the effect, so it plays even if the particles could not be
    // created.
    cc::SoundManager::getInstance()->playSound(kBonusShowSound, false, 1.0f);
}

void UIFormGame::runTipsEffect(const std::string& name) {
    cc::UIBase* holder = element("or1");
    if (!holder) return;
    cc::Spine* tip = cc::Spine::create(kTipsSkeleton, "");
    if (!tip) return;
    tip->setAnimation(0, name, false);
    holder->addChild(tip, kTipsZOrder);
    // Tips stack downwards by the number already showing: the first stands at 0, the third at
    // -100.
    tip->setPosition(0, -kTipSpacing * static_cast<float>(tipsShown_));
    ++tipsShown_;
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<cc::Spine> weakTip(tip);
    tip->setCompleteListener([self, weakTip](cc::TrackEntry*) {
        cc::Spine* live = weakTip.get();
        // A tip that was already removed with its holder needs no further work.
        if (!live) return;
        live->setCompleteListener({});
        live->detach();
        if (UIFormGame* form = self.get()) --form->tipsShown_;
    });
}

void UIFormGame::markTimeLimitMission() {
    MissionSystem* missions = MissionSystem::getInstance();
    // Without a second parameter the duration is 0, so the window counts as closed unless the
    // start time lies ahead of now.
    const int duration = missions->tMissionParams.size() > 1 ? missions->tMissionParams[1] : 0;
    const long long now = static_cast<long long>(engine::clock().now().seconds);
    // The level counts for the time-limited mission while its window is open or its bar shows on the
    // mission panel.
    missions->tRunningAtLevelStart =
        levelflow::timeLimitWindowOpen(now, missions->tStartTime, duration) || missions->tVisible;
}

// ---- Called by the play layer ----

void UIFormGame::setRemainingbubbleText(int remaining, bool textOnly) {
    shownShots_ = remaining;
    // Both labels get the number, so the hidden one is already right when the display switches
    // over.
    levelsteps::setText(upperShotLabel_.get(), remaining);
    levelsteps::setText(lowerShotLabel_.get(), remaining);
    // A text-only call leaves visibility, reminders and lastRemaining_ alone, so the next full
    // call compares with the last full count.
    if (textOnly) return;
    // Exactly one of the two labels shows: the upper from 11 shots up, the lower at 10 and below.
    levelsteps::setShown(upperShotLabel_.get(), remaining > 10);
    levelsteps::setShown(lowerShotLabel_.get(), remaining <= 10);

    // The reminders of a free prop that waits: four lower counts after it became ready.
    const bool lower = remaining < static_cast<int>(lastRemaining_);
    if (!freeBomb_) {
        // Held at 4 while no free bomb waits, so the countdown starts in full once one does. With
        // the bomb ready at 20 shots, the counts 19, 18, 17 and 16 bring it to 0; an equal or
        // higher count leaves it as it is.
        bombReminder_ = 4;
    } else if (lower) {
        bombReminder_ = static_cast<int16_t>(bombReminder_ - 1);
    }
    if (!freeFireBall_) {
        fireBallReminder_ = 4;
    } else if (lower) {
        fireBallReminder_ = static_cast<int16_t>(fireBallReminder_ - 1);
    }
    if (bombReminder_ == 0) runFreePropTips(PROP_BOMB);
    if (fireBallReminder_ == 0) runFreePropTips(PROP_FIRE_BALL);
    // Stored only after the comparisons above, which need the previous count.
    lastRemaining_ = static_cast<uint16_t>(remaining);

    updateShotOffers(remaining);
}

void UIFormGame::checkChievement(const std::vector<int>& ids, const std::vector<int>& values,
                                 bool challenge) {
    // Reports meant for the other mode are dropped whole, so challenge and normal play do not mix
    // their achievements.
    if (challenge != challenge_) return;
    // Pairs ids with values up to the shorter list. The reports add up over the level, while the
    // toasts restart with each check.
    for (size_t i = 0; i < ids.size() && i < values.size(); ++i)
        achievementReports_.emplace_back(ids[i], values[i]);
    achievementToasts.clear();
    AchievementSystem::getInstance()->checkStage(ids, values, achievementToasts, this);
}

void UIFormGame::checkChievement(int id, int value, bool challenge) {
    // Wraps the single pair so that it passes the same mode test and bookkeeping as a list.
    checkChievement(std::vector<int>{id}, std::vector<int>{value}, challenge);
}

// ---- Leaving the stage ----

void UIFormGame::leaveStageWork() {
    saveData();
    sdk::calls().closeBanner();
    UserManager* user = UserManager::getInstance();
    // The user object has to be updated as well as the settings, because the next battle form
    // reads its counters from there.
    user->playFailTimes = failTimes_;
    user->playWinTimes = winTimes_;
    user->clickExitTimes = exitTimes_;
    user->clickRetryTimes = retryTimes_;
    writeSetting(SettingsKeys::UserDefault_PlayFailTimes, failTimes_);
    writeSetting(SettingsKeys::UserDefault_PlayWinTimes, winTimes_);
    writeSetting(SettingsKeys::UserDefault_ClickExitTimes, exitTimes_);
    writeSetting(SettingsKeys::UserDefault_ClickRetryTimes, retryTimes_);
}

void UIFormGame::onStageExit() {
    // Saves and closes the banner before the base class handles the exit.
    leaveStageWork();
    cc::UICustomBase::onStageExit();
}

}  // namespace orv
