// The HUD's score: the score bar under "or7" and what the play layer reports to it.
#include "forms/level/UIFormGame.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelMeta.h"
#include "gameplay/score/NewScoreProgress.h"

namespace orv {

void UIFormGame::createScoreBar() {
    const LevelMeta* meta = LevelManager::getInstance()->getLevelMeta(level_, challenge_ ? 1 : 0);
    const int star1 = meta ? static_cast<int>(meta->starScore1) : 0;
    const int star2 = meta ? static_cast<int>(meta->starScore2) : 0;
    const int star3 = meta ? static_cast<int>(meta->starScore3) : 0;
    NewScoreProgress* bar = NewScoreProgress::create(star1, star2, star3);
    if (!bar) return;
    bar->setLevelText(level_);
    // Without its holder the bar is not shown, and the score goes nowhere.
    cc::UIBase* holder = element("or7");
    if (!holder) return;
    holder->addChild(bar);
    setScoreProgress(bar);
}

void UIFormGame::setScoreText(int score, bool animate) {
    shownScore_ = score;
    if (NewScoreProgress* bar = scoreProgress_.get()) bar->setScore(score, !animate);
}

void UIFormGame::setScoreProgress(NewScoreProgress* bar) {
    scoreProgress_ = bar;
}

}  // namespace orv
