/*
 * Builds sprites from files, textures and sheet frames, then checks their size, texture
 * coordinates, colours and blend. The fixture first writes two pictures and a sheet into the
 * test's resources and registers the sheet, so the tests can ask for frames by name. State is read
 * straight from the sprite, while drawing is checked by adding the sprite to the stage, stepping a
 * frame and looking at the recorded draw commands. Failed lookups are expected to give null or
 * false and to leave an existing sprite as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/actions/act.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/sprite.h"
#include "engine/view/scene.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class Sprites : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        roots().writeResource("img/ball.png", media_writer::solidPng(30, 20, 0xff8000ff));
        // JPEG has no alpha channel, so this file supplies the non-premultiplied texture that the
        // blend and opacity tests compare with the PNG.
        roots().writeResource("img/photo.jpg", media_writer::solidJpeg(8, 8, 0x808080ff));
        // A 64 x 32 sheet: a plain frame, a trimmed one and one stored on its side.
        roots().writeResource("sheets/balls.png", media_writer::solidPng(64, 32, 0x00ff00ff));
        std::string plist;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // rely on the sheet being there.
        ASSERT_TRUE(media_writer::sheetFromLines(
            {"format 2", "texture balls.png", "frame red.png 0 0 16 16",
             "frame blue.png 16 0 12 10 offset 1 -2 source 16 16", "frame long.png 32 0 8 24 rotated"},
            &plist));
        roots().writeResource("sheets/balls.plist", plist);
        // The sheet is added last because the plist names balls.png, which is found beside it as
        // sheets/balls.png; both files must exist by now.
        ASSERT_TRUE(SheetFrameStore::current().addSheet("sheets/balls.plist"));
    }
};

TEST_F(Sprites, FactoriesSizeTheContent) {
    Texture* ball = TextureStore::current().load("img/ball.png");
    struct Case {
        const char* name;
        Sprite* sprite;
        Size size;
    };
    // The sprites are created while this table is filled. A null one shows up in the loop, where
    // ASSERT_NE ends the test and leaves the later rows unchecked.
    const Case cases[] = {
        {"empty", Sprite::create(), {0, 0}},
        {"file", Sprite::create("img/ball.png"), {30, 20}},
        {"file rect", Sprite::create("img/ball.png", Rect(2, 2, 10, 5)), {10, 5}},
        {"texture", Sprite::withTexture(ball), {30, 20}},
        {"texture rect", Sprite::withTexture(ball, Rect(0, 0, 4, 6)), {4, 6}},
        {"frame", Sprite::withFrame(SheetFrameStore::current().get("red.png")), {16, 16}},
        {"trimmed frame", Sprite::withFrameName("blue.png"), {16, 16}},  // the original size
        {"rotated frame", Sprite::withFrameName("long.png"), {8, 24}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to failure messages, since all rows share the same expectations.
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->contentSize(), c.size);
        EXPECT_EQ(c.sprite->anchor(), Vec2(0.5f, 0.5f));
    }
}

TEST_F(Sprites, MissingPicturesGiveNull) {
    EXPECT_EQ(Sprite::create("img/none.png"), nullptr);
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(Sprite::withTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::withFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::withFrameName("none.png"), nullptr);
    EXPECT_TRUE(logs().contains("none.png", "engine"));
}

TEST_F(Sprites, ASheetWrittenByTheTestShowsFramesByName) {
    Sprite* a = Sprite::withFrameName("red.png");
    Sprite* b = Sprite::withFrameName("blue.png");
    ASSERT_TRUE(a && b);
    a->setName("a");
    b->setName("b");
    stage()->add(a);
    stage()->add(b);
    // Adding a sprite to the stage records no drawing by itself; a frame has to run before its
    // command can be read.
    frames().step();
    const auto sprites = draws().commandsOf("sprite");
    ASSERT_EQ(sprites.size(), 2u);
    Texture* sheet = TextureStore::current().get("sheets/balls.png");
    ASSERT_NE(sheet, nullptr);
    // Commands follow the order in which the sprites were added, so index 0 is a and index 1 is b.
    EXPECT_EQ(sprites[0]->name, "a");
    EXPECT_EQ(sprites[0]->textureId, sheet->id());
    EXPECT_EQ(sprites[1]->textureId, sheet->id());
    EXPECT_EQ(sprites[0]->quadCount, 1);
    EXPECT_EQ(a->textureRect(), Rect(0, 0, 16, 16));

    // Frames change by name; the texture coordinates follow the frame on the 64 x 32 sheet.
    ASSERT_TRUE(a->setFrame("blue.png"));
    EXPECT_TRUE(a->isFrameDisplayed(SheetFrameStore::current().get("blue.png")));
    const Quad& q = a->quad();
    // blue.png covers x 16 to 28 and y 0 to 10 on the sheet. So u runs from 16/64 = 0.25 to 28/64
    // = 0.4375, and v from 0 at the top to 10/32 = 0.3125 at the bottom.
    EXPECT_FLOAT_EQ(q.tl.u, 16.f / 64);
    EXPECT_FLOAT_EQ(q.tr.u, 28.f / 64);
    EXPECT_FLOAT_EQ(q.tl.v, 0);
    EXPECT_FLOAT_EQ(q.bl.v, 10.f / 32);
    // The trimmed picture sits at its offset inside the 16 x 16 content.
    EXPECT_FLOAT_EQ(q.bl.x, 1 + (16 - 12) / 2.f);
    // The offset is added to half of the trimmed margin, so the lower left corner lands at x = 1 +
    // 2 = 3 and y = -2 + 3 = 1.
    EXPECT_FLOAT_EQ(q.bl.y, -2 + (16 - 10) / 2.f);
}

TEST_F(Sprites, AMissingFrameKeepsThePicture) {
    Sprite* s = Sprite::withFrameName("red.png");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->setFrame("missing.png"));
    // The cast selects the overload that takes a frame pointer, as opposed to the one by name used
    // just above.
    EXPECT_FALSE(s->setFrame(static_cast<SheetFrame*>(nullptr)));
    EXPECT_EQ(s->textureRect(), Rect(0, 0, 16, 16));
    EXPECT_TRUE(s->isFrameDisplayed(SheetFrameStore::current().get("red.png")));
    EXPECT_TRUE(s->hasPicture());
}

TEST_F(Sprites, BlendFollowsTheTexture) {
    Sprite* png = Sprite::create("img/ball.png");
    Sprite* jpg = Sprite::create("img/photo.jpg");
    ASSERT_TRUE(png && jpg);
    EXPECT_EQ(png->blend(), Blend::premultiplied());
    EXPECT_TRUE(png->opacityModifiesColor());
    EXPECT_EQ(jpg->blend(), Blend::nonPremultiplied());
    EXPECT_FALSE(jpg->opacityModifiesColor());
    png->setBlend(Blend::additive());
    EXPECT_EQ(png->blend(), Blend::additive());
    // A blend set by hand does not survive a change to another texture, so a caller who wants to
    // keep it must set it again afterwards.
    png->setFrame("red.png");  // another texture: the blend follows it again
    EXPECT_EQ(png->blend(), Blend::premultiplied());
    stage()->add(jpg);
    jpg->setBlend(Blend::additive());
    frames().step();
    // The PNG sprite was not added to the stage, so the one command belongs to the JPEG sprite and
    // carries the blend set by hand.
    ASSERT_EQ(draws().commandsOf("sprite").size(), 1u);
    EXPECT_EQ(draws().commandsOf("sprite")[0]->blend, Blend::additive());
}

TEST_F(Sprites, FlipsMirrorTheTextureCoordinates) {
    // The rect takes 15 of the picture's 30 columns and all 20 rows, so unflipped u runs from 0 to
    // 0.5 and v from 0 to 1. A flip swaps the two ends within that range: the left edge then reads
    // 15/30 = 0.5, not 1.
    Sprite* s = Sprite::create("img/ball.png", Rect(0, 0, 15, 20));
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->quad().tl.u, 0);
    s->setFlippedX(true);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_FLOAT_EQ(s->quad().tl.u, 0.5f);
    EXPECT_FLOAT_EQ(s->quad().tr.u, 0);
    s->setFlippedY(true);
    EXPECT_FLOAT_EQ(s->quad().tl.v, 1);
    EXPECT_FLOAT_EQ(s->quad().bl.v, 0);
    EXPECT_EQ(s->contentSize(), Size(15, 20));  // flips change no size
}

TEST_F(Sprites, OpacityTintsTheQuad) {
    Sprite* s = Sprite::create("img/ball.png");
    ASSERT_NE(s, nullptr);
    s->setColor({200, 100, 50});
    s->setOpacity(128);
    // A premultiplied texture takes the opacity into the colour.
    EXPECT_EQ(s->quad().tl.r, 200 * 128 / 255);
    // Alpha holds the opacity itself, while red was scaled by it in integer arithmetic: 200 * 128
    // / 255 = 100.
    EXPECT_EQ(s->quad().tl.a, 128);
    Sprite* j = Sprite::create("img/photo.jpg");
    j->setColor({200, 100, 50});
    j->setOpacity(128);
    // With a non-premultiplied texture the colour stays at 200 and is not scaled by the opacity.
    EXPECT_EQ(j->quad().br.r, 200);
}

TEST_F(Sprites, ASpriteWithoutAPictureDrawsNothing) {
    Sprite* empty = Sprite::create();
    stage()->add(empty);
    frames().step();
    EXPECT_TRUE(draws().commandsOf("sprite").empty());
    EXPECT_EQ(empty->frame(), nullptr);
    // Given a texture it takes all of it.
    empty->setTexture(TextureStore::current().load("img/ball.png"));
    EXPECT_EQ(empty->textureRect(), Rect(0, 0, 30, 20));
    EXPECT_EQ(empty->contentSize(), Size(30, 20));
    frames().step();
    EXPECT_EQ(draws().commandsOf("sprite").size(), 1u);
    // A path that cannot be loaded answers false and leaves the picture set before it in place.
    EXPECT_FALSE(empty->setTexture(std::string("img/none.png")));
    EXPECT_EQ(empty->textureRect(), Rect(0, 0, 30, 20));
}

TEST_F(Sprites, FrameAnimationsShowSheetFramesAndRestore) {
    Sprite* s = Sprite::withFrameName("red.png");
    ASSERT_NE(s, nullptr);
    stage()->add(s);
    // The trailing underscore keeps this local from hiding the fixture's frames(), which the test
    // goes on calling to step time.
    SheetFrameStore& frames_ = SheetFrameStore::current();
    auto* animation = act::FrameAnimation::create(
        std::vector<Counted*>{frames_.get("blue.png"), frames_.get("long.png")}, 0.1f, 1, true);
    s->run(act::frames(animation));
    // Frames last 1/60 s, so a 0.1 s picture stays for six of them. The first step shows blue.png,
    // six more reach long.png, and another six end the animation.
    frames().step();
    EXPECT_TRUE(s->isFrameDisplayed(frames_.get("blue.png")));
    frames().steps(6);
    EXPECT_TRUE(s->isFrameDisplayed(frames_.get("long.png")));
    frames().steps(6);
    // Finished: the original frame is back.
    EXPECT_TRUE(s->isFrameDisplayed(frames_.get("red.png")));

    // Animations by frame name leave out missing names.
    act::FrameAnimation* named = frames_.animation({"long.png", "missing.png", "blue.png"}, 0.1f);
    ASSERT_NE(named, nullptr);
    // Two of the three names exist, so two pictures remain. When no name is known there is nothing
    // to show and the result is null.
    EXPECT_EQ(named->frames().size(), 2u);
    EXPECT_EQ(frames_.animation({"missing.png"}, 0.1f), nullptr);
    s->run(act::frames(named));
    frames().steps(7);
    // Seven frames are past the first 0.1 s, so the second remaining picture, blue.png, is
    // showing.
    EXPECT_TRUE(s->isFrameDisplayed(frames_.get("blue.png")));
}

}  // namespace
}  // namespace engine::test
