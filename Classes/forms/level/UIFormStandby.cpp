/*
 * Prepares the start of one level. The constructor reads the prop stocks and wires the prop boxes;
 * initWithLevelId must follow, as it fills in whatever depends on the level. Play begins on one of
 * two paths, a tap on the start button or a video reward, and both set started_, take the ticked
 * props through checkPrevPropUse and end in enterGameScene. The stocks are copies of the player's
 * numbers, read again on the "RefreshProp" broadcast. Stored callbacks reach the form through weak
 * references, because the shop, a video or a timer can answer after it has gone.
 */
#include "forms/level/UIFormStandby.h"

#include <algorithm>

#include "app/SdkCalls.h"
#include "app/ads/ADsLogic.h"
#include "app/analytics/UserDimension.h"
#include "app/config/RemoteConfig.h"
#include "app/sdk/VelmSDK.h"
#include "engine/core/queue.h"
#include "engine/services/random.h"
#include "engine/view/context.h"
#include "engine/view/scene_manager.h"
#include "forms/level/LevelFlowRules.h"
#include "forms/level/LevelFormSteps.h"
#include "forms/level/UIFormItemshop.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/ui/CommonTools.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/ChallengeSystem.h"
#include "player/ItemType.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace {

constexpr const char* kVideoBroadcast = "PrevPropVideoReward";
// From this win-streak stage on, an open streak withholds the video pair: stage 4 can still have
// it, stage 5 cannot.
constexpr int kDoubleBtnStreakStage = 5;

// The elements of one pre-level prop: its box, the empty mark, the badge and the count.
struct PropElements {
    const char* box;
    const char* empty;
    const char* badge;
    const char* count;
};
constexpr PropElements kProp6{"bt3", "or11", "or12", "tb4"};
constexpr PropElements kProp4{"bt4", "or13", "or14", "tb5"};

// Gives null when the running form at index 0 is not the paged main menu, so both stage hooks have
// to test the result.
UIFormNewMainMenu* pagedMenu() {
    return dynamic_cast<UIFormNewMainMenu*>(cc::UIManager::getInstance()->getRunningForm(0));
}

}  // namespace

UIFormStandby::UIFormStandby(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    readStocks();
    GameData* game = GameData::getInstance();
    // Choices left from an earlier attempt must not carry over; checkPrevPropUse sets these flags
    // again when the level starts.
    game->preLevelExtraShots = false;
    game->preLevelLightning = false;
    cc::WeakNodeRef<UIFormStandby> self(this);
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("RefreshProp", this, [self] {
        if (UIFormStandby* form = self.get()) {
            // The stocks are read before the redraw because initProp shows the stored copies and
            // does not ask the player data itself.
            form->readStocks();
            form->initProp();
        }
    });
    initProp();
    initCallBack();
}

UIFormStandby::~UIFormStandby() = default;

void UIFormStandby::readStocks() {
    const UserManager* user = UserManager::getInstance();
    stock4_ = user->getUserPropNumber(ItemLightning);
    stock6_ = user->getUserPropNumber(ItemFiveMoves);
}

void UIFormStandby::onStageEnter() {
    cc::UICustomBase::onStageEnter();
    if (UIFormNewMainMenu* menu = pagedMenu()) menu->runStandByEnterAction();
}

void UIFormStandby::onStageExit() {
    // started_ tells the two ways out apart. Both start paths set it before the scene is replaced,
    // so the challenge mark survives into the game, while a form that is merely closed clears the
    // mark.
    if (challenge_ && !started_) ChallengeSystem::getInstance()->isChallengeLevel = false;
    if (UIFormNewMainMenu* menu = pagedMenu()) menu->runStandByOutAction();
    cc::UICustomBase::onStageExit();
}

// The id for looking up difficulty and stars. A normal level is its own id; a challenge id is
// mapped using the number of challenge levels, and levelId_ itself stays unmapped.
int UIFormStandby::playedLevel() const {
    if (!challenge_) return levelId_;
    return levelflow::challengeSetLevel(levelId_, ChallengeSystem::getInstance()->levelCount);
}

int UIFormStandby::difficulty() const {
    return LevelManager::getInstance()->getLevelDiff(playedLevel(),
                                                     challenge_ ? LEVEL_TYPE_CHALLENGE : LEVEL_TYPE_NORMAL);
}

// ---- Filling ----

void UIFormStandby::initWithLevelId(int level, const std::string& date) {
    levelId_ = level;
    dateText_ = date;
    // Has to be settled before the calls below: the stars, the title, the difficulty and the video
    // limits all branch on it.
    challenge_ = !date.empty();
    initStars();
    initLabel(date);
    chooseBoard();
    initVideoUI();
    registVideoCallBack();
    // Polling is needed only while no video is loaded. The callback may be empty, as requestVideo
    // rebuilds the buttons by itself.
    if (!sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL)) requestVideo({});
    if (!challenge_) {
        initWinStreak();
        return;
    }
    ChallengeSystem* calendar = ChallengeSystem::getInstance();
    // The unlock mark is set in memory and in the settings together, so that both agree, and only
    // once hasTrackEnter is set.
    if (calendar->hasTrackEnter) {
        calendar->hasTrackUnlock = true;
        writeSetting(SettingsKeys::Challenge_HasTrackUnlock, true);
        sdk::calls().trackEvent("daily_challenge_enter");
    }
}

void UIFormStandby::initStars() {
    if (challenge_) {
        const int stars = LevelManager::getInstance()->getLevelDiffStars(playedLevel(), LEVEL_TYPE_CHALLENGE);
        levelsteps::addChallengeBadge(levelsteps::child(this, "or46"), stars);
    } else {
        // The thresholds add up: a best of 2 shows "or4" and "or5" and hides "or6", and 0 hides
        // all three.
        const int best = UserManager::getInstance()->getUserStar(levelId_);
        levelsteps::setShown(levelsteps::child(this, "or4"), best > 0);
        levelsteps::setShown(levelsteps::child(this, "or5"), best > 1);
        levelsteps::setShown(levelsteps::child(this, "or6"), best > 2);
    }
    levelsteps::setShown(levelsteps::child(this, "or45"), !challenge_);
    levelsteps::setShown(levelsteps::child(this, "or46"), challenge_);
}

void UIFormStandby::initLabel(const std::string& date) {
    cc::UIBase* title = levelsteps::child(this, "tb2");
    levelsteps::setText(title, challenge_ ? date : "Level " + std::to_string(levelId_));
    levelsteps::colourLabels(this, difficulty(), "tb2", {"tb3"}, {});
}

// The offer needs every condition at once: the remote switch, a top level that has reached the
// configured one, fewer videos watched than the limit, a network, and no open streak at stage 5 or
// above. With a limit of 3, counts 0 to 2 pass and 3 fails. Challenges have their own record and
// counter. Everything is read afresh, so two calls can give different answers.
bool UIFormStandby::checkHasDoubleBtn() {
    const RemoteConfigData record =
        RemoteConfig::getRemoteConfig(challenge_ ? "challenge_prelevel_video" : "show_prelevel_video");
    const UserManager* user = UserManager::getInstance();
    const int watched = challenge_ ? user->challengeAwardVideoADTimes : user->awardVideoADTimes;
    const bool allowed = record.show != 0 && remoteInt(record.level) <= user->userRef->topLevelId &&
                         static_cast<float>(watched) < record.times;
    const WinStreakSystem* streak = WinStreakSystem::getInstance();
    if (streak->isWSOpen() && streak->stage >= kDoubleBtnStreakStage) return false;
    return allowed && sdk::calls().isNetworkConnected();
}

void UIFormStandby::chooseBoard() {
    const int d = difficulty();
    // The difficulty is an offset into the element names: 2 shows "or9" and "or31", and its start
    // button below is "bt7" alone or "bt13" beside the video pair.
    levelsteps::setShown(levelsteps::child(this, "or" + std::to_string(d + 7)), true);
    levelsteps::setShown(levelsteps::child(this, "or" + std::to_string(d + 29)), true);
    const bool pair = checkHasDoubleBtn();
    levelsteps::setShown(levelsteps::child(this, "or15"), !pair);
    levelsteps::setShown(levelsteps::child(this, "or24"), pair);
    // All eight start buttons are switched off first, so that the one picked below is the only one
    // enabled.
    for (int i = 0; i < 4; ++i) {
        CommonTools::setBtnEnable(levelsteps::child(this, "bt" + std::to_string(5 + i)), false);
        CommonTools::setBtnEnable(levelsteps::child(this, "bt" + std::to_string(11 + i)), false);
    }
    cc::UIBase* start = levelsteps::child(this, "bt" + std::to_string((pair ? 11 : 5) + d));
    startButton_ = start;
    if (!start) return;
    CommonTools::setBtnEnable(start, true);
    cc::WeakNodeRef<UIFormStandby> self(this);
    start->setTouchEndCallback([self](cc::UIBase*) {
        UIFormStandby* form = self.get();
        // Stops a second start, from a repeated tap or after a video reward has already begun the
        // level, which would take the ticked props twice.
        if (!form || form->started_) return;
        form->started_ = true;
        form->setTouchEnable(false);
        // The prop flags must be in the game data before enterGameScene fetches the game scene.
        form->checkPrevPropUse();
        form->enterGameScene();
    });
}

// Runs when the form is filled and again from requestVideo once a video is loaded, so each element
// is set both ways and does not rely on its earlier state. The choice between bomb and fire ball
// is drawn anew on each run that offers the pair.
void UIFormStandby::initVideoUI() {
    cc::UIBase* bomb = levelsteps::child(this, "bt9");
    cc::UIBase* fire = levelsteps::child(this, "bt10");
    bombVideo_ = bomb;
    fireBallVideo_ = fire;
    const bool offered = checkHasDoubleBtn();
    levelsteps::setShown(levelsteps::child(this, "or15"), !offered);
    levelsteps::setShown(levelsteps::child(this, "or24"), offered);

    const bool ready = sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL);
    const ADsLogic::VideoTrackType kind = challenge_ ? ADsLogic::ChallengePreLevel : ADsLogic::PreLevel;
    bool fireChosen = false;
    if (offered) {
        const int draw = engine::random().uniformInt(0, 1);
        const WinStreakSystem* streak = WinStreakSystem::getInstance();
        // On a normal level an open streak at stage 1 or above forces the fire ball; otherwise the
        // draw decides with equal chances. At stage 3 a draw of 0 still gives the fire ball, but
        // in a challenge the same draw gives the bomb.
        fireChosen = (streak->isWSOpen() && streak->stage >= 1 && !challenge_) || draw == 1;
        // Counted only with a video loaded, since without one neither button is enabled.
        if (ready) ADsLogic::trackVideo(kind, ADsLogic::VideoShow);
    }
    const bool showBomb = offered && ready && !fireChosen;
    const bool showFire = offered && ready && fireChosen;
    CommonTools::setBtnEnable(bomb, showBomb);
    CommonTools::setBtnEnable(fire, showFire);
    levelsteps::setShown(levelsteps::child(this, "or27"), !ready);

    cc::WeakNodeRef<UIFormStandby> self(this);
    auto watch = [self](cc::UIBase*) {
        if (UIFormStandby* form = self.get()) form->startVideo();
    };
    if (bomb && showBomb) bomb->setTouchEndCallback(watch);
    if (fire && showFire) fire->setTouchEndCallback(watch);
}

// Only asks for the video and does not start the level. The reward comes back by broadcast to
// onPrevPropVideoReward, so until then the form stays as it is.
void UIFormStandby::startVideo() {
    const ADsLogic::VideoTrackType kind = challenge_ ? ADsLogic::ChallengePreLevel : ADsLogic::PreLevel;
    ADsLogic::trackVideo(kind, ADsLogic::VideoClick);
    UserDimension::add(UserDimension::VideosStarted, 1.0f);
    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, static_cast<int>(kind));
    ADsLogic::_showAdTime = ADsLogic::now();
}

void UIFormStandby::requestVideo(std::function<void()> callback) {
    // Dropping a pending poll keeps one timer per form; a second request therefore replaces the
    // callback of the first.
    unschedule(kRequestVideoKey);
    cc::WeakNodeRef<UIFormStandby> self(this);
    schedule(
        kRequestVideoKey,
        [self, callback](float) {
            UIFormStandby* form = self.get();
            if (!form || !sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL)) return;
            // Polling ends at the first loaded video, even if the pair is not offered at that
            // moment. In that case the buttons stay as they are and the callback is not run.
            form->unschedule(kRequestVideoKey);
            if (!form->checkHasDoubleBtn()) return;
            form->initVideoUI();
            if (callback) callback();
        },
        kRequestVideoSeconds);
}

void UIFormStandby::registVideoCallBack() {
    cc::WeakNodeRef<UIFormStandby> self(this);
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(kVideoBroadcast, this, [self] {
        if (UIFormStandby* form = self.get()) form->onPrevPropVideoReward();
    });
}

void UIFormStandby::onPrevPropVideoReward() {
    UserManager* user = UserManager::getInstance();
    // The video is counted and stored before either early return below, so it uses up part of the
    // limit even when the level has already begun. checkHasDoubleBtn compares this same counter
    // with the limit.
    if (challenge_) {
        ++user->challengeAwardVideoADTimes;
        writeSetting(SettingsKeys::RemoteConfig_ChallangeAwardVideoADTimes, user->challengeAwardVideoADTimes);
    } else {
        ++user->awardVideoADTimes;
        writeSetting(SettingsKeys::RemoteConfig_AwardVideoADTimes, user->awardVideoADTimes);
    }
    if (started_) return;
    // The broadcast carries no argument, so the prize is read from the button that is visible: 0
    // for the bomb, 1 for the fire ball, which is also the index into videoProps.
    int prop = -1;
    if (cc::UIBase* bomb = bombVideo_.get(); bomb && bomb->isVisible()) {
        prop = 0;
    } else if (cc::UIBase* fire = fireBallVideo_.get(); fire && fire->isVisible()) {
        prop = 1;
    }
    // A reward that finds neither button enters nothing, so the level is not marked as started.
    if (prop < 0) return;
    // The same steps as a tap on the start button, so ticked props are taken as well and the
    // video's prop comes on top of them.
    started_ = true;
    setTouchEnable(false);
    checkPrevPropUse();
    GameData::getInstance()->videoProps[prop] = true;
    enterGameScene();
}

void UIFormStandby::initWinStreak() {
    const WinStreakSystem* streak = WinStreakSystem::getInstance();
    if (!streak->isWSOpen()) return;
    levelsteps::setShown(levelsteps::child(this, "or16"), true);
    if (auto* bar = dynamic_cast<LocalProgressBar*>(levelsteps::child(this, "tb6")))
        bar->setPercent(static_cast<float>(streak->stage), static_cast<float>(streak->stageCount), false);
    // The stage is an offset here too: stage 3 shows "or20".
    levelsteps::setShown(levelsteps::child(this, "or" + std::to_string(17 + streak->stage)), true);
    levelsteps::setText(levelsteps::child(this, "tb8"), streak->levels);
}

// ---- Pre-level props ----

void UIFormStandby::initProp() {
    for (const auto& [names, stock] : {std::pair{kProp6, stock6_}, std::pair{kProp4, stock4_}}) {
        auto* box = dynamic_cast<LocalCheckBox*>(levelsteps::child(this, names.box));
        // A missing box counts as unchecked. The badge needs both stock and an unchecked box,
        // while the empty mark depends on the stock alone.
        const bool checked = box && box->isChecked();
        levelsteps::setShown(levelsteps::child(this, names.empty), stock == 0);
        levelsteps::setShown(levelsteps::child(this, names.badge), stock > 0 && !checked);
        levelsteps::setText(levelsteps::child(this, names.count), stock);
    }
}

void UIFormStandby::initCallBack() {
    cc::WeakNodeRef<UIFormStandby> self(this);
    for (int prop : {static_cast<int>(ItemFiveMoves), static_cast<int>(ItemLightning)}) {
        cc::UIBase* box = levelsteps::child(this, prop == ItemFiveMoves ? kProp6.box : kProp4.box);
        if (!box) continue;
        box->setTouchEndCallback([self, prop](cc::UIBase*) {
            if (UIFormStandby* form = self.get()) form->onPropBox(prop);
        });
    }
}

void UIFormStandby::onPropBox(int prop) {
    const PropElements& names = prop == ItemFiveMoves ? kProp6 : kProp4;
    auto* box = dynamic_cast<LocalCheckBox*>(levelsteps::child(this, names.box));
    if (!box) return;
    const int stock = prop == ItemFiveMoves ? stock6_ : stock4_;
    // The box flips its own state after this callback.
    if (stock > 0) {
        // isChecked() still gives the state before the tap: a checked box is about to be cleared,
        // so its badge returns, and an unchecked one is about to be ticked, so its badge goes.
        levelsteps::setShown(levelsteps::child(this, names.badge), box->isChecked());
        return;
    }
    // Set to checked so that the flip after this callback leaves the box unchecked. The tick then
    // appears only when a purchase sets it.
    box->setCheckedWithoutChangeCallFunc(true);
    showItemShop(prop, box);
}

void UIFormStandby::showItemShop(int prop, LocalCheckBox* box) {
    const RDLevelBoostData* table = RunDataManager::find<RDLevelBoostData>();
    const LevelBoost* offer = nullptr;
    if (table) {
        auto it = std::find_if(table->boosts.begin(), table->boosts.end(),
                               [prop](const LevelBoost& row) { return row.itemId == prop; });
        if (it != table->boosts.end()) offer = &*it;
    }
    if (!offer) return;  // nothing to sell for this prop
    auto* shop = dynamic_cast<UIFormItemshop*>(
        cc::UIManager::getInstance()->popUpFormByName(UIFormItemshop::kFormName, false));
    if (!shop) return;
    // Copied out of the row, because the confirm callback runs later and should not depend on a
    // pointer into the table.
    const int price = offer->price;
    shop->initWithItem(price, offer->shopCaption, offer->shopIcon);
    cc::WeakNodeRef<UIFormStandby> self(this);
    cc::WeakNodeRef<UIFormItemshop> weakShop(shop);
    cc::WeakNodeRef<LocalCheckBox> weakBox(box);
    shop->setConfirmButtonEndCallback([self, weakShop, weakBox, prop, price](cc::UIBase*) {
        UIFormStandby* form = self.get();
        UIFormItemshop* live = weakShop.get();
        // Touch is switched off after a purchase, so another confirm while the shop is on its way
        // out buys nothing.
        if (!form || !live || !live->isTouchEnable()) return;
        if (!live->isBuySuccess(price)) return;
        // The form's copy and the player's number both grow by 3 to stay equal, so a stock of 0
        // then shows 3. The box is ticked before initProp runs, which would otherwise show the
        // badge beside it.
        form->checkChievement(12, price);
        (prop == ItemFiveMoves ? form->stock6_ : form->stock4_) += 3;
        UserManager::getInstance()->addItem(prop, 3);
        if (LocalCheckBox* checkBox = weakBox.get()) checkBox->setChecked(true);
        form->initProp();
        live->setTouchEnable(false);
        live->runOutAction();
    });
    shop->setExitButtonEndCallback([weakShop](cc::UIBase*) {
        if (UIFormItemshop* live = weakShop.get()) live->runOutAction();
    });
}

// Asks the player data for the number held, not the form's copies. A ticked box with nothing
// behind it takes nothing and leaves its flag false. The callers' started_ check keeps this to one
// run per form.
void UIFormStandby::checkPrevPropUse() {
    UserManager* user = UserManager::getInstance();
    GameData* game = GameData::getInstance();
    auto* extraShots = dynamic_cast<LocalCheckBox*>(levelsteps::child(this, kProp6.box));
    auto* lightning = dynamic_cast<LocalCheckBox*>(levelsteps::child(this, kProp4.box));
    // A ticked box takes one prop the player holds.
    if (extraShots && extraShots->isChecked() && user->getUserPropNumber(ItemFiveMoves) > 0) {
        user->addItem(ItemFiveMoves, -1);
        game->preLevelExtraShots = true;
    }
    if (lightning && lightning->isChecked() && user->getUserPropNumber(ItemLightning) > 0) {
        user->addItem(ItemLightning, -1);
        game->preLevelLightning = true;
    }
}

void UIFormStandby::enterGameScene() {
    // currentLevel is written for normal levels only; a challenge leaves the previous value in
    // place.
    if (!challenge_) GameData::getInstance()->currentLevel = levelId_;
    engine::Scene* game = cc::GameStateManager::getInstance()->getScene(4);
    if (game) engine::Context::get().scenes().replace(game);
}

// ---- Achievements ----

void UIFormStandby::checkChievement(int id, int value) {
    checkChievement(std::vector<int>{id}, std::vector<int>{value});
}

void UIFormStandby::checkChievement(const std::vector<int>& ids, const std::vector<int>& values) {
    // Emptied before each check, so toasts of an earlier check do not mix with those of this one.
    achievementToasts.clear();
    AchievementSystem::getInstance()->checkStage(ids, values, achievementToasts, this);
}

}  // namespace orv
