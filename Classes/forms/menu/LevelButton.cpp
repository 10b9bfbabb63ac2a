/*
 * Draws one level of the map by switching elements of a single form on and off, and opens the
 * level's form on a tap. setLevel stores the number and initNormal compares it with the player's
 * top level; from there _showUI sets the locked or open look and _showStarUI the stars. Since a
 * button is reused for other levels, each redraw hides the old marks and stars before showing new
 * ones.
 */
#include "forms/menu/LevelButton.h"

#include <algorithm>

#include "engine/core/actions/act.h"
#include "forms/level/UIFormStandby.h"
#include "forms/menu/MenuControls.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/ani/BaseAniPlayer.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/AchievementSystem.h"
#include "player/UserManager.h"

const std::vector<std::string> STAR_UI_NAMES = {"or7", "or10", "or9"};

LevelButton::~LevelButton() = default;

// Succeeds without the form as well: element() then answers null for each name.
bool LevelButton::init() {
    if (!engine::Node::init()) return false;
    form_ = cc::UIManager::getInstance()->createFormByName(kFormName, true);
    if (form_) add(form_);
    return true;
}

cc::UIBase* LevelButton::element(const std::string& name) const {
    return form_ ? form_->findChildByName(kFormName, name) : nullptr;
}

void LevelButton::setLevel(int level, int) {
    level_ = level;
    initNormal();
}

bool LevelButton::initNormal() {
    const int top = UserManager::getInstance()->userRef->topLevelId;
    if (level_ < top) {
        _showUI(true);
        _showStarUI(true);
    } else if (level_ == top) {
        // While a win has just unlocked it, the newest level is drawn locked for the unlock animation.
        _showUI(!GameData::getInstance()->newLevelUnlocked);
        _showStarUI(false);
    } else {
        _showUI(false);
        _showStarUI(false);
    }
    return true;
}

// Redraws from current data, so GameData's newLevelUnlocked must be cleared beforehand; while it
// is set, the top level is still drawn locked.
void LevelButton::unlock() {
    initNormal();
}

// Forces a look without asking for the top level; the next setLevel or unlock replaces it with the
// computed one.
void LevelButton::switchState(State state) {
    switch (state) {
        case LOCKED:
            _showUI(false);
            _showStarUI(false);
            break;
        case UNLOCKED:
            _showUI(true);
            _showStarUI(false);
            break;
        case UNLOCKED_WITH_STARS:
            _showUI(true);
            _showStarUI(true);
            break;
    }
}

void LevelButton::_showUI(bool unlocked) {
    menu::setVisible(element("or2"), unlocked);
    menu::setVisible(element("or1"), !unlocked);

    if (cc::UIBase* button = element("bt1")) {
        if (cc::BaseAniPlayer* player = menu::aniPlayerOf(button)) {
            // Levels 1 to 20 give style 0, level 21 gives (20 / 20) % 6 = 1, level 120 gives 5 and
            // level 121 starts again at 0. The max below keeps a level under 1 from yielding a
            // negative action id.
            const int style = ((level_ - 1) / kLevelsPerStyle) % kStyleCount;
            player->setActionID(std::max(style, 0), true, 0);
        }
        button->setEnableUserTouch(unlocked);
        // The callback reads level_ when the tap comes, so a renumbered button opens its new
        // level.
        button->setTouchEndCallback([this](cc::UIBase*) { onTap(); });
    }

    menu::setLabel(element("tb1"), level_);
    menu::setLabel(element("tb2"), level_);

    for (const char* mark : {"or11", "or12", "or13"})
        menu::setVisible(element(mark), false);
    const int difficulty = LevelManager::getInstance()->getLevelDiff(level_, LEVEL_TYPE_NORMAL);
    // Difficulty 1, 2 or 3 shows or11, or12 or or13; at 0 all three stay hidden.
    if (difficulty >= 1) menu::setVisible(element("or" + std::to_string(difficulty + 10)), true);

    menu::setVisible(element("or14"), !unlocked && level_ % 10 == 0);
    menu::setVisible(element("or15"), !unlocked && AchievementSystem::getInstance()->isUnlockLvl(level_));
}

void LevelButton::_showStarUI(bool show) {
    hideStars();
    if (!show) return;
    // The cap keeps the index inside the three names. A count of zero or less shows no star.
    const int stars = std::min(UserManager::getInstance()->getUserStar(level_), 3);
    for (int i = 0; i < stars; ++i)
        menu::setVisible(element(STAR_UI_NAMES[i]), true);
}

void LevelButton::hideStars() {
    for (const std::string& name : STAR_UI_NAMES)
        menu::setVisible(element(name), false);
}

void LevelButton::hideGoldBlock() {
    menu::setVisible(element("or28"), false);
}

// Sets each star outright, shown or hidden, so it needs no hideStars first. It doesn't compare the
// level with the top level as initNormal does.
void LevelButton::runStarAction(std::function<void()> done) {
    const int stars = std::clamp(UserManager::getInstance()->getUserStar(level_), 0, 3);
    for (int i = 0; i < 3; ++i)
        menu::setVisible(element(STAR_UI_NAMES[i]), stars > i);
    run(engine::act::sequence({engine::act::delay(0), engine::act::call([done] {
                                   if (done) done();
                               })}));
}

void LevelButton::playUnlockEffect(std::function<void()> done) {
    if (done) done();
}

cc::AniPlayer* LevelButton::createAni(const cc::AnimationID& id) {
    cc::AniPlayer* player = cc::AniPlayer::create(id);
    if (!player) return nullptr;
    player->setY(kAniPlayerY);
    // The player is returned even when the action is missing; it then stands still at its raised
    // position.
    if (engine::Action* action = cc::VelmActionDataManager::getInstance()->getGameActionBy(kAniPlayerAction))
        player->run(action);
    return player;
}

void LevelButton::runStars(engine::Node*, std::function<void()> done) {
    if (done) done();
}

void LevelButton::onTap() {
    GameData* game = GameData::getInstance();
    // Stored before the check for the last level, so a tap that ends in "comesoon" changes
    // currentLevel too. openNextStandby reads this field after a level was left from pause.
    game->currentLevel = level_;
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (level_ > game->maxLevel) {
        ui->popUpFormByName("comesoon", false);
        return;
    }
    // A pre-level form that cannot be built ends the tap.
    auto* standby = dynamic_cast<orv::UIFormStandby*>(ui->popUpFormByName("standby", false));
    if (standby) standby->initWithLevelId(level_, "");
}
