/*
 * Checks the pose arithmetic of bones and the way slots find their attachments through skins.
 * Skeletons are built as JSON and read into a model, and the pose starts out in the model's setup
 * state. Bone changes are local values that show in the world values after updateWorldTransform(),
 * while a change of skin or attachment shows on the slot at once.
 */
#include <gtest/gtest.h>

#include "skeleton/model_reader.h"
#include "skeleton/pose.h"
#include "skeleton_writer/SkeletonWriter.h"

namespace engine::test {
namespace {

using skeleton_writer::SkeletonJson;

// No atlas is passed to the reader, so region attachments load without any atlas region behind
// them; their widths are enough for these tests.
std::shared_ptr<skeleton::SkeletonModel> model(const SkeletonJson& json) {
    skeleton::ModelReader reader;
    auto m = reader.readText(json.text(), "test");
    EXPECT_NE(m, nullptr) << reader.error();
    return m;
}

// Turns by 90 degrees go through floating-point sine and cosine, so positions are compared with a
// small tolerance.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
}

TEST(SkeletonPose, ATwoBoneChainComposesParentAndChild) {
    SkeletonJson json;
    json.bone("upper", "", 10, 0, 90)
        .bone({.name = "lower", .parent = "upper", .x = 20, .rotation = 90, .scaleX = 2});
    skeleton::Pose pose(model(json));
    pose.updateWorldTransform();
    const skeleton::BonePose& upper = pose.bones()[0];
    const skeleton::BonePose& lower = pose.bones()[1];
    expectNear({upper.worldX, upper.worldY}, {10, 0});
    // 20 along the upper bone, which points up.
    expectNear({lower.worldX, lower.worldY}, {10, 20});
    EXPECT_NEAR(lower.worldRotationX(), 180, 1e-3);
    EXPECT_NEAR(lower.worldScaleX(), 2, 1e-5);
    // A point 1 along the lower bone lies 2 further left.
    expectNear(lower.toWorld({1, 0}), {8, 20});

    pose.bones()[0].rotation = 0;  // straighten the upper bone
    pose.updateWorldTransform();
    // With the upper bone at 0 degrees the lower one lies at 10 + 20 along x, and its world
    // rotation is just its own 90. The reference taken earlier still shows the pose's bone after
    // the update.
    expectNear({lower.worldX, lower.worldY}, {30, 0});
    EXPECT_NEAR(lower.worldRotationX(), 90, 1e-3);

    pose.scaleX = -1;  // a flip mirrors the whole chain
    pose.updateWorldTransform();
    expectNear({lower.worldX, lower.worldY}, {-30, 0});
    // This resets bones but not the pose's own scale: the upper bone turns back to 90 degrees
    // while scaleX stays -1, so the first position 10, 20 comes out mirrored as -10, 20.
    pose.setBonesToSetupPose();
    pose.updateWorldTransform();
    expectNear({lower.worldX, lower.worldY}, {-10, 20});
}

TEST(SkeletonPose, SkinsResolveBeforeTheDefaultSkin) {
    SkeletonJson json;
    json.bone("root")
        .slot("hat", "root", "hat")
        .slot("face", "root", "face")
        .region("hat", "hat", {.width = 10})
        .region("face", "face", {.width = 11})
        .region("hat", "hat", {.width = 12}, "winter");
    skeleton::Pose pose(model(json));
    ASSERT_NE(pose.slots()[0].attachment, nullptr);
    EXPECT_EQ(pose.slots()[0].attachment->width, 10);

    EXPECT_TRUE(pose.setSkin("winter"));
    EXPECT_EQ(pose.slots()[0].attachment->width, 12);
    EXPECT_EQ(pose.slots()[1].attachment->width, 11);  // from the default skin
    // An unknown skin is refused and the current one stays, attachments included.
    EXPECT_FALSE(pose.setSkin("summer"));
    EXPECT_EQ(pose.skin()->name, "winter");
    EXPECT_EQ(pose.slots()[0].attachment->width, 12);

    EXPECT_TRUE(pose.setAttachment(0, ""));
    EXPECT_EQ(pose.slots()[0].attachment, nullptr);
    // The result tells whether the slot exists, not whether the name was found: an unknown name
    // empties the slot and still returns true, while slot 5 of two returns false.
    EXPECT_TRUE(pose.setAttachment(0, "unknown"));
    EXPECT_EQ(pose.slots()[0].attachment, nullptr);
    EXPECT_FALSE(pose.setAttachment(5, "hat"));
    pose.setSlotsToSetupPose();
    // The setup attachment "hat" is looked up through the skin in use, so the width is winter's 12
    // and not the default 10.
    EXPECT_EQ(pose.slots()[0].attachment->width, 12);
}

}  // namespace
}  // namespace engine::test
