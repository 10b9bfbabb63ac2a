/*
 * Sets up the title scene: after the base init succeeds it opens the main form, then connects
 * released keys and level jumps to SunflowerBible.
 */
#include "app/scenes/CoverScene.h"

#include "app/scenes/SceneKeys.h"
#include "devpanel/SunflowerBible.h"
#include "engine/core/queue.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/CommonTools.h"

namespace orv {

bool CoverScene::init() {
    if (!cc::BaseScene::init()) return false;
    runMainForm(this, kMainForm);
    listenForReleasedKeys(this, [](int keyCode) { SunflowerBible::use(keyCode, nullptr); });
    SunflowerBible::registJumpLevel(this, [](int level) {
        engine::MainQueue::shared().post([level] {
            // Stored before the scene change, so the level is in place when scene 4 is built.
            GameData::getInstance()->currentLevel = level;
            CommonTools::replaceScene<CommonTools::FadeTransition>(4, kJumpLevelFade);
        });
    });
    return true;
}

}  // namespace orv
