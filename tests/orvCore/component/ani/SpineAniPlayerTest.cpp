// The skeletal player: play states and completion, freezes, flips, changes of action and of data,
// pausing while the parent is hidden, and the player kind chosen by the actor's files.
#include "orvCore/component/ani/SpineAniPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/SkeletalFixture.h"
#include "AniFixture.h"
#include "orvCore/component/ani/AniPlayer.h"

namespace {

using cc::SpineAniPlayer;

// Tests make players by class id, put them on the stage and advance them with frames().steps().
// Checks made without the stage look at state that is set at creation or directly by a call.
class SpineAniPlayerTest : public skeltest::SkeletalTest {
protected:
    // Class ids: 0 "hero" (skeletal: idle, wave, jump), 1 "walk" (clip), 2 "twice" (skeletal, two
    // records of one name), 3 "nameless" (skeletal, no ".sp").
    void SetUp() override {
        // The base set-up runs first, because the writes below need the resource roots it
        // prepares.
        SkeletalTest::SetUp();
        writeHero();
        writeSkeletal("twice", skeltest::hero(), {{"idle", {}, {}}, {"idle", {}, {}}, {"jump", {}, {}}});
        writeSkeletal("nameless", skeltest::hero());
        roots().writeResource("ANIMATION/walk.actor", animwriter::writeActor(anitest::clip({1, 1})));
        roots().writeResource("vfs/a.png", media_writer::solidPng(8, 8, 0xFFFFFFFF));
        // A name's position in this list is its class id, so reordering the names would change
        // which actor each test plays.
        scene({"hero", "walk", "twice", "nameless"});
    }

    // The null check is an EXPECT because the fatal ASSERT forms cannot be used in a function that
    // returns a value. A failure is recorded and the null pointer still goes back to the caller.
    SpineAniPlayer* player(int action, cc::AniPlayState state = cc::APS_LOOP) {
        SpineAniPlayer* p = SpineAniPlayer::create(cc::AnimationID(0, action, 0, true, state));
        EXPECT_NE(p, nullptr);
        return p;
    }
};

TEST_F(SpineAniPlayerTest, APlayedOnceActionReportsItsCompletion) {
    SpineAniPlayer* jump = player(2, cc::APS_ONCE);
    stage()->add(jump);
    std::vector<void*> reports;
    jump->setPlayOverFunction([&](void* entry) { reports.push_back(entry); });
    // More steps than one pass of the jump needs, so a second report would show up if the action
    // repeated.
    frames().steps(20);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], jump->getSkeleton()->current(0));
    EXPECT_FALSE(jump->isPlayOverReported());  // only the marker sets it

    // Passing true restarts the action and installs the player's own completion marker in place of
    // the function. That is why the count stays at 1 below while the flag becomes true.
    jump->setPlayState(cc::APS_ONCE, true);  // restarts, and the marker replaces the function
    EXPECT_FALSE(jump->isPlayOverReported());
    frames().steps(20);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(jump->isPlayOverReported());
}

TEST_F(SpineAniPlayerTest, LoopAndHoldRepeatTheAction) {
    SpineAniPlayer* jump = player(2);
    stage()->add(jump);
    int reports = 0;
    jump->setPlayOverFunction([&](void*) { ++reports; });
    frames().steps(30);
    EXPECT_EQ(reports, 2);
    jump->setPlayState(cc::APS_HOLD, true);
    // The restart above replaced the function with the marker, so it has to be set again to go on
    // counting.
    jump->setPlayOverFunction([&](void*) { ++reports; });
    EXPECT_TRUE(jump->getSkeleton()->current(0)->loop);
    frames().steps(30);
    EXPECT_EQ(reports, 4);
    // Ends the looping: the pass under way still completes and reports once, taking the count from
    // 4 to 5, and no further pass follows in the 30 steps.
    jump->breakTrack(0);
    frames().steps(30);
    EXPECT_EQ(reports, 5);
}

TEST_F(SpineAniPlayerTest, AnExtraDurationFreezesTheAnimationForTwiceAsManyVisits) {
    SpineAniPlayer* idle = player(0);
    stage()->add(idle);
    idle->setPlayRate(2);
    idle->setExDuration(3);
    // The value reads back doubled, 3 as 6, and the pose time then stands still for the six steps
    // below.
    EXPECT_EQ(idle->getExDuration(), 6);
    frames().step();  // the first frame's update ran before the first visit froze it
    const float start = idle->getSkeleton()->pose().time;
    frames().steps(6);
    EXPECT_FLOAT_EQ(idle->getSkeleton()->pose().time, start);
    frames().steps(3);
    EXPECT_GT(idle->getSkeleton()->pose().time, start);
    // After the freeze the time scale is back at the play rate of 2, not at a default of 1.
    EXPECT_EQ(idle->getSkeleton()->timeScale(), 2);
}

TEST_F(SpineAniPlayerTest, FlippingNegatesTheVerticalScaleOnce) {
    SpineAniPlayer* idle = player(0);
    // A reference into the live pose, so the later checks see each change without fetching it
    // again.
    float& scaleY = idle->getSkeleton()->pose().scaleY;
    idle->setFlippedX(true);
    // Repeating the same side must change nothing; negating on each call would bring the scale
    // back to 1.
    idle->setFlippedX(true);
    EXPECT_EQ(scaleY, -1);
    EXPECT_EQ(idle->getSkeleton()->pose().scaleX, 1);
    idle->setFlippedX(false);
    EXPECT_EQ(scaleY, 1);
}

TEST_F(SpineAniPlayerTest, SettingTheActionRestartsItAndSizesThePlayer) {
    SpineAniPlayer* idle = player(0);
    cc::TrackEntry* first = idle->getSkeleton()->current(0);
    // The same action without the restart flag is ignored, which the unchanged track entry proves;
    // with the flag, a new entry replaces it.
    idle->setActionID(0, false, 0);
    EXPECT_EQ(idle->getSkeleton()->current(0), first);
    idle->setActionID(0, true, 0);
    EXPECT_NE(idle->getSkeleton()->current(0), first);
    EXPECT_EQ(idle->contentSize(), engine::Size(40, 40));  // the idle collision box
    // A different action starts even without the restart flag.
    idle->setActionID(1, false, 0);
    EXPECT_EQ(idle->getSkeleton()->current(0)->motion->name, "wave");
    EXPECT_EQ(idle->getCollisionBox(), engine::Rect(0, 0, 30, 40));
    EXPECT_EQ(idle->getAttackBox(), engine::Rect());
    // The id is stored although it matches no action, so getActionID() and the animation on show
    // can disagree. reset() keeps the stored id too.
    idle->setActionID(7, false, 0);  // no such action: the animation stays
    EXPECT_EQ(idle->getSkeleton()->current(0)->motion->name, "wave");
    EXPECT_EQ(idle->getActionID(), 7);
    idle->reset();
    EXPECT_EQ(idle->getActionID(), 7);
    EXPECT_EQ(idle->getActionCount(), 3);
}

TEST_F(SpineAniPlayerTest, ChangingTheReferenceKeepsOrReplacesTheSkeleton) {
    SpineAniPlayer* p = player(0);
    stage()->add(p);
    cc::SkeletonAnimation* skeleton = p->getSkeleton();
    // Still class 0, so the skeleton is kept and only the action and play state change.
    p->resetAnimation(cc::AnimationID(0, 2, 0, true, cc::APS_ONCE));
    EXPECT_EQ(p->getSkeleton(), skeleton);
    EXPECT_EQ(skeleton->current(0)->motion->name, "jump");
    EXPECT_EQ(p->getPlayState(), cc::APS_ONCE);

    // Another class has its own data and needs a new skeleton. The old one is hidden at once but
    // remains a child until the next step, hence two children in between.
    p->resetAnimation(cc::AnimationID(2, 0));
    ASSERT_NE(p->getSkeleton(), skeleton);
    EXPECT_FALSE(skeleton->isVisible());
    EXPECT_EQ(skeleton->parent(), p);  // removed at the queue's next run
    EXPECT_EQ(p->childCount(), 2u);
    frames().step();
    EXPECT_EQ(p->childCount(), 1u);

    // Class 9 is not in the scene. The player itself survives with no skeleton and counts zero
    // actions.
    p->resetAnimation(cc::AnimationID(9, 0));  // no data: nothing shown
    frames().step();
    EXPECT_EQ(p->getSkeleton(), nullptr);
    EXPECT_EQ(p->childCount(), 0u);
    EXPECT_EQ(p->getActionCount(), 0);
}

TEST_F(SpineAniPlayerTest, AHiddenParentHoldsTheAnimationWhenAsked) {
    engine::Node* parent = engine::Node::create();
    stage()->add(parent);
    SpineAniPlayer* idle = player(0);
    idle->pauseWhenParentHidden = true;
    parent->add(idle);
    frames().steps(2);
    parent->setVisible(false);
    // One step lets the player notice the hidden parent before the time is sampled; the ten steps
    // after it must not advance that time.
    frames().step();
    const float held = idle->getSkeleton()->getTime();
    frames().steps(10);
    EXPECT_FALSE(idle->isSkeletonUpdating());
    EXPECT_FLOAT_EQ(idle->getSkeleton()->getTime(), held);
    parent->setVisible(true);
    frames().steps(2);
    EXPECT_TRUE(idle->isSkeletonUpdating());
    EXPECT_GT(idle->getSkeleton()->getTime(), held);
}

TEST_F(SpineAniPlayerTest, ActionsAreCountedByDistinctNames) {
    // Three records carry two distinct names, idle and jump, so the count is 2.
    EXPECT_EQ(SpineAniPlayer::create(cc::AnimationID(2, 0))->getActionCount(), 2);
    // No name for the action: no skeleton, nothing drawn.
    SpineAniPlayer* bare = SpineAniPlayer::create(cc::AnimationID(3, 0));
    // An action without a name still gives a usable player that has no skeleton, reports white and
    // draws nothing. A clip actor, further down, gives no player at all.
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSkeleton(), nullptr);
    EXPECT_EQ(bare->getColor(), engine::Color3B::white());
    stage()->add(bare);
    frames().step();
    EXPECT_TRUE(draws().commandsOf("skeleton").empty());
    EXPECT_EQ(SpineAniPlayer::create(cc::AnimationID(1, 0)), nullptr);  // a clip actor
    EXPECT_NE(SpineAniPlayer::create("hero", 0, 0, true, cc::APS_LOOP, cc::APT_FORWARD), nullptr);
}

TEST_F(SpineAniPlayerTest, TheWrapperPicksThePlayerByTheFilesPresent) {
    cc::AniPlayer* wrapper = cc::AniPlayer::create(cc::AnimationID(1, 0));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->getPlayerType(), cc::BaseAniPlayer::kClip);
    stage()->add(wrapper);
    // The new reference names a skeletal actor, so the wrapper swaps its inner player. After a
    // step only the new one is left as a child.
    wrapper->resetAnimation(cc::AnimationID(0, 1));
    EXPECT_EQ(wrapper->getPlayerType(), cc::BaseAniPlayer::kSkeletal);
    frames().step();
    EXPECT_EQ(wrapper->childCount(), 1u);
    EXPECT_EQ(cc::BaseAniPlayer::getPlayerType(cc::AnimationID(0, 0)), cc::BaseAniPlayer::kSkeletal);
    EXPECT_EQ(draws().commandsOf("skeleton").size(), 2u);

    wrapper->setColor({10, 20, 30});
    EXPECT_EQ(wrapper->getColor(), (engine::Color3B{10, 20, 30}));
    // The mapping function is empty here; the second argument selects the skeleton's skin by name.
    wrapper->setCheckI18nFunc({}, "red");
    auto* inner = dynamic_cast<SpineAniPlayer*>(wrapper->getAniPlayer());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getSkeleton()->getSkin()->name, "red");
    std::vector<std::string> events;
    wrapper->setEventNameListener([&](const char* name) { events.emplace_back(name); });
    // The listener is set on the wrapper but hears events from the inner skeleton, here a single
    // tick within 20 steps.
    frames().steps(20);
    EXPECT_EQ(events, std::vector<std::string>{"tick"});
}

TEST_F(SpineAniPlayerTest, ClonesSlotChildrenAndPolygons) {
    SpineAniPlayer* idle = player(0, cc::APS_ONCE);
    idle->setPlayRate(3);
    // The clone shares the skeleton data and takes over the play state, but not the play rate: it
    // starts at 1 while the source runs at 3.
    auto* copy = dynamic_cast<SpineAniPlayer*>(idle->clone(true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSpineData(), idle->getSpineData());
    EXPECT_EQ(copy->getPlayState(), cc::APS_ONCE);
    EXPECT_EQ(copy->getPlayRate(), 1);
    EXPECT_TRUE(idle->addSlotChild("hand", engine::Node::create()));
    EXPECT_NE(idle->getSlotChild("hand"), nullptr);
    EXPECT_EQ(idle->getSlotChildren("hand").size(), 1u);
    // Empties the slot, after which looking up its child gives null.
    idle->removeSlotAllChildren("hand", true);
    EXPECT_EQ(idle->getSlotChild("hand"), nullptr);
    EXPECT_TRUE(idle->getCollisionPolygons("").empty());  // the hero has no bounding box
    EXPECT_TRUE(idle->checkVisibilityInGameCamera(engine::Mat4(), {10, 10}));
}

}  // namespace
