#include "orvCore/component/editorData/AnimationData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "orvCore/component/base/InputStream.h"
#include "testing/temp_roots.h"

namespace {

using cc::AnimationData;
using Rect = engine::Rect;

// Two images, three modules, two frames (two parts and one), two actions of 3 and 1 entries.
const char* kActor = R"(
format 2
image btn.png variants btn_red btn_blue
image glow.png
module 0 0 0 40 20
module 1 8 4 16 8
module 0 40 0 10 10
discard 3 2
collision 0 0 40 20
collision -4 -4 4 4
attack 5 6 15 26
effect 30 1.5 0.5 0x80FF0000
extra 1 2 3 4 5
frame collision 1 attack 0
  part 0 10 20
  part 1 -3 7 code 3 effect 0
frame collision 0 attack 5
  part 2 0 0 code 4
action flag 1
  seq 0 2 sound 3
  seq 1 1 base 0 5 base 2 -9
  seq 0 3 custom 4 0 zone 2 1 2 3 4
action
  seq 1 1 custom 7 11
)";

std::vector<uint8_t> bytesOf(const std::string& text) {
    std::string error;
    std::vector<uint8_t> bytes = animwriter::actorFromText(text, &error);
    EXPECT_EQ(error, "");
    return bytes;
}

// Reads bytes as a whole file; `whole` tells whether they were.
AnimationData read(const std::vector<uint8_t>& bytes, bool* whole = nullptr) {
    AnimationData data;
    cc::InputStream stream(bytes.data(), bytes.size());
    const bool ok = data.initWithStream(stream);
    if (whole) *whole = ok;
    return data;
}

TEST(AnimationDataTest, ReadsImagesModulesFramesAndParts) {
    bool whole = false;
    AnimationData d = read(bytesOf(kActor), &whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(d.getFormat(), 2);

    ASSERT_EQ(d.getImageCount(), 2);
    EXPECT_EQ(d.getImage(0)->name, "btn.png");
    EXPECT_EQ(d.getImage(0)->path, "vfs/btn.png");
    EXPECT_EQ(d.getImage(0)->variantPaths, (std::vector<std::string>{"vfs/btn_red.png", "vfs/btn_blue.png"}));
    EXPECT_TRUE(d.getImage(1)->variantPaths.empty());

    ASSERT_EQ(d.getModuleCount(), 3);
    EXPECT_EQ(d.getModule(1)->image, 1);
    EXPECT_EQ(d.getModule(1)->rect, Rect(8, 4, 16, 8));

    ASSERT_EQ(d.getFrameCount(), 2);
    EXPECT_EQ(d.getFrame(0)->partCount, 2);
    EXPECT_EQ(d.getFrame(1)->firstPart, 2);
    EXPECT_EQ(d.getMaxFramePartCount(), 2);
    ASSERT_EQ(d.getFramePartCount(), 3);
    EXPECT_EQ(d.getFramePart(0)->offset, engine::Vec2(10, -20));  // y grows upwards
    EXPECT_EQ(d.getFramePart(1)->transformCode, 3);
    EXPECT_EQ(d.getFramePart(1)->effect, 0);
    EXPECT_EQ(d.getFramePart(2)->effect, -1);

    ASSERT_EQ(d.getPartEffectCount(), 1);
    const AnimationData::PartEffect& e = *d.getPartEffect(0);
    EXPECT_EQ(e.rotation, 30);
    EXPECT_FLOAT_EQ(e.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(e.scaleY, 0.5f);
    EXPECT_EQ(e.opacity, 128);
    EXPECT_EQ(e.color, (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(d.getExtraBlock(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST(AnimationDataTest, ActionsSequencesAndBoxes) {
    AnimationData d = read(bytesOf(kActor));
    ASSERT_EQ(d.getActionCount(), 2);
    EXPECT_EQ(d.getActionFirstSequenceCount(), 3);
    EXPECT_EQ(d.getAction(0)->flag, 1);
    EXPECT_EQ(d.getSequenceCount(0), 3);
    EXPECT_EQ(d.getSequenceCount(1), 1);
    EXPECT_EQ(d.getSequenceCount(2), 0);
    EXPECT_EQ(d.getSequenceEntryIndex(1, 0), 3);
    EXPECT_EQ(d.getSequenceEntry(0, 0)->sound, 3);
    EXPECT_EQ(d.getSequenceEntry(0, 0)->duration, 2);

    // The box of the frame the entry shows; the box (5, 6, 15, 26) is the rectangle (5, 6, 10, 20).
    EXPECT_EQ(d.getAttackBox(0, 0), Rect(5, 6, 10, 20));
    EXPECT_EQ(d.getCollisionBox(0, 0), Rect(-4, -4, 8, 8));
    EXPECT_EQ(d.getCollisionBox(0, 1), Rect(0, 0, 40, 20));
    // An action out of range gives frame 0's box; a box index past the list an empty one.
    EXPECT_EQ(d.getCollisionBox(-1, 0), Rect(-4, -4, 8, 8));
    EXPECT_EQ(d.getCollisionBox(2, 0), Rect(-4, -4, 8, 8));
    EXPECT_EQ(d.getAttackBox(0, 1), Rect());
}

TEST(AnimationDataTest, KeyFrameValuesAndTheirPresence) {
    AnimationData d = read(bytesOf(kActor));
    using T = AnimationData::KeyFrameBaseType;
    // Entry 0 has nothing: its flag is clear and every query answers absent.
    EXPECT_FALSE(d.getSequenceEntry(0, 0)->hasKeyFrameData);
    EXPECT_FALSE(d.isKeyFrameBaseDataExist(0, 0, T::KFBT_0));
    EXPECT_EQ(d.getKeyFrameCustomZoneData(0, 0, 2), AnimationData::kNoZone);

    // Entry 1: base values, zeros not stored.
    EXPECT_TRUE(d.getSequenceEntry(0, 1)->hasKeyFrameData);
    EXPECT_EQ(d.getKeyFrameBaseData(0, 1, T::KFBT_0), 5);
    EXPECT_EQ(d.getKeyFrameBaseData(0, 1, T::KFBT_2), -9);
    EXPECT_FALSE(d.isKeyFrameBaseDataExist(0, 1, T::KFBT_1));

    // Entry 2: a custom value of 0 is stored and sets the flag; a zone.
    EXPECT_TRUE(d.getSequenceEntry(0, 2)->hasKeyFrameData);
    EXPECT_TRUE(d.isKeyFrameCustomDataExist(0, 2, 4));
    EXPECT_EQ(d.getKeyFrameCustomData(0, 2, 4), 0);
    EXPECT_TRUE(d.isKeyFrameCustomZoneDataExist(0, 2, 2));
    EXPECT_EQ(d.getKeyFrameCustomZoneData(0, 2, 2), Rect(1, 2, 3, 4));
    EXPECT_EQ(d.getKeyFrameCustomData(1, 0, 7), 11);

    // Indexes out of range never reach another entry's values.
    struct Case {
        int action, sequence, id;
    };
    for (const Case& c : {Case{-1, 0, 4}, Case{0, -1, 4}, Case{0, 2, -1}, Case{0, 3, 4}, Case{1, 1, 4},
                          Case{2, 0, 4}, Case{0, 2, 4 + 65536}}) {
        EXPECT_FALSE(d.isKeyFrameCustomDataExist(c.action, c.sequence, c.id))
            << c.action << c.sequence << c.id;
        EXPECT_FALSE(d.isKeyFrameCustomZoneDataExist(c.action, c.sequence, c.id));
        EXPECT_EQ(d.getKeyFrameCustomZoneData(c.action, c.sequence, c.id), AnimationData::kNoZone);
    }
    // The sequence id may not walk into the next action's entries.
    EXPECT_FALSE(d.isKeyFrameCustomDataExist(0, 3, 7));
}

TEST(AnimationDataTest, DiscardedBlockAndActionCountsReadTheirStatedValues) {
    // Whatever K and the action count are, the records after them still read right.
    struct Case {
        int k, l;
    };
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{2, 3}, Case{-1, 2}}) {
        animwriter::ActorDoc doc;
        doc.discardK = c.k;
        doc.discardL = c.l;
        doc.frames.resize(1);
        doc.collisionBoxes.push_back({1, 2, 3, 4});
        AnimationData d = read(animwriter::writeActor(doc));
        EXPECT_EQ(d.getFrameCount(), 1) << c.k;
        EXPECT_EQ(d.getActionCount(), 0) << c.k;
        EXPECT_EQ(d.getActionFirstSequenceCount(), 1) << c.k;  // an action count of 0 still reads one value
        EXPECT_EQ(d.getCollisionBox(0, 0), Rect(1, 2, 2, 2)) << c.k;
    }
}

TEST(AnimationDataTest, NegativeActionCountReadsNoFirstEntryValue) {
    // The writer's file without images, modules, frames or parts, patched to an action count of -1.
    animwriter::ActorDoc doc;
    doc.collisionBoxes.push_back({0, 0, 6, 6});
    std::vector<uint8_t> bytes = animwriter::writeActor(doc);
    // Bytes: format 1, images 1, modules 2, K 2, one short 2, L 2, frames 2, one first part 2, parts 2.
    const size_t actionCount = 16;
    ASSERT_EQ(bytes[actionCount], 0);
    ASSERT_EQ(bytes[actionCount + 1], 0);
    bytes[actionCount] = 0xFF;
    bytes[actionCount + 1] = 0xFF;
    bytes.erase(bytes.begin() + static_cast<long>(actionCount) + 2,
                bytes.begin() + static_cast<long>(actionCount) + 4);
    bool whole = false;
    AnimationData d = read(bytes, &whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(d.getActionCount(), 0);
    EXPECT_EQ(d.getActionFirstSequenceCount(), 0);
    EXPECT_EQ(d.getCollisionBoxes().size(), 1u);
}

TEST(AnimationDataTest, TruncatedFilesKeepWholeRecordsAndStayInBounds) {
    const std::vector<uint8_t> full = bytesOf(kActor);
    const AnimationData all = read(full);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        bool whole = true;
        const AnimationData d =
            read(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(cut)), &whole);
        EXPECT_FALSE(whole) << cut;
        EXPECT_LE(d.getFrameCount(), all.getFrameCount()) << cut;
        EXPECT_LE(d.getSequenceEntryCount(), all.getSequenceEntryCount()) << cut;
        // What is kept equals the full file's records.
        for (int i = 0; i < d.getFramePartCount(); ++i) {
            EXPECT_EQ(d.getFramePart(i)->offset, all.getFramePart(i)->offset) << cut;
        }
        for (int a = -1; a <= d.getActionCount(); ++a) {
            for (int s = -1; s <= d.getSequenceCount(a); ++s) {
                (void)d.getCollisionBox(a, s);
                (void)d.getKeyFrameCustomZoneData(a, s, 2);
            }
        }
    }
}

TEST(AnimationDataTest, CreateWithFileNameNeedsAReadableFile) {
    engine::test::TempRoots roots;
    EXPECT_EQ(AnimationData::createWithFileName("ANIMATION/none.actor"), nullptr);
    roots.writeResource("ANIMATION/empty.actor", std::string());
    EXPECT_EQ(AnimationData::createWithFileName("ANIMATION/empty.actor"), nullptr);
    roots.writeResource("ANIMATION/one.actor", bytesOf(kActor));
    auto data = AnimationData::createWithFileName("ANIMATION/one.actor");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getActionCount(), 2);
    EXPECT_EQ(data->getActorName(), "");  // the cache names it
}

}  // namespace
