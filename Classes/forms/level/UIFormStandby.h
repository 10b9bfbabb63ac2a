// orv::UIFormStandby: the pre-level form "standby", between choosing a level and playing it. It shows
// the level's title, best stars (or a challenge's difficulty badge), the board of its difficulty, the
// two pre-level props (prop 6, five extra shots; prop 4, a lightning ball) with their buy-on-the-spot
// boxes, an optional pair of rewarded-video buttons that start the level with a free bomb or fire
// ball, and the win-streak bar. Its start button hands the chosen props to the game data and switches
// to the game scene. Callers pop it up and fill it at once:
//
//   auto* standby = dynamic_cast<orv::UIFormStandby*>(ui->popUpFormByName("standby", false));
//   if (standby) standby->initWithLevelId(level, "");            // a challenge passes its date text
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/AchievementSystem.h"

namespace orv {

class LocalCheckBox;

class UIFormStandby : public cc::CreateSimpleT<UIFormStandby, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "standby";
    static constexpr const char* kRequestVideoKey = "requestVideo";
    static constexpr double kRequestVideoSeconds = 30;

    explicit UIFormStandby(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormStandby() override;

    // Makes room in the paged main menu while the form is open.
    void onStageEnter() override;
    // A challenge closed without starting is no longer being played; the main menu comes back.
    void onStageExit() override;

    // Fills the form for the level; an empty date is a normal level, another one the display date
    // of a daily-challenge level.
    void initWithLevelId(int level, const std::string& date);

    void checkChievement(int id, int value);
    void checkChievement(const std::vector<int>& ids, const std::vector<int>& values);

    // Until a rewarded video is ready, looks again every 30 s; then, with the video pair offered,
    // rebuilds the video buttons and runs the callback.
    void requestVideo(std::function<void()> callback);
    void initVideoUI();
    // Whether the two video buttons are offered.
    bool checkHasDoubleBtn();
    void registVideoCallBack();
    void initStars();
    void initLabel(const std::string& date);
    void chooseBoard();
    void initWinStreak();
    void initProp();
    void initCallBack();
    void checkPrevPropUse();
    void enterGameScene();

    int getLevelId() const { return levelId_; }
    const std::string& getDateText() const { return dateText_; }
    bool isChallenge() const { return challenge_; }
    bool isStarted() const { return started_; }
    int getStock4() const { return stock4_; }
    int getStock6() const { return stock6_; }
    cc::UIBase* getStartButton() const { return startButton_.get(); }

    std::vector<AchievementToast> achievementToasts;

private:
    // The level of the played set (a challenge day maps into the challenge set) and its difficulty.
    int playedLevel() const;
    int difficulty() const;
    void readStocks();
    // A prop box's tap: the badge for a prop in stock, or the item shop for one without.
    void onPropBox(int prop);
    void showItemShop(int prop, LocalCheckBox* box);
    void startVideo();
    void onPrevPropVideoReward();

    int levelId_ = 1;
    int stock4_ = 0;
    int stock6_ = 0;
    cc::WeakNodeRef<cc::UIBase> startButton_;
    cc::WeakNodeRef<cc::UIBase> bombVideo_;
    cc::WeakNodeRef<cc::UIBase> fireBallVideo_;
    bool challenge_ = false;
    bool started_ = false;
    std::string dateText_;
};

}  // namespace orv
