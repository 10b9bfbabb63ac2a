/*
 * Checks how the scene configuration is read and how other code depends on it. Most tests turn a
 * text or a document into bytes with animwriter, write them under temporary roots and load them
 * through the singleton manager. An actor's position in the file is its class id, and that id
 * leads to a name, then to the animation files of that name. The later tests follow this path into
 * the editor data manager's cache and the choice of animation kind. Both managers keep state
 * between calls, so the fixture destroys them around each test.
 */
#include "orvCore/component/editorData/SceneCommonDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/AnimationData.h"
#include "orvCore/component/editorData/AnimationDataSource.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using cc::SceneCommonDataManager;

// Ids count from 0 within each record type: the actors are 0 to 3 and the images 0 to 2. The tests
// below rely on this order, so a new record belongs at the end of its group, with the expected
// counts adjusted.
const char* kConfig = R"(
header 7 -2 0 300
actor btn_start
actor star flag type 2 bytes 1 -1
actor coin flag
actor btn_start            # a later duplicate: the name index holds 3
scene main.sc "" x y
image glow.png additive
image plain.png
image spark.png additive
)";

class SceneConfigTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
    }

    SceneCommonDataManager* scene() { return SceneCommonDataManager::getInstance(); }

    // Writes to the same path on every call, so a second call replaces the file and reloads the
    // same manager.
    SceneCommonDataManager* load(const std::vector<uint8_t>& bytes) {
        roots.writeResource("Scene/scene.config", bytes);
        scene()->initWithFile("Scene/scene.config");
        return scene();
    }

    static std::vector<uint8_t> config() {
        std::string error;
        std::vector<uint8_t> bytes = animwriter::sceneConfigFromText(kConfig, &error);
        // A mistake in the text shows up here as the writer's message, rather than later as a
        // puzzling count.
        EXPECT_EQ(error, "");
        return bytes;
    }

    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
};

TEST_F(SceneConfigTest, ReadsActorsScenesAndTheAdditiveImages) {
    SceneCommonDataManager* s = load(config());
    EXPECT_EQ(s->getHeaderValues(), (std::array<int, 4>{7, -2, 0, 300}));
    ASSERT_EQ(s->getActorCount(), 4);
    EXPECT_EQ(s->getActor(1)->resType, 2);
    EXPECT_EQ(s->getActor(1)->value1, 1);
    // The byte is read as signed: -1 comes back as -1, not 255.
    EXPECT_EQ(s->getActor(1)->value2, -1);
    // Holds the ids of the actors marked "flag", here star and coin, in file order.
    EXPECT_EQ(s->getFlaggedActors(), (std::vector<int>{1, 2}));
    ASSERT_EQ(s->getScenes().size(), 1u);
    EXPECT_EQ(s->getScenes()[0][0], "main.sc");
    EXPECT_EQ(s->getScenes()[0][3], "y");

    EXPECT_TRUE(s->isImageNeedBlendAdditive("vfs/glow.png"));
    EXPECT_FALSE(s->isImageNeedBlendAdditive("glow.png"));  // keyed by the "vfs/" path only
    EXPECT_FALSE(s->isImageNeedBlendAdditive("vfs/plain.png"));
    // The plain image is not stored but still takes index 1, which is why spark has 2 and not 1.
    EXPECT_EQ(s->getAdditiveImages().at("vfs/spark.png"), 2);  // the record's index
}

TEST_F(SceneConfigTest, ResolvesClassIdsAndNames) {
    SceneCommonDataManager* s = load(config());
    struct Case {
        int classId;
        const char* name;
    };
    // -1 and 4 lie just outside the valid ids 0 to 3; both give the placeholder name instead of
    // failing.
    for (const Case& c : {Case{0, "btn_start"}, Case{1, "star"}, Case{3, "btn_start"},
                          Case{-1, "__cantFind__"}, Case{4, "__cantFind__"}}) {
        EXPECT_EQ(s->getAniFileNameByClassID(c.classId), c.name) << c.classId;
    }
    EXPECT_EQ(s->getClassIDByAniFileName("btn_start"), 3);  // the later duplicate
    EXPECT_EQ(s->getClassIDByAniFileName("coin"), 2);
    EXPECT_EQ(s->getClassIDByAniFileName("ghost"), -1);
}

TEST_F(SceneConfigTest, TexturePathsAreCachedOnFirstUse) {
    SceneCommonDataManager* s = scene();
    // No file a.png is written: the path is made by putting "vfs/" in front of the name, and
    // asking for it is what fills the cache.
    EXPECT_FALSE(s->isClipAnimationTextureFullPathExist("a.png"));
    EXPECT_EQ(s->getClipAnimationTextureFullPath("a.png"), "vfs/a.png");
    EXPECT_TRUE(s->isClipAnimationTextureFullPathExist("a.png"));
}

TEST_F(SceneConfigTest, MissingFileLeavesTheConfigurationEmpty) {
    // A good file is loaded first, so the empty results below show that a failed load also drops
    // the earlier records.
    load(config());
    scene()->initWithFile("Scene/none.config");
    EXPECT_EQ(scene()->getActorCount(), 0);
    EXPECT_EQ(scene()->getAniFileNameByClassID(0), "__cantFind__");
    EXPECT_TRUE(scene()->getAdditiveImages().empty());
    EXPECT_TRUE(logs.contains("LoadFile :Scene/none.config Failed!"));
}

TEST_F(SceneConfigTest, TruncatedFileKeepsTheWholeRecords) {
    const std::vector<uint8_t> full = config();
    int lastActors = 0;
    size_t lastAdditive = 0;
    // Tries each proper prefix, from no bytes to one byte short; the full length is left out
    // because it must succeed and is checked at the end.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        cc::InputStream stream(full.data(), cut);
        EXPECT_FALSE(scene()->load(stream)) << cut;
        // Records only ever grow with the bytes present, and every kept actor has its whole name.
        EXPECT_GE(scene()->getActorCount(), lastActors) << cut;
        EXPECT_GE(scene()->getAdditiveImages().size(), lastAdditive) << cut;
        lastActors = scene()->getActorCount();
        lastAdditive = scene()->getAdditiveImages().size();
        for (int id = 0; id < lastActors; ++id)
            EXPECT_FALSE(scene()->getActor(id)->fileName.empty()) << cut;
    }
    // Exactly 4 also shows that each load starts from an empty list, since actors piling up over
    // the many loads would go past it.
    EXPECT_EQ(lastActors, 4);
    EXPECT_EQ(lastAdditive, 1u);  // the last image record is the one cut off
    cc::InputStream whole(full.data(), full.size());
    EXPECT_TRUE(scene()->load(whole));
}

TEST_F(SceneConfigTest, LoadingInstallsTheClipDataSource) {
    animwriter::SceneConfigDoc doc;
    // Only hero gets an animation file, so id 1 is a listed actor whose data cannot load.
    doc.actors = {{false, 0, 0, 0, "hero"}, {false, 0, 0, 0, "ghost"}};
    roots.writeResource("ANIMATION/hero.actor", animwriter::actorFromText("format 3\naction\n  seq 0 1\n"));
    load(animwriter::writeSceneConfig(doc));

    cc::EditorDataManager* data = cc::EditorDataManager::getInstance();
    std::shared_ptr<cc::AnimationData> hero = data->getAnimationDataBy(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getActorName(), "hero");
    EXPECT_EQ(hero->getFormat(), 3);
    // Comparing shared pointers compares addresses, so this proves one shared object and not
    // merely equal contents.
    EXPECT_EQ(data->getAnimationDataBy("hero"), hero);  // cached under the actor name
    EXPECT_EQ(data->getAnimationDataBy(1), nullptr);    // no file
    EXPECT_EQ(data->getAnimationDataBy(7), nullptr);    // "__cantFind__"
    EXPECT_EQ(data->getSpineAnimationDataBy(0), nullptr);

    // A file that appears later is found: failed loads are not cached.
    roots.writeResource("ANIMATION/ghost.actor", animwriter::actorFromText("format 1\n"));
    // The new file has a format line and no action, which is still valid data.
    EXPECT_NE(data->getAnimationDataBy(1), nullptr);
}

TEST_F(SceneConfigTest, KindFollowsTheFilesPresent) {
    animwriter::SceneConfigDoc doc;
    doc.actors = {{false, 0, 0, 0, "clip"},
                  {false, 0, 0, 0, "bones"},
                  {false, 0, 0, 0, "both"},
                  {false, 0, 0, 0, "none"}};
    // The animation files are written after the config is loaded, so the kind has to be looked up
    // when asked for. Their content is a mere "x": presence alone decides.
    load(animwriter::writeSceneConfig(doc));
    roots.writeResource("ANIMATION/clip.actor", std::string("x"));
    roots.writeResource("ANIMATION/bones.sp", std::string("x"));
    roots.writeResource("ANIMATION/both.actor", std::string("x"));
    roots.writeResource("ANIMATION/both.sp", std::string("x"));
    EXPECT_EQ(cc::getAnimationKindByClassID(0), cc::AK_CLIP);
    EXPECT_EQ(cc::getAnimationKindByClassID(1), cc::AK_SKELETAL);
    EXPECT_EQ(cc::getAnimationKindByClassID(2), cc::AK_CLIP);  // the ".actor" file decides first
    EXPECT_EQ(cc::getAnimationKindByClassID(3), cc::AK_NONE);
    EXPECT_EQ(cc::getAnimationKindByClassID(-1), cc::AK_NONE);
    // Written last on purpose: had it existed earlier, the check of id -1 above would find it and
    // give AK_CLIP.
    roots.writeResource("ANIMATION/__cantFind__.actor", std::string("x"));
    EXPECT_EQ(cc::getAnimationKindByClassID(99), cc::AK_CLIP);  // out of range looks for "__cantFind__"
}

}  // namespace
