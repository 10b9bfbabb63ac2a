/*
 * Checks how skeleton atlas files turn into pages, regions and textures, and what incomplete or
 * odd text gives. The fixture describes two pages once; the loading tests write them under the
 * resource roots, load them through AtlasFile and compare the result, while malformed text goes
 * straight to AtlasFile::parse. TextureStore::current() is state shared with the loader, so
 * whether it holds a page's path is part of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/media/texture_store.h"
#include "skeleton/atlas.h"
#include "testing/harness.h"
#include "testing/skeleton_files.h"

namespace engine::test {
namespace {

using skeleton::AtlasFile;

class SkeletonAtlas : public EngineTest {
protected:
    // Four regions on hero.png cover one feature apiece: body is plain, arm is turned, frame
    // carries index 2, and trim is 10 x 10 cut from 14 x 12 with offsets 1 and 2. The single
    // region on extra.png shows that regions of a later page get the right page index.
    std::vector<skeleton_writer::AtlasPage> pages() {
        skeleton_writer::AtlasPage first{"hero.png", 64, 32, {}};
        first.regions = {{"body", 0, 0, 20, 30},
                         {"arm", 20, 0, 8, 4, true},
                         {"frame", 30, 0, 10, 10, false, 2},
                         {"trim", 40, 0, 10, 10, false, -1, 14, 12, 1, 2}};
        skeleton_writer::AtlasPage second{"extra.png", 16, 16, {{"dot", 4, 4, 4, 4}}};
        return {first, second};
    }
};

TEST_F(SkeletonAtlas, BothFieldFormsGiveTheSameRegions) {
    for (bool bounds : {false, true}) {
        SCOPED_TRACE(bounds);
        // Emptied so that the second pass loads its textures anew instead of finding those of the
        // first.
        TextureStore::current().clear();
        writeAtlas(roots(), "EFFECT/hero.atlas", pages());
        // The page images are already written at this point, so this replaces just the atlas text
        // with the other field form.
        if (bounds) roots().writeResource("EFFECT/hero.atlas", skeleton_writer::atlasText(pages(), true));
        AtlasFile::Ptr atlas = AtlasFile::load("EFFECT/hero.atlas", skeleton::defaultTextureLoader());
        ASSERT_NE(atlas, nullptr);
        ASSERT_EQ(atlas->pages().size(), 2u);
        EXPECT_EQ(atlas->pages()[0].path, "EFFECT/hero.png");
        EXPECT_EQ(atlas->pages()[0].width, 64);
        EXPECT_EQ(atlas->pages()[0].texture.get(), TextureStore::current().get("EFFECT/hero.png"));
        ASSERT_EQ(atlas->regions().size(), 5u);

        const skeleton::AtlasRegion* arm = atlas->findRegion("arm");
        ASSERT_NE(arm, nullptr);
        EXPECT_TRUE(arm->rotated());
        EXPECT_EQ(arm->width, 8);
        // Turned: 4 across and 8 down the 64 x 32 page.
        EXPECT_FLOAT_EQ(arm->u2, 24.0f / 64);
        EXPECT_FLOAT_EQ(arm->v2, 8.0f / 32);
        EXPECT_EQ(atlas->findRegion("frame")->index, 2);
        const skeleton::AtlasRegion* trim = atlas->findRegion("trim");
        EXPECT_EQ(trim->originalWidth, 14);
        EXPECT_EQ(trim->originalHeight, 12);
        EXPECT_EQ(trim->offsetX, 1);
        EXPECT_EQ(trim->offsetY, 2);
        EXPECT_EQ(atlas->findRegion("body")->originalWidth, 20);  // untrimmed: its own size
        const skeleton::AtlasRegion* dot = atlas->findRegion("dot");
        EXPECT_EQ(dot->page, 1);
        EXPECT_EQ(dot->texture, atlas->pages()[1].texture.get());
        EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
    }
}

// The last argument of writeAtlas leaves the images out, so the atlas still loads but its textures
// are placeholders.
TEST_F(SkeletonAtlas, AMissingPageImageGetsAPlaceholder) {
    writeAtlas(roots(), "EFFECT/hero.atlas", pages(), false);
    AtlasFile::Ptr atlas = AtlasFile::load("EFFECT/hero.atlas", skeleton::defaultTextureLoader());
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->pages()[0].placeholder);
    // The placeholder is one pixel wide while the page keeps its 64, so code that needs the page
    // size must not take it from the texture.
    EXPECT_EQ(atlas->pages()[0].texture->pixelsWide(), 1);
    EXPECT_EQ(atlas->pages()[0].width, 64);  // the size the file gives
    EXPECT_TRUE(logs().contains("placeholder", "engine"));
    atlas->setAliased(true);
    EXPECT_FALSE(atlas->pages()[1].texture->isAntiAliased());
}

TEST_F(SkeletonAtlas, NoFileOrNoPageGivesNull) {
    EXPECT_EQ(AtlasFile::load("EFFECT/none.atlas", skeleton::defaultTextureLoader()), nullptr);
    EXPECT_EQ(AtlasFile::parse("\n\n", "", skeleton::defaultTextureLoader()), nullptr);
    // A field line with no page name before it opens no page, and an atlas without pages is null.
    EXPECT_EQ(AtlasFile::parse("size: 4, 4\n", "", skeleton::defaultTextureLoader()), nullptr);
}

// The text has CRLF line ends and a leading blank line. The size "-4, x" is unusable, "xy: 9"
// gives x alone so y falls back to 0, and the unknown field is passed over without failing the
// parse.
TEST_F(SkeletonAtlas, OddFieldsTakeDefaults) {
    AtlasFile::Ptr atlas = AtlasFile::parse(
        "\r\np.png\r\nsize: -4, x\r\nr\r\n  rotate: 270\r\n  xy: 9\r\n  size: 2, 3\r\n  bogus: 1\r\n", "",
        skeleton::defaultTextureLoader());
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->regions().size(), 1u);
    const skeleton::AtlasRegion& r = atlas->regions()[0];
    EXPECT_EQ(r.degrees, 270);
    EXPECT_EQ(r.x, 9);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(atlas->pages()[0].width, 1);  // no usable size: the placeholder's
}

TEST_F(SkeletonAtlas, UnloadingForgetsThePageTextures) {
    writeAtlas(roots(), "EFFECT/hero.atlas", pages());
    AtlasFile::Ptr atlas = AtlasFile::load("EFFECT/hero.atlas", skeleton::defaultTextureLoader());
    // Shows that loading made the entry; without this check the later absence would prove nothing
    // about unloading.
    ASSERT_TRUE(TextureStore::current().contains("EFFECT/hero.png"));
    atlas->unloadTextures(skeleton::defaultTextureLoader());
    EXPECT_FALSE(TextureStore::current().contains("EFFECT/hero.png"));
    EXPECT_NE(atlas->pages()[0].texture.get(), nullptr);  // still held by the atlas
}

}  // namespace
}  // namespace engine::test
