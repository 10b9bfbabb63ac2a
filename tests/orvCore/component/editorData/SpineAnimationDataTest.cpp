// Skeletal data: which files make it, how the atlas is found (directly or through the atlas map),
// the ".sp" action list with its boxes, and the editor data manager's skeletal cache on top.
#include "orvCore/component/editorData/SpineAnimationData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../../../support/SkeletalFixture.h"
#include "engine/media/texture_store.h"
#include "orvCore/component/base/InputStream.h"

namespace {

using cc::SpineAnimationData;

class SpineAnimationDataTest : public skeltest::SkeletalTest {};

TEST_F(SpineAnimationDataTest, LoadsTheSkeletonItsAtlasAndItsActions) {
    writeHero();
    roots().writeResource("EFFECT/atlas.map", "other:hero\n");
    std::shared_ptr<SpineAnimationData> data = SpineAnimationData::createWithFileName("hero", "");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getSkeletonFilePath(), "EFFECT/hero.json");
    ASSERT_NE(data->getAtlas(), nullptr);
    EXPECT_EQ(data->getAtlas()->path(), "EFFECT/hero.atlas");
    ASSERT_NE(data->getSkeletonData(), nullptr);
    EXPECT_EQ(data->getSkeletonData()->slots.size(), 4u);
    EXPECT_TRUE(data->hasAnimation("wave"));
    EXPECT_FALSE(data->hasAnimation("wav"));
    EXPECT_EQ(data->getActionCount(), 3);
    EXPECT_EQ(data->getActionNameByIndex(1), "wave");
    EXPECT_EQ(data->getAttackBox(0, 7), engine::Rect(10, 20, 40, 60));
    EXPECT_EQ(data->getCollisionBox(2, 0), engine::Rect(0, 0, 8, 8));
    // Its own atlas was there: the map was never read.
    EXPECT_TRUE(SpineAnimationData::ATLAS_MAP.empty());
}

TEST_F(SpineAnimationDataTest, TheAtlasMapLetsSkeletonsShareAnAtlas) {
    writeSkeletal("h", skeltest::hero(), {}, "c");
    writeSkeletal("e", skeltest::hero(), {}, "");
    writeSkeletal("b", skeltest::hero(), {}, "");
    writeAtlas("b_atlas");
    roots().writeResource("EFFECT/atlas.map", "c:h,e\r\nb\r\n\r\nmissing:ghost\r\n");
    auto h = SpineAnimationData::createWithFileName("h", "");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getAtlas()->path(), "EFFECT/c.atlas");
    EXPECT_EQ(SpineAnimationData::findAtlas("e"), "EFFECT/c.atlas");
    // "b" alone names the skeleton b and its atlas b, which does not exist.
    EXPECT_EQ(SpineAnimationData::ATLAS_MAP.at("b"), "b");
    EXPECT_EQ(SpineAnimationData::createWithFileName("b", ""), nullptr);
    // An atlas name without a file falls back to the map entry of the skeleton's name.
    auto e = SpineAnimationData::createWithFileName("e", "nothing");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getAtlas()->path(), "EFFECT/c.atlas");
    // A given atlas name with a file is taken as it is.
    auto b = SpineAnimationData::createWithFileName("b", "b_atlas");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getAtlas()->path(), "EFFECT/b_atlas.atlas");
    EXPECT_EQ(SpineAnimationData::findAtlas("ghost"), "");
}

TEST_F(SpineAnimationDataTest, MapLinesParseTheSameWithEitherLineEnd) {
    std::map<std::string, std::string> unix, dos;
    SpineAnimationData::parseAtlasMap("c:h,e\nb\n\nx:,y,,z\nc2:h\n", unix);
    SpineAnimationData::parseAtlasMap("c:h,e\r\nb\r\n\r\nx:,y,,z\r\nc2:h\r\n", dos);
    EXPECT_EQ(unix, dos);
    EXPECT_EQ(unix, (std::map<std::string, std::string>{
                        {"h", "c2"}, {"e", "c"}, {"b", "b"}, {"y", "x"}, {"z", "x"}}));
}

TEST_F(SpineAnimationDataTest, WithoutAMapFileItIsLookedForOnce) {
    EXPECT_EQ(SpineAnimationData::findAtlas("hero"), "");
    EXPECT_EQ(SpineAnimationData::ATLAS_MAP.size(), 1u);  // the empty pair
    roots().writeResource("EFFECT/atlas.map", "c:hero\n");
    writeAtlas("c");
    EXPECT_EQ(SpineAnimationData::findAtlas("hero"), "");  // not read again in this process
}

TEST_F(SpineAnimationDataTest, MissingFilesGiveNoData) {
    EXPECT_EQ(SpineAnimationData::createWithFileName("hero", ""), nullptr);  // no skeleton file
    writeSkeletal("hero", skeltest::hero(), {}, "");
    EXPECT_EQ(SpineAnimationData::createWithFileName("hero", ""), nullptr);  // no atlas
    writeAtlas("hero");
    roots().writeResource("EFFECT/hero.json", "{\"bones\": [");
    EXPECT_EQ(SpineAnimationData::createWithFileName("hero", ""), nullptr);  // unreadable
    writeSkeletal("hero", skeltest::hero());
    auto data = SpineAnimationData::createWithFileName("hero", "");  // no ".sp": valid, no actions
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getActionCount(), 0);
    EXPECT_EQ(data->getActionNameByIndex(0), "");
}

TEST_F(SpineAnimationDataTest, CompanionRecordsByIndexAndName) {
    SpineAnimationData data;
    auto bytes = skeleton_writer::companionFile({{"I", {10, 20, 50, 80}, {}}, {"R", {}, {1, 2, 3, 4}}});
    cc::InputStream stream(bytes.data(), bytes.size());
    EXPECT_TRUE(data.readCompanion(stream));
    EXPECT_EQ(data.getActionNameByIndex(0), "I");
    EXPECT_EQ(data.getActionNameByIndex(1), "R");
    EXPECT_EQ(&data.getActionNameByIndex(2), &data.getActionNameByIndex(-5));  // the shared empty text
    EXPECT_EQ(data.getAttackBox(0, 0), engine::Rect(10, 20, 40, 60));
    EXPECT_EQ(data.getAttackBox(2, 0), engine::Rect());
    EXPECT_EQ(data.getCollisionBox(1, 0), engine::Rect(1, 2, 2, 2));

    // A skipped first section; two records of one name: the later index and boxes; a cut record.
    SpineAnimationData twice;
    auto dup =
        skeleton_writer::companionFile({{"A", {0, 0, 1, 1}, {}}, {"A", {0, 0, 2, 2}, {}}, {"C", {}, {}}},
                                       {{"x", {{"p", 1}, {"q", 2}}}, {"y", {}}});
    dup.resize(dup.size() - 3);
    cc::InputStream cut(dup.data(), dup.size());
    EXPECT_FALSE(twice.readCompanion(cut));
    EXPECT_EQ(twice.getActionCount(), 1);
    EXPECT_EQ(twice.getActionNameByIndex(0), "A");
    EXPECT_EQ(twice.getActionNameByIndex(1), "A");
    EXPECT_EQ(twice.getActionNameByIndex(2), "");
    EXPECT_EQ(twice.getAttackBox(0, 0), engine::Rect(0, 0, 2, 2));
}

TEST_F(SpineAnimationDataTest, HoldersOfTheSkeletonDataHoldTheWholeData) {
    writeHero();
    std::weak_ptr<SpineAnimationData> watch;
    std::shared_ptr<skeleton::SkeletonModel> model;
    {
        auto data = SpineAnimationData::createWithFileName("hero", "");
        watch = data;
        model = data->getSharedSkeletonData();
    }
    EXPECT_FALSE(watch.expired());
    model.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(SpineAnimationDataTest, TheEditorDataManagerCachesItByFileName) {
    writeHero();
    scene({"clip_only", "hero"});
    cc::EditorDataManager* manager = cc::EditorDataManager::getInstance();
    auto byId = manager->getSpineAnimationDataBy(1);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(manager->getSpineAnimationDataBy("hero", "other"), byId);
    EXPECT_EQ(manager->getSpineAnimationDataBy(0), nullptr);
    EXPECT_FLOAT_EQ(manager->getSpineAnimationDurationBy(1, 1), 0.5f);
    EXPECT_EQ(manager->getSpineAnimationDurationBy(1, 9), -1.0f);
    ASSERT_TRUE(engine::TextureStore::current().contains("EFFECT/hero.png"));
    manager->unloadSpineAnimation("hero");
    EXPECT_FALSE(engine::TextureStore::current().contains("EFFECT/hero.png"));
    EXPECT_NE(manager->getSpineAnimationDataBy(1), byId);  // loaded anew
    EXPECT_EQ(cc::getAnimationKindByClassID(1), cc::AK_SKELETAL);
}

}  // namespace
