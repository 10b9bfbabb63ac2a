/*
 * Writes sheet plists and PNG textures under the resource root, loads them with
 * SheetFrameStore::addSheet and checks the frames by name. A sheet leads to a texture in
 * TextureStore, so the tests look at both stores, which are shared by the steps of a test and have
 * to be cleared together when a path is reused. Adding is all or nothing: a sheet that fails
 * leaves no frame behind. Frame pointers are compared to tell a kept frame from a replaced one.
 */
#include <gtest/gtest.h>

#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class SheetFrames : public EngineTest {
protected:
    SheetFrameStore& store() { return SheetFrameStore::current(); }

    // A 64 x 32 sheet texture and its plist in a format, under sheets/.
    void writeSheet(int format, const std::string& plist = "sheets/ui.plist",
                    const std::string& texture = "ui.png") {
        roots().writeResource("sheets/" + texture, media_writer::solidPng(64, 32, 0xffffffff));
        // The values after the name are x, y, width and height, then rotation, offset x and y,
        // original width and height, and aliases. The trimmed frame is thus 10 x 12 at (16, 0),
        // cut from a 20 x 16 original and shifted by (2, -1).
        std::vector<media_writer::FrameSpec> frames = {
            {"plain.png", 0, 0, 16, 16},
            {"trimmed.png", 16, 0, 10, 12, false, 2, -1, 20, 16, {"trimmed_alias.png"}},
            {"turned.png", 32, 0, 8, 24, true},
        };
        roots().writeResource(plist, media_writer::sheetPlist(frames, format, texture));
    }
};

TEST_F(SheetFrames, EveryFormatGivesTheSameFrames) {
    struct Expect {
        bool rotated;
        bool trimmed;
    };
    for (int format = 0; format <= 3; ++format) {
        SCOPED_TRACE(format);
        // The same plist path is rewritten for each format, and adding a known sheet does nothing.
        // Without the clear, the later rounds would still see the frames of format 0.
        store().clear();
        TextureStore::current().clear();
        writeSheet(format);
        ASSERT_TRUE(store().addSheet("sheets/ui.plist"));
        SheetFrame* plain = store().get("plain.png");
        SheetFrame* trimmed = store().get("trimmed.png");
        SheetFrame* turned = store().get("turned.png");
        ASSERT_TRUE(plain && trimmed && turned);
        EXPECT_EQ(plain->rect(), Rect(0, 0, 16, 16));
        EXPECT_FALSE(plain->isTrimmed());
        // The texture is named "ui.png" in the plist but is found under "sheets/ui.png", so the
        // name is resolved against the plist's folder.
        EXPECT_EQ(plain->texture(), TextureStore::current().get("sheets/ui.png"));
        EXPECT_EQ(trimmed->rect(), Rect(16, 0, 10, 12));
        EXPECT_EQ(trimmed->originalSize(), Size(20, 16));
        EXPECT_EQ(trimmed->offset(), Vec2(2, -1));
        EXPECT_TRUE(trimmed->isTrimmed());
        // Only formats 2 and 3 know rotation; only format 3 knows aliases.
        EXPECT_EQ(turned->isRotated(), format >= 2);
        EXPECT_EQ(store().contains("trimmed_alias.png"), format == 3);
        // An alias leads to the same frame object, not to an equal copy.
        if (format == 3) EXPECT_EQ(store().get("trimmed_alias.png"), trimmed);
    }
}

TEST_F(SheetFrames, TheTextureDefaultsToThePlistNameWithPng) {
    roots().writeResource("sheets/icons.png", media_writer::solidPng(8, 8, 0xffffffff));
    roots().writeResource("sheets/icons.plist", media_writer::sheetPlist({{"i.png", 0, 0, 8, 8}}, 2, ""));
    ASSERT_TRUE(store().addSheet("sheets/icons.plist"));
    // The texture path comes from the plist's own path with the extension changed:
    // sheets/icons.plist gives sheets/icons.png.
    EXPECT_EQ(store().get("i.png")->texture(), TextureStore::current().get("sheets/icons.png"));
}

TEST_F(SheetFrames, ASheetNamingAMissingTextureAddsNothing) {
    roots().writeResource("sheets/a.plist", media_writer::sheetPlist({{"a.png", 0, 0, 8, 8}}, 2, "gone.png"));
    EXPECT_FALSE(store().addSheet("sheets/a.plist"));
    EXPECT_EQ(store().size(), 0u);
    // A failed sheet must not count as present, or a later addSheet of the same path would be
    // taken for a repeat and do nothing.
    EXPECT_FALSE(store().hasSheet("sheets/a.plist"));
    EXPECT_TRUE(logs().contains("gone.png", "engine"));
}

TEST_F(SheetFrames, BadSheetsAddNoPartOfThemselves) {
    roots().writeResource("sheets/ui.png", media_writer::solidPng(8, 8, 0xffffffff));
    const std::string head = "<plist><dict><key>frames</key><dict>";
    // This valid frame stands before the bad one in the text. A store that added frames while
    // reading would keep ok.png, and the size check below would fail.
    const std::string good = "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>";
    const std::string tail =
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>ui.png</string></dict></dict></plist>";
    // Each text breaks one rule: a frame without a rect, a size with one number, a negative width,
    // a frame that is a string, cut XML, no frames, or format 7. In the cut case the first 20
    // characters of tail end right after the word metadata, which leaves three elements open.
    const std::string cases[] = {
        head + good + "<key>bad.png</key><dict><key>offset</key><string>{0,0}</string></dict>" +
            tail,  // no rect
        head + good + "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>" + tail,
        head + good + "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{-4,4}}</string></dict>" + tail,
        head + good + "<key>bad.png</key><string>x</string>" + tail,
        head + good + tail.substr(0, 20),                          // cut short: malformed XML
        "<plist><dict><key>metadata</key><dict/></dict></plist>",  // no frames
        head + good +
            "</dict><key>metadata</key><dict><key>format</key><integer>7</integer></dict></dict></plist>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        roots().writeResource("sheets/bad.plist", text);
        EXPECT_FALSE(store().addSheet("sheets/bad.plist"));
        EXPECT_EQ(store().size(), 0u);
    }
    EXPECT_FALSE(store().addSheet("sheets/none.plist"));
}

TEST_F(SheetFrames, RepeatsDoNothingAndDuplicateNamesReplace) {
    writeSheet(2);
    ASSERT_TRUE(store().addSheet("sheets/ui.plist"));
    SheetFrame* first = store().get("plain.png");
    ASSERT_TRUE(store().addSheet("sheets/ui.plist"));  // again: nothing happens
    EXPECT_EQ(store().get("plain.png"), first);

    // A second sheet with a frame of the same name replaces it.
    roots().writeResource("sheets/other.png", media_writer::solidPng(4, 4, 0xffffffff));
    roots().writeResource("sheets/other.plist",
                          media_writer::sheetPlist({{"plain.png", 0, 0, 4, 4}}, 2, "other.png"));
    ASSERT_TRUE(store().addSheet("sheets/other.plist"));
    EXPECT_NE(store().get("plain.png"), first);
    EXPECT_TRUE(logs().contains("\"plain.png\" replaced", "engine"));

    store().removeSheet("sheets/other.plist");
    // Removing the second sheet takes its plain.png away and doesn't bring back the one it
    // replaced. Frames that only the first sheet has stay.
    EXPECT_EQ(store().get("plain.png"), nullptr);
    EXPECT_NE(store().get("turned.png"), nullptr);
}

TEST_F(SheetFrames, AMissingNameIsLoggedOnce) {
    EXPECT_EQ(store().get("nope.png"), nullptr);
    EXPECT_EQ(store().get("nope.png"), nullptr);
    int count = 0;
    // The comparison adds 1 for a line that holds the name and 0 otherwise, so two lookups have to
    // leave a count of 1.
    for (const std::string& line : logs().lines("engine"))
        count += line.find("nope.png") != std::string::npos;
    EXPECT_EQ(count, 1);
}

TEST_F(SheetFrames, AGivenTextureReplacesTheNamedOne) {
    writeSheet(1);
    // The raw pixels need 64 * 32 * 4 = 8192 bytes, the same size as the sheet's PNG.
    Texture* own = TextureStore::current().addRaw("own", std::vector<uint8_t>(64 * 32 * 4, 0), 64, 32, false);
    ASSERT_TRUE(store().addSheet("sheets/ui.plist", own));
    EXPECT_EQ(store().get("plain.png")->texture(), own);
    EXPECT_EQ(TextureStore::current().get("sheets/ui.png"), nullptr);  // never loaded
}

}  // namespace
}  // namespace engine::test
