#include "app/scenes/GameScene.h"

#include "app/scenes/SceneKeys.h"
#include "devpanel/SunflowerBible.h"
#include "engine/core/events.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {

const std::vector<std::string> GameScene::kBackKeyProtectedForms = {
    "win", "retry", "more5", "streak", "ad_show", "achieve_s", "streakshow"};

bool GameScene::init() {
    if (!cc::BaseScene::init()) return false;
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->initUISystem(this);
    ui->runWithFormByName(kMainForm, 0);
    listenForReleasedKeys(this, [](int keyCode) {
        if (keyCode == engine::kKeyBack)
            closeTopPopUpByBackKey(kBackKeyProtectedForms, nullptr);
        else
            SunflowerBible::use(keyCode, nullptr);
    });
    return true;
}

}  // namespace orv
