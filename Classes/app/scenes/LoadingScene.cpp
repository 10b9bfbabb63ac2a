/*
 * Runs the base set-up and, only if that succeeds, starts the main form.
 */
#include "app/scenes/LoadingScene.h"

#include "app/scenes/SceneKeys.h"

namespace orv {

bool LoadingScene::init() {
    if (!cc::BaseScene::init()) return false;
    runMainForm(this, kMainForm);
    return true;
}

}  // namespace orv
