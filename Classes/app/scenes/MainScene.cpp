/*
 * Routes the menu's back key: the listener set in init calls onMenuBackKey, which hands the press
 * to closeTopPopUpByBackKey or opens the quit dialog. The protected names are fixed, while
 * _tempForm changes at run time through the push and remove methods.
 */
#include "app/scenes/MainScene.h"

#include "app/scenes/SceneKeys.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {

const std::vector<std::string> MainScene::kBackKeyProtectedForms = {"achieve_d", "achieve_s", "icon_fly",
                                                                    "item_get",  "freecoin",  "ranktips"};
// A reference only: the names live in the list that mainSceneTempForms returns.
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

// A protected pop-up on top swallows the press: with "freecoin" there, it stays open and the quit
// dialog does not appear either.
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
    runMainForm(this, kMainForm);
    listenForBackKey(this, [] { onMenuBackKey(kBackKeyProtectedForms, _tempForm); });
    return true;
}

}  // namespace orv
