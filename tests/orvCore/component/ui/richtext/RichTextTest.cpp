// The rich-text widget and its markup: style frames and their inheritance, links, images, line
// breaks, wrapping per word and per character, alignment, the size-adaptive mode, colour texts and
// malformed markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/label.h"
#include "engine/view/application.h"
#include "media_writer.h"
#include "orvCore/component/ui/richtext/ListenerComponent.h"
#include "orvCore/component/ui/richtext/RichText.h"
#include "testing/harness.h"

namespace {

using cc::RichText;

// The helpers form a short chain: rich parses and lays out a widget before putting it on the
// stage, labels picks the text nodes out of its renderers, and rows groups those labels by height.
// Tests that need other settings in place before the markup is parsed build the widget themselves
// and call formatText by hand.
class RichTextTest : public engine::test::EngineTest {
protected:
    // A widget of the width on the stage, laid out; font size 20 (10 points per character).
    RichText* rich(const std::string& markup, float width = 400, float size = 20) {
        RichText* widget = RichText::create();
        widget->setFontSize(size);
        widget->setContentSize({width, 200});
        widget->appendXML(markup);
        // The layout is forced here, so that a test can read the renderers at once without running
        // a frame.
        widget->formatText();
        widget->setPosition(360, 640);
        stage()->add(widget);
        return widget;
    }

    // The pointers are borrowed from the widget's renderers. After another formatText the list has
    // to be fetched again, as the alignment test does, because an earlier result describes the old
    // layout.
    static std::vector<engine::Label*> labels(RichText* widget) {
        std::vector<engine::Label*> found;
        for (const auto& node : widget->getRenderers()) {
            if (auto* label = dynamic_cast<engine::Label*>(node.get())) found.push_back(label);
        }
        return found;
    }

    // The label texts, one string per row (rows by their y, top first), words joined by "|".
    static std::vector<std::string> rows(RichText* widget) {
        std::vector<std::string> result;
        // The start value lies above any real row, so the first label opens a row and
        // result.back() is never called on an empty vector.
        float lastY = 1e9f;
        for (engine::Label* label : labels(widget)) {
            // A label opens a row when it lies more than half a point below the row's first label.
            // With y values 165 and then 130, as in the row stacking test, the second starts a new
            // string. This relies on the renderers being listed in reading order.
            if (label->y() < lastY - 0.5f) {
                result.emplace_back();
                lastY = label->y();
            } else {
                result.back() += "|";
            }
            result.back() += label->text();
        }
        return result;
    }
};

TEST_F(RichTextTest, PlainAndBoldRunsShareOneRowWithTheDefaults) {
    RichText* widget = rich("a <b>bold</b> word", 400, 12);
    std::vector<engine::Label*> runs = labels(widget);
    // The tag cuts the text into "a ", "bold" and " word", one label each. The blank after "a"
    // survives because the row goes on behind it.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(rows(widget), (std::vector<std::string>{"a |bold| word"}));
    for (engine::Label* run : runs) {
        EXPECT_EQ(run->color(), (engine::Color3B{255, 255, 255}));
        EXPECT_EQ(run->fontSize(), 12);
        EXPECT_EQ(run->kind(), engine::Label::Kind::System);  // "Verdana" is no font file
        EXPECT_EQ(run->systemFontName(), "Verdana");
    }
    EXPECT_FALSE(runs[0]->isBold());
    EXPECT_TRUE(runs[1]->isBold());
    EXPECT_FALSE(runs[2]->isBold());
    EXPECT_EQ(widget->getRowCount(), 1);
}

// Six runs come out in reading order: it, und, er, s, B and d. The width of 800 leaves room for
// all of them on one row, so wrapping cannot split a run and shift the indexes below.
TEST_F(RichTextTest, StyleFramesNestAndInherit) {
    RichText* widget = rich(
        "<font color=\"#ff0000\" size=\"20\"><i>it<u>und<font face=\"Serif\">er</font></u></i>"
        "<small>s</small></font><big>B</big><del>d</del>",
        800, 12);
    std::vector<engine::Label*> runs = labels(widget);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0]->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_TRUE(runs[0]->isItalics());
    EXPECT_FALSE(runs[0]->isUnderline());
    EXPECT_TRUE(runs[1]->isItalics() && runs[1]->isUnderline());
    // The inner font tag names a face but no size, so the face changes while the size of 20 comes
    // from the outer font tag.
    EXPECT_EQ(runs[2]->systemFontName(), "Serif");
    EXPECT_EQ(runs[2]->fontSize(), 20);
    EXPECT_EQ(runs[3]->fontSize(), 16);  // small: 0.8 x the enclosing 20
    // The small tag stands after the closing italics tag, so it inherits the size of the font
    // frame but not the slant.
    EXPECT_FALSE(runs[3]->isItalics());
    EXPECT_EQ(runs[4]->fontSize(), 15);  // big: 1.25 x the wrapping 12
    EXPECT_EQ(runs[4]->color(), (engine::Color3B{255, 255, 255}));
    EXPECT_TRUE(runs[5]->isStrikethrough());
}

// The markup gives three runs: x inside an outline and a shadow, y inside a second outline nested
// in both, and g inside a glow after all of them have closed.
TEST_F(RichTextTest, EffectsTakeTheInnermostFramesParameters) {
    RichText* widget = rich(
        "<outline color=\"#00ff00\" size=\"3\"><shadow color=\"#0000ff\" offsetWidth=\"4\" "
        "offsetHeight=\"-5\" "
        "blurRadius=\"2\">x<outline size=\"7\">y</outline></shadow></outline><glow "
        "color=\"#123456\">g</glow>",
        800, 12);
    std::vector<engine::Label*> runs = labels(widget);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->outlineSize(), 3);
    // The markup colours carry no alpha, so effect colours come out opaque with 255.
    EXPECT_EQ(runs[0]->outlineColor(), (engine::Color4B{0, 255, 0, 255}));
    EXPECT_TRUE(runs[0]->isShadowEnabled());
    EXPECT_EQ(runs[0]->shadowColor(), (engine::Color4B{0, 0, 255, 255}));
    EXPECT_EQ(runs[0]->shadowOffset(), (engine::Size{4, -5}));
    EXPECT_EQ(runs[0]->shadowBlurRadius(), 2);
    EXPECT_EQ(runs[1]->outlineSize(), 7);
    // The inner outline gives no colour, and the result is the default white, not the green of the
    // outer one. A frame's parameters are taken as a set, so a missing one is not filled from an
    // outer frame of the same effect.
    EXPECT_EQ(runs[1]->outlineColor(), (engine::Color4B{255, 255, 255, 255}));
    // The shadow lies between the two outlines and still reaches y, because a nested outline
    // replaces the outline alone.
    EXPECT_TRUE(runs[1]->isShadowEnabled());
    EXPECT_TRUE(runs[2]->isGlowEnabled());
    EXPECT_FALSE(runs[2]->isShadowEnabled());
    EXPECT_EQ(runs[2]->glowColor(), (engine::Color4B{0x12, 0x34, 0x56, 255}));
}

TEST_F(RichTextTest, ALinkIsBlueAndATapOpensItsUrl) {
    // The application object records the URLs handed to the platform, which is how the test sees a
    // link open without leaving the process.
    engine::Application app;
    RichText* widget = rich("see <a href=\"https://example.org/x\">here</a>", 400, 20);
    std::vector<engine::Label*> runs = labels(widget);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1]->color(), (engine::Color3B{0, 0, 255}));
    // The listener component is what makes a run tappable. It sits on the link's own label, so the
    // plain text beside it stays without one.
    EXPECT_EQ(runs[0]->component(cc::ListenerComponent::kComponentName), nullptr);
    ASSERT_NE(runs[1]->component(cc::ListenerComponent::kComponentName), nullptr);
    frames().step();
    // No handler: the platform opens it.
    input().tap(runs[1]->toWorld({10, 10}));
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://example.org/x"}));
    // A tap elsewhere opens nothing; with a handler the handler gets it.
    input().tap(runs[0]->toWorld({5, 5}));
    std::vector<std::string> handled;
    // The handler captures the local vector by reference, so the vector has to outlive the taps
    // that follow.
    widget->setOpenUrlHandler([&](const std::string& url) { handled.push_back(url); });
    input().tap(runs[1]->toWorld({10, 10}));
    EXPECT_EQ(handled, (std::vector<std::string>{"https://example.org/x"}));
    // The count stays at the one URL from the first tap: a handler takes the place of the platform
    // call and does not run in addition to it.
    EXPECT_EQ(app.openedUrls().size(), 1u);
}

TEST_F(RichTextTest, LinkDefaultsStyleTheLinks) {
    RichText* widget = RichText::create();
    widget->setContentSize({400, 100});
    // The link defaults are set before the markup is appended, so they are in force when the link
    // is parsed. The link itself names no style, and what the label shows comes from these calls.
    widget->setAnchorFontColor("#ff8800");
    widget->setAnchorTextBold(true);
    widget->setAnchorTextUnderline(true);
    widget->setAnchorTextOutline(true, {1, 2, 3}, 2);
    widget->appendXML("<a href=\"u\">L</a>");
    widget->formatText();
    std::vector<engine::Label*> runs = labels(widget);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->color(), (engine::Color3B{255, 0x88, 0}));
    EXPECT_TRUE(runs[0]->isBold());
    EXPECT_TRUE(runs[0]->isUnderline());
    // The outline colour is passed with three channels and reaches the label with full alpha.
    EXPECT_EQ(runs[0]->outlineColor(), (engine::Color4B{1, 2, 3, 255}));
    widget->setAnchorTextUnderline(false);
    // Switching the underline off must leave the outline flag alone, since each link style has its
    // own default.
    EXPECT_FALSE(widget->isAnchorTextUnderlineEnabled());
    EXPECT_TRUE(widget->isAnchorTextOutlineEnabled());
}

// An exact fit counts as fitting: seven characters of 10 fill the row of 70. In the last case the
// literal is split after \xa9 because b is a hexadecimal digit, and a joined literal would read
// the following letters as part of the escape.
TEST_F(RichTextTest, WordWrapBreaksAtTheLastFittingSpaceAndDropsIt) {
    // Each character is 10 wide: "aaa bbb" is 70.
    EXPECT_EQ(rows(rich("aaa bbb ccc", 70)), (std::vector<std::string>{"aaa bbb", "ccc"}));
    // A word wider than the row stands on a row of its own, unbroken.
    EXPECT_EQ(rows(rich("aa bbbbbbbbbbbb cc", 70)), (std::vector<std::string>{"aa", "bbbbbbbbbbbb", "cc"}));
    // As the first text of the widget the 120-wide word has no row to leave, so no empty row may
    // appear before it.
    EXPECT_EQ(rows(rich("bbbbbbbbbbbb", 70)), (std::vector<std::string>{"bbbbbbbbbbbb"}));
    // A run that meets a full row moves whole to the next one.
    EXPECT_EQ(rows(rich("aaaaaa<b>bbb</b>", 70)), (std::vector<std::string>{"aaaaaa", "bbb"}));
    // Non-ASCII characters are break points and never split.
    EXPECT_EQ(rows(rich("aaa\xc3\xa9"
                        "bbbbb",
                        70)),
              (std::vector<std::string>{"aaa",
                                        "\xc3\xa9"
                                        "bbbbb"}));
}

TEST_F(RichTextTest, CharacterWrapFillsEachRow) {
    RichText* widget = RichText::create();
    widget->setFontSize(20);
    widget->setWrapMode(RichText::WRAP_PER_CHAR);
    widget->setContentSize({70, 200});
    widget->appendXML("aaa bbb ccc");
    widget->formatText();
    // 7 characters per row; the space at a break goes.
    EXPECT_EQ(rows(widget), (std::vector<std::string>{"aaa bbb", "ccc"}));
    // 45 points hold four characters. Each blank still fits as the fourth one and therefore stays
    // at the end of its row, unlike the blank at width 70, which would have been the eighth.
    widget->setContentSize({45, 200});
    widget->formatText();
    EXPECT_EQ(rows(widget), (std::vector<std::string>{"aaa ", "bbb ", "ccc"}));
    // One character has to be placed even when it does not fit, or the layout would make no
    // progress. The two blanks vanish at the breaks, which leaves nine rows from eleven
    // characters.
    widget->setContentSize({5, 200});  // narrower than one character: one per row
    widget->formatText();
    EXPECT_EQ(rows(widget), (std::vector<std::string>{"a", "a", "a", "b", "b", "b", "c", "c", "c"}));
}

TEST_F(RichTextTest, RowsStackFromTheTopWithTheVerticalSpace) {
    RichText* widget = RichText::create();
    widget->setFontSize(24);  // rows of 30
    widget->setVerticalSpace(5);
    widget->setContentSize({300, 200});
    widget->appendXML("one<br/>two");
    widget->formatText();
    std::vector<engine::Label*> runs = labels(widget);
    ASSERT_EQ(runs.size(), 2u);
    // The vertical space is also counted above the first row: 30 for the row and 5 for the space
    // put it at 165, and the second row lies another 35 lower at 130.
    EXPECT_EQ(runs[0]->position(), (engine::Vec2{0, 200 - 35}));
    EXPECT_EQ(runs[1]->position(), (engine::Vec2{0, 200 - 70}));
    EXPECT_EQ(widget->getRowCount(), 2);
    // The real size leaves the vertical space out: two rows of 30 give 60, and three characters of
    // 12 give 36. The content size keeps the value that was set.
    EXPECT_EQ(widget->getRealSize(), (engine::Size{36, 60}));
    EXPECT_EQ(widget->contentSize(), (engine::Size{300, 200}));
}

TEST_F(RichTextTest, CentreAndRightAlignmentIgnoreTrailingBlanks) {
    RichText* widget = RichText::create();
    widget->setFontSize(20);
    widget->setContentSize({100, 100});
    widget->setHorizontalAlignment(RichText::ALIGN_CENTER);
    widget->appendXML("ab  ");
    widget->formatText();
    std::vector<engine::Label*> runs = labels(widget);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->text(), "ab");
    // The trimmed text is 20 wide, so the centre offset is (100 - 20) / 2 = 40. Had the two blanks
    // counted, it would be 30.
    EXPECT_EQ(runs[0]->x(), 40);
    widget->setHorizontalAlignment(RichText::ALIGN_RIGHT);
    widget->formatText();
    // The labels are fetched again after the second layout. The right edge gives 100 - 20 = 80.
    EXPECT_EQ(labels(widget)[0]->x(), 80);
}

TEST_F(RichTextTest, ImagesAreScaledBoxesAndMissingOnesAreSkipped) {
    // The picture is 20 by 10, so each box below shows which side came from the markup and which
    // from the file.
    roots().writeResource("icon.png", media_writer::solidPng(20, 10, 0xffffffff));
    RichText* widget = rich(
        "a<img src=\"icon.png\" width=\"40\"/><img src=\"none.png\"/><img src=\"icon.png\" height=\"30\"/>",
        400);
    const auto& nodes = widget->getRenderers();
    ASSERT_EQ(nodes.size(), 3u);  // the label and two boxes
    // A single given side does not scale the other one: width 40 keeps the file's height of 10,
    // and height 30 keeps its width of 20.
    EXPECT_EQ(nodes[1]->contentSize(), (engine::Size{40, 10}));
    EXPECT_EQ(nodes[2]->contentSize(), (engine::Size{20, 30}));
    EXPECT_EQ(nodes[1]->x(), 10);
    // The second box starts at 10 + 40 = 50. The missing picture between the two takes no width
    // and leaves no node behind.
    EXPECT_EQ(nodes[2]->x(), 50);
    // The row is as tall as its tallest node; the others stand in its middle.
    EXPECT_EQ(nodes[2]->y(), 200 - 30);
    // The row is 30 high and this box 10, so it stands (30 - 10) / 2 = 10 above the row's bottom.
    EXPECT_EQ(nodes[1]->y(), 200 - 30 + 10);
}

TEST_F(RichTextTest, PicturesNamedOutsideTheAppsFilesCountAsMissing) {
    roots().writeResource("icon.png", media_writer::solidPng(20, 10, 0xffffffff));
    roots().writeResource("sub/other.png", media_writer::solidPng(20, 10, 0xffffffff));
    // The absolute path leads to a file that exists, so a skipped image here is due to the form of
    // its name and not to a failed read.
    const std::string absolute = roots().resourcePath("icon.png");
    RichText* widget =
        rich("<img src=\"" + absolute +
                 "\"/><img src=\"sub/../icon.png\"/><img src=\"..\"/><img src=\"sub/other.png\"/>",
             400);
    ASSERT_EQ(widget->getRenderers().size(), 1u);  // only the plain relative name
    EXPECT_EQ(widget->getRenderers()[0]->contentSize(), (engine::Size{20, 10}));
}

// A width of 0 turns wrapping off. It is not treated as a very narrow row, which would break the
// text at its blank.
TEST_F(RichTextTest, AWidgetWithoutWidthPlacesEachTextWhole) {
    EXPECT_EQ(rows(rich("aaa bbb", 0)), (std::vector<std::string>{"aaa bbb"}));
}

TEST_F(RichTextTest, OutsideTextIsEscapedToShowAsWritten) {
    // The name holds the characters that mean something in markup, and also single quotes, which
    // escapeText leaves as they are.
    const std::string nick = "<b>Tom & \"Jerry\"</b> 'x'";
    EXPECT_EQ(RichText::escapeText(nick), "&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt; 'x'");
    RichText* widget = rich("Hi " + RichText::escapeText(nick), 400);
    std::vector<engine::Label*> runs = labels(widget);
    ASSERT_EQ(runs.size(), 1u);
    // Parsing turns the entities back into characters, so the label shows the name exactly as
    // written and in a single run.
    EXPECT_EQ(runs[0]->text(), "Hi " + nick);
    // Unescaped, the same text is markup (a bold run).
    EXPECT_EQ(labels(rich("Hi " + nick, 400)).size(), 3u);
}

TEST_F(RichTextTest, ACustomNodeThatDoesNotFitStartsARow) {
    RichText* widget = RichText::create();
    widget->setFontSize(20);
    widget->setContentSize({100, 200});
    widget->appendXML("aaaaaaa");
    engine::Node* box = engine::Node::create();
    box->setContentSize({50, 20});
    // Elements are laid out in the order they are added, so the box follows the text. The text
    // takes 70 of the 100 points and the box needs 50, which pushes it to a second row.
    widget->pushBackElement(cc::RichElementCustomNode::create(0, {255, 255, 255}, 255, box));
    widget->formatText();
    EXPECT_EQ(widget->getRowCount(), 2);
    // The layout puts the given node itself into the widget, so the pointer stays usable for the
    // checks after the second layout.
    EXPECT_EQ(box->parent(), widget);
    EXPECT_EQ(box->x(), 0);
    // A new layout moves the same node again.
    widget->setContentSize({200, 200});
    widget->formatText();
    EXPECT_EQ(widget->getRowCount(), 1);
    // With 200 points the box fits right behind the seven characters, at 7 x 10 = 70.
    EXPECT_EQ(box->x(), 70);
}

TEST_F(RichTextTest, SizeAdaptiveModeTakesTheSizeOfItsContent) {
    RichText* widget = RichText::create();
    widget->setFontSize(20);
    widget->setContentSize({50, 50});
    // From here on the width of 50 is a starting value that the layout replaces.
    widget->ignoreContentAdaptWithSize(true);
    widget->appendXML("aaaaa bbbbb<br/>cc");
    widget->formatText();
    // No wrapping at the width; the line break still breaks; one row counted.
    EXPECT_EQ(widget->contentSize(), (engine::Size{130, 50}));
    EXPECT_EQ(widget->getRowCount(), 1);
    EXPECT_EQ(widget->getRealSize(), (engine::Size{130, 50}));
}

TEST_F(RichTextTest, ColourTexts) {
    struct Case {
        const char* text;
        engine::Color3B colour;
    };
    // Three digits are doubled one by one, so #abc reads as aa, bb, cc, which is 170, 187, 204.
    // Eight digits lose their last pair. A wrong length, a missing hash sign or a digit that is
    // not hexadecimal gives white.
    const std::vector<Case> cases = {
        {"#abc", {170, 187, 204}},    {"#f80", {255, 136, 0}},     {"#102030", {16, 32, 48}},
        {"#10203040", {16, 32, 48}},  {"#12345", {255, 255, 255}}, {"123456", {255, 255, 255}},
        {"#zz0000", {255, 255, 255}}, {"", {255, 255, 255}},       {"#", {255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichText::color3BWithString(c.text), c.colour) << c.text;
    // The texts are written in lower case with two digits per channel, so 1 becomes 01.
    EXPECT_EQ(RichText::stringWithColor3B({1, 171, 255}), "#01abff");
    EXPECT_EQ(RichText::stringWithColor4B({1, 2, 3, 4}), "#01020304");
}

TEST_F(RichTextTest, MalformedMarkupAddsNothingAndUnknownTagsShowTheirText) {
    RichText* widget = RichText::create();
    widget->setContentSize({400, 100});
    // One widget takes all the bad texts in turn. Each must be refused as a whole, so that the
    // elements parsed before the error, such as the text after the unclosed tag, do not stay
    // behind.
    for (const char* bad : {"<b>open", "</font><b>x</b>", "<a href=\"x>y</a>", "<<>>"}) {
        EXPECT_FALSE(widget->appendXML(bad)) << bad;
        EXPECT_TRUE(widget->getElements().empty()) << bad;
    }
    // The same widget still accepts good markup after the failures. The unknown tag adds no style
    // but still ends a run, which gives two labels.
    EXPECT_TRUE(widget->appendXML("<blink>still</blink> here"));
    widget->formatText();
    EXPECT_EQ(rows(widget), (std::vector<std::string>{"still| here"}));
}

TEST_F(RichTextTest, DefaultsMergeOnlyKnownKeysInTheirKinds) {
    RichText::ValueMap defaults;
    // The size arrives as a string and is converted to the kind its default has, so the map holds
    // a number afterwards. The integer 1 likewise switches the bold flag on.
    defaults[RichText::KEY_FONT_SIZE] = "30";
    defaults[RichText::KEY_ANCHOR_TEXT_BOLD] = 1;
    defaults["KEY_UNKNOWN"] = 5;
    RichText* widget = RichText::createWithXML("x", defaults);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getFontSize(), 30);
    EXPECT_TRUE(widget->isAnchorTextBoldEnabled());
    EXPECT_EQ(widget->getDefaults().count("KEY_UNKNOWN"), 0u);
    EXPECT_EQ(widget->getDefaults().at(RichText::KEY_FONT_SIZE).kind(), engine::Value::Kind::Double);
    // The face and colour are written into the wrapping tag safely.
    widget->setFontFace("a\"b&c");
    EXPECT_TRUE(widget->appendXML("y"));
}

TEST_F(RichTextTest, LettersOfAllLabels) {
    // The two runs hold six characters, "ab " and "c d", of which two are blanks.
    RichText* widget = rich("ab <b>c d</b>", 400);
    // Blanks have no letter sprite.
    EXPECT_EQ(widget->getAllLetters().size(), 4u);
}

}  // namespace
