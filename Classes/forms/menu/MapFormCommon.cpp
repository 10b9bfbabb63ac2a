/*
 * Helpers shared by the forms that show the level map. One group fills a form from the player's
 * data and opens the pre-level form; the other answers small questions of rule, such as whether a
 * rating is due or which version is older. No state is kept here: values come from the arguments
 * or are read anew from the game's singletons, so the systems behind them have to be ready before
 * a call.
 */
#include "forms/menu/MapFormCommon.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/config/RemoteConfig.h"
#include "engine/services/clock.h"
#include "forms/level/UIFormStandby.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/TileMap.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/AchievementSystem.h"
#include "player/DBSystem.h"
#include "player/LeaderboardSystem.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"

namespace orv::mapform {

namespace {

int topLevel() {
    return UserManager::getInstance()->userRef->topLevelId;
}

}  // namespace

// For any other value, such as 2, the answer is false and *flag is left untouched, so a caller
// must test the result before using it.
bool scrollFlagOf(int unlocked, ScrollFlag* flag) {
    if (unlocked == 0 || unlocked == 3) {
        *flag = SCROLL_FLAG_ENTRY;
        return true;
    }
    if (unlocked == 1) {
        *flag = SCROLL_FLAG_UNLOCKED;
        return true;
    }
    return false;
}

// The form must not be null, while the map may be. Past the last level the form is left as it is.
void initPlayButton(cc::UIBase* form, ScrollMap* map) {
    const int top = topLevel();
    if (top > GameData::getInstance()->maxLevel) return;
    const int difficulty = LevelManager::getInstance()->getLevelDiff(top, LEVEL_TYPE_NORMAL);
    const std::string& name = form->getFormName();
    // The difficulty picks both elements by number: 0 takes bt5 and tb3, 2 takes bt7 and tb5.
    cc::UIBase* button = form->findChildByName(name, "bt" + std::to_string(difficulty + 5));
    cc::UIBase* label = form->findChildByName(name, "tb" + std::to_string(difficulty + 3));
    char text[32];
    std::snprintf(text, sizeof text, "Level %d", top);
    menu::setLabel(label, text);
    if (!button) return;
    button->setTouchEndCallback([](cc::UIBase*) {
        auto* standby =
            dynamic_cast<UIFormStandby*>(cc::UIManager::getInstance()->popUpFormByName("standby", false));
        // Asks for the top level at the moment of the tap instead of capturing it, so a button set
        // up earlier still opens the newest level.
        if (standby) standby->initWithLevelId(topLevel(), "");
    });
    if (map) map->setjumpButton(button);
}

void initCounters(cc::UIBase* form) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    const std::string& name = form->getFormName();
    const int top = topLevel();

    // The refresh functions outlive this call, so they capture weak references to the elements and
    // not plain pointers.
    cc::WeakNodeRef<cc::UIBase> coins = form->findChildByName(name, "tb2");
    menu::setLabel(coins.get(), UserManager::getInstance()->getGolds());
    ui->registerUIRefreshFunctionWithName("RefreshGolds", form, [coins] {
        menu::setLabel(coins.get(), UserManager::getInstance()->getGolds());
    });

    // Shown from top level 9 on. Unlike the coins, it has no refresh function and is decided just
    // here.
    menu::setVisible(form->findChildByName(name, "bt3"), top > 8);

    cc::WeakNodeRef<cc::UIBase> nickDot = form->findChildByName(name, "tb16");
    menu::setVisible(nickDot.get(), !LeaderboardSystem::getInstance()->getFirstPopNickName());
    // This refresh only hides the dot, whereas the bonus dot below asks its system again and may
    // reappear.
    ui->registerUIRefreshFunctionWithName("HideNickNameRed", form,
                                          [nickDot] { menu::setVisible(nickDot.get(), false); });

    cc::WeakNodeRef<cc::UIBase> bonusDot = form->findChildByName(name, "tb11");
    menu::setVisible(bonusDot.get(), !DBSystem::getInstance()->isBonusAllGet());
    ui->registerUIRefreshFunctionWithName("RefreshDBRedPoint", form, [bonusDot] {
        menu::setVisible(bonusDot.get(), !DBSystem::getInstance()->isBonusAllGet());
    });
}

void openNextStandby() {
    GameData* game = GameData::getInstance();
    const int top = topLevel();
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (top > game->maxLevel) {
        ui->popUpFormByName("comesoon", false);
        return;
    }
    auto* standby = dynamic_cast<UIFormStandby*>(ui->popUpFormByName("standby", false));
    int level = top;
    // The flag is used up by one call: with top level 40 and level 12 left from pause, the first
    // call opens 12 and the next one 40. The return above for a finished map leaves the flag set.
    if (game->leftLevelFromPause) {
        level = game->currentLevel;
        game->leftLevelFromPause = false;
    }
    if (standby) standby->initWithLevelId(level, "");
}

// Null when the running form at index 0 is of another type, so callers have to check.
UIFormNewMainMenu* pagedMenu() {
    return dynamic_cast<UIFormNewMainMenu*>(cc::UIManager::getInstance()->getRunningForm(0));
}

namespace {

// The dot-separated parts of a version, each as its significant digits: "" stands for 0, also for
// a part that is not all digits. Parts compare by length, then digit by digit, so none overflows.
std::vector<std::string> versionParts(const std::string& version) {
    std::vector<std::string> parts;
    size_t begin = 0;
    while (true) {
        // Without a further dot, find answers npos and min turns it into the string's end, which
        // also ends the loop.
        const size_t end = std::min(version.find('.', begin), version.size());
        std::string part = version.substr(begin, end - begin);
        if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) part.clear();
        const size_t significant = part.find_first_not_of('0');
        // "007" becomes "7" and "000" becomes "". Without this step the comparison by length would
        // rank "007" above "10".
        part.erase(0, significant == std::string::npos ? part.size() : significant);
        parts.push_back(std::move(part));
        if (end == version.size()) return parts;
        begin = end + 1;
    }
}

bool partLess(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

// True when a is strictly older: "1.9" comes before "1.10", because "9" is shorter than "10".
// "1.2" and "1.2.0" are equal, so neither is less.
bool versionLess(const std::string& a, const std::string& b) {
    std::vector<std::string> x = versionParts(a);
    std::vector<std::string> y = versionParts(b);
    const size_t n = std::max(x.size(), y.size());
    x.resize(n);  // a missing part counts 0
    y.resize(n);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), partLess);
}

// With start 10 and interval 5 the answer is true at 10, 15 and 20 and false at 12. An interval of
// 0 means the start level alone and must be caught before the modulo. The 64-bit difference can't
// overflow.
bool ratingDue(int top, int startLevel, int intervalLevel) {
    if (top < startLevel) return false;
    const int64_t past = static_cast<int64_t>(top) - startLevel;
    if (intervalLevel == 0) return past == 0;
    return past % intervalLevel == 0;
}

// The second parameter is the window's length in seconds; without it the length is 0. The window
// is already closed when exactly that many seconds have passed, and a start time still ahead
// counts as open.
bool timeMissionWindowOpen() {
    const MissionSystem* missions = MissionSystem::getInstance();
    const int window = missions->tMissionParams.size() > 1 ? missions->tMissionParams[1] : 0;
    return engine::clock().unixSeconds() - missions->tStartTime < window;
}

// With m = 5, c from 1 to 4 shows the bar, 5 shows it just with newLevel, and 0 or 6 hides it.
bool winStreakBarShown(int c, int m, bool newLevel) {
    return c >= 1 && (c < m || (c == m && newLevel));
}

// An m of 0 or less is caught before the division. A value of 2 with m = 8 gives 25, and 9 with m
// = 8 is held at 100.
double winStreakPercent(int value, int m) {
    if (m <= 0) return 0;
    return std::clamp(static_cast<double>(value) * 100.0 / m, 0.0, 100.0);
}

int leagueOpenLevel() {
    return remoteInt(RemoteConfig::getRemoteConfig("race_open_level").level);
}

// Answers the smallest unlock level of the rows, so 30, 12 and 50 give 12. Without the remote
// configuration or any rows the starting value of 100000 is returned, which is also the upper
// limit.
int achievementButtonLevel() {
    int level = 100000;
    if (!RemoteConfig::getAchiRemoveConfig()) return level;
    if (const auto* rows = AchievementSystem::getInstance()->rows) {
        for (const orv::AchievementData& row : *rows)
            level = std::min(level, row.unlockLevel);
    }
    return level;
}

}  // namespace orv::mapform
