/*
 * Checks how scene creators are registered under integer ids and turned into scenes. A creator
 * goes in through regiterGameState, getScene calls it for a new scene, and setGameState also hands
 * the scene to the scene stack of the test context, where frame steps carry the change out. The
 * last test covers the other end, what building a base scene does to the form manager and the
 * camera.
 */
#include "orvCore/component/ui/GameStateManager.h"

#include <gtest/gtest.h>

#include "../../../support/UIFixture.h"
#include "engine/view/scene.h"
#include "engine/view/transition.h"
#include "orvCore/component/effect/CameraManager.h"
#include "orvCore/component/ui/BaseScene.h"

namespace {

class GameStateManagerTest : public orvtest::UIFixture {
protected:
    cc::GameStateManager* states() { return cc::GameStateManager::getInstance(); }
};

// getScene caches nothing: two calls for id 2 run the creator twice. The scenes are compared by
// address, so the first must still exist while the second is built; that is why the pool scope
// opens before both.
TEST_F(GameStateManagerTest, EachCallBuildsANewSceneAndUnknownIdsGiveNone) {
    int built = 0;
    states()->regiterGameState(2, [&] {
        ++built;
        return engine::Scene::create();
    });
    engine::ReleasePool::Scope pool;
    engine::Scene* first = states()->getScene(2);
    engine::Scene* second = states()->getScene(2);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(states()->getScene(7), nullptr);
    // A creator may itself give no scene; getScene passes that null on, just as it answers null
    // for the unregistered id 7.
    states()->regiterGameState(5, [] { return nullptr; });
    EXPECT_EQ(states()->getScene(5), nullptr);
    // Building scenes through getScene does not count as entering a state, so the current state is
    // still -1.
    EXPECT_EQ(states()->getCurrentState(), -1);
}

TEST_F(GameStateManagerTest, ASecondRegistrationReplacesTheFirst) {
    engine::ReleasePool::Scope pool;
    engine::Scene* a = engine::Scene::create();
    engine::Scene* b = engine::Scene::create();
    // Both scenes exist before the registrations and the creators merely return them, so the
    // pointer that comes back tells which creator ran.
    states()->regiterGameState(3, [a] { return a; });
    states()->regiterGameState(3, [b] { return b; });
    EXPECT_EQ(states()->getScene(3), b);
}

// With true the scene is already running when the call returns; with false the running scene is
// looked at after one more frame. Id 9 has no creator, so nothing can be run and the answer is
// false.
TEST_F(GameStateManagerTest, SetGameStateRunsOrReplaces) {
    states()->regiterGameState(2, [] { return engine::Scene::create(); });
    EXPECT_FALSE(states()->setGameState(9, true));
    EXPECT_TRUE(states()->setGameState(2, true));
    engine::Scene* firstScene = context().scenes().running();
    ASSERT_NE(firstScene, nullptr);
    EXPECT_TRUE(states()->setGameState(2, false));
    frames().step();
    EXPECT_NE(context().scenes().running(), firstScene);
    // Through a wrapper the scene is replaced, but the answer is false.
    EXPECT_FALSE(states()->setGameState(
        2, false, [](engine::Scene* s) -> engine::Scene* { return engine::Transition::fade(0.5, s); }));
    frames().step();
    // The fade was given 0.5 seconds, so it is still under way one frame after the call.
    EXPECT_TRUE(context().scenes().isTransitioning());
    frames().settle();
}

// The forms and the camera are first moved away from their defaults, otherwise the final checks
// would hold even without a reset.
TEST_F(GameStateManagerTest, TheBaseSceneResetsTheFormsAndTheCamera) {
    loadLayout("type UIAniBox I I I\nform shop\nform cover\n");
    setUpScene();
    ui()->runWithFormByName("cover", 0);
    ui()->popUpFormByName("shop", false);
    cc::CameraManager::getInstance()->setCameraState(3);
    cc::CameraManager::getInstance()->setMapRect({1, 2, 3, 4});
    engine::ReleasePool::Scope pool;
    // Plain adds nothing of its own, so creating it shows what the base class does. The scene is
    // never run: creation alone has to do the reset.
    class Plain : public cc::CreateT<Plain, cc::BaseScene> {};
    ASSERT_NE(Plain::create(), nullptr);
    EXPECT_EQ(ui()->getTopPopUpForm(), nullptr);
    EXPECT_EQ(ui()->getRunningForm(0), nullptr);
    EXPECT_EQ(cc::CameraManager::getInstance()->getCameraState(), 0);
    EXPECT_EQ(cc::CameraManager::getInstance()->getMapRect(), engine::Rect());
}

}  // namespace
