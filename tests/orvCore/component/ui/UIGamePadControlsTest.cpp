// The game-pad controls: the stick's circle, thumb, degree, strength and double taps, single and
// multi-touch; the direction pad's bands; the skill button's overlay, number and cool-down.
#include <gtest/gtest.h>

#include <string>

#include "ExtraControlFixture.h"
#include "orvCore/component/ui/UIJoyStick.h"
#include "orvCore/component/ui/UIJoyStickWithFourButton.h"
#include "orvCore/component/ui/UISkillButton.h"

namespace {

// Fixture for the three controls. The stick tests build a stick by hand or from a layout; the pad
// and skill button come from a layout form. Frames are stepped by hand because thumb motion,
// touching callbacks, the double-tap window and the skill state all advance per frame.
class GamePadControlsTest : public uitest::ExtraControlTest {
protected:
    // A single-touch stick 100 wide centred at (360, 640).
    cc::UIJoyStick* singleTouchStick() {
        auto* stick = cc::UIJoyStick::create(engine::Sprite::create(), engine::Sprite::create(),
                                             engine::Vec2{360, 640}, engine::Size{100, 100}, 0);
        // The stick goes straight onto the stage, so its points and the touch points share the
        // same coordinates: its centre is (360, 640) for both.
        stage()->add(stick);
        frames().step();
        return stick;
    }
    cc::UIBase* form = nullptr;
};

// A width of 100 gives a radius of 50, which decides the taps, the clamping and the strength
// below.
TEST_F(GamePadControlsTest, ASingleTouchStickTakesTouchesInItsCircleAndKeepsTheThumbOnTheRim) {
    cc::UIJoyStick* stick = singleTouchStick();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->contentSize(), (engine::Size{100, 100}));
    int enters = 0;
    stick->setTouchEnterCallback([&](cc::UIBase*) { ++enters; });
    input().tap({411, 640});  // 51 from the centre: refused
    EXPECT_EQ(enters, 0);
    // Exactly 50 from the centre: the rim itself still belongs to the circle.
    input().press({410, 640});
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(stick->isTouching());
    // The finger is 80 from the centre, but the thumb stops on the rim at 360 + 50 = 410. A touch
    // that has begun keeps steering outside the circle.
    input().move({440, 640});
    EXPECT_EQ(stick->getThumbPoint(), (engine::Vec2{410, 640}));
    EXPECT_EQ(stick->getStrength(), 100);
    // Degrees run clockwise from up: right is 90 and down is 180. The result is slightly off the
    // round value, hence the tolerance.
    EXPECT_NEAR(stick->getDegree(), 90.05f, 0.01f);
    EXPECT_EQ(stick->getDirection(), (engine::Vec2{1, 0}));
    input().move({385, 640});  // half way to the rim
    // Strength grows with the square of the distance: (25 / 50)² * 100 = 25, not 50.
    EXPECT_EQ(stick->getStrength(), 25);
    input().move({360, 600});
    EXPECT_NEAR(stick->getDegree(), 180, 0.3f);
    int ends = 0;
    stick->setTouchEndCallback([&](cc::UIBase*) { ++ends; });
    input().release({360, 600});
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(stick->isTouching());
    // Letting go puts the thumb back on the centre, and the strength follows from that distance of
    // 0.
    EXPECT_EQ(stick->getThumbPoint(), stick->getCentrePoint());
    EXPECT_EQ(stick->getStrength(), 0);
}

TEST_F(GamePadControlsTest, AStickWithoutACircleHasNoStrengthAndNoDirection) {
    // A new core has no radius yet. Strength and direction must come out as zero although the
    // thumb is 10 away from the centre; once the radius is 10, the same thumb stands on the rim
    // and gives 100.
    cc::JoyStickCore core;
    core.centrePoint = {10, 10};
    core.thumbPoint = {20, 10};  // where a multi-touch stick takes its first touch
    EXPECT_EQ(core.strength(), 0);
    EXPECT_EQ(core.direction(), (engine::Vec2{0, 0}));
    core.radius = 10;
    EXPECT_EQ(core.strength(), 100);
    EXPECT_EQ(core.direction(), (engine::Vec2{1, 0}));
}

TEST_F(GamePadControlsTest, TheThumbSpriteMovesHalfWayEachFrame) {
    cc::UIJoyStick* stick = singleTouchStick();
    // The thumb is found as the second child, so this relies on the order in which the stick adds
    // its two sprites.
    engine::Sprite* thumb = dynamic_cast<engine::Sprite*>(stick->children()[1]);
    ASSERT_NE(thumb, nullptr);
    input().press({400, 640});
    frames().step();
    // The sprite covers half of the remaining way per frame: 40 to go, so 360 + 20 = 380, then 380
    // + 10 = 390. getThumbPoint, in contrast, jumps at once.
    EXPECT_EQ(thumb->position(), (engine::Vec2{380, 640}));
    frames().step();
    EXPECT_EQ(thumb->position(), (engine::Vec2{390, 640}));
    int touching = 0;
    stick->setTouchingCallback([&](cc::UIBase*) { ++touching; });
    frames().steps(3);
    // While the finger is down the callback fires once per frame, even without movement.
    EXPECT_EQ(touching, 3);
    input().release({400, 640});
}

TEST_F(GamePadControlsTest, TwoTapsWithinTwentyFramesAreADoubleTap) {
    cc::UIJoyStick* stick = singleTouchStick();
    int doubles = 0;
    stick->setTouchDoubleCallback([&](cc::UIBase*) { ++doubles; });
    input().tap({360, 640});
    // The window is counted in frames, not seconds: 19 frames between the taps still pair them, 20
    // do not.
    frames().steps(19);
    input().tap({360, 640});
    EXPECT_EQ(doubles, 1);
    // The double tap has used up both taps, so this one cannot pair with the second of them.
    input().tap({360, 640});  // a new first tap
    frames().steps(20);
    input().tap({360, 640});  // too late: a new first tap again
    EXPECT_EQ(doubles, 1);
    frames().steps(5);
    // The late tap opened a window of its own, and this one follows five frames later.
    input().tap({360, 640});
    EXPECT_EQ(doubles, 2);
}

constexpr const char* kStickForm =
    "form f\n"
    "  js UIJoyStick rect 310 590 100 100 anim ui_a 0 -1 anim2 ui_b 1 0 values 0 -1 -1 2\n";

// The layout rectangle (310, 590, 100, 100) counts y from the top, so its middle is x 360 and y
// 1280 - 640 = 640, the same place as the hand-made stick. The last layout value, 2, is the
// game-pad index.
TEST_F(GamePadControlsTest, AnEditorStickIsMultiTouchAndMirrorsIntoTheStore) {
    load(kStickForm);
    form = popUp("f");
    auto* stick = child<cc::UIJoyStick>(form, "js");
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->getTouchMode(), 1);
    EXPECT_EQ(stick->getRadius(), 50);
    EXPECT_EQ(stick->toWorld(stick->getCentrePoint()), (engine::Vec2{360, 640}));
    ASSERT_NE(stick->getBasePlayer(), nullptr);
    ASSERT_NE(stick->getThumbPlayer(), nullptr);
    EXPECT_EQ(stick->getBasePlayer()->getAniPlayer()->getPlayState(), cc::APS_HOLD);
    EXPECT_EQ(stick->getThumbPlayer()->getAniPlayer()->getPlayState(), cc::APS_LOOP);
    EXPECT_EQ(stick->getGamePadIndex(), 2);
    // The stick writes to index 2, so the store needs at least three entries, 0 to 2.
    cc::ControlManager::getInstance()->initJoyControlCount(3);
    // The square around the centre takes the touch; the mask's bit 0 must be on.
    ui()->setCurrentTouchLayerMask(2);
    // 40 right and 40 up is about 56.6 from the centre: outside the circle of 50 but inside the
    // square. Here only the mask refuses it, as 2 has bit 0 off; with mask 1 the same point is
    // taken.
    input().press({400, 680});
    EXPECT_FALSE(stick->isTouching());
    input().release({400, 680});
    ui()->setCurrentTouchLayerMask(1);
    input().press({400, 680});
    EXPECT_TRUE(stick->isTouching());
    EXPECT_TRUE(cc::ControlManager::getInstance()->testJoyState(2, cc::ControlManager::CS_TOUCH_BEGAN));
    input().press({100, 100}, 1);  // another finger: the stick already tracks one
    input().move({450, 640});
    EXPECT_EQ(stick->getStrength(), 100);
    // Released 90 from the centre, well outside the square, and the store still records a click.
    input().release({450, 640});
    EXPECT_FALSE(stick->isTouching());
    EXPECT_FALSE(cc::ControlManager::getInstance()->testJoyState(2, cc::ControlManager::CS_TOUCHING));
    EXPECT_TRUE(cc::ControlManager::getInstance()->testJoyState(2, cc::ControlManager::CS_CLICKED));
    input().release({100, 100}, 1);
    // An inactive stick refuses even a touch on its exact centre.
    stick->InActive();
    input().press({360, 640});
    EXPECT_FALSE(stick->isTouching());
}

// Direction 1 of the pad: centre 0, half width 45, minimum strength 10 (the others never press).
constexpr const char* kPadForm =
    "form f\n"
    "  pad UIJoyStickWithFourButton rect 310 590 100 100 anim ui_b 0 0 values 0 -1 -1 -1 "
    "0 45 90 10 180 10 270 10 10 200 200 200\n";

// The layout gives four pairs of centre and half width, then four minimum strengths: 10, 200, 200,
// 200. Strength ends at 100, so directions 2 to 4 cannot be reached.
TEST_F(GamePadControlsTest, TheDirectionPadPressesDirectionOneAroundZeroDegrees) {
    load(kPadForm);
    form = popUp("f");
    auto* pad = child<cc::UIJoyStickWithFourButton>(form, "pad");
    ASSERT_NE(pad, nullptr);
    cc::AniPlayer* player = pad->getDirectionPlayer(1);
    ASSERT_NE(player, nullptr);
    struct Case {
        float degrees;
        float reach;  // fraction of the radius
        bool pressed;
    };
    // 320 degrees is 40 away from 0 across the wrap, so it lies inside the band; 45 and 315 are on
    // its edges and count as outside. Reach 0.32 gives strength 10.24, just over the minimum, and
    // 0.3 gives only 9.
    const std::vector<Case> cases = {{30, 0.32f, true}, {320, 0.32f, true}, {0, 1, true},
                                     {45, 0.5f, false}, {90, 1, false},     {315, 0.5f, false},
                                     {30, 0.3f, false}};  // strength 9
    for (const Case& c : cases) {
        const float rad = c.degrees * 3.14159265f / 180;
        // Sine goes to x and cosine to y because 0 degrees points up: 90 degrees at reach 1 is
        // (410, 640).
        const engine::Vec2 at{360 + 50 * c.reach * std::sin(rad), 640 + 50 * c.reach * std::cos(rad)};
        input().press(at);
        frames().advance(0.1);
        EXPECT_EQ(pad->isDirectionPressed(1), c.pressed) << c.degrees << " " << c.reach;
        EXPECT_EQ(player->getAniPlayer()->getActionID(), c.pressed ? 1 : 0) << c.degrees;
        EXPECT_FALSE(pad->isDirectionPressed(2));
        // Each case must start from a released pad, otherwise a direction left pressed would carry
        // over into the next one.
        input().release(at);
        frames().advance(0.1);
        EXPECT_FALSE(pad->isDirectionPressed(1));
    }
}

// ---- Skill button ----

constexpr const char* kSkillForm =
    "form f\n"
    "  sk UISkillButton rect 300 600 120 120 anim ui_a 0 -1 anim2 ui_b 1 -1 values 0 -1 -1 -1 -1 0 -1 -1 1 "
    "\"num.fnt\" 0 0x80ff0000 7\n";

TEST_F(GamePadControlsTest, ASkillButtonWithoutAStateQueryKeepsItsOverlayAndNumberHidden) {
    roots().writeResource("num.fnt", std::string("info face=\"n\" size=20\n"));
    load(kSkillForm);
    form = popUp("f");
    auto* skill = child<cc::UISkillButton>(form, "sk");
    ASSERT_NE(skill, nullptr);
    ASSERT_NE(skill->getButton(), nullptr);
    ASSERT_NE(skill->getOverlay(), nullptr);
    ASSERT_NE(skill->getNumberLabel(), nullptr);
    EXPECT_EQ(skill->getSkillId(), 7);
    // The colour value is ARGB: 0xff0000 becomes the label's red and the leading 0x80 its opacity
    // of 128.
    EXPECT_EQ(skill->getNumberLabel()->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(skill->getNumberLabel()->opacity(), 128);
    frames().steps(5);
    EXPECT_FALSE(skill->getOverlay()->isVisible());
    EXPECT_FALSE(skill->getNumberLabel()->isVisible());
    // The inner button takes the clicks.
    int clicks = 0;
    skill->setTouchEndCallback([&](cc::UIBase*) { ++clicks; });
    frames().advance(0.3);
    // The middle of the rectangle (300, 600, 120, 120): 660 from the top, turned into a y that
    // counts upwards.
    input().tap({360, 1280 - 660});
    EXPECT_EQ(clicks, 1);
}

TEST_F(GamePadControlsTest, TheStateQueryDrivesOverlayNumberAndCoolDown) {
    roots().writeResource("num.fnt", std::string("info face=\"n\" size=20\n"));
    load(kSkillForm);
    form = popUp("f");
    auto* skill = child<cc::UISkillButton>(form, "sk");
    // The query copies this variable by reference capture, so changing it between frames is enough
    // to change what the button is told next.
    cc::UISkillButton::SkillState wanted;
    int askedFor = -1;
    skill->setStateQuery([&](cc::UISkillButton*, cc::UISkillButton::SkillState& state, int id) {
        state = wanted;
        askedFor = id;
    });
    wanted.ready = false;
    wanted.number = 3;
    wanted.coolDown = cc::AnimationID(0, 0);
    frames().step();
    EXPECT_EQ(askedFor, 7);
    // Not being ready shows the overlay and a number above 0 shows the label. Further down, ready
    // with number 0 hides both again.
    EXPECT_TRUE(skill->getOverlay()->isVisible());
    EXPECT_TRUE(skill->getNumberLabel()->isVisible());
    EXPECT_EQ(skill->getNumberLabel()->text(), "3");
    EXPECT_EQ(skill->getShownCoolDown(), cc::AnimationID(0, 0));
    // The cool-down ID is already known after the first frame; the player is looked up only after
    // a second one.
    frames().step();
    ASSERT_NE(skill->getCoolDownPlayer(), nullptr);
    EXPECT_EQ(skill->getCoolDownPlayer()->parent(), skill->getButton());
    // Another cool-down is taken over; the player keeps its animation.
    wanted.coolDown = cc::AnimationID(1, 1);
    wanted.ready = true;
    wanted.number = 0;
    frames().steps(2);
    EXPECT_EQ(skill->getShownCoolDown(), cc::AnimationID(1, 1));
    EXPECT_EQ(skill->getCoolDownPlayer()->getAniPlayer()->getClassID(), 0);
    EXPECT_FALSE(skill->getOverlay()->isVisible());
    EXPECT_FALSE(skill->getNumberLabel()->isVisible());
}

}  // namespace
