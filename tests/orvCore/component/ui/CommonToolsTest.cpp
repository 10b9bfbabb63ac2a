/*
 * Checks the helper functions of CommonTools on bare nodes and on the controls of a small form.
 * The timed ones are stepped by the harness's clock and observed just before and just after they
 * are due. The ones that act on controls are checked through the control's own state, the recorded
 * actions or the taps that get through. Several are also called with null or with an element that
 * doesn't fit, which they have to tolerate.
 */
#include "orvCore/component/ui/CommonTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "ControlFixture.h"
#include "engine/view/scene.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/ui/UIButton.h"

namespace {

// Only icon has an animation. It uses ui_b, which has two actions to switch between, while bt1 and
// tb1 stand for controls without a player.
const std::string kTools = std::string(uitest::kControlTypes) + R"(
form t
  bt1  UIButton rect 100 100 200 100
  icon UIAniBox rect 400 100 100 100 anim ui_b 0 -1
  tb1  UILabelTTF rect 100 300 100 100
)";

class CommonToolsTest : public uitest::ControlTest {
protected:
    // The touch test gives this manager a builder that refers to a local variable, so the manager
    // must not live on into another test.
    void TearDown() override {
        cc::ExtendParticleDataManager::destroyInstance();
        ControlTest::TearDown();
    }
};

TEST_F(CommonToolsTest, AShakeMovesTheNodeByAFewPointsAndPutsItBack) {
    engine::Node* node = engine::Node::create();
    stage()->add(node);
    node->setPosition({200, 300});
    // The uneven scale lets the end of the test show that a shake leaves both factors alone.
    node->setScale(1.5f, 0.5f);
    CommonTools::shakeNode(node, 0.3f, 0, 0.02f);
    std::set<std::pair<int, int>> signs;
    int moves = 0;
    // At 60 frames a second, 17 frames take about 0.283 s and the 18th would reach the end of the
    // shake.
    for (int frame = 0; frame < 17; ++frame) {  // until just before 0.3 s
        frames().step();
        const engine::Vec2 offset = node->position() - engine::Vec2{200, 300};
        // A frame at rest is allowed and not counted. Once the node is off its place, both axes
        // must be off by whole points: 1 to 3 in x and 1 to 4 in y.
        if (offset == engine::Vec2{0, 0}) continue;
        ++moves;
        const float dx = std::fabs(offset.x);
        const float dy = std::fabs(offset.y);
        EXPECT_TRUE(dx >= 1 && dx <= 3 && dx == std::floor(dx)) << offset.x;
        EXPECT_TRUE(dy >= 1 && dy <= 4 && dy == std::floor(dy)) << offset.y;
        // Reduces an offset to its direction, so (-2, 3) becomes (-1, 1) and the set holds four
        // pairs at most.
        signs.insert({offset.x > 0 ? 1 : -1, offset.y > 0 ? 1 : -1});
    }
    EXPECT_GE(moves, 10);
    EXPECT_EQ(signs.count({1, -1}), 0u);  // (+, -) never occurs
    EXPECT_TRUE(node->isScheduled(CommonTools::kShakeKey));
    frames().advance(0.1);
    EXPECT_FALSE(node->isScheduled(CommonTools::kShakeKey));
    EXPECT_EQ(node->position(), engine::Vec2(200, 300));
    EXPECT_FLOAT_EQ(node->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.5f);
}

TEST_F(CommonToolsTest, AShakeWaitsForItsDelay) {
    engine::Node* node = engine::Node::create();
    stage()->add(node);
    node->setPosition({10, 10});
    // The 0.2 s count from the end of the delay: the node rests at 0.45 s, is off its place at
    // 0.55 s and is back at 0.85 s. Counted from the call, the shake would be over before the
    // delay was.
    CommonTools::shakeNode(node, 0.2f, 0.5f, 0.05f);
    frames().advance(0.45);
    EXPECT_EQ(node->position(), engine::Vec2(10, 10));
    frames().advance(0.1);
    EXPECT_NE(node->position(), engine::Vec2(10, 10));
    frames().advance(0.3);
    EXPECT_EQ(node->position(), engine::Vec2(10, 10));
    EXPECT_FALSE(node->isScheduled(CommonTools::kShakeKey));
}

TEST_F(CommonToolsTest, DelayTimeDoRunsAsOneOfTheNodesActions) {
    engine::Node* node = engine::Node::create();
    stage()->add(node);
    int calls = 0;
    CommonTools::delayTimeDo(node, 0.5f, [&] { ++calls; });
    frames().advance(0.4);
    EXPECT_EQ(calls, 0);
    frames().advance(0.2);
    EXPECT_EQ(calls, 1);
    // Stopping the node's actions drops it.
    CommonTools::delayTimeDo(node, 0.5f, [&] { ++calls; });
    // Code that stops a node's actions for another reason also loses its pending calls, without
    // notice.
    node->stopActions();
    frames().advance(1.0);
    EXPECT_EQ(calls, 1);
    CommonTools::delayTimeDo(nullptr, 0.1f, [&] { ++calls; });  // ignored
}

TEST_F(CommonToolsTest, SetBtnEnableHidesTheButtonAndItsTouch) {
    loadLayout(kTools);
    cc::UIBase* form = popUp("t");
    auto* bt1 = child<cc::UIButton>(form, "bt1");
    int clicks = 0;
    bt1->setTouchEndCallback([&](cc::UIBase*) { ++clicks; });
    // Taken while the button still shows, and used for both taps, so that only the enabled state
    // differs between them.
    const engine::Vec2 at = centreOf(bt1);
    CommonTools::setBtnEnable(bt1, false);
    EXPECT_FALSE(bt1->isVisible());
    EXPECT_FALSE(bt1->getEnableUserTouch());
    input().tap(at);
    EXPECT_EQ(clicks, 0);
    CommonTools::setBtnEnable(bt1, true);
    input().tap(at);
    EXPECT_EQ(clicks, 1);
    CommonTools::setBtnEnable(nullptr, true);
}

TEST_F(CommonToolsTest, AnimationShortcutsReachTheBoxesPlayer) {
    loadLayout(kTools);
    cc::UIBase* form = popUp("t");
    cc::UIBase* icon = child(form, "icon");
    cc::UIBase* label = child(form, "tb1");
    cc::AniPlayer* player = CommonTools::getAnimation(icon);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(CommonTools::getAnimation(label), nullptr);
    EXPECT_EQ(CommonTools::getAnimation(nullptr), nullptr);
    EXPECT_EQ(CommonTools::getAnimation(child(form, "bt1")), nullptr);  // a button without animation

    CommonTools::changeAniAction(icon, 1);
    EXPECT_EQ(player->getAniPlayer()->getActionID(), 1);
    CommonTools::changeAnimation(icon, cc::AnimationID(0, -1));  // ignored
    // The new animation is read after a frame, while the action change above can be read at once.
    frames().step();
    EXPECT_EQ(player->getAniPlayer()->getClassID(), 1);
    CommonTools::changeAnimation(icon, cc::AnimationID(0, 0));
    frames().step();
    EXPECT_EQ(player->getAniPlayer()->getClassID(), 0);

    engine::Ptr<cc::AniPlayer> made(CommonTools::createAniPlayer(cc::AnimationID(1, 0)));
    EXPECT_NE(made.get(), nullptr);
    EXPECT_EQ(CommonTools::createAniPlayer(cc::AnimationID(9, 0)), nullptr);  // no such actor
}

TEST_F(CommonToolsTest, ActionsPopUpsAndTexts) {
    loadLayout(kTools);
    cc::UIBase* form = popUp("t");
    actionCalls.clear();
    CommonTools::runAction(form, 42);
    ASSERT_EQ(actionCalls.size(), 1u);
    EXPECT_EQ(actionCalls[0].id, 42);
    CommonTools::removePopUp("t");
    EXPECT_FALSE(ui()->isPopUpFormExit("t"));
    EXPECT_EQ(CommonTools::toMultiString("any key"), "any key");
    EXPECT_FALSE(CommonTools::hasNetLoading());
    CommonTools::showNetLoading("wait");
    EXPECT_FALSE(CommonTools::hasNetLoading());
}

TEST_F(CommonToolsTest, ScreenTouchParticleShowsTheEffectWhereATouchStarts) {
    int made = 0;
    // Stands in for the effect library: it counts the requests for the touch effect and returns
    // null for other names. It holds made by reference.
    cc::ExtendParticleDataManager::getInstance()->setGroupBuilder(
        [&](const std::string& name) -> cc::ParticleGroup* {
            if (name != CommonTools::kTouchParticleName) return nullptr;
            ++made;
            return cc::ParticleGroup::create();
        });
    engine::Scene* scene = stage();
    CommonTools::addScreenTouchParticle(scene, nullptr);
    frames().step();
    // Something behind still gets the touch.
    int behind = 0;
    auto* listener = engine::TouchListener::create();
    // Counts the touch and claims it, as the result is true from the first call on. The count
    // stays 0 if the effect's layer swallows touches.
    listener->onBegan = [&](engine::Touch*, engine::Event*) { return ++behind > 0; };
    context().events().add(listener, scene);
    input().tap({100, 200});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(behind, 1);
    engine::Node* layer = nullptr;
    // The layer isn't returned by the call, so it is recognised by its z, the largest int, which
    // also puts it above the scene's other children.
    for (engine::Node* child : scene->children())
        if (child->z() == std::numeric_limits<int>::max()) layer = child;
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->childCount(), 1u);
    // The effect's position is relative to the layer and has to be converted before it can be
    // compared with the tap.
    EXPECT_EQ(layer->toWorld(layer->children()[0]->position()), engine::Vec2(100, 200));
}

}  // namespace
