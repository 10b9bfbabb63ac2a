/*
 * Turns a won level into stored stars and a filled form. initWithScore does the main work in one
 * pass: it saves the stars of a normal level, sets the texts and the board, and leaves timed steps
 * behind for the stars and the unlock bar. Those steps run later on the elements themselves, which
 * is why they carry their values with them. Normal levels and challenges share the pass but differ
 * in level id, star display and bar.
 */
#include "forms/level/UIFormWin.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "forms/level/LevelFlowRules.h"
#include "forms/level/LevelFormSteps.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/ChallengeSystem.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"

namespace orv {

namespace {

constexpr const char* kStarBoxes[3] = {"or4", "or5", "or6"};

// Two ints of up to 11 characters, the slash and the closing zero need 24 bytes at most, so the
// buffer cannot cut the text.
std::string fraction(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", a, b);
    return text;
}

}  // namespace

void UIFormWin::initWithScore(int score, int stars, bool challenge) {
    GameData* game = GameData::getInstance();
    ChallengeSystem* calendar = ChallengeSystem::getInstance();
    const int current = game->currentLevel;
    if (!challenge) {
        UserManager* user = UserManager::getInstance();
        // The last win keeps this attempt's stars, while the stored best never drops: a best of 3
        // followed by a win with 2 stores 3 again and sets lastWinStars to 2.
        const int best = user->getUserStar(current);
        game->lastWinStars = stars;
        user->setUserStar(current, std::max(best, stars));
    }

    cc::UIBase* title = levelsteps::child(this, "tb3");
    levelsteps::setText(title, challenge ? calendar->getDateStrByLevel(calendar->selectedLevel)
                                         : "Level " + std::to_string(current));
    levelsteps::setText(levelsteps::child(this, "tb4"), "Score: " + std::to_string(score));

    int level = current;
    if (!challenge) {
        revealStars(stars);
    } else {
        // Difficulty and stars of a challenge are looked up by the mapped level; the title above
        // uses the chosen level unmapped.
        level = levelflow::challengeSetLevel(calendar->selectedLevel, calendar->levelCount);
        const int diffStars = LevelManager::getInstance()->getLevelDiffStars(level, LEVEL_TYPE_CHALLENGE);
        levelsteps::addChallengeBadge(levelsteps::child(this, "or25"), diffStars);
    }
    levelsteps::setShown(levelsteps::child(this, "or24"), !challenge);
    levelsteps::setShown(levelsteps::child(this, "or25"), challenge);

    const int d = LevelManager::getInstance()->getLevelDiff(
        level, challenge ? LEVEL_TYPE_CHALLENGE : LEVEL_TYPE_NORMAL);
    // The difficulty is an offset into the element names: 1 shows "or8" and "or17", and
    // chooseBoard adds "or21".
    levelsteps::setShown(levelsteps::child(this, "or" + std::to_string(d + 7)), true);
    levelsteps::setShown(levelsteps::child(this, "or" + std::to_string(d + 16)), true);

    if (challenge) {
        levelsteps::setShown(levelsteps::child(this, "or13"), false);
    } else {
        showUnlockBar(current);
    }
    chooseBoard(level, challenge);
    initLabel(d, false);
}

void UIFormWin::revealStars(int stars) {
    for (int k = 0; k < 3; ++k) {
        cc::UIBase* box = levelsteps::child(this, kStarBoxes[k]);
        if (!box) continue;
        // The box may be gone when its delay ends, so the step holds it weakly. With 2 stars "or4"
        // and "or5" appear and run their actions, while "or6" is hidden when its turn comes.
        cc::WeakNodeRef<cc::UIBase> weak(box);
        const bool earned = stars > k;
        const int action = kStarActions[k];
        box->scheduleOnce(
            "revealStar",
            [weak, earned, action](float) {
                cc::UIBase* live = weak.get();
                if (!live) return;
                live->setVisible(earned);
                if (earned) cc::UIEditorActions::runBy(live, action, nullptr, -1);
            },
            kStarDelays[k]);
    }
}

void UIFormWin::showUnlockBar(int level) {
    const std::pair<int, int> progress = WinStreakSystem::getInstance()->getWSBarPercent();
    const int v = progress.first;
    const int m = progress.second;
    // Only a win on the player's top level moves the bar. From 3 of 5 it goes to 4 of 5; from 4 of
    // 5 it may still fill up to 5 of 5, but a replay that finds it full hides it, as does a total
    // below 2.
    const int bonus = level == UserManager::getInstance()->userRef->topLevelId ? 1 : 0;
    const int n = v + bonus;
    const bool shown = n >= 2 && (n < m || (bonus == 1 && n == m));
    levelsteps::setShown(levelsteps::child(this, "or13"), shown);
    if (!shown) return;  // m >= n >= 2 from here on

    cc::UIBase* text = levelsteps::child(this, "tb6");
    levelsteps::setShown(text, true);
    // The text starts at the old value and changes only when the bar has arrived.
    levelsteps::setText(text, fraction(std::max(v, 0), m));
    auto percentOf = [m](int value) {
        return std::clamp(static_cast<float>(value) * 100.0f / static_cast<float>(m), 0.0f, 100.0f);
    };
    const float from = percentOf(v);
    const float to = percentOf(n);
    auto* bar = dynamic_cast<LocalProgressBar*>(levelsteps::child(this, "or12"));
    if (!bar) return;
    bar->setPercent(from, false);

    cc::WeakNodeRef<cc::UIBase> weakText(text);
    // The rise is spread over 20 refreshes: 3 of 5 to 4 of 5 is 60 to 80 percent, a step of 1.
    // Without a bonus the step is 0, so the first refresh already finishes and no sound is played.
    const float step = std::max(0.0f, (to - from) / static_cast<float>(kBarRiseFrames));
    const std::string done = fraction(n, m);
    bar->scheduleOnce(
        "riseUnlockBar",
        [bar, weakText, from, to, step, done, bonus](float) {
            if (bonus == 1) cc::SoundManager::getInstance()->playSound(kBarRiseSound);
            // Shared, so that the refresh function can carry the running percentage from one call
            // to the next.
            auto percent = std::make_shared<float>(from);
            bar->setRefreshFunc([weakText, percent, to, step, done](LocalProgressBar* self) {
                *percent = std::min(*percent + step, to);
                self->setPercent(*percent, false);
                if (*percent < to) return;
                levelsteps::setText(weakText.get(), done);
                // Has to come last, since it replaces the very function that is running, together
                // with its captured values.
                self->setRefreshFunc({});
            });
        },
        kBarRiseDelay);
}

// Looks the difficulty up itself, so level must be the mapped id for a challenge, as initWithScore
// passes it.
void UIFormWin::chooseBoard(int level, bool challenge) {
    const int d = LevelManager::getInstance()->getLevelDiff(
        level, challenge ? LEVEL_TYPE_CHALLENGE : LEVEL_TYPE_NORMAL);
    levelsteps::setShown(levelsteps::child(this, "or" + std::to_string(d + 20)), true);
    levelsteps::setShown(levelsteps::child(this, "or" + std::to_string(d + 16)), true);
}

void UIFormWin::initLabel(int difficulty, bool /*challenge*/) {
    levelsteps::colourLabels(this, difficulty, "tb3", {"tb4"}, {"tb1", "tb2"});
}

void UIFormWin::initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge) {
    levelsteps::layOutItemRow(levelsteps::child(this, "tb5"), levelsteps::child(this, "tb2"), true, cells,
                              badge);
}

void UIFormWin::setNextButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* next = levelsteps::child(this, "bt1")) next->setTouchEndCallback(std::move(callback));
}

void UIFormWin::setCloseButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* close = levelsteps::child(this, "bt4")) close->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
