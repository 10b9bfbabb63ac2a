// NewScoreProgress: the HUD's score bar: the level number, the score, and a bar with three star
// marks at the level's star thresholds. As the score rises the bar fills, at once or by a fixed step
// per frame, and every mark the fill reaches plays a star that flies in from the middle of the screen
// and then lights the mark.
//
//   NewScoreProgress* bar = NewScoreProgress::create(1000, 2000, 3000);
//   hud->add(bar);
//   bar->setScore(1500, false);           // fills towards 1500 by a step per frame; star 1 lights
//
// Built from the control "or46" of the form "battleui": its bar "or44" (orv::LocalProgressBar), the
// score text "tb1" and the level text "tb9"; each mark is a fresh copy of "or23" with the landing node
// "or24" and the star icon "or25". A missing element leaves out what it shows.
#pragma once

#include <array>
#include <functional>

#include "engine/core/node.h"

namespace cc {
class UIBase;
class UILabelBase;
}  // namespace cc
namespace orv {
class LocalProgressBar;
}

class NewScoreProgress : public engine::Node {
public:
    static constexpr const char* kFormName = "battleui";
    static constexpr const char* kStarSkeleton = "level_star";
    static constexpr const char* kStarName = "star";

    // Builds the bar for the three thresholds and starts its per-frame update.
    static NewScoreProgress* create(int star1, int star2, int star3);
    using engine::Node::init;
    // Stores the thresholds, the bar maximum (star3 x 1.2) and the fill step (star3 / 300; a star3 of
    // 0 gives a maximum and a step of 1), builds the controls on first use and places the marks.
    bool init(int star1, int star2, int star3);

    // Shows a new score: the text always; the bar and the stars unless the score is negative or the
    // bar is already past its maximum.
    void setScore(int score, bool immediate);
    // Empties the bar and unlights the stars, for a retry or the next level.
    void reset();
    void setLevelText(int level);
    // Lights every mark the value has reached, once each.
    void judgeStarState(int value);
    // The star of mark k flies to the landing node; `done` runs when it has landed.
    void playFlyStarEffect(int k, engine::Node* landing, std::function<void()> done);

    void update(float dt) override;

    int getBarMaximum() const { return barMaximum_; }
    float getFillStep() const { return fillStep_; }
    int getTargetScore() const { return target_; }
    float getAnimatedValue() const { return animated_; }
    bool isAnimating() const { return animating_; }
    orv::LocalProgressBar* getBar() const { return bar_; }
    cc::UILabelBase* getScoreLabel() const { return scoreText_; }
    cc::UILabelBase* getLevelLabel() const { return levelText_; }
    cc::UIBase* getStarIcon(int k) const { return k >= 1 && k <= 3 ? icons_[k - 1] : nullptr; }
    engine::Node* getLanding(int k) const { return k >= 1 && k <= 3 ? landings_[k - 1] : nullptr; }
    cc::UIBase* getMark(int k) const { return k >= 1 && k <= 3 ? marks_[k - 1] : nullptr; }

private:
    void build();
    void placeMarks();
    // The bar shows value / maximum, as a percentage kept within 0 to 100.
    void showOnBar(float value);

    std::array<int, 3> stars_{};
    int barMaximum_ = 1;
    float fillStep_ = 1;
    int target_ = 0;
    float animated_ = 0;
    bool animating_ = false;
    bool built_ = false;
    cc::UIBase* root_ = nullptr;
    orv::LocalProgressBar* bar_ = nullptr;
    cc::UILabelBase* scoreText_ = nullptr;
    cc::UILabelBase* levelText_ = nullptr;
    std::array<cc::UIBase*, 3> marks_{};
    std::array<engine::Node*, 3> landings_{};
    std::array<cc::UIBase*, 3> icons_{};
};
