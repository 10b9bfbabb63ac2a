// orv::UIFormGame: the form "battleui", the in-level HUD, built from its editor layout by the form
// registry.
//
// What is here so far is what the play layer calls on the form (below). Each does the part of its
// job that needs nothing beyond the form itself; the score bar, the prop buttons with their energy
// bars and offers, and the win and continue flows complete them with the level-flow forms.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/AchievementSystem.h"

class NewScoreProgress;

namespace orv {

class UIFormGame : public cc::CreateSimpleT<UIFormGame, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "battleui";

    // The in-level prop bits.
    enum PropAttr : unsigned {
        PROP_THREE_BALLS = 0x1,
        PROP_FIRE_BALL = 0x10,
        PROP_BOMB = 0x100,
        PROP_ALL = 0x111,
    };

    explicit UIFormGame(cc::CustomControlCreateFuncParameters&& params);

    // ---- Called by the play layer ----
    // The level played is the player's top level and the player's first-try flag is set.
    bool isFirstTry() const;
    // The score on the score bar (NewScoreProgress::setScore: at once unless `animate`).
    void setScoreText(int score, bool animate);
    // The score bar setScoreText feeds; the form does not own it (it lives in the form's tree).
    void setScoreProgress(NewScoreProgress* bar);
    NewScoreProgress* getScoreProgress() const { return scoreProgress_.get(); }
    // The shots left: "tb3" shows while more than 10 remain, "tb10" at 10 or fewer (not for a
    // text-only update).
    void setRemainingbubbleText(int remaining, bool textOnly);
    // The fire-ball bar filled to value / maximum (0 to 100 per cent).
    void setFireEnergyBar(float value, float maximum);
    // The bomb bar is filled when `full`.
    void setBombEnergyBar(bool full, bool animate);
    // The prop buttons take taps or not: the blocker "or48" shows while they do not.
    void setPropTouchEnable(bool on);
    // A fire-energy picture flies from the point (world space) to the fire-ball prop "or14" in 0.5 s,
    // removes itself and then runs done; done runs after 0.5 s also when there is nothing to show.
    void flyToFireProp(engine::Vec2 start, std::function<void()> done);
    // The out-of-shots continue offer (form "more5").
    void showMore5();
    // The win flow (form "win").
    void showWin();
    // After 0.5 s the tap-to-skip button "bt10" fades in over 0.2 s; a tap runs skip.
    void showTapToSkip(std::function<void()> skip);
    void hideTapToSkip();
    // Stores the in-level stock of items 3, 2 and 1 in the player data.
    void saveData();
    // Achievement progress (kinds and counts) for the achievement stage check, which shows the toasts
    // of newly reached stages over the form; ignored unless `challenge` is the form's own
    // daily-challenge flag.
    void checkChievement(const std::vector<int>& kinds, const std::vector<int>& counts, bool challenge);
    // Touch began and ended on the play layer; nothing to do.
    void hideTile() {}
    void showTitle() {}

    // Pre-level props the play layer applied at level start.
    int preLevelPropsUsed = 0;

    // ---- What the form shows ----
    int getShownScore() const { return shownScore_; }
    int getShownShots() const { return shownShots_; }
    float getFireBarPercent() const { return fireBarPercent_; }
    bool isBombBarFull() const { return bombBarFull_; }
    bool isChallenge() const { return challenge_; }
    // In-level stock of items 3 (three-ball mode), 2 (fire ball) and 1 (bomb).
    int stock[3] = {};
    // Every achievement report of this attempt, (kind, count) in order.
    const std::vector<std::pair<int, int>>& getAchievementReports() const { return achievementReports_; }
    // Toasts of the last stage check.
    std::vector<AchievementToast> achievementToasts;

private:
    cc::WeakNodeRef<NewScoreProgress> scoreProgress_;
    int shownScore_ = 0;
    int shownShots_ = 0;
    float fireBarPercent_ = 0;
    bool bombBarFull_ = false;
    bool challenge_ = false;
    std::vector<std::pair<int, int>> achievementReports_;
};

}  // namespace orv
