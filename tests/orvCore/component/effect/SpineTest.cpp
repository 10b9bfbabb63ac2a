// The skeleton wrapper: creation, animations by name and by reference, listener calls deferred to
// the main-thread queue and dropped once the wrapper is gone, flips and slot children.
#include "orvCore/component/effect/Spine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/SkeletalFixture.h"
#include "engine/core/queue.h"

namespace {

using cc::Spine;

// Runs the wrapper on the fixture's hero skeleton, the only one in the scene. Its animations are
// idle, wave and jump at indices 0, 1 and 2. Tests create a Spine, add it to the stage when time
// has to pass, and step frames of 1/60 s, so the frame counts below are chosen around the
// animation lengths and event times. A listener given as the first argument goes through the
// main-thread queue, while the second one of setCompleteListener is called directly during the
// update.
class SpineTest : public skeltest::SkeletalTest {
protected:
    void SetUp() override {
        SkeletalTest::SetUp();
        writeHero();
        scene({"hero"});
    }
};

TEST_F(SpineTest, ACompletionReachesTheDeferredListenerInTheSameFrameBeforeDrawing) {
    Spine* spine = Spine::create("hero", "");
    ASSERT_NE(spine, nullptr);
    stage()->add(spine);
    std::vector<std::string> trace;
    spine->setCompleteListener(
        [&](cc::TrackEntry* e) {
            trace.push_back("deferred " + e->motion->name);
            spine->setAnimation(0, "idle", true);  // in place before the frame is drawn
        },
        [&](cc::TrackEntry* e) { trace.push_back("immediate " + e->motion->name); });
    spine->setAnimation(0, "jump", false);
    // 14 frames are about 0.233 s, just short of the 0.25 s at which jump completes.
    frames().steps(14);
    EXPECT_TRUE(trace.empty());
    frames().step();  // 15 frames: 0.25 s
    // Both calls come within one step, the immediate one first although it is the second argument.
    EXPECT_EQ(trace, (std::vector<std::string>{"immediate jump", "deferred jump"}));
    // A null entry asks for the current animation. It is already idle, because the deferred
    // listener ran inside the same step.
    EXPECT_EQ(spine->getAnimationName(nullptr), "idle");
    EXPECT_EQ(draws().commandsOf("skeleton").size(), 2u);
}

TEST_F(SpineTest, AWrapperGoneInTheFrameOfTheCompletionDropsTheDeferredCall) {
    // The Ptr holds a reference next to the stage's, so the wrapper lives until both are given up.
    engine::Ptr<Spine> spine(Spine::create("hero", ""));
    stage()->add(spine.get());
    int deferred = 0;
    int immediate = 0;
    spine->setCompleteListener([&](cc::TrackEntry*) { ++deferred; }, [&](cc::TrackEntry*) { ++immediate; });
    spine->setAnimation(0, "jump", false);
    frames().steps(14);
    // Removed and destroyed in the frame whose update completes the animation.
    spine->schedule(
        "drop",
        [&](float) {
            // Detaching gives up the stage's reference while the Ptr still keeps the wrapper alive
            // for the call; clearing the Ptr then destroys it.
            spine->detach();
            spine = nullptr;
        },
        0, 1, 0);
    // The first of these frames completes jump. The other two give a deferred call that was not
    // dropped time to show up.
    frames().steps(3);
    // Proves that the completion did happen, so the 0 below means the deferred call was dropped
    // and not that nothing was ever queued.
    EXPECT_EQ(immediate, 1);
    EXPECT_EQ(deferred, 0);
}

TEST_F(SpineTest, DeferredStartAndEventNamesRunAtTheQueuesNextRun) {
    Spine* spine = Spine::create("hero", "");
    stage()->add(spine);
    std::vector<std::string> trace;
    spine->setStartListener([&](cc::TrackEntry* e) { trace.push_back("start " + e->motion->name); });
    spine->setEndListener([&](cc::TrackEntry* e) { trace.push_back("end " + e->motion->name); });
    spine->setEventNameListener(
        [&](cc::TrackEntry*, const char* name) { trace.push_back(std::string("event ") + name); });
    spine->setAnimation(0, "wave", false);
    EXPECT_TRUE(trace.empty());
    // Setting the animation queued the start call instead of making it, and nothing else is
    // waiting.
    EXPECT_EQ(engine::MainQueue::shared().pending(), 1u);
    frames().step();
    EXPECT_EQ(trace, std::vector<std::string>{"start wave"});
    frames().steps(14);  // past 0.2 s: the tick; boom is a sound and never arrives
    EXPECT_EQ(trace, (std::vector<std::string>{"start wave", "event tick"}));
    spine->setAnimation(0, "idle", true);
    frames().step();
    // The end of the replaced wave is the last thing recorded, so anything the start of idle adds
    // in that frame comes before it.
    EXPECT_EQ(trace.back(), "end wave");
    // An empty function removes a listener. The 20 frames below run wave past its tick at 0.2 s,
    // so a listener still in place would add a start or an event after "end idle".
    spine->setEventNameListener({});
    spine->setStartListener({});
    spine->setAnimation(0, "wave", true);
    frames().steps(20);
    EXPECT_EQ(trace.back(), "end idle");
}

TEST_F(SpineTest, AnimationsByReferenceLoopByTheirPlayState) {
    Spine* once = Spine::create(cc::AnimationID(0, 2, 0, true, cc::APS_ONCE));
    ASSERT_NE(once, nullptr);
    // The reference picks skeleton 0 and animation 2. With APS_ONCE it does not loop, while the
    // short form below loops by default.
    EXPECT_EQ(once->getAnimationName(nullptr), "jump");
    EXPECT_FALSE(once->getSkeletonAnimation()->current(0)->loop);
    Spine* looping = Spine::create(cc::AnimationID(0, 0));
    EXPECT_TRUE(looping->getSkeletonAnimation()->current(0)->loop);
    // An explicit loop argument wins over the play state of the reference.
    Spine* forced = Spine::create(cc::AnimationID(0, 0), false);
    EXPECT_FALSE(forced->getSkeletonAnimation()->current(0)->loop);
    EXPECT_EQ(looping->setAnimation(1, cc::AnimationID(0, 1, 0, true, cc::APS_ONCE))->motion->name, "wave");
    // The scene holds one skeleton, so a reference to skeleton 5, or 3 below, finds nothing and
    // yields null.
    EXPECT_EQ(looping->setAnimation(1, cc::AnimationID(5, 1)), nullptr);
    EXPECT_EQ(Spine::create(cc::AnimationID(3, 0)), nullptr);
    EXPECT_EQ(Spine::create("ghost", ""), nullptr);
    EXPECT_EQ(Spine::createWithAnimation(nullptr), nullptr);
}

TEST_F(SpineTest, DurationsNamesAndCounts) {
    Spine* spine = Spine::create("hero", "");
    EXPECT_EQ(spine->getAnimationName(nullptr), "");
    EXPECT_EQ(spine->getAnimationDuration(0), 0);
    cc::TrackEntry* wave = spine->setAnimation(0, "wave", false);
    EXPECT_FLOAT_EQ(spine->getAnimationDuration(wave), 0.5f);
    EXPECT_FLOAT_EQ(spine->getAnimationDuration(0), 0.5f);
    EXPECT_FLOAT_EQ(spine->getAnimationDuration("idle"), 1);
    EXPECT_EQ(spine->getAnimationDuration("none"), 0);
    EXPECT_EQ(spine->getAnimationName(wave), "wave");
    EXPECT_EQ(spine->getAnimationsCount(), 3);
    // The time of the event within wave, the same 0.2 s that the listener test steps past.
    EXPECT_FLOAT_EQ(spine->getEventTime(wave, "tick"), 0.2f);
    EXPECT_EQ(spine->getEventTime(wave, "none"), 0);
    EXPECT_EQ(spine->setAnimation(0, "none", true), nullptr);
    EXPECT_EQ(spine->addAnimation(0, "none", true, 0), nullptr);
    // The unknown names above returned null and left the running track alone.
    EXPECT_EQ(spine->getAnimationName(nullptr), "wave");
    spine->breakTrack(0);
    spine->setAnimation(1, "idle", true);
    spine->breakTrack(1);
    // Breaking a track clears its loop flag but keeps the entry, so current(1) is still there to
    // be read.
    EXPECT_FALSE(spine->getSkeletonAnimation()->current(1)->loop);
    spine->clearTracks();
    EXPECT_EQ(spine->getAnimationName(nullptr), "");
}

TEST_F(SpineTest, FlipsPausesAndTime) {
    Spine* spine = Spine::create("hero", "");
    // Set to 2 first to show that a flip overwrites the scale: it writes -1 or 1, and the 2 does
    // not come back when the flip is undone.
    spine->getSkeleton()->scaleX = 2;
    spine->setSkeletonFlipX(true);
    EXPECT_EQ(spine->getSkeletonFlipX(), -1);
    spine->setSkeletonFlipX(false);
    EXPECT_EQ(spine->getSkeletonFlipX(), 1);
    spine->setSkeletonFlipY(true);
    EXPECT_EQ(spine->getSkeleton()->scaleY, -1);
    stage()->add(spine);
    spine->setTimeScale(0.5f);
    EXPECT_EQ(spine->getTimeScale(), 0.5f);
    frames().steps(6);
    // 6 frames are 0.1 s, although the time scale is 0.5: getTime counts unscaled time.
    EXPECT_NEAR(spine->getTime(), 0.1, 1e-5);
    spine->pauseAnimation();
    frames().steps(6);
    EXPECT_NEAR(spine->getTime(), 0.1, 1e-5);
    spine->resumeAnimation();
    frames().steps(6);
    EXPECT_NEAR(spine->getTime(), 0.2, 1e-5);
    spine->setTime(0.3f);
    // setTime moves the clock on by its argument rather than to it: 0.2 + 0.3 = 0.5.
    EXPECT_NEAR(spine->getTime(), 0.5, 1e-5);
    EXPECT_TRUE(spine->setSkin("red"));
    EXPECT_FALSE(spine->setSkin("blue"));
}

TEST_F(SpineTest, SlotChildren) {
    Spine* spine = Spine::create("hero", "");
    spine->removeSlotChild("hand", true);  // no slot node yet: none is made
    EXPECT_EQ(spine->findSlotNode("hand"), nullptr);
    EXPECT_FALSE(spine->addSlotChild("hand", nullptr));
    // The hero has no slot "tail", so the child is refused.
    EXPECT_FALSE(spine->addSlotChild("tail", engine::Node::create()));
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    EXPECT_TRUE(spine->addSlotChild("hand", first));
    EXPECT_TRUE(spine->addSlotChild("hand", second));
    EXPECT_EQ(spine->getSlotNode("hand"), spine->findSlotNode("hand"));
    EXPECT_EQ(spine->getSlotChild("hand"), first);
    EXPECT_EQ(spine->getSlotChildren("hand").size(), 2u);
    // Takes the oldest child out of the slot and hands it over with a reference that the caller
    // must release; an empty slot gives null, as checked below.
    engine::Node* shifted = spine->shiftSlotChild("hand", false);
    ASSERT_EQ(shifted, first);
    EXPECT_EQ(shifted->parent(), nullptr);
    shifted->release();  // the reference the caller took
    spine->removeSlotChild("hand", true);
    EXPECT_TRUE(spine->getSlotChildren("hand").empty());
    EXPECT_EQ(spine->shiftSlotChild("hand", true), nullptr);
    // A slot that has been emptied takes children again.
    spine->addSlotChild("hand", engine::Node::create());
    spine->removeSlotAllChildren("hand", true);
    EXPECT_EQ(spine->getSlotChild("hand"), nullptr);
    EXPECT_TRUE(spine->getSlotChildren("tail").empty());
}

TEST_F(SpineTest, ClonesAndLookups) {
    Spine* spine = Spine::create("hero", "");
    Spine* copy = spine->clone();
    ASSERT_NE(copy, nullptr);
    // The clone owns a separate skeleton animation, so playing on one does not move the other.
    EXPECT_NE(copy->getSkeletonAnimation(), spine->getSkeletonAnimation());
    EXPECT_NE(spine->findAnimation("idle"), nullptr);
    EXPECT_NE(spine->findBone("arm"), nullptr);
    EXPECT_NE(spine->findSlot("hand"), nullptr);
    EXPECT_EQ(spine->findSkin("red")->name, "red");
    EXPECT_EQ(spine->findSoundEventData()->name, "boom");
    // An update by 0 brings the pose up to date without moving time on, before world positions are
    // read.
    spine->getSkeletonAnimation()->update(0);
    EXPECT_FLOAT_EQ(spine->getBoneWorldX("arm"), 20);
    // An unknown bone reads as 0, which a caller cannot tell from a bone that really stands at 0.
    EXPECT_EQ(spine->getBoneWorldX("tail"), 0);
    EXPECT_EQ(spine->getState(), &spine->getSkeletonAnimation()->tracks());
}

}  // namespace
