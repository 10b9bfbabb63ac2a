// The sample data set's animation files load whole and every actor listed has clip data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/files.h"
#include "orvCore/component/ani/ClipAniPlayer.h"
#include "orvCore/component/ani/SpriteEx.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/AnimationData.h"
#include "orvCore/component/editorData/AnimationDataSource.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "testing/harness.h"
#include "testing/log_capture.h"

namespace {

// Runs the sample files with the real loaders alone. SetUp replaces the process-wide search paths
// with the sample directory, so a file missing there cannot be found elsewhere, and TearDown puts
// the saved list back. Both managers are singletons that outlive a test, so they are destroyed
// before and after; otherwise data cached under other search paths would answer here, or sample
// data would answer in the next test.
class SampleAnimationData : public testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Files::instance().searchPaths();
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
        reset();
    }
    void TearDown() override {
        reset();
        engine::Files::instance().setSearchPaths(previous_);
    }
    static void reset() {
        cc::SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
    }

    // Built with the fixture, before SetUp runs, so the emptiness check at the end of a test
    // covers every load in it.
    engine::test::LogCapture logs;

private:
    std::vector<std::string> previous_;
};

TEST_F(SampleAnimationData, EveryActorHasWholeClipData) {
    cc::SceneCommonDataManager* scene = cc::SceneCommonDataManager::getInstance();
    cc::InputStream config("Scene/scene.config");
    // The config is loaded from a stream first because load reports by its result whether the file
    // was whole; initWithFile gives no result to check here.
    ASSERT_TRUE(scene->load(config));
    scene->initWithFile("Scene/scene.config");
    ASSERT_GT(scene->getActorCount(), 0);
    for (int id = 0; id < scene->getActorCount(); ++id) {
        const std::string name = scene->getAniFileNameByClassID(id);
        // The kind is decided by which files exist, so this fails by name if the actor's ".actor"
        // file is absent.
        EXPECT_EQ(cc::getAnimationKindByClassID(id), cc::AK_CLIP) << name;
        cc::InputStream stream("ANIMATION/" + name + ".actor");
        cc::AnimationData data;
        EXPECT_TRUE(data.initWithStream(stream)) << name;
        EXPECT_GT(data.getActionCount(), 0) << name;
        for (int a = 0; a < data.getActionCount(); ++a) {
            for (int s = 0; s < data.getSequenceCount(a); ++s) {
                const auto* entry = data.getSequenceEntry(a, s);
                // Fatal, unlike the checks around it, because the next line reads through the
                // pointer.
                ASSERT_NE(entry, nullptr) << name << " " << a << " " << s;
                EXPECT_NE(data.getFrame(entry->frame), nullptr) << name;
            }
        }
        // Asks for the same actor again by id, which covers the manager's own way from id to name
        // to file and not just the parser.
        EXPECT_NE(cc::EditorDataManager::getInstance()->getAnimationDataBy(id), nullptr) << name;
    }
    // Class ids are positions in the actor list, counted from 0, so this pins the icon to the
    // second record.
    EXPECT_EQ(scene->getClassIDByAniFileName("item_icon"), 1);
    EXPECT_TRUE(scene->isImageNeedBlendAdditive("vfs/glow.png"));
    EXPECT_TRUE(logs.lines().empty());
}

class SampleClipPlayers : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Adds to the paths the base SetUp left, so it must come after that call.
        engine::Files::instance().addSearchPath(ORV_SAMPLE_DATA_DIR);
        cc::SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
    }
    void TearDown() override {
        cc::SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(SampleClipPlayers, EveryActionDrawsEveryPartFromItsImage) {
    cc::SceneCommonDataManager* scene = cc::SceneCommonDataManager::getInstance();
    scene->initWithFile("Scene/scene.config");
    for (int id = 0; id < scene->getActorCount(); ++id) {
        auto data = cc::EditorDataManager::getInstance()->getAnimationDataBy(id);
        ASSERT_NE(data, nullptr);
        for (int action = 0; action < data->getActionCount(); ++action) {
            engine::Ptr<cc::ClipAniPlayer> player(
                cc::ClipAniPlayer::create(cc::AnimationID(id, action, 0, false)));
            ASSERT_TRUE(player);
            for (int s = 0; s < data->getSequenceCount(action); ++s) {
                player->setSequenceID(s);
                // A step of zero adds no time, so the entry just chosen is still the current one
                // when its sprites are read.
                player->update(0);
                // The part count differs from frame to frame, so it is taken anew for each entry
                // and bounds the sprites looked at.
                const int parts = data->getFrameOfSequence(action, s)->partCount;
                for (int i = 0; i < parts; ++i) {
                    cc::SpriteEx* sprite = player->getPartSprites()[static_cast<size_t>(i)];
                    EXPECT_TRUE(sprite->isVisible() && sprite->hasPicture())
                        << scene->getAniFileNameByClassID(id) << " action " << action << " entry " << s;
                }
            }
        }
    }
    EXPECT_TRUE(logs().lines().empty());
}

}  // namespace
