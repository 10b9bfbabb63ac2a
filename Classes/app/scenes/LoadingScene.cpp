#include "app/scenes/LoadingScene.h"

#include "orvCore/component/ui/UIManager.h"

namespace orv {

bool LoadingScene::init() {
    if (!cc::BaseScene::init()) return false;
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->initUISystem(this);
    ui->runWithFormByName(kMainForm, 0);
    return true;
}

}  // namespace orv
