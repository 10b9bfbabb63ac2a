// The game's skeletal node: sound events, slot nodes drawn in their slot's place (clipped or not),
// lookups, track operations, animations built at run time and image swaps.
#include "orvCore/component/effect/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/SkeletalFixture.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/sprite.h"
#include "media_writer.h"

namespace {

using cc::SkeletonAnimation;

// Each test starts with the hero skeleton's files freshly written. The tests address its slots by
// index as well as by name: 2 is "hand" and 3, the last, is "top".
class SkeletonAnimationTest : public skeltest::SkeletalTest {
protected:
    void SetUp() override {
        SkeletalTest::SetUp();
        writeHero();
    }
    SkeletonAnimation* hero() {
        SkeletonAnimation* node = SkeletonAnimation::createWithFile("hero", "");
        // A fatal assertion cannot be used in a function that returns a value, so a failed load is
        // only recorded here.
        EXPECT_NE(node, nullptr);
        return node;
    }
};

TEST_F(SkeletonAnimationTest, SoundEventsPlayAndStopAndReachNoListener) {
    SkeletonAnimation* node = hero();
    std::vector<std::string> heard;
    node->setEventListener(
        [&](cc::TrackEntry*, const skeleton::EventKey* key) { heard.push_back(key->data->name); });
    node->setAnimation(0, "wave", false);
    // "wave" has an audible "boom" at 0.1, then "tick", then a silent "boom". Steps to 0.15, 0.25
    // and 0.35 pass one key each, so each effect can be checked alone.
    node->update(0.15f);
    EXPECT_EQ(audio("play"), std::vector<std::string>{"sounds/boom.mp3"});
    // The id of the sound just played is kept to prove that the later stop hits that same sound.
    const int id = engine::Audio::log().callsOf("play").back().id;
    EXPECT_TRUE(heard.empty());
    node->update(0.1f);
    EXPECT_EQ(heard, std::vector<std::string>{"tick"});
    node->update(0.1f);  // the silent boom stops what the first started
    EXPECT_EQ(audio("stop"), std::vector<std::string>{std::to_string(id)});
    EXPECT_EQ(heard, std::vector<std::string>{"tick"});

    // A silent key for a path that never played does nothing.
    node->setAnimation(0, "wave", false)->setTrackTime(0.25);
    // Starting from 0.25, this step reaches 0.35 and passes only the silent key. The audible one
    // at 0.1 is skipped, so there is nothing to stop and the count stays at 1.
    node->update(0.1f);
    EXPECT_EQ(audio("stop").size(), 1u);
}

TEST_F(SkeletonAnimationTest, SlotNodesAreMadeOnceAndRemovedToBeMadeAgain) {
    SkeletonAnimation* node = hero();
    // findSlotNode() only looks up, while getSlotNode() makes the node on first use. Name, index
    // and slot pointer all lead to the same node.
    EXPECT_EQ(node->findSlotNode("hand"), nullptr);
    engine::Node* hand = node->getSlotNode("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(node->getSlotNode("hand"), hand);
    EXPECT_EQ(node->getSlotNode(2), hand);
    EXPECT_EQ(node->findSlotNode(node->findSlot(2)), hand);
    EXPECT_EQ(hand->parent(), node->findClipNode("hand"));
    EXPECT_EQ(node->findClipNode("hand")->parent(), node);
    // The clip node is a child of the skeleton but is not visited as an ordinary child. The
    // skeleton draws it at its slot's turn, as the drawing order in the next test shows.
    EXPECT_FALSE(node->visitable(node->findClipNode("hand")));
    node->removeSlotNode("hand");
    EXPECT_EQ(node->findSlotNode("hand"), nullptr);
    EXPECT_NE(node->findClipNode("hand"), nullptr);  // the clip node stays
    EXPECT_NE(node->getSlotNode("hand"), nullptr);
    // An empty name, an unknown slot and an index past the end give null and make nothing.
    EXPECT_EQ(node->getSlotNode(""), nullptr);
    EXPECT_EQ(node->getSlotNode("tail"), nullptr);
    EXPECT_EQ(node->getSlotNode(99), nullptr);
}

TEST_F(SkeletonAnimationTest, ASlotNodeIsDrawnInItsSlotsPlaceClippedByTheMask) {
    SkeletonAnimation* node = hero();
    node->setOpacity(200);
    roots().writeResource("img/sword.png", media_writer::solidPng(4, 4, 0xFFFFFFFF));
    engine::Sprite* sword = engine::Sprite::create("img/sword.png");
    sword->setName("sword");
    node->getSlotNode("hand")->add(sword);
    node->pose().slots()[2].color.a = 0.5f;  // kept by the hand slot for this frame
    stage()->add(node);
    node->stopUpdates();  // the slot colour stays as set
    frames().step();
    std::vector<std::string> order;
    // Each entry is the command's kind plus its text, or its name when the text is empty. A
    // command with neither leaves a trailing space, as in "stencil-begin ".
    for (const engine::DrawCommand& c : draws().all())
        order.push_back(std::string(c.kind) + " " + (c.text.empty() ? c.name : c.text));
    // The sword comes right after the hand's own image, inside two nested clips: the skeleton's
    // mask, open until the "top" slot, and the clip node's stencil, which holds only the slot
    // node's content.
    EXPECT_EQ(order, (std::vector<std::string>{"skeleton body/body", "skeleton-clip-begin mask/mask",
                                               "skeleton hand/hand", "stencil-begin ", "shape ",
                                               "sprite sword", "clip-end ", "skeleton-clip-end top"}));
    engine::Node* slotNode = node->findSlotNode("hand");
    // The node's opacity is multiplied by the slot's alpha: 200 * 0.5 = 100.
    EXPECT_EQ(slotNode->opacity(), 100);
    // The arm's bone: (20, 10), turned 90 degrees.
    EXPECT_NEAR(slotNode->x(), 20, 1e-4);
    EXPECT_NEAR(slotNode->y(), 10, 1e-4);
    // Node rotation has the opposite sign to bone rotation, so the arm's 90 degrees become -90.
    EXPECT_NEAR(slotNode->rotation(), -90, 1e-3);
    ASSERT_NE(node->findClipNode("hand")->stencil(), nullptr);
    EXPECT_EQ(node->findClipNode("hand")->stencil()->position(), engine::Vec2(0, 0));  // on the mask's bone

    // Only the clip node's stencil goes away. The sprite keeps its place after the hand and stays
    // inside the skeleton's own mask.
    node->setSlotClippingEnabled("hand", false);
    frames().step();
    order.clear();
    for (const engine::DrawCommand& c : draws().all())
        order.push_back(std::string(c.kind));
    EXPECT_EQ(order, (std::vector<std::string>{"skeleton", "skeleton-clip-begin", "skeleton", "sprite",
                                               "skeleton-clip-end"}));
}

TEST_F(SkeletonAnimationTest, LookupsByName) {
    SkeletonAnimation* node = hero();
    EXPECT_NE(node->findSkin("red"), nullptr);
    EXPECT_EQ(node->findSkin("blue"), nullptr);
    EXPECT_EQ(node->findEventData("tick")->name, "tick");
    // With no name given, the sound event itself is found; the name of an ordinary event such as
    // "tick" gives null.
    EXPECT_EQ(node->findSoundEventData()->name, "boom");
    EXPECT_EQ(node->findSoundEventData("tick"), nullptr);
    cc::TrackEntry* wave = node->setAnimation(0, "wave", false);
    // "wave" holds two "boom" keys, and the lookup returns the earlier one, at 0.1.
    EXPECT_FLOAT_EQ(node->findEvent(wave, "boom")->time, 0.1f);
    EXPECT_EQ(node->findSoundEvent(wave, "tick"), nullptr);
    EXPECT_EQ(node->findSoundEvent(wave), node->findEvent(wave, "boom"));
    EXPECT_EQ(node->findEvent(nullptr, "boom"), nullptr);
    EXPECT_EQ(node->findSlot(3)->data->name, "top");
    EXPECT_EQ(node->findSlot(4), nullptr);
    // A zero step poses the skeleton without moving time, before the positions are read.
    node->update(0);
    EXPECT_EQ(node->getSlotPosition("hand"), engine::Vec2(20, 10));
    EXPECT_EQ(node->getBonePosition("body"), engine::Vec2(0, 10));
    EXPECT_EQ(node->getBonePosition("tail"), engine::Vec2());
    EXPECT_FLOAT_EQ(node->getSlotScaleX("hand"), 1);
    // For a missing slot the single-axis getters answer 1, while getSlotScale() and the position
    // getters answer a default Vec2. Callers cannot treat the two alike.
    EXPECT_FLOAT_EQ(node->getSlotScaleY("tail"), 1);
    EXPECT_EQ(node->getSlotScale("tail"), engine::Vec2());

    EXPECT_TRUE(node->setSkin("red"));
    // A failed skin change leaves the earlier skin, "red", in place.
    EXPECT_FALSE(node->setSkin("blue"));
    EXPECT_EQ(node->getSkin()->name, "red");
    EXPECT_EQ(node->getSkins().size(), 2u);
    node->setAliasTexParameters();
    // The setting lands on the texture held in the store, so whatever else draws from that texture
    // is affected too.
    EXPECT_FALSE(engine::TextureStore::current().get("EFFECT/hero.png")->isAntiAliased());
}

TEST_F(SkeletonAnimationTest, TrackOperations) {
    SkeletonAnimation* node = hero();
    EXPECT_EQ(node->reverseAnimation(0), nullptr);
    cc::TrackEntry* idle = node->setAnimation(0, "idle", true);
    // Reversing flips the time scale and mirrors the track time within the one-second motion: 0
    // becomes 1 - 0 = 1, and a second call brings 1 back to 0.
    EXPECT_EQ(node->reverseAnimation(0), idle);
    EXPECT_EQ(idle->timeScale, -1);
    EXPECT_DOUBLE_EQ(idle->trackTime(), 1.0);
    node->reverseAnimation(0);
    EXPECT_DOUBLE_EQ(idle->trackTime(), 0.0);

    EXPECT_EQ(node->nextAnimation(0), nullptr);
    cc::TrackEntry* jump = node->addAnimation(0, "jump", false, 0);
    EXPECT_EQ(node->nextAnimation(0), jump);
    // With a delay of 0 the queued animation does not wait for the looping one to end; a step of
    // no time already makes it current.
    node->update(0);
    EXPECT_EQ(node->current(0), jump);

    node->setTimeScale(2);
    // Setting 0.5 at scale 2 stores 0.5 * 2 = 1 second of skeleton time, and getTime() divides by
    // the scale again.
    node->setTime(0.5f);
    EXPECT_FLOAT_EQ(node->getTime(), 0.5f);  // one second of skeleton time at twice the speed
    node->setTimeScale(0);  // a stopped node answers its skeleton's time, not a division by 0
    EXPECT_FLOAT_EQ(node->getTime(), 1.0f);
    EXPECT_TRUE(node->checkTrackIndex(0, "wave"));
}

TEST_F(SkeletonAnimationTest, ClonesShareTheDataOfNodesThatDoNotOwnIt) {
    SkeletonAnimation* node = hero();
    node->setTime(0.3f);
    SkeletonAnimation* copy = node->clone();
    ASSERT_NE(copy, nullptr);
    // The very same model object is shared, not a copy, so a motion added through one node is
    // visible to the other.
    EXPECT_EQ(&copy->model(), &node->model());
    EXPECT_FLOAT_EQ(copy->getTime(), 0.3f);
    EXPECT_EQ(copy->getSpineData(), nullptr);

    SkeletonAnimation* owner = SkeletonAnimation::createWithJsonFile("EFFECT/hero.json", "EFFECT/hero.atlas");
    ASSERT_NE(owner, nullptr);
    // A node made directly from its JSON and atlas paths owns its data and refuses to be cloned,
    // since a copy would depend on data that belongs to another node.
    EXPECT_EQ(owner->clone(), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithFile("ghost", ""), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithFile("", ""), nullptr);
}

TEST_F(SkeletonAnimationTest, AnimationsBuiltAtRunTime) {
    SkeletonAnimation* node = hero();
    skeleton::Motion* copy = node->createAnimation("wave2", "wave");
    ASSERT_NE(copy, nullptr);
    // The new motion is registered in the model under its own name, which lets setAnimation() find
    // it. It carries the source's events as well.
    EXPECT_EQ(node->model().findMotion("wave2"), copy);
    EXPECT_FLOAT_EQ(copy->duration, 0.5f);
    EXPECT_NE(node->findEvent(node->setAnimation(1, "wave2", false), "boom"), nullptr);
    // An unknown source name gives an empty motion of length 0, not null.
    skeleton::Motion* blank = node->createAnimation("blank", "nothing");
    EXPECT_EQ(blank->duration, 0);

    cc::TrackEntry* idle = node->setAnimation(0, "idle", false);
    const skeleton::Channel* turn = node->addRotateTimeline(idle, "hand", {{0, 0}, {0.5f, 30}});
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(SkeletonAnimation::timelineType(*turn), SkeletonAnimation::TT_ROTATE);
    // Key angles are given relative to the bone, so 30 is stored as 120.
    EXPECT_FLOAT_EQ(turn->keys[1].values[0], 30 + 90);  // plus the arm's current rotation
    // The motion grows by the new timeline's length, 1 + 0.5 = 1.5. The entry already playing has
    // its end moved too; otherwise it would still stop at 1.
    EXPECT_FLOAT_EQ(idle->motion->duration, 1.5f);
    EXPECT_FLOAT_EQ(idle->motionEnd, 1.5f);
    int rotations = 0;
    for (const skeleton::Channel& c : idle->motion->channels)
        rotations += c.kind == skeleton::ChannelKind::Rotate;
    EXPECT_EQ(rotations, 1);  // the old one was replaced
    EXPECT_EQ(node->addRotateTimeline(idle, "tail", {{0, 1}}), nullptr);
    EXPECT_EQ(node->addRotateTimeline(idle, "hand", {}), nullptr);
    // A timeline's duration is the time of its last key, here 0.5, whatever the length of the
    // motion around it.
    EXPECT_EQ(SkeletonAnimation::getTimelineDuration(*turn), 0.5f);
}

TEST_F(SkeletonAnimationTest, RegionImagesCanBeSwapped) {
    SkeletonAnimation* node = hero();
    roots().writeResource("img/sword.png", media_writer::solidPng(12, 6, 0xFF0000FF));
    ASSERT_TRUE(node->setAttachmentImage("hand", "hand", "img/sword.png"));
    // This pointer is taken once and used for the later checks, which holds because each swap
    // changes the region of the same attachment instead of replacing the attachment.
    const skeleton::Attachment* hand = node->pose().slots()[2].attachment;
    EXPECT_EQ(hand->region->texture, engine::TextureStore::current().get("img/sword.png"));
    EXPECT_EQ(hand->region->width, 12);

    engine::Texture* sheet = engine::TextureStore::current().load("img/sword.png");
    // The image name may also be that of a registered sheet frame. "gem" covers 4 of the sheet's
    // 12 texels across, so the region's width becomes 4.
    engine::SheetFrameStore::current().add(engine::SheetFrame::create(sheet, engine::Rect(2, 0, 4, 6)),
                                           "gem");
    ASSERT_TRUE(node->setAttachmentImage("hand", "hand", "gem"));
    EXPECT_EQ(hand->region->width, 4);
    ASSERT_TRUE(node->setAttachmentImage("hand", "body"));  // the atlas region of that name
    EXPECT_EQ(hand->region->name, "body");
    EXPECT_FALSE(node->setAttachmentImage("hand", "nothing"));
    EXPECT_FALSE(node->setAttachmentImage("hand", "hand", "img/none.png"));
    EXPECT_FALSE(node->setAttachmentImage("mask", "mask", "img/sword.png"));  // not a region
    EXPECT_FALSE(node->setAttachmentImage("tail", "hand"));
}

}  // namespace
