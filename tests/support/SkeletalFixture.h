// A stage with skeletal animation data for the tests of the game's skeletal classes: skeleton JSON,
// atlases with their pages and ".sp" companions written into the test's resource root, the editor
// data manager's animation source installed, and the process-wide skeletal state reset.
//
// hero(): bones root, body (at 0, 10) and arm (at 20, 0 on the body, turned 90); slots "body"
// (region "body"), "mask" (a clipping square of side 40 ending at "top"), "hand" (region "hand" on
// the arm) and "top"; a "red" skin; events "boom" (sound "sounds/boom.mp3"), "tick" (no sound);
// animations "idle" (1 s loop turning the arm), "wave" (0.5 s: boom at 0.1, tick at 0.2, a silent
// boom at 0.3) and "jump" (0.25 s). Its ".sp" lists idle, wave, jump.
#pragma once

#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "engine/services/audio.h"
#include "orvCore/component/editorData/AnimationDataSource.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/editorData/SpineAnimationData.h"
#include "orvCore/component/effect/SkeletonAnimation.h"
#include "orvCore/component/effect/SoundManager.h"
#include "skeleton_writer/SkeletonWriter.h"
#include "testing/harness.h"
#include "testing/skeleton_files.h"

namespace skeltest {

inline skeleton_writer::SkeletonJson hero() {
    skeleton_writer::SkeletonJson json;
    json.bone("root").bone("body", "root", 0, 10).bone("arm", "body", 20, 0, 90);
    json.slot("body", "body", "body")
        .slot("mask", "root", "mask")
        .slot("hand", "arm", "hand")
        .slot("top", "root");
    json.region("body", "body", {.width = 16, .height = 16})
        .region("hand", "hand", {.width = 8, .height = 8})
        .region("body", "body", {.path = "red_body", .width = 16, .height = 16}, "red")
        .clipping("mask", "mask", "top", {-20, -20, 20, -20, 20, 20, -20, 20});
    json.event("boom", {.audio = "sounds/boom.mp3"}).event("tick");
    json.rotate("idle", "arm", {{0, 0}, {1, 90}});
    json.eventKey("wave", 0.1f, "boom").eventKey("wave", 0.2f, "tick").eventKey("wave", 0.3f, "boom", 0);
    json.timingKeys("wave", "ik", "reach", {0.5f});
    json.timingKeys("jump", "ik", "reach", {0.25f});
    return json;
}

inline std::vector<skeleton_writer::Action> heroActions() {
    return {{"idle", {10, 20, 50, 80}, {-20, -20, 20, 20}},
            {"wave", {}, {0, 0, 30, 40}},
            {"jump", {}, {0, 0, 8, 8}}};
}

class SkeletalTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset();
        cc::installAnimationDataSource();
        roots().writeResource("sounds/boom.mp3", std::string("x"));
    }
    void TearDown() override {
        reset();
        EngineTest::TearDown();
    }

    static void reset() {
        cc::SkeletonAnimation::setLoader({});
        cc::SpineAnimationData::ATLAS_MAP.clear();
        cc::SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        cc::SoundManager::destroyInstance();
    }

    // The skeleton's JSON, its own atlas (unless `atlas` names another, or is empty: none) and, with
    // actions, its ".sp" file.
    void writeSkeletal(const std::string& name, const skeleton_writer::SkeletonJson& json,
                       const std::vector<skeleton_writer::Action>& actions = {},
                       const std::string& atlas = "=") {
        engine::test::writeSkeleton(roots(), "EFFECT/" + name + ".json", json);
        if (atlas == "=") writeAtlas(name);
        if (!atlas.empty() && atlas != "=") writeAtlas(atlas);
        if (!actions.empty()) engine::test::writeCompanion(roots(), "ANIMATION/" + name + ".sp", actions);
    }
    void writeAtlas(const std::string& atlas) {
        engine::test::writeAtlas(roots(), "EFFECT/" + atlas + ".atlas",
                                 {engine::test::atlasPage(atlas + ".png", {"body", "hand", "red_body"})});
    }
    void writeHero() { writeSkeletal("hero", hero(), heroActions()); }

    // Writes the scene configuration with these actors (class ids in order) and loads it.
    void scene(const std::vector<std::string>& actors) {
        animwriter::SceneConfigDoc doc;
        for (const std::string& name : actors)
            doc.actors.push_back({false, 0, 0, 0, name});
        roots().writeResource("Scene/scene.config", animwriter::writeSceneConfig(doc));
        cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
    }

    static std::vector<std::string> audio(const std::string& op) {
        std::vector<std::string> out;
        for (const engine::AudioCall& call : engine::Audio::log().callsOf(op))
            out.push_back(op == "play" ? call.path : std::to_string(call.id));
        return out;
    }
};

}  // namespace skeltest
