// The rich-text control: editor values, placement by anchor type, the reported size, the scroll
// list, the raw text, and the "aniplayer" and "netImage" tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ExtraControlFixture.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/label.h"
#include "media_writer.h"
#include "orvCore/component/service/ServerFunction.h"
#include "orvCore/component/ui/richtext/UIRichTextSimple.h"
#include "testing/loopback_server.h"

namespace {

using cc::UIRichTextSimple;

// The labels are read from the RichText inside the control. A new setString lays the text out
// again, so the tests ask for the list after each change and do not keep an old one.
class UIRichTextSimpleTest : public uitest::ExtraControlTest {
protected:
    static std::vector<engine::Label*> labels(UIRichTextSimple* control) {
        std::vector<engine::Label*> found;
        for (const auto& node : control->getRichText()->getRenderers()) {
            if (auto* label = dynamic_cast<engine::Label*>(node.get())) found.push_back(label);
        }
        return found;
    }
};

TEST_F(UIRichTextSimpleTest, EditorValuesSetFaceColourSizeAndRowSpace) {
    // Behind the markup the values are the anchor type, the font face, the colour, the size, the
    // row space and the scroll flag.
    load(
        "form f\n"
        "  tb1 UIRichTextSimple rect 100 200 300 200 z 3 values 0 -1 -1 \"one<br/>two\" 0 \"fonts/none.ttf\" "
        "0xff0000 24 5 0\n");
    cc::UIBase* form = popUp("f");
    auto* text = child<UIRichTextSimple>(form, "tb1");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getUIZOrder(), 3);
    EXPECT_EQ(text->getString(), "one<br/>two");
    EXPECT_EQ(text->getRichText()->getFontFace(), "fonts/none.ttf");
    std::vector<engine::Label*> runs = labels(text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(runs[0]->fontSize(), 24);
    // Two rows of 30 with 5 between: the space counts once per row.
    EXPECT_EQ(text->getRealSize(), (engine::Size{36, 70}));
    EXPECT_EQ(text->getRenderElementsRowCount(), 2);
    // Anchor type 0: rows centred, the widget moved so that the text sits in the middle.
    EXPECT_EQ(text->getRichText()->getHorizontalAlignment(), cc::RichText::ALIGN_CENTER);
    // The two rows take 60 of the 200 points, so the widget moves down by 70. The row space is
    // left out here, although the real size above includes it.
    EXPECT_EQ(text->getRichText()->y(), (60 - 200) / 2.0f);
    // The rectangle is measured from the top left, while the stage counts y from the bottom. The
    // control stands at the centre: 100 + 150 = 250 across and 200 + 100 = 300 down, hence 1280 -
    // 300.
    EXPECT_EQ(text->getWorldPosition(), (engine::Vec2{250, 1280 - 300}));
}

TEST_F(UIRichTextSimpleTest, TopAnchorsKeepTheWidgetUpAndAlignTheRows) {
    struct Case {
        int anchor;
        cc::RichText::HorizontalAlignment alignment;
    };
    for (const Case& c : {Case{1, cc::RichText::ALIGN_LEFT}, Case{3, cc::RichText::ALIGN_RIGHT},
                          Case{5, cc::RichText::ALIGN_CENTER}}) {
        // A control made this way starts with anchor type 0, which centres its text vertically.
        // The checks below therefore also show that setAnchorType takes effect at once, without
        // another layout call from outside.
        auto* text = UIRichTextSimple::create("abc", engine::Rect(0, 0, 200, 100), false, 0.0f);
        ASSERT_NE(text, nullptr);
        text->setAnchorType(c.anchor);
        EXPECT_EQ(text->getRichText()->getHorizontalAlignment(), c.alignment) << c.anchor;
        EXPECT_EQ(text->getRichText()->y(), 0) << c.anchor;
    }
}

TEST_F(UIRichTextSimpleTest, TheCodeFormStandsAtItsRectangle) {
    auto* text = UIRichTextSimple::create("<b>Tap</b> here", engine::Rect(100, 400, 400, 100), false, 4.0f);
    ASSERT_NE(text, nullptr);
    // The centre of the rectangle is 100 + 200 = 300 across and 400 + 50 = 450 down, with y turned
    // round against the stage height of 1280.
    EXPECT_EQ(text->position(), (engine::Vec2{300, 1280 - 450}));
    EXPECT_EQ(text->getAnchorType(), 0);
    EXPECT_EQ(text->getVerticalSpace(), 4);
    EXPECT_EQ(labels(text).size(), 2u);
    EXPECT_EQ(text->getRealSize().height, 4 + 15);  // one row of 12-point text
}

TEST_F(UIRichTextSimpleTest, TheScrollFlagPutsTheTextInAClippedList) {
    // In the first control the scrolled height is 4 x 30 for the rows and 4 x 2 for the space,
    // which is 128 and more than the frame of 50. The second has a single line that scrolls
    // sideways.
    load(
        "form f\n"
        "  tb1 UIRichTextSimple rect 0 0 200 50 values 0 -1 -1 \"a<br/>b<br/>c<br/>d\" 0 \"\" 0xffffff 24 2 "
        "1\n"
        "  tb2 UIRichTextSimple rect 0 100 200 50 values 0 -1 -1 \"single line text\" 1 \"\" 0xffffff 24 0 "
        "1\n");
    cc::UIBase* form = popUp("f");
    auto* text = child<UIRichTextSimple>(form, "tb1");
    ASSERT_NE(text, nullptr);
    engine::ui::ItemList* list = text->getScrollList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->direction(), engine::ui::ScrollDirection::Vertical);
    EXPECT_TRUE(list->isClippingEnabled());
    // The list is placed relative to the centre of the control, so its corner lies half of 200 to
    // the left and half of 50 down.
    EXPECT_EQ(list->position(), (engine::Vec2{-100, -25}));
    EXPECT_EQ(text->getRichText()->parent(), text->getScrollLayout());
    // Four rows of 30 and 2 between each.
    EXPECT_EQ(list->innerContainerSize(), (engine::Size{200, 128}));
    auto* line = child<UIRichTextSimple>(form, "tb2");
    ASSERT_NE(line->getScrollList(), nullptr);
    EXPECT_EQ(line->getScrollList()->direction(), engine::ui::ScrollDirection::Horizontal);
    // The size-adaptive mode keeps the line from wrapping at the frame. The widget is then as wide
    // as its text, 16 characters of 12, and the list can scroll over it.
    EXPECT_TRUE(line->getRichText()->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(line->getRichText()->contentSize().width, 16 * 12);
}

TEST_F(UIRichTextSimpleTest, TranslatingOnlyKeepsTheRawText) {
    auto* text = UIRichTextSimple::create("first", engine::Rect(0, 0, 200, 100), false, 0.0f);
    // With the second argument true the shown text changes while getString goes on answering the
    // raw text from before.
    text->setString("second", true);
    EXPECT_EQ(text->getString(), "first");
    EXPECT_EQ(labels(text)[0]->text(), "second");
    // The number is turned into text and replaces the raw text as well, because this call does not
    // ask to keep it.
    text->setString(42);
    EXPECT_EQ(text->getString(), "42");
    // Broken markup shows nothing and breaks nothing.
    text->setString("<b>");
    EXPECT_TRUE(labels(text).empty());
    // The raw text is stored even when the markup cannot be parsed, so what getString answers says
    // nothing about what is on show.
    EXPECT_EQ(text->getString(), "<b>");
}

TEST_F(UIRichTextSimpleTest, AnAniplayerWithoutNameOrActionIsALineBreak) {
    auto* text =
        UIRichTextSimple::create("a<aniplayer name=\"ui_a\"/>b", engine::Rect(0, 0, 200, 100), false, 0);
    // The tag has a name but no action, so a and b end up on two rows. The next text leaves out
    // the name instead and gives the same result.
    EXPECT_EQ(text->getRenderElementsRowCount(), 2);
    text->setString("a<aniplayer action=\"0\"/>b");
    EXPECT_EQ(text->getRenderElementsRowCount(), 2);
    text->setString("a<aniplayer name=\"ui_a\" action=\"0\" scaleX=\"2\" color=\"#ff0000\"/>b");
    EXPECT_EQ(text->getRenderElementsRowCount(), 1);
    const auto& nodes = text->getRichText()->getRenderers();
    ASSERT_EQ(nodes.size(), 3u);
    // The renderer is a box around the player, so the layout measures the box and the player is
    // found as its only child.
    ASSERT_EQ(nodes[1]->childCount(), 1u);
    auto* player = dynamic_cast<cc::AniPlayer*>(nodes[1]->children()[0]);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->scaleX(), 2);
    EXPECT_EQ(player->getColor(), (engine::Color3B{255, 0, 0}));
    // The scale has to be included in the box, or the text after the player would overlap it.
    EXPECT_EQ(nodes[1]->contentSize().width, 2 * player->getCollisionBox().size.width);
    // Actors named outside the app's files count as missing.
    for (const char* name : {"../ui_a", "/ui_a", "a/../../ui_a"}) {
        text->setString(std::string("a<aniplayer name=\"") + name + "\" action=\"0\"/>b");
        EXPECT_EQ(text->getRenderElementsRowCount(), 2) << name;
    }
}

TEST_F(UIRichTextSimpleTest, ANetImagesDefaultPictureNamedOutsideTheAppsFilesIsNotShown) {
    engine::test::LoopbackServer server;
    server.route("GET", "/json/", {.body = "{}"});
    // The address is a static shared by all tests, so it is saved here and put back at the end. It
    // is changed before the instance is destroyed, so that the next instance starts with the
    // loopback server's address.
    const std::string kept = cc::ServerFunction::geolocationUrl;
    cc::ServerFunction::geolocationUrl = server.url("");
    cc::ServerFunction::destroyInstance();
    roots().writeResource("wait.png", media_writer::solidPng(4, 4, 0xffffffff));
    // Both names lead to the picture just written, so an empty box shows that the name was refused
    // and not that the file was absent.
    for (const std::string& fallback : {roots().resourcePath("wait.png"), std::string("x/../wait.png")}) {
        auto* text = UIRichTextSimple::create(
            "<netImage url=\"" + server.url("/none.png") + "\" default=\"" + fallback + "\"/>",
            engine::Rect(0, 0, 200, 100), false, 0);
        stage()->add(text);
        ASSERT_EQ(text->getRichText()->getRenderers().size(), 1u);
        // The image keeps its place in the renderers as a box of no size, because the address has
        // no route on the server and the default is not used.
        EXPECT_EQ(text->getRichText()->getRenderers()[0]->contentSize(), (engine::Size{0, 0})) << fallback;
    }
    // The pending requests are allowed to finish while the server and the redirected address are
    // still in place.
    EXPECT_TRUE(frames().settle());
    cc::ServerFunction::destroyInstance();
    cc::ServerFunction::geolocationUrl = kept;
}

TEST_F(UIRichTextSimpleTest, ANetImageInTheTextureStoreShowsAtOnce) {
    // The picture is stored under the same text that the tag uses as its URL, 8 by 4 pixels with
    // four bytes each, so no server is needed.
    engine::TextureStore::current().addRaw("http://img/a.png", std::vector<uint8_t>(8 * 4 * 4, 255), 8, 4,
                                           true);
    auto* text = UIRichTextSimple::create("x<netImage url=\"http://img/a.png\" width=\"16\"/>",
                                          engine::Rect(0, 0, 200, 100), false, 0);
    const auto& nodes = text->getRichText()->getRenderers();
    ASSERT_EQ(nodes.size(), 2u);
    // The width comes from the tag and the height of 4 from the stored picture. The box is right
    // at once, without a frame being run.
    EXPECT_EQ(nodes[1]->contentSize(), (engine::Size{16, 4}));
    text->setString("x<netImage default=\"d.png\"/>y");
    EXPECT_EQ(text->getRenderElementsRowCount(), 2);  // no URL: a line break
}

TEST_F(UIRichTextSimpleTest, ANetImageThatArrivesWithoutASizeLaysTheTextOutAgain) {
    engine::test::LoopbackServer server;
    server.route("GET", "/json/", {.body = "{}"});
    const std::vector<uint8_t> png = media_writer::solidPng(30, 20, 0xff00ff00);
    server.route("GET", "/pic.png",
                 {.body = std::string(png.begin(), png.end()), .contentType = "image/png"});
    const std::string kept = cc::ServerFunction::geolocationUrl;
    cc::ServerFunction::geolocationUrl = server.url("");
    cc::ServerFunction::destroyInstance();
    roots().writeResource("wait.png", media_writer::solidPng(4, 4, 0xffffffff));

    const std::string markup = "<netImage url=\"" + server.url("/pic.png") + "\" default=\"wait.png\"/>";
    auto* text = UIRichTextSimple::create(markup, engine::Rect(0, 0, 200, 100), false, 0);
    stage()->add(text);
    ASSERT_EQ(text->getRichText()->getRenderers().size(), 1u);
    // Until the picture arrives, the default one fills the place with its own 4 by 4, since the
    // tag gives no size.
    EXPECT_EQ(text->getRichText()->getRenderers()[0]->contentSize(), (engine::Size{4, 4}));
    EXPECT_TRUE(frames().settle());
    // The renderers are asked for again, because the arriving picture causes a new layout. The
    // count must still be one: the picture replaces the default and is not added to it.
    ASSERT_EQ(text->getRichText()->getRenderers().size(), 1u);
    EXPECT_EQ(text->getRichText()->getRenderers()[0]->contentSize(), (engine::Size{30, 20}));
    // The control's reported size follows the new layout too, so a caller that read it earlier
    // holds an outdated value.
    EXPECT_EQ(text->getRealSize(), (engine::Size{30, 20}));

    cc::ServerFunction::destroyInstance();
    cc::ServerFunction::geolocationUrl = kept;
}

TEST_F(UIRichTextSimpleTest, ANetImageForAControlThatIsGoneIsDropped) {
    engine::test::LoopbackServer server;
    server.route("GET", "/json/", {.body = "{}"});
    const std::vector<uint8_t> png = media_writer::solidPng(30, 20, 0xff00ff00);
    server.route("GET", "/pic.png",
                 {.body = std::string(png.begin(), png.end()), .contentType = "image/png"});
    const std::string kept = cc::ServerFunction::geolocationUrl;
    cc::ServerFunction::geolocationUrl = server.url("");
    cc::ServerFunction::destroyInstance();
    {
        // The control is never added to the stage, so nothing keeps it beyond the frame while its
        // request is still running. The inner scope keeps the pointer from being used after that.
        auto* text = UIRichTextSimple::create("<netImage url=\"" + server.url("/pic.png") + "\"/>",
                                              engine::Rect(0, 0, 200, 100), false, 0);
        ASSERT_NE(text, nullptr);
    }
    EXPECT_TRUE(frames().settle());  // the control died at the first frame's end; nothing happens
    // The download itself is not cancelled: the picture still reaches the store, where a later
    // control can find it under the same URL.
    EXPECT_NE(engine::TextureStore::current().get(server.url("/pic.png")), nullptr);
    cc::ServerFunction::destroyInstance();
    cc::ServerFunction::geolocationUrl = kept;
}

}  // namespace
