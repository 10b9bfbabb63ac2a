/*
 * Checks how bubbles of different kinds die: which parts they hide, which sounds, skeletons and
 * effect groups they ask for, and how many frames pass before they leave the stage. A table of
 * kinds drives the two broad tests. For each row, prepared() puts a bubble on stage and empties
 * the request logs, die() runs, and framesUntilGone() steps the clock and counts. The logs live in
 * the fixture and the audio service, so they have to be cleared after set-up and before the death
 * being measured. The remaining tests take assets away, give normal bubbles a cause of death, or
 * detach a bubble while it is dying.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BubbleFixture.h"
#include "gameplay/bubble/BigBombBubble.h"
#include "gameplay/bubble/NormalBubble.h"

namespace bubbletest {
namespace {

// Frames at 1/60 s: a 0.5 s death clip completes in frame 30 and its deferred completion queues the
// removal, which runs in frame 31; a 0.25 s group ends in frame 15 and the bubble leaves in that
// frame's queue run; a plain death leaves in the next frame.
constexpr int kClipFrames = 31;
constexpr int kGroupFrames = 15;
constexpr int kPlainFrames = 1;
// Cannot be mistaken for a real result of framesUntilGone(), whose counts start at 1.
constexpr int kNever = -1;

// One bit per part, so a set of parts fits in one number: kMain | kAnim is 3, and kAll is 1 + 2 +
// 4 + 8 = 15.
enum Hidden : unsigned { kMain = 1, kAnim = 2, kProps = 4, kMask = 8, kAll = 15 };

// Expected course of one kind's death when its assets are present. The test without assets reuses
// hidden and sounds as they stand, and reads skeleton to tell which kinds get stuck.
struct DeathCase {
    const char* what;
    // A maker instead of a finished bubble: the table is built once and serves two tests, and each
    // of them needs a fresh bubble of its own.
    std::function<Bubble*()> make;
    // May name a part the bubble does not have; the tests cut it down with present() before
    // comparing.
    unsigned hidden;
    std::vector<std::string> sounds;
    const char* skeleton;  // the death skeleton; null: none
    // The clip the death skeleton has to start, once and not looping; it is read only when
    // skeleton is set.
    const char* clip;
    std::vector<std::string> groups;  // effect groups asked for
    // Counted from the first step after die(), so 1 means gone in the very next frame.
    int framesToLeave;
};

// The id is captured by value because the returned function outlives this call.
std::function<Bubble*()> ofType(int type) {
    return [type] { return BubbleUtils::createBubble(type, 0, 0); };
}

// A function-local static is filled at the first call and then shared, so callers must treat the
// rows as read-only.
const std::vector<DeathCase>& deathCases() {
    static const std::vector<DeathCase> cases = {
        {"rock", ofType(9), 0, {}, nullptr, nullptr, {}, kPlainFrames},
        {"normal", ofType(3), 0, {}, nullptr, nullptr, {}, kPlainFrames},
        {"black hole", ofType(12), 0, {}, nullptr, nullptr, {}, kPlainFrames},
        {"fire ball", ofType(201), 0, {}, nullptr, nullptr, {}, kPlainFrames},
        {"bomb", ofType(200), kMain, {}, "bomb_dead", "bomb_dead", {}, kClipFrames},
        {"cloud",
         ofType(13),
         kMain | kAnim,
         {"sounds/cloud_hit.mp3"},
         nullptr,
         nullptr,
         {"dead_cloud"},
         kGroupFrames},
        {"ink pot",
         ofType(36),
         kAll,
         {"sounds/colorball.mp3"},
         "ball_effect_1",
         "ranseqiu_boom",
         {"ranseqiu_boom"},
         kClipFrames},
        {"lava",
         ofType(14),
         kAll,
         {"sounds/battle_bomb_die.mp3"},
         "ball_effect",
         "zhadanqiu_boom",
         {"zhadanqiu_boom"},
         kClipFrames},
        {"lightning", ofType(202), kAll, {}, "lightningball", "dead", {}, kClipFrames},
        {"rainbow",
         ofType(16),
         kMain | kAnim,
         {"sounds/colorball.mp3"},
         "ball_effect",
         "ranseqiu_boom",
         {"ranseqiu_boom"},
         kClipFrames},
        {"single colour",
         ofType(15),
         kMain | kAnim,
         {"sounds/colorball.mp3"},
         "ball_effect",
         "ranseqiu_boom",
         {"ranseqiu_boom"},
         kClipFrames},
        {"slime bomb",
         ofType(27),
         kAll,
         {"sounds/slimebomb.mp3"},
         "ball_effect",
         "slimebomb_bomb",
         {},
         kClipFrames},
        {"add-step", ofType(40), kAll, {}, nullptr, nullptr, {}, kPlainFrames},
        {"big bomb",
         [] { return static_cast<Bubble*>(BigBombBubble::create(0, 0, 0)); },
         kAll,
         {},
         "bomb_dead",
         "bomb2_dead",
         {},
         kClipFrames},
    };
    return cases;
}

class BubbleDeath : public BubbleTest {
protected:
    // A bubble on stage with an ice overlay and its mask shown, one frame after entering.
    Bubble* prepared(const std::function<Bubble*()>& make) {
        Bubble* bubble = place(make());
        // Null is handed on so that the ASSERT_NE of a table test reports it under the row's name.
        if (!bubble) return nullptr;
        // A tag other than -1, so that reading -1 after die() proves that the death cleared it.
        // The test without assets also looks the bubble up by this number.
        bubble->setTag(40000);
        bubble->addPropertySprite(BubbleUtils::createProperty(9, 1), 9, 1, 0);
        bubble->showMask();
        frames().step();
        // Making an animated bubble already requests its looks: lava asks for "ball_effect" once
        // for standing and again for dying. With the logs emptied here, the tests can compare them
        // for exact equality with what the death alone asks for.
        skeletons.requested.clear();
        effects.requested.clear();
        engine::Audio::clearLog();
        return bubble;
    }

    // A missing picture or animation counts as not hidden. The overlay container and the mask are
    // read without a null check, so the bubble must have both.
    static unsigned hiddenParts(const Bubble* b) {
        unsigned hidden = 0;
        if (b->getMainSprite() && !b->getMainSprite()->isVisible()) hidden |= kMain;
        if (b->getAnimation() && !b->getAnimation()->isVisible()) hidden |= kAnim;
        if (!b->getPropertyNode()->isVisible()) hidden |= kProps;
        if (!b->getMaskSprite()->isVisible()) hidden |= kMask;
        return hidden;
    }

    // The cloud has an animation but no main sprite, which gives 2 + 4 + 8 = 14. Its table entry 3
    // then becomes 3 & 14 = 2: only the animation can be seen to hide.
    static unsigned present(const Bubble* b) {
        return (b->getMainSprite() ? kMain : 0) | (b->getAnimation() ? kAnim : 0) | kProps | kMask;
    }

    // Steps until the bubble has left the stage; the number of frames, or kNever within `limit`.
    int framesUntilGone(const Bubble* bubble, int limit = 120) {
        // The weak pointer watches the bubble without keeping it alive, which would falsify the
        // count.
        std::weak_ptr<void> alive = bubble->aliveToken();
        for (int n = 1; n <= limit; ++n) {
            frames().step();
            // The order of the two tests matters: an expired token means the bubble is destroyed,
            // and the short circuit then keeps parent() from being called on it.
            if (alive.expired() || bubble->parent() != stage()) return n;
        }
        // The default limit of 120 frames is 2 s, four times the length of a 0.5 s death clip.
        return kNever;
    }
};

TEST_F(BubbleDeath, EachKindHidesPlaysAndLeavesAsItsTableSays) {
    for (const DeathCase& c : deathCases()) {
        SCOPED_TRACE(c.what);
        Bubble* bubble = prepared(c.make);
        ASSERT_NE(bubble, nullptr);
        bubble->die();
        // Checked before a frame is stepped: the tag goes within die() itself, while the bubble is
        // still on stage.
        EXPECT_EQ(bubble->tag(), -1);
        EXPECT_EQ(hiddenParts(bubble), c.hidden & present(bubble));
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(effects.requested, c.groups);
        if (c.skeleton) {
            EXPECT_EQ(skeletons.requested, std::vector<std::string>{c.skeleton});
            cc::Spine* death = nullptr;
            // A bubble with animated looks now has two spines as children. The one that
            // getAnimation() returns is passed over, and what remains is the death skeleton.
            for (engine::Node* child : bubble->children())
                if (auto* spine = dynamic_cast<cc::Spine*>(child); spine && spine != bubble->getAnimation())
                    death = spine;
            ASSERT_NE(death, nullptr);
            EXPECT_EQ(death->z(), 10);
            EXPECT_EQ(death->position(), engine::Vec2(0, 0));
            auto* skeleton = dynamic_cast<fakefx::FakeSkeleton*>(death->getSkeletonAnimation());
            ASSERT_NE(skeleton, nullptr);
            // The log must hold this single call. Playing once matters, since the end of the clip
            // is what sets off the removal.
            EXPECT_EQ(skeleton->calls, std::vector<std::string>{std::string("set 0 ") + c.clip + " once"});
        } else {
            EXPECT_TRUE(skeletons.requested.empty());
        }
        for (const std::string& group : c.groups) {
            auto* effect = bubble->childByName<cc::ParticleGroup>(group);
            ASSERT_NE(effect, nullptr) << group;
            EXPECT_EQ(effect->z(), 10);
        }
        // Lava has both a group of 15 frames and a clip that takes 31, and it leaves after 31: the
        // skeleton decides when both are there.
        EXPECT_EQ(framesUntilGone(bubble), c.framesToLeave);
        frames().step();  // the release pool lets it go
    }
}

// With an empty loader and builder no skeleton or group can be made. Hiding, sounds and the lost
// tag stay as in the table, but the timing changes: the cloud, which has just a group, leaves
// after 1 frame instead of 15.
TEST_F(BubbleDeath, WithoutEffectAssetsAnimatedDeathsStayAndParticleDeathsLeave) {
    cc::SkeletonAnimation::setLoader({});
    cc::ExtendParticleDataManager::getInstance()->setGroupBuilder({});
    for (const DeathCase& c : deathCases()) {
        SCOPED_TRACE(c.what);
        Bubble* bubble = prepared(c.make);
        ASSERT_NE(bubble, nullptr);
        bubble->die();
        EXPECT_EQ(bubble->tag(), -1);
        EXPECT_EQ(hiddenParts(bubble), c.hidden & present(bubble));
        EXPECT_EQ(sounds(), c.sounds);
        // A death that waits for its skeleton never ends: the bubble stays, hidden and untagged.
        const int expected = c.skeleton ? kNever : kPlainFrames;
        EXPECT_EQ(framesUntilGone(bubble), expected);
        if (expected == kNever) {
            EXPECT_EQ(bubble->tag(), -1);
            // The bubble is still a child of the stage, yet a lookup by its old tag no longer
            // finds it.
            EXPECT_EQ(stage()->childByTag(40000), nullptr);
            // A stuck bubble has to be taken off by hand, or it would still be on stage during the
            // following rows.
            bubble->detach(true);
        }
        frames().step();
    }
}

// Lava asks for a group and a skeleton. The failed group request is still logged, and the clip
// alone brings the removal in frame 31.
TEST_F(BubbleDeath, AMissingGroupAloneLeavesTheSkeletonToEndTheDeath) {
    effects.remove("zhadanqiu_boom");
    Bubble* lava = prepared(ofType(14));
    lava->die();
    EXPECT_EQ(effects.requested, std::vector<std::string>{"zhadanqiu_boom"});
    EXPECT_EQ(framesUntilGone(lava), kClipFrames);
}

TEST_F(BubbleDeath, ADeathClipTheSkeletonLacksNeverEnds) {
    // The skeleton file can still be loaded, but it has no clip called "bomb_dead", so no
    // completion arrives to queue the removal.
    skeletons.add("bomb_dead", {{"bomb2_stand", 1.0f}});
    Bubble* bomb = prepared(ofType(200));
    bomb->die();
    // 90 frames are 1.5 s, three times what the clip would have needed.
    EXPECT_EQ(framesUntilGone(bomb, 90), kNever);
    bomb->detach(true);
}

struct CauseCase {
    int type;
    int cause;
    const char* group;  // null: a plain death
};

// Cause 0 picks the group by colour, while causes 1 and 2 replace it whatever the colour: type 4
// gives "dead_yellow" for cause 0 and "dead_fireball" for cause 1. Grey has no group for cause 0,
// so it hides its parts but leaves in the next frame.
TEST_F(BubbleDeath, NormalBubblesDieByTheirCause) {
    // The group names are lookup keys and have to match the fixture's list letter for letter,
    // spelling included.
    const CauseCase cases[] = {
        {1, 0, "dead_blue"},     {2, 0, "dead_pruple"}, {3, 0, "dead_skyblue"}, {4, 0, "dead_yellow"},
        {5, 0, "dead_green"},    {6, 0, "dead_red"},    {7, 0, nullptr},        {4, 1, "dead_fireball"},
        {7, 1, "dead_fireball"}, {2, 2, "dead_lave"},   {6, 3, nullptr},        {6, -1, nullptr},
    };
    for (const CauseCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " cause " + std::to_string(c.cause));
        auto* bubble = dynamic_cast<NormalBubble*>(prepared(ofType(c.type)));
        ASSERT_NE(bubble, nullptr);
        bubble->dieBy(c.cause);
        EXPECT_EQ(bubble->tag(), -1);
        // Causes 3 and -1 lie just outside this range on either side; they give a plain death with
        // the parts left visible.
        const bool known = c.cause >= 0 && c.cause <= 2;
        // Matching, fire ball and lava hide the picture, overlays and mask (grey too); others hide nothing.
        EXPECT_EQ(hiddenParts(bubble), known ? unsigned(kMain | kProps | kMask) : 0u);
        EXPECT_EQ(effects.requested,
                  c.group ? std::vector<std::string>{c.group} : std::vector<std::string>{});
        if (c.group) {
            auto* effect = bubble->childByName<cc::ParticleGroup>(c.group);
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->z(), 10);
            EXPECT_EQ(effect->position(), engine::Vec2(0, 0));
        }
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(framesUntilGone(bubble), c.group ? kGroupFrames : kPlainFrames);
        frames().step();
    }
}

// The removal must not wait for an effect that could not be made: 15 frames shrink to 1.
TEST_F(BubbleDeath, ANormalBubbleWithoutItsGroupLeavesAtOnce) {
    cc::ExtendParticleDataManager::getInstance()->setGroupBuilder({});
    auto* red = dynamic_cast<NormalBubble*>(prepared(ofType(6)));
    red->dieBy(0);
    EXPECT_EQ(framesUntilGone(red), kPlainFrames);
}

TEST_F(BubbleDeath, ADyingBubbleTakenAwayBeforeItsEffectEndsIsLeftAlone) {
    std::weak_ptr<void> alive;
    {
        Bubble* bomb = prepared(ofType(200));
        Bubble* cloud = prepared(ofType(13));
        // Taken while the bomb is surely alive, because the raw pointer may dangle by the time of
        // the check.
        alive = bomb->aliveToken();
        bomb->die();
        cloud->die();
        // Both leave with cleanup at once: their effects stop and never call back.
        bomb->detach(true);
        cloud->detach(true);
    }
    // One second is past both the 0.25 s group and the 0.5 s clip, so a late callback would have
    // shown itself by now.
    frames().advance(1.0);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(stage()->childCount(), 0u);
}

}  // namespace
}  // namespace bubbletest
