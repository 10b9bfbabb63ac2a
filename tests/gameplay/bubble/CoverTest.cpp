/*
 * Checks covers as they come out of Cover::create and BubbleUtils::createProperty: the single
 * sprite slot, cloning, and the skeleton clips that gates and fire covers start. Skeleton checks
 * go through a fake that records its calls as text, so expectations are strings such as "set 0
 * open_stand loop". Two pieces of shared state matter: the frame clock moves a gate on from its
 * change clip to its standing clip, and the engine's random generator picks where a fire loop
 * begins.
 */
#include <gtest/gtest.h>

#include "BubbleFixture.h"
#include "engine/services/random.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/bubble/FireCover.h"
#include "gameplay/bubble/FlipCover.h"

namespace bubbletest {
namespace {

class Covers : public BubbleTest {
protected:
    // Gives null for a null cover, for a cover without an animation and for a skeleton that is not
    // the fake, so a test can assert on the result before it reads the calls.
    static fakefx::FakeSkeleton* skeletonOf(Cover* cover) {
        return cover && cover->getAnimation()
                   ? dynamic_cast<fakefx::FakeSkeleton*>(cover->getAnimation()->getSkeletonAnimation())
                   : nullptr;
    }
};

TEST_F(Covers, APlainCoverHoldsOneSprite) {
    Cover* cover = Cover::create(9, 1);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getIndex(), 9);
    EXPECT_EQ(cover->getValue(), 1);
    EXPECT_EQ(cover->getSprite(), nullptr);
    engine::Sprite* first = engine::Sprite::withFrameName("bubbles/ice.png");
    engine::Sprite* second = engine::Sprite::withFrameName("bubbles/water.png");
    cover->setSprite(first);
    cover->setSprite(second);
    EXPECT_EQ(cover->getSprite(), second);
    EXPECT_EQ(cover->childCount(), 1u);
    EXPECT_EQ(first->parent(), nullptr);
    cover->setSprite(second);  // the same sprite again stays
    EXPECT_EQ(cover->childCount(), 1u);
    cover->setSprite(nullptr);
    EXPECT_EQ(cover->childCount(), 0u);
    // A second init overwrites the index and value set by create: 9 and 1 become 4 and 2.
    EXPECT_TRUE(cover->init(4, 2));
    EXPECT_EQ(cover->getIndex(), 4);
    EXPECT_EQ(cover->getValue(), 2);
}

TEST_F(Covers, ACloneIsAFreshCoverOfTheSameKind) {
    for (int index : {1, 3, 5, 8, 11}) {
        SCOPED_TRACE(index);
        Cover* cover = BubbleUtils::createProperty(index, 2);
        Cover* copy = cover->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, cover);
        // typeid on the dereferenced pointers compares the run-time types, so a clone that came
        // back as a plain Cover would fail here.
        EXPECT_EQ(typeid(*copy), typeid(*cover));
        EXPECT_EQ(copy->getIndex(), index);
        EXPECT_EQ(copy->getValue(), 2);
    }
}

TEST_F(Covers, AFlipGateStandsOpenOrClosedAndPlaysItsChange) {
    struct Case {
        int value;
        const char* stand;
    };
    // Value 1 alone stands open; 0, 2 and 3 all give the closed clip.
    for (const Case& c :
         {Case{1, "open_stand"}, Case{2, "close_stand"}, Case{3, "close_stand"}, Case{0, "close_stand"}}) {
        auto* gate = dynamic_cast<FlipCover*>(BubbleUtils::createProperty(11, c.value));
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(skeletonOf(gate)->calls,
                  std::vector<std::string>{std::string("set 0 ") + c.stand + " loop"})
            << c.value;
        EXPECT_EQ(skeletonOf(gate)->file, "gateball");
    }
    auto* gate = dynamic_cast<FlipCover*>(BubbleUtils::createProperty(11, 2));
    stage()->add(gate);
    gate->filp(1);
    EXPECT_EQ(skeletonOf(gate)->playing(), "open_show");
    EXPECT_FALSE(skeletonOf(gate)->playingLoops());
    frames().advance(0.5);
    EXPECT_EQ(skeletonOf(gate)->playing(), "open_stand");
    EXPECT_TRUE(skeletonOf(gate)->playingLoops());
    gate->filp(0);
    EXPECT_EQ(skeletonOf(gate)->playing(), "close_show");
    EXPECT_EQ(gate->getValue(), 2);  // the value it was made for
    EXPECT_EQ(FlipCover::clipName("stand", 1), "open_stand");
}

TEST_F(Covers, FireCoversStartTheirLoopAtTheirOwnRandomTime) {
    Cover* fire = BubbleUtils::createProperty(5, 1);
    ASSERT_NE(skeletonOf(fire), nullptr);
    EXPECT_EQ(skeletonOf(fire)->file, "fire_energy");
    const auto& calls = skeletonOf(fire)->calls;
    // Creation makes two calls: one sets the loop, the next moves it to its start time. The number
    // begins after the first five characters of that second text.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "set 0 stand loop");
    // A point of the 2 s clip drawn from the shared generator.
    const float t = std::stof(calls[1].substr(5));
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 2.0f);
    EXPECT_NEAR(skeletonOf(fire)->getTime(), t, 1e-4);

    Cover* copy = fire->clone();
    ASSERT_NE(skeletonOf(copy), nullptr);
    EXPECT_NE(skeletonOf(copy), skeletonOf(fire));
    EXPECT_NE(skeletonOf(copy)->getTime(), skeletonOf(fire)->getTime());  // its own draw
    EXPECT_GE(skeletonOf(copy)->getTime(), 0.0f);
    EXPECT_LT(skeletonOf(copy)->getTime(), 2.0f);

    // The same seed gives the same start.
    engine::seedRandom(7);
    const float a = skeletonOf(BubbleUtils::createProperty(5, 1))->getTime();
    // Seeding again rewinds the generator; without it the second cover would take the next number
    // of the sequence.
    engine::seedRandom(7);
    const float b = skeletonOf(BubbleUtils::createProperty(5, 1))->getTime();
    EXPECT_FLOAT_EQ(a, b);
}

TEST_F(Covers, AFireClipOfNoLengthStartsAtZero) {
    // This has to come before createProperty, because the start time is already set when that call
    // returns.
    skeletons.add("fire_energy", {});  // no "stand" clip: no entry, no duration
    Cover* fire = BubbleUtils::createProperty(5, 1);
    ASSERT_NE(skeletonOf(fire), nullptr);
    EXPECT_FLOAT_EQ(skeletonOf(fire)->getTime(), 0.0f);
}

}  // namespace
}  // namespace bubbletest
