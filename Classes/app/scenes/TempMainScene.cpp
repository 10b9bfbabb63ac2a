/*
 * Sets up the single-map menu and borrows MainScene::onMenuBackKey for its back key, passing its
 * own two lists. Unlike the paged menu's, the _tempForm list is owned here, so a name pushed for
 * one menu does not protect that form in the other.
 */
#include "app/scenes/TempMainScene.h"

#include "app/scenes/MainScene.h"
#include "app/scenes/SceneKeys.h"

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
    runMainForm(this, kMainForm);
    // The list is read at each press, so names pushed or removed after init count.
    listenForBackKey(this, [] { MainScene::onMenuBackKey(kBackKeyProtectedForms, _tempForm); });
    return true;
}

}  // namespace orv
