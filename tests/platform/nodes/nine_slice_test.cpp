/*
 * Checks how a nine-slice node cuts a picture into nine pieces and lays them out at another size.
 * The cap insets, given as the centre rectangle, fix the source pieces; the preferred size then
 * fixes the destination pieces. Both lists run row by row from the top left, so index 4 is the
 * centre and 8 the bottom right, but source y grows downwards and destination y upwards.
 */
#include <gtest/gtest.h>

#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/nine_slice.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class NineSlices : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The picture is 30 x 60, so mixing up the two axes would change the results.
        roots().writeResource("ui/panel.png", media_writer::solidPng(30, 60, 0xffffffff));
    }
};

TEST_F(NineSlices, InsetsCutTheSourceAndTheCapsKeepTheirSize) {
    // Insets: 5 left, 10 top, centre 20 x 30, so 5 right and 20 bottom.
    NineSlice* n = NineSlice::create("ui/panel.png", Rect(5, 10, 20, 30));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->originalSize(), Size(30, 60));
    EXPECT_EQ(n->preferredSize(), Size(30, 60));
    EXPECT_FLOAT_EQ(n->insetLeft(), 5);
    EXPECT_FLOAT_EQ(n->insetTop(), 10);
    EXPECT_FLOAT_EQ(n->insetRight(), 5);
    EXPECT_FLOAT_EQ(n->insetBottom(), 20);
    const auto src = n->sourceRects();
    EXPECT_EQ(src[0], Rect(0, 0, 5, 10));
    EXPECT_EQ(src[4], Rect(5, 10, 20, 30));
    // The last piece starts where the centre ends: x = 5 + 20 and y = 10 + 30.
    EXPECT_EQ(src[8], Rect(25, 40, 5, 20));

    // The caps keep their size and the centre takes the rest: 100 - 5 - 5 = 90 wide and 200 - 10 -
    // 20 = 170 high.
    n->setPreferredSize({100, 200});
    const auto dst = n->destinationRects();
    EXPECT_EQ(dst[0], Rect(0, 190, 5, 10));   // top left, at the top (y up)
    EXPECT_EQ(dst[4], Rect(5, 20, 90, 170));  // the centre stretches both ways
    EXPECT_EQ(dst[8], Rect(95, 0, 5, 20));    // bottom right
    EXPECT_EQ(n->contentSize(), Size(100, 200));
}

TEST_F(NineSlices, InsetsAreClampedAndCapsShrinkBelowTheirSize) {
    // This rectangle leaves the picture on three sides. The top moves from -4 to 0, the width is
    // cut to 30 - 25 = 5 and the height to 60.
    NineSlice* n = NineSlice::create("ui/panel.png", Rect(25, -4, 40, 100));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->capInsets(), Rect(25, 0, 5, 60));
    EXPECT_FLOAT_EQ(n->insetRight(), 0);
    // Per-side setters write the same rectangle.
    n->setCapInsets(Rect(5, 10, 20, 30));
    // The left inset stays at 5 and the centre gives way: 30 - 5 - 10 = 15.
    n->setInsetRight(10);
    EXPECT_EQ(n->capInsets(), Rect(5, 10, 15, 30));
    // Smaller than the caps (5 + 10 wide): they shrink in proportion and the centre vanishes.
    n->setPreferredSize({6, 60});
    const auto dst = n->destinationRects();
    EXPECT_FLOAT_EQ(dst[3].size.width, 2);
    EXPECT_FLOAT_EQ(dst[4].size.width, 0);
    EXPECT_FLOAT_EQ(dst[5].size.width, 4);
    // No insets: the middle third.
    NineSlice* thirds = NineSlice::create("ui/panel.png");
    EXPECT_FLOAT_EQ(thirds->insetLeft(), 10);
    EXPECT_FLOAT_EQ(thirds->insetBottom(), 20);
}

TEST_F(NineSlices, FramesAndMissingPictures) {
    Texture* t = TextureStore::current().load("ui/panel.png");
    SheetFrameStore::current().add(SheetFrame::create(t, Rect(10, 0, 20, 20)), "box.png");
    NineSlice* n = NineSlice::withFrameName("box.png", Rect(4, 4, 12, 12));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->sourceRects()[0], Rect(10, 0, 4, 4));  // cut inside the frame's rectangle
    EXPECT_EQ(NineSlice::withFrameName("none.png"), nullptr);
    EXPECT_EQ(NineSlice::create("ui/none.png"), nullptr);
    // A failed change keeps the old frame, so the original size is still 20 x 20.
    EXPECT_FALSE(n->setFrame("none.png"));
    EXPECT_EQ(n->originalSize(), Size(20, 20));
    n->setName("panel");
    stage()->add(n);
    frames().step();
    ASSERT_EQ(draws().commandsOf("nine-slice").size(), 1u);
    EXPECT_EQ(draws().commandsOf("nine-slice")[0]->quadCount, 9);
    EXPECT_EQ(draws().commandsOf("nine-slice")[0]->textureId, t->id());
    // With slicing off, the picture is drawn as one quad instead of nine.
    n->setScale9Enabled(false);
    frames().step();
    EXPECT_EQ(draws().commandsOf("nine-slice")[0]->quadCount, 1);
}

}  // namespace
}  // namespace engine::test
