/*
 * Checks how ModelReader turns skeleton JSON into a model of bones, slots, skins, events and
 * motions, and which input it refuses. The fixture loads a small atlas, and hero() builds a valid
 * skeleton whose attachments name regions of that atlas. Tests alter a copy of it, pass its text
 * through read() and look at the model or at the reader's error text. Attachments point at regions
 * owned by the atlas, so the atlas has to outlive the use of a model's regions.
 */
#include <gtest/gtest.h>

#include "skeleton/atlas.h"
#include "skeleton/model_reader.h"
#include "testing/harness.h"
#include "testing/skeleton_files.h"

namespace engine::test {
namespace {

using skeleton::ChannelKind;
using skeleton::ModelReader;
using skeleton_writer::Json;
using skeleton_writer::SkeletonJson;

class SkeletonModelReader : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first because writeAtlas needs the resource roots of the harness.
        EngineTest::SetUp();
        writeAtlas(roots(), "EFFECT/hero.atlas", {atlasPage("hero.png", {"body", "arm", "red_body"})});
        atlas = skeleton::AtlasFile::load("EFFECT/hero.atlas", skeleton::defaultTextureLoader());
        ASSERT_NE(atlas, nullptr);
    }
    void TearDown() override {
        // Released before the base tear-down, so that the page textures go while the harness is
        // still up.
        atlas.reset();  // its page textures
        EngineTest::TearDown();
    }

    // Indexes follow the order of the calls: bones are root 0, body 1 and arm 2, and slots are
    // body 0 and arm 1. The tests below rely on these numbers, so a bone or slot added here
    // belongs at the end. The mesh has three vertices, six texture coordinates and six positions,
    // which makes it unweighted.
    static SkeletonJson hero() {
        SkeletonJson json;
        json.bone("root")
            .bone({.name = "body", .parent = "root", .y = 10, .scaleX = 2, .length = 5})
            .bone("arm", "body", 12, 0, 30)
            .slot({.name = "body",
                   .bone = "body",
                   .attachment = "body",
                   .color = "FF000080",
                   .blend = "additive"})
            .slot("arm", "arm", "arm")
            .region("body", "body", {.x = 1, .width = 20, .height = 30})
            .region("body", "body", {.path = "red_body", .width = 22, .height = 30}, "red")
            .mesh("arm", "arm", {0, 0, 1, 0, 1, 1}, {0, 1, 2}, {0, 0, 8, 0, 8, 4})
            .event("hit", {.audio = "sounds/hit.mp3"})
            .event("step", {.intValue = 3, .stringValue = "left", .volume = 0.5f});
        return json;
    }

    // The reader lives just for this call, so its error text is copied out before it goes. The
    // scale is applied while reading, not later on the model.
    std::shared_ptr<skeleton::SkeletonModel> read(const SkeletonJson& json, std::string* error = nullptr,
                                                  float scale = 1) {
        ModelReader reader(atlas.get(), scale);
        auto model = reader.readText(json.text(), "hero");
        if (error) *error = reader.error();
        return model;
    }

    skeleton::AtlasFile::Ptr atlas;
};

TEST_F(SkeletonModelReader, ReadsBonesSlotsSkinsAndEvents) {
    // Skins may be written as a list or as an object keyed by name; both must give the same model.
    for (bool objectSkins : {false, true}) {
        SCOPED_TRACE(objectSkins);
        SkeletonJson json = hero();
        json.skinsAsObject(objectSkins);
        auto model = read(json);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->bones.size(), 3u);
        EXPECT_EQ(model->bones[1].parent, 0);
        EXPECT_EQ(model->bones[1].y, 10);
        EXPECT_EQ(model->bones[1].scaleX, 2);
        EXPECT_EQ(model->bones[1].scaleY, 1);
        EXPECT_EQ(model->bones[2].rotation, 30);
        ASSERT_EQ(model->slots.size(), 2u);
        EXPECT_EQ(model->slots[0].blend, skeleton::BlendMode::Additive);
        // The slot's colour is FF000080, and its last byte 0x80 is 128 of 255.
        EXPECT_FLOAT_EQ(model->slots[0].color.a, 128.0f / 255);
        EXPECT_EQ(model->slots[0].color.g, 0);
        ASSERT_NE(model->defaultSkin, nullptr);
        const skeleton::Attachment* body = model->defaultSkin->find(0, "body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->region, atlas->findRegion("body"));
        EXPECT_EQ(body->x, 1);
        const skeleton::Attachment* red = model->findSkin("red")->find(0, "body");
        // The attachment is still found under the name "body", but its path sends it to another
        // region of the atlas.
        EXPECT_EQ(red->region, atlas->findRegion("red_body"));
        const skeleton::Attachment* arm = model->defaultSkin->find(1, "arm");
        EXPECT_EQ(arm->kind, skeleton::AttachmentKind::Mesh);
        EXPECT_EQ(arm->triangles.size(), 3u);
        EXPECT_FALSE(arm->vertices.weighted);
        EXPECT_EQ(model->findEvent("hit")->audioPath, "sounds/hit.mp3");
        EXPECT_EQ(model->findEvent("hit")->volume, 1);  // default
        EXPECT_EQ(model->findEvent("step")->intValue, 3);
        EXPECT_EQ(model->findEvent("step")->volume, 0.5f);
    }
}

// The length of a motion is the greatest key time over its channels, whatever their kind. In
// "wave" the last keys lie at 0.5, 0.75, 0.25 and 1.5, so it lasts 1.5. Keys of "ik" and "path"
// count too, although hero() defines nothing called "reach" or "rail", and a motion without keys
// lasts 0.
TEST_F(SkeletonModelReader, AMotionLastsUntilItsLatestKey) {
    SkeletonJson json = hero();
    json.rotate("wave", "arm", {{0, 0}, {0.5f, 45}})
        .eventKey("wave", 0.75f, "hit", 0)
        .colorKeys("wave", "body", {{0.25f, "FFFFFF00"}})
        .timingKeys("wave", "deform", "arm", {1.5f})
        .timingKeys("longer", "ik", "reach", {2})
        .timingKeys("path", "path", "rail", {0.5f, 3})
        .animation("empty");
    auto model = read(json);
    ASSERT_NE(model, nullptr);
    const skeleton::Motion* wave = model->findMotion("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->duration, 1.5f);
    EXPECT_EQ(model->findMotion("longer")->duration, 2);
    EXPECT_EQ(model->findMotion("path")->duration, 3);
    EXPECT_EQ(model->findMotion("empty")->duration, 0);
    EXPECT_EQ(model->findMotion("none"), nullptr);
    const skeleton::Channel* events = nullptr;
    for (const skeleton::Channel& c : wave->channels) {
        if (c.kind == ChannelKind::Event) events = &c;
    }
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->keys[0].event.data, model->findEvent("hit"));
    // The key gives a volume of 0 while the event itself has 1; an explicit 0 must not be taken
    // for a missing value.
    EXPECT_EQ(events->keys[0].event.volume, 0);
    // Both lists run in parallel, one id per channel.
    EXPECT_EQ(wave->channelIds.size(), wave->channels.size());
}

// A value of the wrong type counts as absent instead of being converted: the string "12" gives x
// 0, and true gives a rotation of 0. The bone itself survives, so the slot and the motion that
// name it still resolve.
TEST_F(SkeletonModelReader, WrongTypesTakeDefaultsAndUnknownKeysAreSkipped) {
    SkeletonJson json;
    json.bone("root");
    Json& bones = json.root()["bones"];
    Json odd = Json::object();
    odd["name"] = Json::string("odd");
    odd["parent"] = Json::string("root");
    odd["x"] = Json::string("12");
    odd["rotation"] = Json::boolean(true);
    odd["mystery"] = Json::number(5);
    bones.push(std::move(odd));
    json.slot("s", "odd");
    json.root()["slots"].push(Json::number(3));  // not an object: skipped
    json.rotate("turn", "odd", {{0.5f, 90}});
    auto model = read(json);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->bones[1].x, 0);
    EXPECT_EQ(model->bones[1].rotation, 0);
    EXPECT_EQ(model->slots.size(), 1u);
    EXPECT_EQ(model->slots[0].attachment, "");
    EXPECT_EQ(model->findMotion("turn")->channels[0].keys[0].values[0], 90);
}

// Each row makes one change to a valid skeleton, so the failure can come from that change alone.
// The error is matched by a fragment that names the culprit, which leaves the rest of the wording
// free.
TEST_F(SkeletonModelReader, WhatMakesNoUsableModelFailsWithAReason) {
    struct Case {
        const char* what;
        std::function<void(SkeletonJson&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"unknown parent", [](SkeletonJson& j) { j.bone("leg", "hip"); }, "no parent \"hip\""},
        {"slot without bone", [](SkeletonJson& j) { j.slot("s", "nowhere"); }, "no bone \"nowhere\""},
        {"skin slot", [](SkeletonJson& j) { j.region("ghost", "body"); }, "no slot \"ghost\""},
        {"missing region", [](SkeletonJson& j) { j.region("body", "tail"); }, "no region \"tail\""},
        {"mesh index",
         [](SkeletonJson& j) {
             // Four texture coordinates make two vertices, 0 and 1, so the triangle's index 2 lies
             // past the end.
             j.mesh("arm", "bad", {0, 0, 1, 1}, {0, 1, 2}, {0, 0, 1, 1});
         },
         "names no vertex"},
        {"weighted bone",
         [](SkeletonJson& j) {
             // Five numbers against two texture coordinates mark weighted vertices: one bone, then
             // its index 7, x, y and weight. The skeleton has bones 0 to 2, so 7 is out of range.
             j.mesh("arm", "w", {0, 0}, {}, {1, 7, 0, 0, 1});
         },
         "name no bone"},
        {"weighted run",
         [](SkeletonJson& j) {
             // The leading 2 promises two bones of four numbers, eight in all, but just four
             // follow.
             j.mesh("arm", "w", {0, 0}, {}, {2, 0, 0, 0, 1});
         },
         "run past"},
        {"animation bone",
         [](SkeletonJson& j) {
             j.rotate("a", "tail", {{0, 1}});
         },
         "no bone \"tail\""},
        {"animation event", [](SkeletonJson& j) { j.eventKey("a", 0, "boom"); }, "no event \"boom\""},
        {"draw order",
         [](SkeletonJson& j) {
             // The arm is slot 1, and an offset of 5 would put it at place 6 of a list of two.
             j.drawOrderKey("a", 0, {{"arm", 5}});
         },
         "bad draw order"},
        {"duplicate bone", [](SkeletonJson& j) { j.bone("arm"); }, "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonJson json = hero();
        c.change(json);
        std::string error;
        EXPECT_EQ(read(json, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    ModelReader reader(atlas.get());
    // These go without hero() because they fail before a skeleton is read: broken JSON, a list at
    // the top level and a file that does not exist. One reader serves them in turn, so its error
    // has to be that of the latest call.
    EXPECT_EQ(reader.readText("{\"bones\": [", "x"), nullptr);
    EXPECT_NE(reader.error().find("not JSON"), std::string::npos);
    EXPECT_EQ(reader.readText("[1, 2]"), nullptr);
    EXPECT_EQ(reader.read("EFFECT/none.json"), nullptr);
    EXPECT_NE(reader.error().find("none.json"), std::string::npos);
    // Deep nesting is parsed without recursion, and a list is no skeleton.
    EXPECT_EQ(reader.readText(std::string(100000, '[') + std::string(100000, ']')), nullptr);
}

TEST_F(SkeletonModelReader, WeightedVerticesDrawOrdersAndScale) {
    SkeletonJson json = hero();
    // Weighted data is a run per vertex: a bone count, then bone index, x, y and weight for each
    // bone. Here the first vertex is 1 | 0, 2, 4, 1 and the second is 2 | 0, 6, 0, 0.5 | 1, 6, 2,
    // 0.5, which makes two vertices to match the four texture coordinates.
    json.mesh("arm", "body", {0, 0, 1, 0}, {}, {1, 0, 2, 4, 1, 2, 0, 6, 0, 0.5f, 1, 6, 2, 0.5f})
        .slot("top", "root")
        .drawOrderKey("swap", 0.5f, {{"body", 2}})
        .translate("swap", "arm", {{0, 10, 20}});
    std::string error;
    // At a scale of 0.5 lengths are halved: the arm's x goes from 12 to 6 and the translate key's
    // y from 20 to 10. Weights and bone indexes are not lengths and must stay as they are.
    auto model = read(json, &error, 0.5f);
    ASSERT_NE(model, nullptr) << error;
    const skeleton::Attachment* w = model->defaultSkin->find(1, "body");
    ASSERT_TRUE(w->vertices.weighted);
    EXPECT_EQ(w->vertices.count, 2);
    EXPECT_EQ(w->vertices.values[2], 1);  // x scaled by 0.5
    EXPECT_EQ(w->vertices.values[4], 1);  // the weight is not
    EXPECT_EQ(model->bones[2].x, 6);
    const skeleton::Motion* swap = model->findMotion("swap");
    for (const skeleton::Channel& c : swap->channels) {
        // The list holds slot indexes in drawing order. Moving body from place 0 by 2 leaves arm 1
        // and top 2 to close up in front of it, hence 1, 2, 0.
        if (c.kind == ChannelKind::DrawOrder) EXPECT_EQ(c.keys[0].order, (std::vector<int>{1, 2, 0}));
        if (c.kind == ChannelKind::Translate) EXPECT_EQ(c.keys[0].values[1], 10);
    }
}

// The motion is read a second time from the file, with names resolved against a model that is
// already loaded. The caller owns the result, which is separate from the model's own motion; an
// unknown name gives null.
TEST_F(SkeletonModelReader, ReadsOneMotionAgainAgainstAModel) {
    SkeletonJson json = hero();
    json.rotate("wave", "arm", {{0, 0}, {0.5f, 45}}).eventKey("wave", 0.25f, "hit");
    writeSkeleton(roots(), "EFFECT/hero.json", json);
    ModelReader reader(atlas.get());
    auto model = reader.read("EFFECT/hero.json");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, "hero");
    std::unique_ptr<skeleton::Motion> copy = reader.readMotion("EFFECT/hero.json", *model, "wave");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), model->findMotion("wave"));
    EXPECT_EQ(copy->duration, 0.5f);
    EXPECT_EQ(reader.readMotion("EFFECT/hero.json", *model, "nope"), nullptr);
}

}  // namespace
}  // namespace engine::test
