#include "forms/level/UIFormGame.h"

#include <algorithm>

#include "engine/core/actions/act.h"
#include "engine/nodes/sprite.h"
#include "gameplay/level/GameData.h"
#include "gameplay/score/NewScoreProgress.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/ChallengeSystem.h"
#include "player/UserManager.h"

namespace orv {

namespace act = engine::act;

namespace {

constexpr int kStockItems[3] = {3, 2, 1};
constexpr const char* kFireEnergyFrame = "bubbles/fire_energy.png";
constexpr double kFireFlight = 0.5;

}  // namespace

UIFormGame::UIFormGame(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    challenge_ = ChallengeSystem::getInstance()->isChallengeLevel;
    UserManager* user = UserManager::getInstance();
    for (int i = 0; i < 3; ++i)
        stock[i] = user->getUserPropNumber(kStockItems[i]);
}

bool UIFormGame::isFirstTry() const {
    const UserManager* user = UserManager::getInstance();
    return GameData::getInstance()->currentLevel == user->userRef->topLevelId && user->isFirstTry;
}

void UIFormGame::setScoreText(int score, bool animate) {
    shownScore_ = score;
    if (NewScoreProgress* bar = scoreProgress_.get()) bar->setScore(score, !animate);
}

void UIFormGame::setScoreProgress(NewScoreProgress* bar) {
    scoreProgress_ = bar;
}

void UIFormGame::setRemainingbubbleText(int remaining, bool textOnly) {
    shownShots_ = remaining;
    if (textOnly) return;
    if (cc::UIBase* upper = findChildByName(kFormName, "tb3")) upper->setVisible(remaining > 10);
    if (cc::UIBase* lower = findChildByName(kFormName, "tb10")) lower->setVisible(remaining <= 10);
}

void UIFormGame::setFireEnergyBar(float value, float maximum) {
    fireBarPercent_ = maximum > 0 ? std::clamp(value * 100.0f / maximum, 0.0f, 100.0f) : 0.0f;
}

void UIFormGame::setBombEnergyBar(bool full, bool animate) {
    if (full) bombBarFull_ = true;
}

void UIFormGame::setPropTouchEnable(bool on) {
    if (cc::UIBase* blocker = findChildByName(kFormName, "or48")) blocker->setVisible(!on);
}

void UIFormGame::flyToFireProp(engine::Vec2 start, std::function<void()> done) {
    auto finish = act::call([done] {
        if (done) done();
    });
    engine::Sprite* picture = engine::Sprite::withFrameName(kFireEnergyFrame);
    cc::UIBase* prop = findChildByName(kFormName, "or14");
    if (!picture || !prop) {
        // Nothing to show: the energy still arrives after the flight's time.
        engine::Node* timer = engine::Node::create();
        add(timer);
        timer->run(act::sequence({act::delay(kFireFlight), finish, act::removeSelf()}));
        return;
    }
    picture->setPosition(toLocal(start));
    add(picture, cc::UIBase::kTouchBlockZOrder);
    picture->run(
        act::sequence({act::moveTo(kFireFlight, toLocal(prop->toWorld({0, 0}))), finish, act::removeSelf()}));
}

void UIFormGame::showMore5() {
    cc::UIManager::getInstance()->popUpFormByName("more5", false);
}

void UIFormGame::showWin() {
    cc::UIManager::getInstance()->popUpFormByName("win", false);
}

void UIFormGame::showTapToSkip(std::function<void()> skip) {
    cc::UIBase* button = findChildByName(kFormName, "bt10");
    if (!button) return;
    button->setTouchEndCallback([skip](cc::UIBase*) {
        if (skip) skip();
    });
    button->stopActions();
    button->setVisible(false);
    button->setOpacity(0);
    button->run(act::sequence({act::delay(0.5), act::show(), act::fadeIn(0.2)}));
}

void UIFormGame::hideTapToSkip() {
    cc::UIBase* button = findChildByName(kFormName, "bt10");
    if (!button) return;
    button->stopActions();
    button->setVisible(false);
}

void UIFormGame::saveData() {
    UserManager* user = UserManager::getInstance();
    for (int i = 0; i < 3; ++i)
        user->setUserPropNumber(kStockItems[i], stock[i]);
}

void UIFormGame::checkChievement(const std::vector<int>& kinds, const std::vector<int>& counts,
                                 bool challenge) {
    if (challenge != challenge_) return;
    for (size_t i = 0; i < kinds.size() && i < counts.size(); ++i)
        achievementReports_.emplace_back(kinds[i], counts[i]);
    achievementToasts.clear();
    AchievementSystem::getInstance()->checkStage(kinds, counts, achievementToasts, this);
}

}  // namespace orv
