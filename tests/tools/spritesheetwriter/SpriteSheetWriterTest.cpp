/*
 * Checks the sheet writer in stages: the line parser's refusals, the packing of frames into one
 * texture, and a full round trip. The first two work in memory on the parsed sheet and its pixels.
 * The last writes a sheet below the test's resource root and loads it through the engine's frame
 * store, so the written files must suit the engine's loader.
 */
#include <gtest/gtest.h>

#include "SpriteSheetWriter.h"
#include "engine/media/image.h"
#include "engine/media/sheet_frame.h"
#include "engine/nodes/sprite.h"
#include "testing/harness.h"

namespace {

TEST(SpriteSheetLines, MalformedLinesAreRefusedWithTheirNumber) {
    struct Case {
        std::vector<std::string> lines;
        const char* error;  // the start of the message
    };
    const Case cases[] = {
        {{"a.png disc 8"}, "line 1: want"},
        {{"# ok", "a.png blob 8 8 ffffffff"}, "line 2: unknown shape"},
        {{"a.png disc 0 8 ffffffff"}, "line 1: bad size"},
        {{"a.png disc 8 513 ffffffff"}, "line 1: bad size"},
        {{"a.png disc 8 -8 ffffffff"}, "line 1: bad size"},
        {{"a.png disc 8 8 fffffff"}, "line 1: bad colour"},
        {{"a.png disc 8 8 ffffffff zzzzzzzz"}, "line 1: bad colour"},
        {{"a.png disc 8 8 ffffffff", "", "a.png dot 4 4 000000ff"}, "line 3: frame a.png named twice"},
    };
    for (const Case& c : cases) {
        spritesheet::Sheet sheet;
        std::string error;
        EXPECT_FALSE(spritesheet::parseLines(c.lines, &sheet, &error)) << c.lines.back();
        // With position 0, rfind can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(SpriteSheetLines, FramesArePackedInRowsWithoutOverlap) {
    std::vector<std::string> lines;
    // At 62 pixels, at most eight frames fit across 512 (8 * 62 = 496), so twenty frames need at
    // least three rows.
    for (int i = 0; i < 20; ++i)
        lines.push_back("f" + std::to_string(i) + ".png disc 62 62 ff0000ff");
    spritesheet::Sheet sheet;
    std::string error;
    ASSERT_TRUE(spritesheet::parseLines(lines, &sheet, &error)) << error;
    const spritesheet::Packed packed = spritesheet::pack(sheet);
    ASSERT_EQ(packed.places.size(), 20u);
    EXPECT_EQ(packed.textureWidth, 512);
    for (size_t i = 0; i < packed.places.size(); ++i) {
        EXPECT_LE(packed.places[i].x + 62, 512);
        for (size_t j = 0; j < i; ++j) {
            // Two frames are apart when one ends at or before the other's start on either axis;
            // touching edges are allowed.
            const bool apart = packed.places[i].x >= packed.places[j].x + 62 ||
                               packed.places[j].x >= packed.places[i].x + 62 ||
                               packed.places[i].y >= packed.places[j].y + 62 ||
                               packed.places[j].y >= packed.places[i].y + 62;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
    // A disc: opaque colour in the middle, transparent in the corner.
    const auto pixel = [&](int x, int y) {
        return &packed.rgba[(static_cast<size_t>(y) * packed.textureWidth + x) * 4];
    };
    EXPECT_EQ(pixel(31, 31)[0], 0xff);
    EXPECT_EQ(pixel(31, 31)[3], 0xff);
    EXPECT_EQ(pixel(0, 0)[3], 0);
}

class SpriteSheetFiles : public engine::test::EngineTest {};

TEST_F(SpriteSheetFiles, AWrittenSheetLoadsFrameByFrame) {
    spritesheet::Sheet sheet;
    std::string error;
    ASSERT_TRUE(
        spritesheet::parseLines({"bubbles/red.png disc 62 62 e74c3cff", "img/dot.png dot 16 16 ffffffff",
                                 "rope.png rect 100 8 a0522dff 6e2c00ff"},
                                &sheet, &error));
    // The files must exist before addSheet, which takes the same path relative to the resource
    // root.
    ASSERT_TRUE(spritesheet::writeSheet(sheet, roots().resourcePath("plist/test.plist"), &error)) << error;
    ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/test.plist"));
    engine::Sprite* red = engine::Sprite::withFrameName("bubbles/red.png");
    engine::Sprite* rope = engine::Sprite::withFrameName("rope.png");
    ASSERT_TRUE(red && rope);
    EXPECT_EQ(red->contentSize(), engine::Size(62, 62));
    EXPECT_EQ(rope->contentSize(), engine::Size(100, 8));
    EXPECT_NE(engine::SheetFrameStore::current().get("img/dot.png"), nullptr);
}

}  // namespace
