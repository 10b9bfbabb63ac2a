// The clip player's clock: which entry and frame each step shows, and when the end is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AniFixture.h"

namespace {

using cc::AniPlayState;
using cc::AniPlayType;

// One row of the clock table. The four lists at the end run in parallel, one element per step, and
// must have equal lengths: the test counts its steps by the sequences and uses the same index in
// the others.
struct ClockCase {
    const char* name;
    AniPlayState state;
    AniPlayType type;
    std::vector<int> durations;
    int start;  // the reference's sequence id
    // Added once to the first entry's time. With durations 1, 1 and an extra of 2, entry 0 lasts 3
    // updates and entry 1 still lasts 1, so the clock reads 0, 0, 1, 0.
    int extra = 0;
    // Multiplies the durations: at 2.0 an entry of duration 1 lasts two updates, which gives 0, 1,
    // 1, 0 for a loop of two.
    float unit = 1.0f;
    // After each step: the sequence id, the frame shown, play-over calls so far, frame dirty.
    std::vector<int> sequences;
    // Trails the sequence id by one step where the clock moves. For durations 2, 1, 3 the second
    // step sets the clock to entry 1 but still shows frame 0; frame 1 appears on the third.
    std::vector<int> frames;
    // A running total, so the play states differ visibly: APS_ONCE reports the end one time (0, 1,
    // 1, 1), APS_HOLD on every update (1, 2, 3), and APS_LOOP does not report when it wraps.
    std::vector<int> playOvers;
    // 1 where the step left a move that the sprites do not show yet. A loop of one entry wraps
    // onto itself and stays at 0.
    std::vector<int> dirty;
};

class ClipClock : public anitest::AniTest, public testing::WithParamInterface<ClockCase> {};

// Plays one row: builds an actor from its durations, updates the player once per expected element
// and compares clock, picture, reports and dirty flag after each update. The messages carry the
// row's name and a step number counted from 1.
TEST_P(ClipClock, StepsThroughTheAction) {
    const ClockCase& c = GetParam();
    scene({"clock"});
    actor("clock", anitest::clip(c.durations));
    // This setting is global and outlives the player; the fixture's tear-down puts it back to 1.
    cc::GlobleConfig::getInstance()->clipAnimationTimeFactor = c.unit;
    engine::Ptr<cc::ClipAniPlayer> player = updateDriven(c.state, c.type, c.start);
    ASSERT_TRUE(player);
    int calls = 0;
    std::vector<void*> pointers;
    // The pointers are collected and checked after the loop; a clip player passes null to its
    // play-over function.
    player->setPlayOverFunction([&](void* p) {
        ++calls;
        pointers.push_back(p);
    });
    if (c.extra) player->setExDuration(c.extra);

    for (size_t i = 0; i < c.sequences.size(); ++i) {
        // One call is one tick of the clock whatever time is passed: other tests here pass 0 and
        // move just the same.
        player->update(1.0f / 60);
        EXPECT_EQ(player->getSequenceID(), c.sequences[i]) << c.name << " step " << i + 1;
        // For a start past the action, such as 7 with two entries, the sequence id stays 7 while
        // the picture falls back to frame 0.
        EXPECT_EQ(frameShown(player), c.frames[i]) << c.name << " step " << i + 1;
        EXPECT_EQ(calls, c.playOvers[i]) << c.name << " step " << i + 1;
        EXPECT_EQ(player->isFrameDirty(), c.dirty[i] != 0) << c.name << " step " << i + 1;
    }
    for (void* p : pointers)
        EXPECT_EQ(p, nullptr) << c.name;
}

// A new frame shows from the step after the clock moved: the rebuild runs before the advance.
INSTANTIATE_TEST_SUITE_P(Table, ClipClock,
                         testing::Values(ClockCase{"forward loop 2,1,3",
                                                   cc::APS_LOOP,
                                                   cc::APT_FORWARD,
                                                   {2, 1, 3},
                                                   0,
                                                   0,
                                                   1.0f,
                                                   {0, 1, 2, 2, 2, 0},
                                                   {0, 0, 1, 2, 2, 2},
                                                   {0, 0, 0, 0, 0, 0},
                                                   {0, 1, 1, 0, 0, 1}},
                                         ClockCase{"forward loop of one entry",
                                                   cc::APS_LOOP,
                                                   cc::APT_FORWARD,
                                                   {1},
                                                   0,
                                                   0,
                                                   1.0f,
                                                   {0, 0, 0},
                                                   {0, 0, 0},
                                                   {0, 0, 0},
                                                   {0, 0, 0}},
                                         ClockCase{"forward once",
                                                   cc::APS_ONCE,
                                                   cc::APT_FORWARD,
                                                   {1, 1},
                                                   0,
                                                   0,
                                                   1.0f,
                                                   {1, 1, 1, 1},
                                                   {0, 1, 1, 1},
                                                   {0, 1, 1, 1},
                                                   {1, 0, 0, 0}},
                                         ClockCase{"backward once from the last",
                                                   cc::APS_ONCE,
                                                   cc::APT_BACKWARD,
                                                   {1, 1, 1},
                                                   2,
                                                   0,
                                                   1.0f,
                                                   {1, 0, 0, 0},
                                                   {2, 1, 0, 0},
                                                   {0, 0, 1, 1},
                                                   {1, 1, 0, 0}},
                                         ClockCase{"backward loop wraps",
                                                   cc::APS_LOOP,
                                                   cc::APT_BACKWARD,
                                                   {1, 1},
                                                   1,
                                                   0,
                                                   1.0f,
                                                   {0, 1, 0},
                                                   {1, 0, 1},
                                                   {0, 0, 0},
                                                   {1, 1, 1}},
                                         ClockCase{"hold on entry 2",
                                                   cc::APS_HOLD,
                                                   cc::APT_FORWARD,
                                                   {1, 1, 1},
                                                   2,
                                                   0,
                                                   1.0f,
                                                   {2, 2, 2},
                                                   {2, 2, 2},
                                                   {1, 2, 3},
                                                   {0, 0, 0}},
                                         ClockCase{"extra duration delays the first move",
                                                   cc::APS_LOOP,
                                                   cc::APT_FORWARD,
                                                   {1, 1},
                                                   0,
                                                   2,
                                                   1.0f,
                                                   {0, 0, 1, 0},
                                                   {0, 0, 0, 1},
                                                   {0, 0, 0, 0},
                                                   {0, 0, 1, 1}},
                                         ClockCase{"the frame-time unit scales durations",
                                                   cc::APS_LOOP,
                                                   cc::APT_FORWARD,
                                                   {1, 1},
                                                   0,
                                                   0,
                                                   2.0f,
                                                   {0, 1, 1, 0},
                                                   {0, 0, 1, 1},
                                                   {0, 0, 0, 0},
                                                   {0, 1, 0, 1}},
                                         ClockCase{"a start past the action shows frame 0",
                                                   cc::APS_HOLD,
                                                   cc::APT_FORWARD,
                                                   {1, 1},
                                                   7,
                                                   0,
                                                   1.0f,
                                                   {7, 7},
                                                   {0, 0},
                                                   {1, 2},
                                                   {0, 0}}),
                         [](const testing::TestParamInfo<ClockCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "forward loop 2,1,3" becomes "forward_loop_2_1_3". Two rows whose
                             // names differ just in punctuation would end up with the same name,
                             // which the test library refuses.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// For tests that need their own steps instead of a row of the table.
class ClipPlayerClock : public anitest::AniTest {};

TEST_F(ClipPlayerClock, SetActionIdRestartsOnlyWhenForcedOrChanged) {
    scene({"clock"});
    animwriter::ActorDoc doc = anitest::clip({1, 1, 1});
    // The second action is a copy of the first, so both have three entries and a restart can be
    // told from the ids and the clock, not from the pictures.
    doc.actions.push_back(doc.actions[0]);
    actor("clock", doc);
    engine::Ptr<cc::ClipAniPlayer> player = updateDriven(cc::APS_ONCE, cc::APT_FORWARD);
    // Two updates reach entry 2 and the third reports the end. The assertions that follow make
    // sure of this state, as the restarts below would prove nothing without it.
    for (int i = 0; i < 3; ++i)
        player->update(0);
    ASSERT_TRUE(player->isPlayOverReported());
    ASSERT_EQ(player->getSequenceID(), 2);

    player->setActionID(0, false, 0);  // the same action, not forced: nothing changes
    EXPECT_EQ(player->getSequenceID(), 2);
    EXPECT_TRUE(player->isPlayOverReported());

    // Forced, the same action starts over: the clock returns to 0, the end may be reported anew,
    // and the picture is marked for rebuilding.
    player->setActionID(0, true, 0);
    EXPECT_EQ(player->getSequenceID(), 0);
    EXPECT_FALSE(player->isPlayOverReported());
    EXPECT_TRUE(player->isFrameDirty());

    player->setPlayType(cc::APT_BACKWARD, false);
    // The last argument is 0 as before, yet the backward player starts at entry 2, the last of
    // three.
    player->setActionID(1, false, 0);  // another action: restarts at its last entry when backward
    EXPECT_EQ(player->getSequenceID(), 2);
    EXPECT_EQ(player->getResetActionID(), 1);
    // The reset action was 1 just above. The forced call must move it back to 0, or the reset that
    // follows would bring action 1 back.
    player->setActionID(0, true, 0);
    player->reset();
    EXPECT_EQ(player->getActionID(), 0);
}

TEST_F(ClipPlayerClock, SelfUpdatingPlayersStepWhenDrawnOthersWhenUpdated) {
    scene({"clock"});
    // Eight entries leave room for the steps below, so no wrap to 0 can hide a missing or
    // additional one.
    actor("clock", anitest::clip({1, 1, 1, 1, 1, 1, 1, 1}));
    cc::ClipAniPlayer* drawn = cc::ClipAniPlayer::create(cc::AnimationID(0, 0, 0, true));
    cc::ClipAniPlayer* updated = cc::ClipAniPlayer::create(cc::AnimationID(0, 0, 0, false));
    stage()->add(drawn);
    stage()->add(updated);

    frames().steps(3);
    EXPECT_EQ(drawn->getSequenceID(), 3);  // one step per visit
    // Being on the stage and drawn does not move this player; its owner has to call update.
    EXPECT_EQ(updated->getSequenceID(), 0);

    updated->update(0);
    updated->update(0);
    EXPECT_EQ(updated->getSequenceID(), 2);

    drawn->setCameraMask(2);  // seen by a camera that is not its own: neither stepped nor drawn
    frames().step();
    EXPECT_EQ(drawn->getSequenceID(), 3);
    EXPECT_EQ(draws().commandsOf("sprite").size(), 1u);  // only the update-driven one
    // Given back its own camera, the player is visited again, so the next check depends on the
    // self-update switch alone.
    drawn->setCameraMask(engine::kDefaultCamera);

    // From here the player is drawn without being stepped, and its clock must stay at 3.
    drawn->setSelfUpdate(false);
    frames().step();
    EXPECT_EQ(drawn->getSequenceID(), 3);
}

// The first update comes while the parent is hidden, the second after it is shown again. A pausing
// player goes 0, 1 and the other one 1, 2, so the pause skips the hidden update and does not make
// up for it later.
TEST_F(ClipPlayerClock, AnUpdateDrivenPlayerWaitsWhileItsParentIsHidden) {
    scene({"clock"});
    actor("clock", anitest::clip({1, 1, 1, 1}));
    // The Ptr keeps the parent alive over both passes, as it is on no stage.
    engine::Ptr<engine::Node> parent(engine::Node::create());
    for (bool pause : {true, false}) {
        cc::ClipAniPlayer* player = cc::ClipAniPlayer::create(cc::AnimationID(0, 0, 0, false));
        parent->add(player);
        player->pauseWhenParentHidden = pause;
        parent->setVisible(false);
        player->update(0);
        EXPECT_EQ(player->getSequenceID(), pause ? 0 : 1) << pause;
        parent->setVisible(true);
        player->update(0);
        EXPECT_EQ(player->getSequenceID(), pause ? 1 : 2) << pause;
        // Removes this pass's player, so the parent holds just the new one in the next pass.
        parent->removeChildren();
    }
}

// Pins down that the rate is a stored value: at rate 2 one update still moves the clock by one
// entry, to 1 and not 2.
TEST_F(ClipPlayerClock, PlayRateIsStoredButDoesNotChangeTheSpeed) {
    scene({"clock"});
    actor("clock", anitest::clip({1, 1, 1}));
    engine::Ptr<cc::ClipAniPlayer> player = updateDriven(cc::APS_LOOP, cc::APT_FORWARD);
    player->setPlayRate(2.0f);
    EXPECT_EQ(player->getPlayRate(), 2.0f);
    player->update(0);
    EXPECT_EQ(player->getSequenceID(), 1);
}

// The player reports its end while the stage is visiting it, and the function takes it off the
// stage in the middle of that step. The player's own code has to survive losing the stage's hold
// on it.
TEST_F(ClipPlayerClock, APlayOverFunctionMayDropThePlayer) {
    scene({"clock"});
    actor("clock", anitest::clip({1}));
    // One entry of duration 1 played once ends on the first visit, so the report comes in the
    // first of the three frames.
    cc::ClipAniPlayer* player = cc::ClipAniPlayer::create(cc::AnimationID(0, 0, 0, true, cc::APS_ONCE));
    stage()->add(player);
    int calls = 0;
    player->setPlayOverFunction([&](void*) {
        ++calls;
        player->detach();
    });
    // The later frames no longer visit the player, so the count stays at 1. The raw pointer is not
    // used after the function has run, as the player may be gone by then.
    frames().steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(stage()->children().empty());
}

}  // namespace
