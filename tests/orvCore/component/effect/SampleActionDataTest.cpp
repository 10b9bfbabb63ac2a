// The sample data set's editor actions and sound list load whole and build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/services/files.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "testing/harness.h"

namespace {

using cc::VelmActionDataManager;

// Reads the real sample data from ORV_SAMPLE_DATA_DIR. Both managers are singletons, so they are
// destroyed before and after each test to keep loaded records from carrying over.
class SampleActionData : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
        VelmActionDataManager::destroyInstance();
        cc::SoundManager::destroyInstance();
    }
    // The managers go first and the base class last, the reverse of SetUp, so they are destroyed
    // while the test engine is still up.
    void TearDown() override {
        VelmActionDataManager::destroyInstance();
        cc::SoundManager::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(SampleActionData, EveryActionLoadsAndBuilds) {
    VelmActionDataManager* actions = VelmActionDataManager::getInstance();
    actions->initWithFile("gameaction.bin");
    cc::VelmActionCreater::getInstance()->init();
    EXPECT_TRUE(logs().lines().empty());
    // Ids 0 to 16 and the menus' 203 to 205; the records between are blank and build nothing.
    ASSERT_EQ(actions->getActionCount(), 206);
    // Blank records count towards the 206: 17 low ids and 3 menu ids build, and the 186 from 17 to
    // 202 give null.
    for (int id = 0; id < actions->getActionCount(); ++id) {
        engine::Ptr<engine::Action> a(actions->getGameActionBy(id));
        if (id > 16 && id < 203) {
            EXPECT_EQ(a.get(), nullptr) << id;
            continue;
        }
        EXPECT_NE(a.get(), nullptr) << id;
        // The null guard lets the loop go on and report each failing id instead of crashing on the
        // first.
        EXPECT_TRUE(a && a->isFinite()) << id;
    }
}

TEST_F(SampleActionData, OutActionsOfPopUpsEndByClosingTheirOwnForm) {
    VelmActionDataManager* actions = VelmActionDataManager::getInstance();
    actions->initWithFile("gameaction.bin");
    for (int id : {1, 10, 13, 15}) {
        const cc::ActionData& root = actions->getActionRecord(id)->root;
        EXPECT_EQ(root.typeId, 0) << id;  // a sequence
        // This must stop the test, because back() on an empty list is undefined.
        ASSERT_FALSE(root.children.empty()) << id;
        // Children of a sequence run one after another, so closing in last place lets the rest of
        // the out action play first.
        EXPECT_EQ(root.children.back().typeId, 47) << id;  // closes the node's own pop-up
    }
}

TEST_F(SampleActionData, TheSoundListNamesFilesThatExist) {
    cc::SoundManager* sound = cc::SoundManager::getInstance();
    sound->initWithFile("Scene/music.bin");
    // A fatal check, since the next line reads element 0.
    ASSERT_EQ(sound->getEditorSounds().size(), 5u);
    EXPECT_EQ(sound->getEditorSounds()[0], "sounds/ball_click.mp3");
    for (const std::string& path : sound->getEditorSounds())
        EXPECT_TRUE(engine::Files::instance().exists(path)) << path;
}

}  // namespace
