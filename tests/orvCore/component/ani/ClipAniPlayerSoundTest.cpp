// Key-frame sounds of the clip player reach the sound manager once per frame shown, and the debug
// outlines of boxes and zones follow the current entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AniFixture.h"
#include "actionwriter/ActionWriter.h"
#include "engine/nodes/shape_node.h"
#include "engine/services/audio.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/SoundManager.h"

namespace {

class ClipSound : public anitest::AniTest {
protected:
    void SetUp() override {
        AniTest::SetUp();
        cc::SoundManager::destroyInstance();
        // Editor sounds 0 "step.mp3" and 1 "jump.mp3".
        const std::vector<uint8_t> list = actionwriter::musicListFromText("sound step.mp3\nsound jump.mp3\n");
        cc::InputStream stream(list.data(), list.size());
        cc::SoundManager::getInstance()->loadEditorSounds(stream);
        roots().writeResource("sounds/step.mp3", std::string("x"));
        roots().writeResource("sounds/jump.mp3", std::string("x"));

        // Entries: sound 0 for 1 tick, none for 1 tick, sound 1 for 3 ticks.
        animwriter::ActorDoc doc = anitest::clip({1, 1, 3});
        doc.actions[0].entries[0].sound = 0;
        doc.actions[0].entries[2].sound = 1;
        doc.collisionBoxes.push_back({5, 6, 15, 26});
        doc.attackBoxes.push_back({0, 0, 4, 4});
        doc.actions[0].entries[1].zones.push_back({3, 1, 2, 3, 4});
        scene({"steps"});
        actor("steps", doc);
    }
    void TearDown() override {
        cc::SoundManager::destroyInstance();
        AniTest::TearDown();
    }

    static size_t plays(const char* name) {
        return engine::Audio::log().playsOf(std::string("sounds/") + name);
    }
};

TEST_F(ClipSound, EachKeyFrameSoundPlaysOnceWhenItsFrameIsShown) {
    engine::Ptr<cc::ClipAniPlayer> player = updateDriven(cc::APS_LOOP, cc::APT_FORWARD);
    // Steps show entries 0, 1, 2, 2, 2, 0: entry 2 lasts three steps but sounds once.
    const size_t step[] = {1, 1, 1, 1, 1, 2};
    const size_t jump[] = {0, 0, 1, 1, 1, 1};
    for (size_t i = 0; i < 6; ++i) {
        player->update(0);
        EXPECT_EQ(plays("step.mp3"), step[i]) << "step " << i + 1;
        EXPECT_EQ(plays("jump.mp3"), jump[i]) << "step " << i + 1;
    }
    // The manager plays editor sounds once, at the sound volume.
    for (const engine::AudioCall& call : engine::Audio::log().callsOf("play"))
        EXPECT_FALSE(call.flag);
}

TEST_F(ClipSound, SoundsFollowTheSwitchTheFlipAndTheEntryRange) {
    engine::Ptr<cc::ClipAniPlayer> player = updateDriven(cc::APS_HOLD, cc::APT_FORWARD);
    for (int i = 0; i < 3; ++i)
        player->update(0);
    EXPECT_EQ(plays("step.mp3"), 1u);  // held: one rebuild, one sound

    player->setFlippedX(false);  // unchanged: no rebuild
    player->update(0);
    EXPECT_EQ(plays("step.mp3"), 1u);
    player->setFlippedX(true);  // changed: the entry is rebuilt and sounds again
    player->update(0);
    EXPECT_EQ(plays("step.mp3"), 2u);

    player->setEnablePlaySound(false);
    player->setSequenceID(0);
    player->update(0);
    EXPECT_EQ(plays("step.mp3"), 2u);

    player->setEnablePlaySound(true);
    player->setSequenceID(9);  // past the action: frame 0 is shown, but no entry's sound plays
    player->update(0);
    EXPECT_EQ(frameShown(player), 0);
    EXPECT_EQ(plays("step.mp3"), 2u);
    EXPECT_EQ(plays("jump.mp3"), 0u);

    cc::SoundManager::getInstance()->setSoundCanPlay(false);  // the manager's switch still rules
    player->setSequenceID(0);
    player->update(0);
    EXPECT_EQ(plays("step.mp3"), 2u);
}

TEST_F(ClipSound, BoxOutlinesFollowTheCurrentFrame) {
    engine::Ptr<cc::ClipAniPlayer> player = updateDriven(cc::APS_HOLD, cc::APT_FORWARD);
    EXPECT_EQ(player->getCollisionBoxNode(), nullptr);
    player->setShowColAtkBoxRect(true);
    engine::ShapeNode* collision = player->getCollisionBoxNode();
    engine::ShapeNode* attack = player->getAttackBoxNode();
    ASSERT_TRUE(collision && attack);
    EXPECT_EQ(collision->z(), 1000);
    EXPECT_EQ(collision->lineWidth(), 2);
    player->update(0);
    ASSERT_EQ(collision->primitives().size(), 1u);
    // The box (5, 6, 10, 20) in y-down data: from (5, -6) to (15, -26).
    EXPECT_EQ(collision->primitives()[0].points,
              (std::vector<engine::Vec2>{{5, -6}, {15, -6}, {15, -26}, {5, -26}}));
    EXPECT_EQ(collision->primitives()[0].fill, (engine::Color4F{0, 1, 0, 1}));
    ASSERT_EQ(attack->primitives().size(), 1u);
    EXPECT_EQ(attack->primitives()[0].fill, (engine::Color4F{1, 0, 0, 1}));

    player->setFlippedX(true);
    player->update(0);
    ASSERT_EQ(collision->primitives().size(), 1u);  // redrawn, not added to
    EXPECT_EQ(collision->primitives()[0].points[0], engine::Vec2(-15, -6));

    player->setShowColAtkBoxRect(false);
    EXPECT_FALSE(collision->isVisible());
    player->setShowColAtkBoxRect(true, true);  // forced: a new pair replaces the old one
    EXPECT_NE(player->getCollisionBoxNode(), collision);
    EXPECT_EQ(player->childCount(), 3u);  // the pool sprite and the two outlines
}

TEST_F(ClipSound, ZoneOutlinesShowTheZoneOfTheCurrentEntry) {
    cc::ClipAniPlayer* player = cc::ClipAniPlayer::create(cc::AnimationID(0, 0, 0, false, cc::APS_LOOP));
    stage()->add(player);
    const engine::Color4F blue{0, 0, 1, 1};
    player->setShowCustomZoneBox(3, true, blue);
    engine::ShapeNode* zone = player->getCustomZoneBoxNode(3);
    ASSERT_NE(zone, nullptr);
    // Outlines are drawn after the clock moved: for the entry the next rebuild shows.
    player->update(0);  // now at entry 1: the zone (1, 2, 3, 4)
    ASSERT_EQ(zone->primitives().size(), 1u);
    EXPECT_EQ(zone->primitives()[0].points[2], engine::Vec2(4, -6));
    EXPECT_EQ(zone->primitives()[0].fill, blue);
    player->update(0);  // entry 2 has no zone 3: cleared
    EXPECT_TRUE(zone->primitives().empty());

    // The zones survive a rebuild of the pool; a zone whose node leaves the stage is forgotten.
    player->initAllPlayerAniChildren();
    engine::ShapeNode* again = player->getCustomZoneBoxNode(3);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, zone);
    again->detach();
    EXPECT_EQ(player->getCustomZoneBoxNode(3), nullptr);

    player->setShowCustomZoneBox(4, true, blue);
    player->setShowCustomZoneBox(4, true, blue);  // shown again: still one outline
    player->setShowCustomZoneBox(4, false, blue);
    EXPECT_EQ(player->getCustomZoneBoxNode(4), nullptr);
    EXPECT_EQ(player->childCount(), 1u);  // only the pool sprite is left
}

}  // namespace
