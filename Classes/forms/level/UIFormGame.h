// orv::UIFormGame: the form "battleui", the in-level HUD and the controller of one played level.
//
// The game scene runs it as its main form. It creates and owns the play layer (GameLayer) and the
// score bar, shows the shots left, hosts the three in-level props with their energy bars, and runs
// the flows that end or interrupt the level: the win, the out-of-shots offers, the retry, pause,
// restart and quit, with the in-level interstitials and the banner. The play layer calls the
// operations of the first group below, which are its view of the HUD (GameLayerHud).
//
// The code is spread over files by topic: UIFormGame.cpp (construction, labels, broadcasts, the
// level-start rewards, tips, leaving the stage), UIFormGameProps.cpp (prop buttons, stock, energy
// bars, reminders, item shop, the fire energy's flight), UIFormGameWin.cpp (the win flow and the
// collected items), UIFormGameAds.cpp (banner and interstitials), UIFormGameOffers.cpp (out of
// shots, the continue and the offers of more shots), UIFormGameFlows.cpp (retry, pause, restart and
// quit).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "gameplay/layer/GameLayerHud.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/AchievementSystem.h"

class GameLayer;
class NewScoreProgress;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace orv {

class UIFormItemlist;
class UIFormWin;

class UIFormGame : public cc::CreateSimpleT<UIFormGame, cc::UICustomBase>, public GameLayerHud {
public:
    static constexpr const char* kFormName = "battleui";

    // The in-level prop bits.
    enum PropAttr : unsigned {
        PROP_THREE_BALLS = 0x1,
        PROP_FIRE_BALL = 0x10,
        PROP_BOMB = 0x100,
        PROP_ALL = 0x111,
    };

    // Positions in the stock arrays, and the item of each.
    enum StockSlot : int { SlotThreeBalls = 0, SlotFireBall = 1, SlotBomb = 2 };
    static constexpr int kStockItems[3] = {3, 2, 1};

    static constexpr const char* kAddBallKey = "AddBallAni";
    static constexpr int kEffectZOrder = 10000;

    explicit UIFormGame(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormGame() override;

    // Keeps the play layer at the world origin, then the base work.
    void onStageEnter() override;
    // Saves the stock, closes the banner and stores the interstitial counters, then the base work.
    void onStageExit() override;

    // ---- Called by the play layer ----
    // The level played is the player's top level and the player's first-try flag is set.
    bool isFirstTry() const override;
    // The score on the score bar (NewScoreProgress::setScore: at once unless `animate`).
    void setScoreText(int score, bool animate) override;
    // The score bar setScoreText feeds; the form does not own it (it lives in the form's tree).
    void setScoreProgress(NewScoreProgress* bar);
    NewScoreProgress* getScoreProgress() const { return scoreProgress_.get(); }
    // Both shot labels; unless textOnly: which label shows, the free-prop reminders, the offers.
    void setRemainingbubbleText(int remaining, bool textOnly) override;
    // The fire-ball energy bar towards value / maximum; a full bar makes the free fire ball ready.
    void setFireEnergyBar(float value, float maximum) override;
    // The free bomb takes `full` (or-ed with its state when `keep`).
    void setBombEnergyBar(bool full, bool keep) override;
    // The blocker "or48" is visible exactly when the props take no taps.
    void setPropTouchEnable(bool on) override;
    // A fire-energy picture flies from the world point to the fire-ball prop "or14", then done runs.
    void flyToFireProp(engine::Vec2 start, std::function<void()> done) override;
    void showMore5() override;
    void showTapToSkip(std::function<void()> skip) override;
    void hideTapToSkip() override;
    void showWin() override;
    // The stock becomes the stored counts of items 3, 2 and 1.
    void saveData() override;
    // Achievement values for the stage check; ignored unless `challenge` is the form's own flag.
    void checkChievement(const std::vector<int>& ids, const std::vector<int>& values,
                         bool challenge) override;
    void checkChievement(int id, int value, bool challenge);
    // Touch began and ended on the play layer; nothing to do.
    void hideTile() override {}
    void showTitle() override {}
    // The layout's element, as the form's own lookup finds it.
    cc::UIBase* findChildByName(const std::string& formName, const std::string& elementName) override {
        return cc::UICustomBase::findChildByName(formName, elementName);
    }

    // ---- The HUD's own operations ----
    // The skeletal tip "tips_effect" playing the animation once under "or1".
    void runTipsEffect(const std::string& name);
    // Grants reward items to the running level (1 bomb, 2 fire ball, 4 lightning, 6 and 7 shots).
    void addPropToGame(const std::vector<int>& itemIds, std::function<void()> done);
    // "+n" on "tb7" and n shots added one every 0.1 s.
    void addBallPartical(int n);
    // The effect "fireball_energy" on the node and its sound.
    void playFirePartical(engine::Node* node);

    // Props (UIFormGameProps.cpp).
    void initFuncButton();
    void resetFuncButton();
    void updateSelectState(unsigned prop);
    void setButtonEnable(unsigned prop, bool on);
    void updateVisibleState(bool on);
    void useFreeBomb();
    void useFreeFireBall();
    void showItemShop(unsigned prop);
    void showAddBalls();
    void runFreePropTips(unsigned prop);
    // Broadcast "RefreshProp": props changed outside the HUD come into the stock.
    void refreshPropStock();

    // Win (UIFormGameWin.cpp).
    void updateRank();
    void updateDMission();
    void showWinChievement(int oldStars);
    bool isCollectItems() const;
    std::vector<UIFormItemlist*> createCollectItems(bool inWinForm);
    engine::Sprite* createFirstTry();

    // Ads (UIFormGameAds.cpp).
    void checkBannerAD();
    void checkFullAD(int occasion);
    bool needFullAd(int occasion);
    void resetPlayTimes(int occasion);

    // Out of shots and the offers of more shots (UIFormGameOffers.cpp).
    // The in-level offers at the end of a shot-count update.
    void updateShotOffers(int remaining);
    // Ten shots for coins ("+10balls") and three for a video ("+3balls").
    void showAdd10Balls();
    void showAdd3Balls();
    void onLevelBackVideoReward();
    void onFailedBackVideoReward();
    void onChallengeFailedBackVideoReward();
    // The price of the next coin revival in this attempt.
    int revivalCost() const;

    // Retry, pause, restart and quit (UIFormGameFlows.cpp).
    void showPause();
    void showRetry();
    // The in-place restart: a new play layer, the score bar and the props reset, the offers disarmed.
    void retry();
    // When a win streak runs: warns with "streaktips" and answers true; only its exit button runs
    // `second`, ends the streak and runs `first` after the streak's drop. Otherwise runs `second`,
    // then `first`, and answers false.
    bool checkWinStreakInterrupt(std::function<void()> first, std::function<void()> second);
    // A restarted or abandoned top level is no longer a first try.
    void checkFirstTry();
    void onLevelRestartVideoReward();
    void onLevelExitRestartVideoReward();
    void onFailRetryVideoReward();

    // A new play layer joins the form, its origin at the world origin (the in-place restart uses it).
    void addPlayLayer(GameLayer* layer);

    // ---- What the form holds ----
    GameLayer* getPlayLayer() const { return playLayer_.get(); }
    int getLevel() const { return level_; }
    int getTopLevel() const { return topLevel_; }
    bool isChallenge() const { return challenge_; }
    unsigned getSelectedProps() const { return selectedProps_; }
    bool isFreeFireBall() const { return freeFireBall_; }
    bool isFreeBomb() const { return freeBomb_; }
    float getFireBarShown() const { return fireBarShown_; }
    int getStock(int slot) const { return stock_[slot]; }
    int getStockBaseline(int slot) const { return stockBaseline_[slot]; }
    int getTipsShown() const { return tipsShown_; }
    int getThreeBallUses() const { return threeBallUses_; }
    int getVideoRevivals() const { return videoRevivals_; }
    int getCoinRevivals() const { return coinRevivals_; }
    bool isVideoRestartBomb() const { return videoRestartProp_; }
    int getTenShotPrice() const { return tenShotPrice_; }
    int16_t getFireBallReminder() const { return fireBallReminder_; }
    int16_t getBombReminder() const { return bombReminder_; }
    // The four interstitial counters: win, fail, retry from pause, exit from pause.
    int getWinCounter() const { return winTimes_; }
    int getFailCounter() const { return failTimes_; }
    int getRetryCounter() const { return retryTimes_; }
    int getExitCounter() const { return exitTimes_; }
    // The last values the play layer passed (for tests of the layer).
    int getShownScore() const { return shownScore_; }
    int getShownShots() const { return shownShots_; }
    // The fire bar's target of the last update, in percent.
    float getFireBarPercent() const { return fireBarTarget_; }
    bool isBombBarFull() const { return freeBomb_; }
    // Every achievement report of the form's life, (id, value) in order.
    const std::vector<std::pair<int, int>>& getAchievementReports() const { return achievementReports_; }
    std::vector<AchievementToast> achievementToasts;

private:
    // Construction steps.
    void createScoreBar();
    void createPlayLayer();
    void placePlayLayer();
    void registerBroadcasts();
    void setUpLevelStartRewards();
    void markTimeLimitMission();
    // Level-start rewards.
    void onVideoPropLevelReady();
    void onStreakLevelReady();
    void grantVideoProp();
    // The win streak's rewards go to a normal level started while the streak has a stage.
    bool streakRewardsDue() const;
    // Props.
    void onBombButton();
    void onFireBallButton();
    void onSpecialBallButton(unsigned prop);
    void onThreeBallButton();
    // Gives a selected prop back: its stock (or, for a free one, its ready state) and deselects it.
    void returnProp(unsigned prop);
    void selectProp(unsigned prop, bool fromStock);
    void deselectProp(unsigned prop);
    void showStock(int slot);
    void startFireBarFill(float target);
    void onFireBarArrived(float target);
    int stockSlotOf(unsigned prop) const;
    bool propTapsBlocked();
    // Win.
    void onWinNext(UIFormWin* win);
    void onWinClose(UIFormWin* win);
    void leaveStageWork();
    int collectKindOf(bool hard) const;
    bool timeLimitCounts() const;
    int timeLimitMissionCount() const;
    // Missions are open and hold their values.
    static bool missionsHeld();
    // Offers and flows.
    void continueForCoins(cc::UIBase* more5, int cost);
    void giveUp(cc::UIBase* more5);
    void onVideoRevival(bool challengeReward);
    void lackOfCoins();
    void firstRevival();
    void showRestartConfirm();
    void showExitDialog();
    void restartWithFreeProp();
    // Ends the level's statistics record as lost (0) or abandoned (2) and sends it.
    static void finishLevelInfo(int result);
    // A node of the form's layout by element name.
    cc::UIBase* element(const char* name);

    // Fields, in the order the HUD's data lists them.
    cc::WeakNodeRef<GameLayer> playLayer_;
    cc::WeakNodeRef<cc::UIBase> upperShotLabel_;
    cc::WeakNodeRef<cc::UIBase> lowerShotLabel_;
    cc::WeakNodeRef<NewScoreProgress> scoreProgress_;
    uint32_t selectedProps_ = 0;
    bool freeFireBall_ = false;
    bool freeBomb_ = false;
    float fireBarShown_ = 0;
    int stock_[3] = {};
    int stockBaseline_[3] = {};
    uint16_t lastRemaining_ = 0;
    int16_t fireBallReminder_ = 4;
    int16_t bombReminder_ = 4;
    bool tenShotOfferArmed_ = false;
    bool videoShotOfferArmed_ = false;
    int retryTimes_ = 0;
    int exitTimes_ = 0;
    int winTimes_ = 0;
    int failTimes_ = 0;
    bool newDay_ = false;
    bool videoRestartProp_ = false;
    int videoRevivals_ = 0;
    int level_ = 0;
    int tipsShown_ = 0;
    int topLevel_ = 0;
    int tenShotPrice_ = -1;
    bool challenge_ = false;
    int coinRevivals_ = 0;
    std::vector<int> revivalCosts_ = {20, 30, 50};
    int threeBallUses_ = 0;

    // Which selected bomb or fire ball came from the stock (a free one does not go back to it).
    bool bombFromStock_ = false;
    bool fireBallFromStock_ = false;
    float fireBarTarget_ = 0;
    cc::WeakNodeRef<cc::UIBase> blocker_;
    int shownScore_ = 0;
    int shownShots_ = 0;
    std::vector<std::pair<int, int>> achievementReports_;
    bool winShown_ = false;
};

}  // namespace orv
