/*
 * Checks text labels for size, wrapping, overflow, effects, single letters and the command they
 * draw. The expected numbers rest on fixed metrics: a cell is half the font size wide and 1.25
 * times as high, so size 20 gives cells of 10 x 25. The fixture writes small font files first,
 * then the tests create labels, change them through setters and read the new layout back at once;
 * a frame is stepped just where the draw list is examined.
 */
#include <gtest/gtest.h>

#include "engine/nodes/label.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class Labels : public EngineTest {
protected:
    // Runs before each test, so one that overwrites num.fnt leaves the others the content written
    // here.
    void SetUp() override {
        EngineTest::SetUp();
        roots().writeResource("fonts/a.ttf", std::string("not read"));
        // The negative size is read as its absolute value, 32.
        roots().writeResource("fonts/num.fnt",
                              std::string("info face=\"num\" size=-32 bold=0\ncommon lineHeight=40\n"));
        roots().writeResource("fonts/plain.fnt", std::string("common lineHeight=40\n"));
    }
    TtfConfig font(float size) {
        TtfConfig c;
        c.fontFilePath = "fonts/a.ttf";
        c.fontSize = size;
        return c;
    }
};

TEST_F(Labels, MissingFontFilesGiveNull) {
    EXPECT_EQ(Label::ttf(TtfConfig{"fonts/none.ttf"}, "x"), nullptr);
    EXPECT_EQ(Label::bitmap("fonts/none.fnt", "x"), nullptr);
    EXPECT_TRUE(logs().contains("fonts/none.fnt", "engine"));
    Label* sys = Label::system("Arial", 20, "x");
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->kind(), Label::Kind::System);
    Label* ttf = Label::ttf(font(20), "x");
    ASSERT_NE(ttf, nullptr);
    // A setter that can't find its file returns false and changes nothing: path and kind stay
    // those of the working font.
    EXPECT_FALSE(ttf->setTtfConfig(TtfConfig{"fonts/none.ttf", 30}));
    EXPECT_EQ(ttf->ttfConfig().fontFilePath, "fonts/a.ttf");
    EXPECT_FALSE(ttf->setBitmapFontPath("fonts/none.fnt"));
    EXPECT_EQ(ttf->kind(), Label::Kind::Ttf);
}

TEST_F(Labels, SizesComeFromTheFixedAdvance) {
    Label* l = Label::ttf(font(20), "hello");  // 5 x 10 wide, one line of 25
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->contentSize(), Size(50, 25));
    // The widest line has 4 letters, 4 x 10 = 40, and two lines make 2 x 25 = 50.
    l->setText("ab\nabcd");
    EXPECT_EQ(l->lineCount(), 2u);
    EXPECT_EQ(l->contentSize(), Size(40, 50));
    // Kerning is added for each of the 4 letters, the last one included: 40 + 4 x 2 = 48.
    l->setAdditionalKerning(2);
    EXPECT_EQ(l->contentSize(), Size(48, 50));
    // Spacing counts once per line, not just between lines: 50 + 2 x 5 = 60.
    l->setLineSpacing(5);
    EXPECT_EQ(l->contentSize(), Size(48, 60));
    l->setText("");
    EXPECT_EQ(l->lineCount(), 0u);
    EXPECT_EQ(l->contentSize(), Size(0, 0));
    // The bitmap font's size is read from its info line; 12 without one.
    Label* fnt = Label::bitmap("fonts/num.fnt", "123");
    ASSERT_NE(fnt, nullptr);
    EXPECT_FLOAT_EQ(fnt->bitmapFontSize(), 32);
    // At size 32 a cell is 16 x 40, so three digits take 48 x 40.
    EXPECT_EQ(fnt->contentSize(), Size(48, 40));
    EXPECT_FLOAT_EQ(Label::bitmap("fonts/plain.fnt", "1")->fontSize(), 12);
}

TEST_F(Labels, ABitmapFontFileIsReadOncePerContextByItsPath) {
    // This first label makes the context read the file and keep its size; the checks below depend
    // on it having come first.
    ASSERT_FLOAT_EQ(Label::bitmap("fonts/num.fnt", "1")->bitmapFontSize(), 32);
    // Read again, the file would give 48: the kept size serves every later label of the file,
    // also one that names it by another path to the same file.
    roots().writeResource("fonts/num.fnt", std::string("info face=\"num\" size=48\n"));
    EXPECT_FLOAT_EQ(Label::bitmap("fonts/num.fnt", "2")->bitmapFontSize(), 32);
    EXPECT_FLOAT_EQ(Label::bitmap("fonts/../fonts/num.fnt", "3")->bitmapFontSize(), 32);
    Label* moved = Label::bitmap("fonts/plain.fnt", "4");
    ASSERT_NE(moved, nullptr);
    // Changing the font of an existing label goes through the same kept size as creating one.
    ASSERT_TRUE(moved->setBitmapFontPath("fonts/num.fnt"));
    EXPECT_FLOAT_EQ(moved->bitmapFontSize(), 32);
    // A file that could not be read is not kept: once it has content, it counts.
    roots().writeResource("fonts/late.fnt", std::string());
    EXPECT_FLOAT_EQ(Label::bitmap("fonts/late.fnt", "5")->bitmapFontSize(), 12);
    roots().writeResource("fonts/late.fnt", std::string("info size=20\n"));
    EXPECT_FLOAT_EQ(Label::bitmap("fonts/late.fnt", "6")->bitmapFontSize(), 20);
}

TEST_F(Labels, WrapAtTheDimensionsOrTheMaximumLineWidth) {
    Label* l = Label::ttf(font(20), "aaa bbb ccc");
    ASSERT_NE(l, nullptr);
    // A height of 0 leaves the height to the text. "aaa bbb" takes 70 of the 100; with " ccc" it
    // would take 110, so the last word wraps. The content width is the set 100, not the 70 in use.
    l->setDimensions(100, 0);
    EXPECT_EQ(l->lines(), (std::vector<std::string>{"aaa bbb", "ccc"}));
    EXPECT_EQ(l->contentSize(), Size(100, 50));
    // The single line is now 110 wide, but the content size keeps the set width of 100.
    l->enableWrap(false);
    EXPECT_EQ(l->lineCount(), 1u);
    EXPECT_EQ(l->contentSize(), Size(100, 25));

    // A maximum line width of 40 breaks the text without fixing the label's width, as "aaa bbb"
    // would need 70.
    Label* m = Label::ttf(font(20), "aaa bbb ccc", TextHAlign::Left, 40);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lines(), (std::vector<std::string>{"aaa", "bbb", "ccc"}));
    EXPECT_EQ(m->contentSize(), Size(30, 75));  // the widest line
}

TEST_F(Labels, OverflowModes) {
    Label* l = Label::ttf(font(20), "aaa bbb ccc ddd");
    ASSERT_NE(l, nullptr);
    // The 15 characters need 150, so they wrap into two lines, 50 high. Without an overflow mode
    // both lines stay although the label reports a height of 30.
    l->setDimensions(100, 30);
    EXPECT_EQ(l->lineCount(), 2u);
    EXPECT_EQ(l->contentSize(), Size(100, 30));

    // Lines that don't fit the height are dropped: one takes 25 of the 30, two would take 50.
    l->setOverflow(Label::Overflow::Clamp);
    EXPECT_EQ(l->lines(), (std::vector<std::string>{"aaa bbb"}));

    // The width stays and the height follows the text, from the set 30 to the needed 50.
    l->setOverflow(Label::Overflow::ResizeHeight);
    EXPECT_EQ(l->lineCount(), 2u);
    EXPECT_EQ(l->contentSize(), Size(100, 50));

    // Shrink lowers the size one step at a time until everything fits: at 13 the text is 97.5 wide
    // in one line of 16.25.
    l->setOverflow(Label::Overflow::Shrink);
    l->setDimensions(100, 20);
    // Size 14 still fails: the text is 105 wide, wraps into two lines and needs 35 of the 20
    // allowed. The configured size stays 20, apart from the rendered one.
    EXPECT_FLOAT_EQ(l->renderedFontSize(), 13);
    EXPECT_FLOAT_EQ(l->fontSize(), 20);
    EXPECT_EQ(l->lineCount(), 1u);
    EXPECT_EQ(l->contentSize(), Size(100, 20));
    l->setDimensions(1, 1);
    EXPECT_FLOAT_EQ(l->renderedFontSize(), 1);  // never below 1
}

TEST_F(Labels, AttributesAreKept) {
    Label* l = Label::ttf(font(24), "x");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->outlineSize(), 0);
    l->enableOutline({255, 0, 0, 255}, 3);
    EXPECT_EQ(l->outlineSize(), 3);
    // The outline width is also written into the font configuration, so the two must agree.
    EXPECT_EQ(l->ttfConfig().outlineSize, 3);
    l->enableOutline({0, 255, 0, 255});  // keeps the width
    EXPECT_EQ(l->outlineSize(), 3);
    EXPECT_EQ(l->outlineColor(), Color4B(0, 255, 0, 255));
    l->enableShadow({1, 2, 3, 4}, {5, -6}, 7);
    EXPECT_EQ(l->shadowOffset(), Size(5, -6));
    EXPECT_EQ(l->shadowBlurRadius(), 7);
    l->enableGlow({9, 9, 9, 9});
    l->enableBold();
    l->enableItalics();
    l->enableUnderline();
    l->enableStrikethrough();
    EXPECT_TRUE(l->isGlowEnabled() && l->isBold() && l->isItalics() && l->isUnderline() &&
                l->isStrikethrough());
    l->setAlignment(TextHAlign::Right, TextVAlign::Bottom);
    EXPECT_EQ(l->horizontalAlignment(), TextHAlign::Right);
    EXPECT_EQ(l->verticalAlignment(), TextVAlign::Bottom);
    // Naming one effect leaves the others on; the call without an argument below clears the rest.
    l->disableEffect(Label::Effect::Outline);
    EXPECT_EQ(l->outlineSize(), 0);
    EXPECT_TRUE(l->isShadowEnabled());
    l->disableEffect();
    EXPECT_FALSE(l->isShadowEnabled() || l->isGlowEnabled() || l->isBold() || l->isUnderline());
    l->setTextColor({10, 20, 30, 40});
    EXPECT_EQ(l->textColor(), Color4B(10, 20, 30, 40));
}

TEST_F(Labels, LettersSitAtTheirCells) {
    Label* l = Label::ttf(font(20), "ab cd");
    ASSERT_NE(l, nullptr);
    l->setDimensions(40, 0);  // "ab" / "cd", each cell 10 x 25
    // Letter indices count the whole text with its blank: a is 0, b is 1, the blank is 2, c is 3
    // and d is 4.
    EXPECT_EQ(l->stringLength(), 5u);
    Sprite* b = l->letter(1);
    ASSERT_NE(b, nullptr);
    // Positions are cell centres with y up. The second cell is centred at 10 + 5 = 15, and the
    // upper of two lines at 50 - 12.5 = 37.5.
    EXPECT_EQ(b->position(), Vec2(15, 37.5f));
    EXPECT_EQ(b->contentSize(), Size(10, 25));
    EXPECT_EQ(l->letter(2), nullptr);  // the blank at the break
    Sprite* d = l->letter(4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->position(), Vec2(15, 12.5f));
    EXPECT_EQ(l->letter(1), b);  // made once
    EXPECT_EQ(l->letter(9), nullptr);
    // Centred lines move their letters; a new text hides letters it no longer has.
    l->setHorizontalAlignment(TextHAlign::Center);
    // A line of 20 in a width of 40 starts at 10, so b moves from 15 to 25. The sprite handed out
    // earlier is moved in place.
    EXPECT_EQ(b->position(), Vec2(25, 37.5f));
    l->setText("a");
    // The sprite for index 4 is hidden, not destroyed, so the pointer can still be read.
    EXPECT_FALSE(d->isVisible());
}

TEST_F(Labels, OneCommandWithTheShownText) {
    Label* l = Label::ttf(font(20), "aaa bbb ccc");
    ASSERT_NE(l, nullptr);
    l->setDimensions(100, 0);
    l->setTextColor({255, 0, 0, 255});
    l->setOpacity(128);
    l->setName("title");
    stage()->add(l);
    frames().step();
    const auto labels = draws().commandsOf("label");
    ASSERT_EQ(labels.size(), 1u);
    // The command carries the text as wrapped, with a line break in place of the blank.
    EXPECT_EQ(labels[0]->text, "aaa bbb\nccc");
    EXPECT_EQ(labels[0]->name, "title");
    // The node's opacity is folded into the alpha of the text colour: 255 becomes 128.
    EXPECT_EQ(labels[0]->color, Color4B(255, 0, 0, 128));
    // Three words of three letters; the blanks take no quad.
    EXPECT_EQ(labels[0]->quadCount, 9);
}

}  // namespace
}  // namespace engine::test
