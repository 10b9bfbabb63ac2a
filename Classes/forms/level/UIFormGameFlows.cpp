// The HUD's ways out of a level and back into it: the pause menu with its restart confirmation and
// quit dialog, the retry form after giving up, the in-place restart (also through a rewarded video,
// with a free bomb or fire ball), the win-streak warning before a running streak is lost, and the
// level statistics of a lost or abandoned attempt.
#include "app/ads/ADsLogic.h"
#include "app/net/DcUtil.h"
#include "engine/core/queue.h"
#include "engine/services/log.h"
#include "forms/feature/UIFormWinStreak.h"
#include "forms/feature/UIFormWinStreakTips.h"
#include "forms/level/LeaveLevelForms.h"
#include "forms/level/LevelFlowRules.h"
#include "forms/level/LevelFormSteps.h"
#include "forms/level/UIFormExit.h"
#include "forms/level/UIFormGame.h"
#include "forms/level/UIFormPause.h"
#include "forms/level/UIFormRestart.h"
#include "forms/level/UIFormRetry.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/GameData.h"
#include "gameplay/score/NewScoreProgress.h"
#include "orvCore/component/ui/CommonTools.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"

namespace orv {

namespace {

constexpr int kMainMenuScene = 3;
// Reward kinds of the restart videos of the restart confirmation and the quit dialog.
constexpr int kRestartReward = 2;
constexpr int kExitRestartReward = 3;
// Results of the level statistics record.
constexpr int kResultLost = 0;
constexpr int kResultAbandoned = 2;

void closePopUp(cc::UIBase* popUp) {
    if (!popUp) return;
    popUp->setTouchEnable(false);
    popUp->runOutAction();
}

void toMainMenu() {
    CommonTools::replaceScene<CommonTools::PlainTransition>(kMainMenuScene, 0);
}

template <class Form>
Form* popUp() {
    return dynamic_cast<Form*>(cc::UIManager::getInstance()->popUpFormByName(Form::kFormName, false));
}

// The video buttons of the restart confirmation and the quit dialog: past the streak warning (when a
// streak runs) the dialog shows its waiting note "or5" and closes, and the restart video of the
// reward kind is asked for.
void offerVideoRestart(UIFormGame* hud, LeaveLevelForm* dialog, ADsLogic::VideoTrackType tracked,
                       int rewardKind) {
    cc::WeakNodeRef<UIFormGame> self(hud);
    cc::WeakNodeRef<LeaveLevelForm> weak(dialog);
    dialog->setVideoButtonEndCallback([self, weak, tracked, rewardKind](cc::UIBase*) {
        UIFormGame* form = self.get();
        if (!form) return;
        form->checkWinStreakInterrupt(
            [tracked, rewardKind] { levelsteps::requestRewardVideo(tracked, rewardKind); },
            [weak] {
                if (LeaveLevelForm* live = weak.get())
                    levelsteps::setShown(levelsteps::child(live, "or5"), true);
                closePopUp(weak.get());
            });
    });
}

}  // namespace

// ---- Pause ----

void UIFormGame::showPause() {
    auto* pause = popUp<UIFormPause>();
    if (!pause) return;
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<UIFormPause> weakPause(pause);
    pause->setRetryButtonEndCallback([self, weakPause](cc::UIBase*) {
        UIFormGame* form = self.get();
        if (!form || !weakPause.get() || !weakPause.get()->isTouchEnable()) return;
        form->showRestartConfirm();
        closePopUp(weakPause.get());
    });
    pause->setExitGameButtonEndCallback([self, weakPause](cc::UIBase*) {
        UIFormGame* form = self.get();
        if (!form || !weakPause.get() || !weakPause.get()->isTouchEnable()) return;
        form->showExitDialog();
        closePopUp(weakPause.get());
    });
}

void UIFormGame::showRestartConfirm() {
    auto* confirm = popUp<UIFormRestart>();
    if (!confirm) return;
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<UIFormRestart> weak(confirm);
    auto close = [weak] { closePopUp(weak.get()); };
    auto restart = [self] {
        if (UIFormGame* form = self.get()) form->retry();
    };
    confirm->setCancelButtonEndCallback([close](cc::UIBase*) { close(); });
    if (challenge_) {
        confirm->setExitButtonEndCallback([restart, close](cc::UIBase*) {
            restart();
            close();
        });
        return;
    }
    if (missionsHeld() && (isFirstTry() || isCollectItems()))
        confirm->initWithItemList(createCollectItems(false), createFirstTry());
    confirm->setExitButtonEndCallback([self, restart, close](cc::UIBase*) {
        if (UIFormGame* form = self.get()) form->checkWinStreakInterrupt(restart, close);
    });
    offerVideoRestart(this, confirm, ADsLogic::RetryLevelIn, kRestartReward);
    videoRestartProp_ = confirm->getLayoutChoice() == 1;
    checkFullAD(levelflow::OccasionRetry);
}

void UIFormGame::showExitDialog() {
    auto* dialog = popUp<UIFormExit>();
    if (!dialog) return;
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<UIFormExit> weak(dialog);
    auto close = [weak] { closePopUp(weak.get()); };
    auto restart = [self] {
        if (UIFormGame* form = self.get()) form->retry();
    };
    if (challenge_) {
        dialog->setYesButtonEndCallback([close](cc::UIBase*) {
            finishLevelInfo(kResultAbandoned);
            toMainMenu();
            close();
        });
        dialog->setRestartButtonEndCallback([restart, close](cc::UIBase*) {
            restart();
            close();
        });
        return;
    }
    if (missionsHeld() && (isFirstTry() || isCollectItems()))
        dialog->initWithItemList(createCollectItems(false), createFirstTry());
    dialog->setYesButtonEndCallback([self, close](cc::UIBase*) {
        UIFormGame* form = self.get();
        if (!form) return;
        // Nothing is charged before the streak warning is confirmed: backing out of it leaves the
        // player in the level as they were.
        form->checkWinStreakInterrupt(
            [self] {
                if (UIFormGame* live = self.get()) {
                    live->checkChievement(10, -1, false);
                    live->checkFirstTry();
                }
                finishLevelInfo(kResultAbandoned);
                GameData::getInstance()->leftLevelFromPause = true;
                toMainMenu();
            },
            close);
    });
    dialog->setRestartButtonEndCallback([self, restart, close](cc::UIBase*) {
        if (UIFormGame* form = self.get()) form->checkWinStreakInterrupt(restart, close);
    });
    offerVideoRestart(this, dialog, ADsLogic::RetryPause, kExitRestartReward);
    videoRestartProp_ = dialog->getLayoutChoice() == 1;
    checkFullAD(levelflow::OccasionExit);
}

// ---- Retry form ----

void UIFormGame::showRetry() {
    auto* form = popUp<UIFormRetry>();
    // The attempt is lost once, when the retry form opens.
    finishLevelInfo(kResultLost);
    if (!form) {
        // Without the form the level starts again, so the player is never left without a way on
        // (after the current callback, which may be the old play layer's).
        cc::WeakNodeRef<UIFormGame> self(this);
        engine::MainQueue::shared().postFor(this, [self] {
            if (UIFormGame* hud = self.get()) hud->retry();
        });
        return;
    }
    cc::WeakNodeRef<UIFormGame> self(this);
    cc::WeakNodeRef<UIFormRetry> weak(form);
    form->setRetryButtonEndCallback([self, weak](cc::UIBase*) {
        UIFormGame* hud = self.get();
        UIFormRetry* live = weak.get();
        if (!hud || !live || !live->isTouchEnable()) return;
        live->updatePropNum();
        hud->retry();
        closePopUp(live);
    });
    form->setExitButtonEndCallback([self, weak](cc::UIBase*) {
        UIFormRetry* live = weak.get();
        if (!live || !live->isTouchEnable()) return;
        closePopUp(live);
        if (UIFormGame* hud = self.get()) hud->setTouchEnable(false);
        toMainMenu();
    });
    videoRestartProp_ = form->getLayoutChoice() == 1;
}

void UIFormGame::finishLevelInfo(int result) {
    LevelInfo& record = DcUtil::levelInfo;
    record.result = result;
    record.endTime = GameData::getInstance()->playSeconds;
    DcUtil::uploadLevelInfo(record);
}

// ---- The in-place restart ----

void UIFormGame::retry() {
    if (!challenge_) checkChievement(10, -1, false);
    if (GameLayer* old = playLayer_.get()) old->detach();
    playLayer_ = nullptr;
    GameLayer* layer = GameLayer::create();
    if (layer && layer->initWith(this, level_)) {
        addPlayLayer(layer);
    } else {
        engine::log::debug("battleui: level %d cannot be played again", level_);
        toMainMenu();
    }
    if (NewScoreProgress* bar = scoreProgress_.get()) bar->reset();
    resetFuncButton();
    checkFirstTry();
    tenShotOfferArmed_ = false;
    videoShotOfferArmed_ = false;
    videoRevivals_ = 0;
    coinRevivals_ = 0;
    levelsteps::setShown(element("bt7"), false);
    levelsteps::setShown(element("bt8"), false);
    setTouchEnable(true);
}

void UIFormGame::checkFirstTry() {
    UserManager* user = UserManager::getInstance();
    if (GameData::getInstance()->currentLevel != user->userRef->topLevelId) return;
    user->isFirstTry = false;
    writeSetting(SettingsKeys::UserDefault_IsFirstTry, false);
}

void UIFormGame::restartWithFreeProp() {
    retry();
    if (videoRestartProp_) {
        useFreeBomb();
    } else {
        useFreeFireBall();
    }
}

void UIFormGame::onLevelRestartVideoReward() {
    restartWithFreeProp();
}

void UIFormGame::onLevelExitRestartVideoReward() {
    restartWithFreeProp();
}

void UIFormGame::onFailRetryVideoReward() {
    // Only while the retry form is the top pop-up; a late reward is dropped.
    auto* form = dynamic_cast<UIFormRetry*>(cc::UIManager::getInstance()->getTopPopUpForm());
    if (!form) return;
    form->updatePropNum();
    closePopUp(form);
    restartWithFreeProp();
}

// ---- Win-streak warning ----

bool UIFormGame::checkWinStreakInterrupt(std::function<void()> first, std::function<void()> second) {
    WinStreakSystem* streak = WinStreakSystem::getInstance();
    if (!streak->isWSOpen() || streak->stage <= 0) {
        if (second) second();
        if (first) first();
        return false;
    }
    // Giving the streak up: it drops to zero, then `first` runs.
    auto loseStreak = [first, second](cc::UIBase* tips) {
        if (second) second();
        WinStreakSystem* live = WinStreakSystem::getInstance();
        live->setLevels(0);
        auto* drop = popUp<UIFormWinStreak>();
        if (drop) {
            drop->setExitButtonVisible(false);
            cc::WeakNodeRef<UIFormWinStreak> weakDrop(drop);
            drop->showReturn2ZeroAni([first, weakDrop] {
                if (first) first();
                closePopUp(weakDrop.get());
            });
        }
        live->updateStage();
        closePopUp(tips);
        if (!drop && first) first();
    };
    auto* tips = popUp<UIFormWinStreakTips>();
    if (!tips) {
        // An unbuildable warning counts as confirmed.
        loseStreak(nullptr);
        return true;
    }
    tips->initWithIconById(streak->stageRewards);
    cc::WeakNodeRef<UIFormWinStreakTips> weakTips(tips);
    tips->setExitButtonCallback([loseStreak, weakTips](cc::UIBase*) {
        UIFormWinStreakTips* live = weakTips.get();
        if (!live || !live->isTouchEnable()) return;
        loseStreak(live);
    });
    return true;
}

}  // namespace orv
