// A stage with animation data for the player tests: a scene configuration, ".actor" files and
// their images, all written into the test's resource root.
//
// Actors are made with `clip(durations)`: one image "a.png" (variants "a_red", "a_blue"), module m
// with the rectangle (m, 0, 10 + m, 20), frame f showing module f once at (0, 0), and one action of
// entries that show frames 0, 1, 2, ... for the given durations. A sprite's rectangle width minus 10
// therefore tells the frame it shows.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "engine/core/counted.h"
#include "media_writer.h"
#include "orvCore/component/ani/ClipAniPlayer.h"
#include "orvCore/component/ani/SpriteEx.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/editorData/AnimationDataSource.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "testing/harness.h"

namespace anitest {

inline animwriter::ActorDoc clip(const std::vector<int>& durations, int frames = 0) {
    animwriter::ActorDoc doc;
    doc.images.push_back({"a.png", {"a_red", "a_blue"}});
    const int count = std::max(frames, static_cast<int>(durations.size()));
    animwriter::ActorAction action;
    for (int f = 0; f < count; ++f) {
        doc.modules.push_back({0, f, 0, 10 + f, 20});
        animwriter::ActorFrame frame;
        frame.parts.push_back({});
        frame.parts.back().module = f;
        doc.frames.push_back(frame);
    }
    for (size_t i = 0; i < durations.size(); ++i) {
        animwriter::ActorEntry entry;
        entry.frame = static_cast<int>(i);
        entry.duration = durations[i];
        action.entries.push_back(entry);
    }
    doc.actions.push_back(action);
    return doc;
}

class AniTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetManagers();
        writePng("vfs/a.png");
        writePng("vfs/a_red.png");
        writePng("vfs/a_blue.png");
    }
    void TearDown() override {
        resetManagers();
        EngineTest::TearDown();
    }

    static void resetManagers() {
        cc::SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        cc::GlobleConfig::getInstance()->clipAnimationTimeFactor = 1.0f;
        cc::GlobleConfig::getInstance()->usePackedClipImages = false;
        cc::ClipAniPlayer::sUseAntialiasTextures_ = true;
    }

    void writePng(const std::string& path, int w = 64, int h = 64) {
        roots().writeResource(path, media_writer::solidPng(w, h, 0xFFFFFFFF));
    }

    // Writes the scene configuration with these actors (class ids in order) and loads it.
    void scene(const std::vector<std::string>& actors, const std::vector<std::string>& additiveImages = {}) {
        animwriter::SceneConfigDoc doc;
        for (const std::string& name : actors)
            doc.actors.push_back({false, 0, 0, 0, name});
        for (const std::string& image : additiveImages)
            doc.images.push_back({image, true});
        roots().writeResource("Scene/scene.config", animwriter::writeSceneConfig(doc));
        cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
    }

    void actor(const std::string& name, const animwriter::ActorDoc& doc) {
        roots().writeResource("ANIMATION/" + name + ".actor", animwriter::writeActor(doc));
    }

    // The frame sprite 0 shows (-1 when it is hidden or has no picture).
    static int frameShown(cc::BaseAniPlayer* player) {
        if (player->getPartSprites().empty()) return -1;
        cc::SpriteEx* sprite = player->getPartSprites()[0];
        if (!sprite->isVisible() || !sprite->hasPicture()) return -1;
        return static_cast<int>(sprite->textureRect().size.width) - 10;
    }

    // A clip player of class id 0 driven by update calls.
    engine::Ptr<cc::ClipAniPlayer> updateDriven(cc::AniPlayState state, cc::AniPlayType type,
                                                int sequence = 0) {
        return engine::Ptr<cc::ClipAniPlayer>(
            cc::ClipAniPlayer::create(cc::AnimationID(0, 0, sequence, false, state, type)));
    }
};

}  // namespace anitest
