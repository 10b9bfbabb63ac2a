/*
 * Builds the level scene in a fixed order: base set-up, main form, then the back-key listener; a
 * failed base set-up stops before either.
 */
#include "app/scenes/GameScene.h"

#include "app/scenes/SceneKeys.h"

namespace orv {

const std::vector<std::string> GameScene::kBackKeyProtectedForms = {
    "win", "retry", "more5", "streak", "ad_show", "achieve_s", "streakshow"};

bool GameScene::init() {
    if (!cc::BaseScene::init()) return false;
    runMainForm(this, kMainForm);
    listenForBackKey(this, [] { closeTopPopUpByBackKey(kBackKeyProtectedForms, nullptr); });
    return true;
}

}  // namespace orv
