// The skeletal description compiler: what a description turns into, and the faults it names.
#include "skeleton_writer/SkeletonDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/image.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/SpineAnimationData.h"
#include "skeleton/atlas.h"
#include "skeleton/model_reader.h"

namespace {

using namespace skeleton_writer;

// Compiles one small skeleton and reads both results back: the JSON through ModelReader, the
// companion bytes through SpineAnimationData, so both outputs must suit those readers.
TEST(SkeletonDescription, ASkeletonBecomesJsonTheReaderTakesAndItsActions) {
    SkeletonFiles files;
    std::string error;
    ASSERT_TRUE(compileSkeleton(
        {"bone root", "bone arm parent root x 10 rotation 90 scale 2 1",
         "slot arm arm attachment hand color FF0000FF blend additive", "picture arm hand 8 4 x 1 skin red",
         "clip arm mask end arm points 0 0 4 0 4 4", "event boom audio sounds/b.mp3 volume 0.5",
         "animation wave  # a comment", "  rotate arm 0 0 1 45", "  translate arm 0 0 0 1 5 5",
         "  show arm 0.5 -", "  color arm 0 FFFFFFFF", "  key 0.25 boom volume 0", "  order 0.5 arm 0",
         "action wave attack 1 2 3 4 collision 5 6 7 8"},
        &files, &error))
        << error;
    skeleton::ModelReader reader;
    auto model = reader.readText(files.json, "t");
    ASSERT_NE(model, nullptr) << reader.error();
    EXPECT_EQ(model->bones[1].rotation, 90);
    EXPECT_EQ(model->bones[1].scaleX, 2);
    EXPECT_EQ(model->slots[0].blend, skeleton::BlendMode::Additive);
    EXPECT_EQ(model->findSkin("red")->find(0, "hand")->width, 8);
    // The event keeps its declared 0.5; the volume 0 on the key line must not leak into the event
    // itself.
    EXPECT_EQ(model->findEvent("boom")->volume, 0.5f);
    // The duration is the latest time on the animation's lines: rotate and translate end at 1, the
    // others stop by 0.5.
    EXPECT_EQ(model->findMotion("wave")->duration, 1);
    EXPECT_EQ(model->findMotion("wave")->channels.size(), 6u);

    cc::SpineAnimationData data;
    cc::InputStream stream(files.companion.data(), files.companion.size());
    ASSERT_TRUE(data.readCompanion(stream));
    EXPECT_EQ(data.getActionNameByIndex(0), "wave");
    // The description gives two corners, while Rect takes an origin and a size: 5 6 7 8 becomes
    // origin 5,6 and size 7 - 5 by 8 - 6, so 2 by 2.
    EXPECT_EQ(data.getCollisionBox(0, 0), engine::Rect(5, 6, 2, 2));
}

TEST(SkeletonDescription, AnAtlasBecomesTextAndAFilledPage) {
    AtlasFiles files;
    std::string error;
    ASSERT_TRUE(compileAtlas(
        "fx", {"page 32 16", "region a 0 0 8 8 0xFF0000FF", "region b 8 0 4 12 0x00FF00FF rotate"}, &files,
        &error))
        << error;
    engine::Image* page = engine::Image::decode(files.png);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width(), 32);
    EXPECT_EQ(page->rgba()[0], 255);  // region a is red
    page->release();
    EXPECT_NE(files.text.find("fx.png"), std::string::npos);
    EXPECT_NE(files.text.find("rotate: true"), std::string::npos);
}

TEST(SkeletonDescription, FaultsNameTheirLine) {
    struct Case {
        std::vector<std::string> lines;
        const char* error;
    };
    // The third case has no indent and still counts as inside the animation: it fails for the
    // missing value after time 0, not for its place.
    const Case skeletons[] = {
        {{"bone"}, "line 1: bad \"bone\""},
        {{"bone root", "rotate root 0 1"}, "line 2: \"rotate\" outside an animation"},
        {{"animation a", "rotate root 0"}, "line 2: bad \"rotate\""},
        {{"action a attack 1 2 3 collision 1 2 3 4"}, "line 1: bad \"action\""},
        {{"picture s a wide 4"}, "bad \"picture\""},
    };
    for (const Case& c : skeletons) {
        SkeletonFiles files;
        std::string error;
        EXPECT_FALSE(compileSkeleton(c.lines, &files, &error));
        // A substring match, so a case may check the line number together with the reason or, like
        // the last one, only the reason.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    AtlasFiles atlas;
    std::string error;
    EXPECT_FALSE(compileAtlas("x", {"region a 0 0 1 1 0xFFFFFFFF"}, &atlas, &error));
    EXPECT_NE(error.find("before \"page\""), std::string::npos);
    // The region starts at 4 and is 8 wide, so it would end at 12 on a page of 8.
    EXPECT_FALSE(compileAtlas("x", {"page 8 8", "region a 4 4 8 8 0xFFFFFFFF"}, &atlas, &error));
    EXPECT_NE(error.find("not on the page"), std::string::npos);
    EXPECT_FALSE(compileAtlas("x", {}, &atlas, &error));
}

TEST(SkeletonDescription, TheMapListsSkeletonsPerAtlas) {
    std::string map;
    std::string error;
    // The first word of a line is the atlas and the rest are its skeletons, joined with a colon
    // and commas. A name alone gets no colon, and the comment line leaves nothing in the map.
    ASSERT_TRUE(compileAtlasMap({"# shared", "common hero enemy", "solo"}, &map, &error));
    EXPECT_EQ(map, "common:hero,enemy\nsolo\n");
}

}  // namespace
