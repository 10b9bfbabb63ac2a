#include "forms/menu/MapFormCommon.h"

#include <cstdio>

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
#include "player/DBSystem.h"
#include "player/LeaderboardSystem.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"

namespace orv::mapform {

namespace {

int topLevel() {
    return UserManager::getInstance()->userRef->topLevelId;
}

}  // namespace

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

void initPlayButton(cc::UIBase* form, ScrollMap* map) {
    const int top = topLevel();
    if (top > GameData::getInstance()->maxLevel) return;
    const int difficulty = LevelManager::getInstance()->getLevelDiff(top, LEVEL_TYPE_NORMAL);
    const std::string& name = form->getFormName();
    cc::UIBase* button = form->findChildByName(name, "bt" + std::to_string(difficulty + 5));
    cc::UIBase* label = form->findChildByName(name, "tb" + std::to_string(difficulty + 3));
    char text[32];
    std::snprintf(text, sizeof text, "Level %d", top);
    menu::setLabel(label, text);
    if (!button) return;
    button->setTouchEndCallback([](cc::UIBase*) {
        auto* standby =
            dynamic_cast<UIFormStandby*>(cc::UIManager::getInstance()->popUpFormByName("standby", false));
        if (standby) standby->initWithLevelId(topLevel(), "");
    });
    if (map) map->setjumpButton(button);
}

void initCounters(cc::UIBase* form) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    const std::string& name = form->getFormName();
    const int top = topLevel();

    cc::WeakNodeRef<cc::UIBase> coins = form->findChildByName(name, "tb2");
    menu::setLabel(coins.get(), UserManager::getInstance()->getGolds());
    ui->registerUIRefreshFunctionWithName("RefreshGolds", form, [coins] {
        menu::setLabel(coins.get(), UserManager::getInstance()->getGolds());
    });

    menu::setVisible(form->findChildByName(name, "bt3"), top > 8);

    cc::WeakNodeRef<cc::UIBase> nickDot = form->findChildByName(name, "tb16");
    menu::setVisible(nickDot.get(), !LeaderboardSystem::getInstance()->getFirstPopNickName());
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
    if (game->leftLevelFromPause) {
        level = game->currentLevel;
        game->leftLevelFromPause = false;
    }
    if (standby) standby->initWithLevelId(level, "");
}

void tickQueue(cc::UIBase* form, std::vector<std::string>& queue, bool paged) {
    if (queue.empty()) {
        form->setTouchEnable(true);
    } else if (!cc::UIManager::getInstance()->isPopUpFormExit()) {
        const std::string entry = queue.back();
        queue.pop_back();
        handleEntry(form, entry, paged);
    }
    menu::setLabel(form->findChildByName(form->getFormName(), "tb7"),
                   RankSystem::getInstance()->getCntDown());
}

void handleEntry(cc::UIBase* form, const std::string& entry, bool paged) {
    if (entry == kTouchCloseMarker || entry == kTouchOpenMarker) {
        const bool on = entry == kTouchOpenMarker;
        form->setTouchEnable(on);
        if (paged) {
            if (UIFormNewMainMenu* menu = pagedMenu()) menu->setCustomTouchEnable(on);
        }
        return;
    }
    if (entry == "standby") {
        openNextStandby();
        return;
    }
    // The time-limited mission's unlock, the end of a league and the win-streak rise have flows of
    // their own (the mission panel, the league button and the streak form); the rest open by name.
    if (entry == kTimeMissionMarker) return;
    cc::UIManager::getInstance()->popUpFormByName(entry, false);
}

UIFormNewMainMenu* pagedMenu() {
    return dynamic_cast<UIFormNewMainMenu*>(cc::UIManager::getInstance()->getRunningForm(0));
}

}  // namespace orv::mapform
