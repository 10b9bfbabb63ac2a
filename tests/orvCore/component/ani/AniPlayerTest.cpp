// The wrapper and the player choice: creation by the files present, changes of animation in place
// and through the queue, and references without data.
#include "orvCore/component/ani/AniPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AniFixture.h"
#include "engine/core/queue.h"

namespace {

class AniPlayerTest : public anitest::AniTest {
protected:
    // Class ids: 0 "walk" (3 entries), 1 "jump" (2 frames, 1 entry), 2 "bones" (".sp" only),
    // 3 "ghost" (no file), 4 "empty" (an empty ".actor").
    void SetUp() override {
        // The base set-up comes first: it drops the managers left by an earlier test and writes
        // the images that the actors name.
        AniTest::SetUp();
        // The position in this list is the class id, so a new name belongs at the end; the tests
        // use the ids as plain numbers.
        scene({"walk", "jump", "bones", "ghost", "empty"});
        animwriter::ActorDoc walk = anitest::clip({1, 1, 1});
        // The box is given by its corners (1, 2) and (11, 22); the player reports it as origin and
        // size, (1, 2, 10, 20).
        walk.collisionBoxes.push_back({1, 2, 11, 22});
        actor("walk", walk);
        actor("jump", anitest::clip({1}, 2));
        // The length is given because a string built from the bare literal would end at the first
        // zero byte and leave the file empty.
        roots().writeResource("ANIMATION/bones.sp", std::string("\0\0\0\0", 4));
        roots().writeResource("ANIMATION/empty.actor", std::string());
    }
};

// The kind is judged by which file exists, not by whether it can be played: the empty ".actor"
// still counts as kind 1 although no player comes out of it.
TEST_F(AniPlayerTest, ReferencesWithoutDataGiveNoPlayer) {
    struct Case {
        const char* what;
        cc::AnimationID id;
        int kind;  // by the files present
    };
    for (const Case& c :
         {Case{"none", cc::AnimationID(), 0}, Case{"class -1", cc::AnimationID(-1, 0), 0},
          Case{"out of range", cc::AnimationID(9, 0), 0}, Case{"no file", cc::AnimationID(3, 0), 0},
          Case{"empty file", cc::AnimationID(4, 0), 1},
          Case{"skeletal, no skeleton file", cc::AnimationID(2, 0), 2}}) {
        EXPECT_EQ(cc::AniPlayer::create(c.id), nullptr) << c.what;
        EXPECT_EQ(cc::BaseAniPlayer::create(c.id), nullptr) << c.what;
        EXPECT_EQ(cc::BaseAniPlayer::getPlayerType(c.id), c.kind) << c.what;
    }
    EXPECT_EQ(cc::AniPlayer::create(nullptr), nullptr);
    // "ghost" is in the scene configuration but has no file, while "nobody" is not configured at
    // all; both lookups by name must end in null.
    EXPECT_EQ(cc::AniPlayer::create("ghost", 0, 0, true, cc::APS_LOOP, cc::APT_FORWARD), nullptr);
    EXPECT_EQ(cc::ClipAniPlayer::create("nobody", 0, 0, true, cc::APS_LOOP, cc::APT_FORWARD), nullptr);
}

TEST_F(AniPlayerTest, CreatesClipPlayersByClassIdOrName) {
    cc::AniPlayer* byId = cc::AniPlayer::create(cc::AnimationID(0, 0));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->getPlayerType(), cc::BaseAniPlayer::kClip);
    EXPECT_EQ(byId->childCount(), 1u);
    // Cascading is what lets a colour or opacity set on the wrapper reach the inner player, which
    // is its child.
    EXPECT_TRUE(byId->isCascadeColorEnabled());
    EXPECT_TRUE(byId->isCascadeOpacityEnabled());

    cc::AniPlayer* byName = cc::AniPlayer::create("jump", 0, 0, true, cc::APS_LOOP, cc::APT_FORWARD);
    ASSERT_NE(byName, nullptr);
    // The name was resolved to its place in the scene list, class id 1.
    EXPECT_EQ(byName->getAniPlayer()->getClassID(), 1);
    EXPECT_EQ(cc::BaseAniPlayer::getPlayerType(cc::AnimationID(1, 0)), cc::BaseAniPlayer::kClip);
}

TEST_F(AniPlayerTest, ForwardsToTheInnerPlayerOrDoesNothing) {
    cc::AniPlayer* player = cc::AniPlayer::create(cc::AnimationID(0, 0, 0, false, cc::APS_ONCE));
    cc::BaseAniPlayer* inner = player->getAniPlayer();
    EXPECT_EQ(player->getCollisionBox(), engine::Rect(1, 2, 10, 20));

    int overs = 0;
    player->setPlayOverFunction([&](void*) { ++overs; });
    // With three entries of duration 1 the updates move the clock to 1 and 2, the third finds the
    // end and reports it, and the fourth must not report again.
    for (int i = 0; i < 4; ++i)
        player->update(0);  // the owner's update steps an update-driven player
    EXPECT_EQ(inner->getSequenceID(), 2);
    EXPECT_EQ(overs, 1);

    player->setColor({10, 20, 30});
    EXPECT_EQ(inner->color(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(player->getColor(), (engine::Color3B{10, 20, 30}));
    player->setCustomBlendFunc(engine::Blend::additive());
    EXPECT_TRUE(inner->hasCustomBlend());

    // A wrapper whose inner player left for an actor without data.
    player->resetAnimation(cc::AnimationID(3, 0));
    // The wrapper is not on the stage and no frame is stepped here, so the queue is run by hand to
    // finish the change.
    engine::MainQueue::shared().drain();
    ASSERT_EQ(player->getAniPlayer(), nullptr);
    // From here on the wrapper has nothing to forward to: getters give neutral values, and the
    // setters and update below just have to return.
    EXPECT_EQ(player->getPlayerType(), 0);
    EXPECT_EQ(player->getColor(), engine::Color3B::white());
    EXPECT_EQ(player->getCollisionBox(), engine::Rect());
    player->setPlayOverFunction([](void*) {});
    player->setEventNameListener([](const char*) {});
    player->setCustomBlendFunc(engine::Blend::additive());
    player->update(0);
    EXPECT_EQ(player->clone(false), nullptr);
}

TEST_F(AniPlayerTest, ResetAnimationInPlaceKeepsThePlayerAndItsPool) {
    cc::AniPlayer* player = cc::AniPlayer::create(cc::AnimationID(0, 0, 0, false));
    cc::BaseAniPlayer* inner = player->getAniPlayer();
    // A copy of the sprite pointers; comparing it later shows that the sprites themselves were
    // kept, not replaced by equal ones.
    const std::vector<cc::SpriteEx*> pool = inner->getPartSprites();
    player->update(0);
    player->update(0);

    player->resetAnimation(cc::AnimationID(0, 0, 2, false, cc::APS_ONCE));  // same data: at once
    EXPECT_EQ(player->getAniPlayer(), inner);
    EXPECT_EQ(inner->getSequenceID(), 2);
    EXPECT_EQ(inner->getPlayState(), cc::APS_ONCE);
    EXPECT_EQ(inner->getPartSprites(), pool);
    // Nothing was posted, so the new state above did not depend on a queue run.
    EXPECT_EQ(engine::MainQueue::shared().pending(), 0u);
    // Sprites are rebuilt during an update, so the picture is read after one: frame 2 is 12 wide,
    // and 12 - 10 = 2.
    player->update(0);
    EXPECT_EQ(frameShown(inner), 2);
}

TEST_F(AniPlayerTest, ResetAnimationToOtherDataWaitsForTheQueue) {
    cc::AniPlayer* player = cc::AniPlayer::create(cc::AnimationID(0, 0, 0, true));
    stage()->add(player);
    cc::BaseAniPlayer* inner = player->getAniPlayer();
    frames().step();
    // Holding the old data keeps its address from being reused, so the later comparison of
    // pointers cannot match by chance.
    const std::shared_ptr<cc::AnimationData> walk = inner->getAnimationData();

    // Posted from a scheduled update, the change runs in the same frame, after the updates and before
    // the drawing: the frame drawn already shows the new animation.
    bool posted = false;
    player->schedule(
        "swap",
        [&](float) {
            // The callback stays scheduled, so the flag keeps a later run from posting the change
            // again.
            if (posted) return;
            posted = true;
            player->resetAnimation(cc::AnimationID(1, 0, 0, true));
            EXPECT_EQ(inner->getAnimationData(), walk);  // the old animation plays until the queue runs
            EXPECT_EQ(inner->getClassID(), 0);
        },
        0.0);
    frames().step();
    EXPECT_EQ(player->getAniPlayer(), inner);  // the same kind changes in place
    EXPECT_EQ(inner->getClassID(), 1);
    EXPECT_NE(inner->getAnimationData(), walk);
    EXPECT_EQ(inner->getPartSprites().size(), 1u);
    EXPECT_EQ(frameShown(inner), 0);
}

TEST_F(AniPlayerTest, ADeferredChangeForAGonePlayerDoesNothing) {
    {
        // The player is on no stage and in no Ptr, so the end of this scope releases it while its
        // change is still queued.
        engine::ReleasePool::Scope scope;  // the player ends with the block
        cc::ClipAniPlayer* player = cc::ClipAniPlayer::create(cc::AnimationID(0, 0));
        player->resetAnimation(cc::AnimationID(1, 0));
    }
    // The entry outlives its player, so running it has to notice that the player is gone instead
    // of reaching into it.
    EXPECT_EQ(engine::MainQueue::shared().pending(), 1u);
    frames().step();
    EXPECT_EQ(engine::MainQueue::shared().pending(), 0u);
}

TEST_F(AniPlayerTest, ResetAnimationToAnotherKindSwapsThePlayerAtTheQueue) {
    cc::AniPlayer* player = cc::AniPlayer::create(cc::AnimationID(0, 0));
    stage()->add(player);
    cc::BaseAniPlayer* old = player->getAniPlayer();

    player->resetAnimation(cc::AnimationID(3, 0));  // no data: kind 0
    // The wrapper lets go of the inner player at once, though the node remains its child until the
    // queue runs; code that asks for the inner player in between must expect null.
    EXPECT_EQ(player->getAniPlayer(), nullptr);
    ASSERT_EQ(player->childCount(), 1u);  // the old one, hidden, until the queue runs
    EXPECT_EQ(player->children()[0], old);
    // The old pointer is last used here, as the step below takes the node out of the child list.
    EXPECT_FALSE(old->isVisible());
    frames().step();
    EXPECT_EQ(player->childCount(), 0u);

    player->resetAnimation(cc::AnimationID(1, 0));  // without an inner player: a new one at once
    ASSERT_NE(player->getAniPlayer(), nullptr);
    EXPECT_EQ(player->getAniPlayer()->getClassID(), 1);
    EXPECT_EQ(player->childCount(), 1u);
}

TEST_F(AniPlayerTest, CloneCopiesLooksAndGivesAnIndependentPlayer) {
    cc::AniPlayer* player =
        cc::AniPlayer::create(cc::AnimationID(0, 0, 1, false, cc::APS_ONCE, cc::APT_BACKWARD));
    // Wrapper and inner player get different scales and rotations, so a clone that mixed up the
    // two levels would fail.
    player->setScale(2.0f);
    player->setRotation(30);
    cc::BaseAniPlayer* inner = player->getAniPlayer();
    inner->setFlippedX(true);
    inner->setSuitChange(0, 1);
    inner->setRotation(15);
    inner->setScaleX(3);

    cc::AniPlayer* copy = player->clone(true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->scaleX(), 2.0f);
    EXPECT_EQ(copy->scaleY(), 2.0f);
    EXPECT_EQ(copy->rotation(), 30);
    cc::BaseAniPlayer* twin = copy->getAniPlayer();
    ASSERT_NE(twin, inner);
    // The animation data is shared between the two, while the sprites compared below are the
    // twin's own.
    EXPECT_EQ(twin->getAnimationData(), inner->getAnimationData());
    EXPECT_EQ(twin->getSequenceID(), 1);
    EXPECT_EQ(twin->getPlayState(), cc::APS_ONCE);
    EXPECT_EQ(twin->getPlayType(), cc::APT_BACKWARD);
    EXPECT_TRUE(twin->isFlippedX());
    EXPECT_FALSE(twin->isSelfUpdate());
    EXPECT_EQ(twin->getSuitChangeID(0), 1);
    EXPECT_EQ(twin->rotation(), 15);
    EXPECT_EQ(twin->scaleX(), 3);
    EXPECT_NE(twin->getPartSprites(), inner->getPartSprites());

    // Playing backward, the twin moves from entry 1 to 0; the original must stay at 1.
    twin->update(0);
    EXPECT_EQ(inner->getSequenceID(), 1);  // independent clocks
}

TEST_F(AniPlayerTest, TheLanguageLookupReachesAClipPlayer) {
    cc::AniPlayer* player = cc::AniPlayer::create(cc::AnimationID(0, 0, 0, false));
    int asked = 0;
    // The lookup hands the path back unchanged, so the test is about being asked. Frame 0 has one
    // part with one image, hence one question.
    player->setCheckI18nFunc(
        [&](const std::string& path) {
            ++asked;
            return path;
        },
        "skin");
    player->update(0);
    EXPECT_EQ(asked, 1);
}

TEST_F(AniPlayerTest, SkeletalActorsUseTheInstalledSkeletalCreators) {
    int asked = 0;
    // Just the first of the two creators is filled. It returns null, so the wrapper has no player
    // to hold and is not made either.
    cc::BaseAniPlayer::setSkeletalCreators(
        {[&](int classId, int, int, bool, cc::AniPlayState, cc::AniPlayType) -> cc::BaseAniPlayer* {
             ++asked;
             EXPECT_EQ(classId, 2);
             return nullptr;
         },
         {}});
    EXPECT_EQ(cc::BaseAniPlayer::getPlayerType(cc::AnimationID(2, 0)), cc::BaseAniPlayer::kSkeletal);
    EXPECT_EQ(cc::AniPlayer::create(cc::AnimationID(2, 0)), nullptr);
    EXPECT_EQ(cc::AniPlayer::create("bones", 0, 0, true, cc::APS_LOOP, cc::APT_FORWARD), nullptr);
    // Two creations were tried, by class id and by name, but the filled creator was asked once.
    EXPECT_EQ(asked, 1);
    // The creator refers to the local counter, so it must be removed before the test returns.
    // Without creators the ".sp" file no longer counts, and the kind falls to 0.
    cc::BaseAniPlayer::setSkeletalCreators({});
    EXPECT_EQ(cc::BaseAniPlayer::getPlayerType(cc::AnimationID(2, 0)), 0);
}

}  // namespace
