#include "app/scenes/TempMainScene.h"

#include "app/scenes/MainScene.h"
#include "app/scenes/SceneKeys.h"
#include "devpanel/SunflowerBible.h"
#include "engine/core/events.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {

const std::vector<std::string> TempMainScene::kBackKeyProtectedForms = {
    "achieve_d", "achieve_s", "icon_fly", "item_get", "freecoin", "ranktips", "streak"};
std::vector<std::string> TempMainScene::_tempForm;

void TempMainScene::pushFormToTempVec(const std::string& name) {
    pushNameOnce(_tempForm, name);
}

void TempMainScene::removeFormToTempVec(const std::string& name) {
    removeFirstName(_tempForm, name);
}

bool TempMainScene::nameInTempVec(const std::string& name) {
    return containsName(_tempForm, name);
}

bool TempMainScene::init() {
    if (!cc::BaseScene::init()) return false;
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->initUISystem(this);
    ui->runWithFormByName(kMainForm, 0);
    listenForReleasedKeys(this, [](int keyCode) {
        if (keyCode == engine::kKeyBack)
            MainScene::onMenuBackKey(kBackKeyProtectedForms, _tempForm);
        else
            SunflowerBible::use(keyCode, nullptr);
    });
    return true;
}

}  // namespace orv
