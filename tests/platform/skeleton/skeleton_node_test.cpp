/*
 * Checks the scene node that plays and draws a skeleton, from loading through updates to recorded
 * draw commands. The fixture supplies an atlas and a five-slot skeleton with a clipping mask, an
 * additive slot and a motion with two events. Nodes go on the harness stage, stepping the frames
 * updates and draws them, and the tests then read the draw list, the pose or the notes they
 * gathered. HookedNode overrides the node's hooks to show when they run and that a note can be
 * held back from the listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/texture_store.h"
#include "engine/view/scene.h"
#include "skeleton/atlas.h"
#include "skeleton/model_reader.h"
#include "skeleton/skeleton_node.h"
#include "testing/harness.h"
#include "testing/skeleton_files.h"

namespace engine::test {
namespace {

using skeleton::Note;
using skeleton::TrackItem;
using skeleton_writer::SkeletonJson;

// Records its hooks as draw commands, so one list shows their order among the slots' commands.
class HookedNode : public skeleton::SkeletonNode {
public:
    static HookedNode* create(std::shared_ptr<skeleton::SkeletonModel> model) {
        return engine::create<HookedNode>(std::move(model));
    }
    std::vector<std::string> consumed;
    std::string swallow;  // events of this name go no further

protected:
    // Returning true ends the note here, before the listeners hear of it; false lets it pass on.
    // Notes other than Keyed are let through untouched, and the key is tested before its data is
    // read.
    bool onNote(TrackItem*, Note note, const skeleton::EventKey* key) override {
        if (note != Note::Keyed || !key || key->data->name != swallow) return false;
        consumed.push_back(key->data->name);
        return true;
    }
    // The command goes to the same recorder as the slots' own, so its place in the list is the
    // moment the hook ran.
    void onClipStart(DrawRecorder& recorder, const Mat4& world, uint32_t,
                     const skeleton::SlotPose& slot) override {
        DrawCommand c = makeCommand("hook", world);
        c.text = "clip-start " + slot.data->name;
        recorder.add(c);
    }
    void onSlotEnd(DrawRecorder& recorder, const Mat4& world, uint32_t,
                   const skeleton::SlotPose& slot) override {
        DrawCommand c = makeCommand("hook", world);
        c.text = "slot-end " + slot.data->name;
        recorder.add(c);
    }
};

class SkeletonNodes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writeAtlas(roots(), "EFFECT/hero.atlas", {atlasPage("hero.png", {"a", "b", "c", "d"})});
        atlas = skeleton::AtlasFile::load("EFFECT/hero.atlas", skeleton::defaultTextureLoader());
    }
    // Atlas and model are let go before the base tear-down, while the harness that holds the
    // textures' store is still up.
    void TearDown() override {
        atlas.reset();
        model.reset();
        EngineTest::TearDown();
    }

    // Slots are a 0, mask 1, b 2, c 3 and d 4, drawn in that order. The mask's clipping ends with
    // slot c, so b and c are clipped while a and d are not. The arm's setup rotation is 90, and
    // the keys of "spin" are added to it. Both events share the time 0.5, which lets a test hold
    // one back and still hear the other.
    static SkeletonJson json() {
        SkeletonJson j;
        j.bone("root").bone("arm", "root", 10, 0, 90);
        j.slot("a", "root", "a").slot("mask", "root", "mask").slot("b", "arm", "b").slot("c", "root", "c");
        j.slot({.name = "d", .bone = "root", .attachment = "d", .color = "FFFFFF80", .blend = "additive"});
        j.region("a", "a")
            .region("b", "b", {.x = 5, .width = 16, .height = 16})
            .region("c", "c")
            .region("d", "d");
        j.clipping("mask", "mask", "c", {0, 0, 10, 0, 10, 10});
        j.event("boom").event("tick");
        j.rotate("spin", "arm", {{0, 0}, {1, 90}})
            .eventKey("spin", 0.5f, "boom")
            .eventKey("spin", 0.5f, "tick");
        return j;
    }

    // The model is also kept in the fixture, so it stays alive until TearDown even when a test
    // drops the returned pointer.
    std::shared_ptr<skeleton::SkeletonModel> read() {
        skeleton::ModelReader reader(atlas.get());
        model = reader.readText(json().text(), "hero");
        EXPECT_NE(model, nullptr) << reader.error();
        return model;
    }

    skeleton::AtlasFile::Ptr atlas;
    std::shared_ptr<skeleton::SkeletonModel> model;
};

TEST_F(SkeletonNodes, DrawsSlotsInOrderWithTheClippingHooks) {
    HookedNode* node = HookedNode::create(read());
    stage()->add(node);
    frames().step();
    std::vector<std::string> trace;
    for (const DrawCommand& c : draws().all()) {
        // Other nodes may draw in the same frame, so the list is narrowed to this node's commands.
        if (c.node == node) trace.push_back(std::string(c.kind) + " " + c.text);
    }
    // The order is the contract for overriding nodes: the clip begins before its start hook runs,
    // and the clip ends before the slot-end hook of c, so whatever that hook draws is no longer
    // clipped. The mask gets a slot-end hook as well, although it draws no image.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"skeleton a/a", "hook slot-end a", "skeleton-clip-begin mask/mask",
                                        "hook clip-start mask", "hook slot-end mask", "skeleton b/b",
                                        "hook slot-end b", "skeleton c/c", "skeleton-clip-end c",
                                        "hook slot-end c", "skeleton d/d", "hook slot-end d"}));
    const std::vector<const DrawCommand*> drawn = draws().commandsOf("skeleton");
    // The mask records clip commands of another kind, which leaves a, b, c and d at 0 to 3.
    ASSERT_EQ(drawn.size(), 4u);
    // "b" hangs on the arm (at 10, 0, turned 90) and sits 5 along it.
    const Vec2 b = drawn[1]->transform.transformPoint(Vec2{0, 0});
    EXPECT_NEAR(b.x, 10, 1e-4);
    EXPECT_NEAR(b.y, 5, 1e-4);
    EXPECT_EQ(drawn[0]->textureId, atlas->pages()[0].texture->id());
    EXPECT_EQ(drawn[3]->blend, Blend::additive());
    // The slot's colour FFFFFF80 carries the alpha 0x80, which is 128.
    EXPECT_EQ(drawn[3]->color.a, 128);
    EXPECT_EQ(drawn[0]->blend, Blend::premultiplied());
}

TEST_F(SkeletonNodes, TheDrawOrderAndTheNodeLooksApply) {
    SkeletonJson j = json();
    // Slot a moves from place 0 by 4 to the end, so the images come as b, c, d, a and "d" is at 2.
    j.drawOrderKey("swap", 0, {{"a", 4}});
    skeleton::ModelReader reader(atlas.get());
    model = reader.readText(j.text(), "hero");
    ASSERT_NE(model, nullptr) << reader.error();
    auto* node = skeleton::SkeletonNode::create(model);
    node->setColor({255, 0, 0});
    node->setOpacity(128);
    node->setBlend(Blend::nonPremultiplied());
    node->setAnimation(0, "swap", true);
    stage()->add(node);
    frames().step();
    const auto drawn = draws().commandsOf("skeleton");
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn.back()->text, "a/a");
    EXPECT_EQ(drawn.back()->color, Color4B(255, 0, 0, 128));
    // A slot with normal blending takes the blend set on the node.
    EXPECT_EQ(drawn.back()->blend, Blend::nonPremultiplied());
    // The alphas multiply: 128 x 128 / 255 is about 64.
    EXPECT_EQ(drawn[2]->color.a, 64);  // "d": half its slot's alpha
}

TEST_F(SkeletonNodes, UpdatesAdvanceByTheTimeScaleAndNotesReachTheirListeners) {
    HookedNode* node = HookedNode::create(read());
    node->swallow = "boom";
    std::vector<std::string> heard;
    // The start note is sent from inside setAnimation, so the listeners have to be in place before
    // that call.
    node->setStartListener([&](TrackItem* i) { heard.push_back("start " + i->motion->name); });
    node->setCompleteListener([&](TrackItem* i) { heard.push_back("complete " + i->motion->name); });
    node->setEventListener(
        [&](TrackItem*, const skeleton::EventKey* k) { heard.push_back("event " + k->data->name); });
    node->setEndListener([&](TrackItem* i) { heard.push_back("end " + i->motion->name); });
    node->setDisposeListener([&](TrackItem* i) { heard.push_back("dispose " + i->motion->name); });
    TrackItem* spin = node->setAnimation(0, "spin", false);
    int own = 0;
    // A listener on one track item works beside the node-wide one; both hear the completion.
    node->setTrackCompleteListener(spin, [&](TrackItem*) { ++own; });
    node->setTimeScale(2);
    stage()->add(node);
    frames().steps(15);  // 0.25 s of frames at twice the speed
    EXPECT_NEAR(node->pose().time, 0.5, 1e-4);
    // Event "boom" comes first at 0.5 but was swallowed by onNote, so just "tick" gets through.
    EXPECT_EQ(heard, (std::vector<std::string>{"start spin", "event tick"}));
    EXPECT_EQ(node->consumed, (std::vector<std::string>{"boom"}));
    // Halfway through, the key value is 45, added to the setup rotation of 90.
    EXPECT_NEAR(node->pose().bones()[1].rotation, 90 + 45, 1e-3);
    frames().steps(15);
    EXPECT_EQ(heard.back(), "complete spin");
    EXPECT_EQ(own, 1);
    node->clearTrack(0);
    // Clearing sends the end note first and the dispose note last, and the item's motion can still
    // be read in both.
    EXPECT_EQ(heard.back(), "dispose spin");
    node->stopUpdates();
    frames().steps(3);
    // Thirty frames at twice the speed make 1.0; the three frames after stopUpdates() add nothing.
    EXPECT_NEAR(node->pose().time, 1.0, 1e-4);
}

TEST_F(SkeletonNodes, CreationFromFilesOwnsTheModel) {
    writeSkeleton(roots(), "EFFECT/hero.json", json());
    // The node loads an atlas of its own here, apart from the one in the fixture, and keeps both
    // it and the model. Nodes made from a model that is handed in leave ownership with the caller,
    // as the end of this test shows.
    auto* node = skeleton::SkeletonNode::createWithFiles("EFFECT/hero.json", "EFFECT/hero.atlas");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->ownsModel());
    ASSERT_NE(node->ownAtlas(), nullptr);
    EXPECT_EQ(node->model().slots.size(), 5u);
    // If either file fails, the result is null instead of a half-built node, so callers have to
    // check it.
    EXPECT_EQ(skeleton::SkeletonNode::createWithFiles("EFFECT/none.json", "EFFECT/hero.atlas"), nullptr);
    EXPECT_TRUE(logs().contains("none.json", "engine"));
    EXPECT_EQ(skeleton::SkeletonNode::createWithFiles("EFFECT/hero.json", "EFFECT/none.atlas"), nullptr);
    // A null model is refused as well, with or without the flag in the second argument.
    EXPECT_EQ(skeleton::SkeletonNode::create(nullptr), nullptr);
    EXPECT_EQ(skeleton::SkeletonNode::create(nullptr, true), nullptr);
    auto* shared = skeleton::SkeletonNode::create(read());
    EXPECT_FALSE(shared->ownsModel());
    EXPECT_EQ(shared->ownAtlas(), nullptr);
}

}  // namespace
}  // namespace engine::test
