#include "app/scenes/MainScene.h"

#include "app/scenes/SceneKeys.h"
#include "devpanel/SunflowerBible.h"
#include "engine/core/events.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {

const std::vector<std::string> MainScene::kBackKeyProtectedForms = {"achieve_d", "achieve_s", "icon_fly",
                                                                    "item_get",  "freecoin",  "ranktips"};
std::vector<std::string>& MainScene::_tempForm = mainSceneTempForms();

void MainScene::pushFormToTempVec(const std::string& name) {
    pushNameOnce(_tempForm, name);
}

void MainScene::removeFormToTempVec(const std::string& name) {
    removeFirstName(_tempForm, name);
}

bool MainScene::nameInTempVec(const std::string& name) {
    return containsName(_tempForm, name);
}

void MainScene::onMenuBackKey(const std::vector<std::string>& protectedNames,
                              const std::vector<std::string>& tempForms) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (ui->isPopUpFormExit())
        closeTopPopUpByBackKey(protectedNames, &tempForms);
    else
        ui->popUpFormByName(kQuitForm, false);
}

bool MainScene::init() {
    if (!cc::BaseScene::init()) return false;
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->initUISystem(this);
    ui->runWithFormByName(kMainForm, 0);
    listenForReleasedKeys(this, [](int keyCode) {
        if (keyCode == engine::kKeyBack)
            onMenuBackKey(kBackKeyProtectedForms, _tempForm);
        else
            SunflowerBible::use(keyCode, nullptr);
    });
    return true;
}

}  // namespace orv
