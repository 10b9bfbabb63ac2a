/*
 * Checks how a panel places its child widgets, draws its background and clip around them, and
 * copies itself. The linear layouts read each child's size, anchor, margins and gravity and write
 * its position, either on a forced layout or before a frame is drawn. The drawing tests step a
 * frame and then inspect the recorded draw commands, whose order shows that the background comes
 * before the children. Those records cover the latest frame only, so a test can change a setting,
 * step again and look for what has gone.
 */
#include "engine/widgets/panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

using ui::LinearGravity;
using ui::Panel;
using ui::PanelLayout;
using ui::Widget;

// Builds a child with the values a linear layout reads. In the layout parameter the margins come
// first, as left, top, right and bottom, followed by the gravity.
Widget* box(Size size, Vec2 anchor, ui::LayoutParameter lp = {}) {
    Widget* w = Widget::create();
    w->setContentSize(size);
    w->setAnchor(anchor);
    w->setLayoutParameter(lp);
    return w;
}

class Panels : public EngineTest {};

TEST_F(Panels, VerticalStacksFromTheTopWithMarginsAndGravity) {
    Panel* p = Panel::create();
    p->setContentSize({200, 300});
    p->setLayoutType(PanelLayout::Vertical);
    Widget* a = box({50, 40}, {0.5f, 0.5f}, {{10, 5, 0, 5}, LinearGravity::None});
    Widget* b = box({60, 20}, {0, 0}, {{0, 0, 8, 0}, LinearGravity::Right});
    Widget* c = box({40, 30}, {1, 1}, {{}, LinearGravity::CenterHorizontal});
    p->add(a);
    p->add(Node::create());  // plain nodes are left alone
    p->add(b);
    p->add(c);
    p->forceDoLayout();
    // The first box's centre is its left margin plus half its width, 10 + 25, and 300 - 5 - 20 =
    // 275 high. With its bottom margin it uses 5 + 40 + 5 = 50, so the second box's top is at 250
    // and its bottom-left anchor at 230.
    EXPECT_EQ(a->position(), Vec2(10 + 25, 300 - 5 - 20));
    EXPECT_EQ(b->position(), Vec2(200 - 8 - 60, 300 - 5 - 40 - 5 - 20));
    // The anchor is the top-right corner, so centring puts it half a width right of the middle, at
    // 120, and its y is the second box's bottom edge.
    EXPECT_EQ(c->position(), Vec2(100 + 20, 230 - 0));
}

TEST_F(Panels, HorizontalRunsFromTheLeft) {
    Panel* p = Panel::create();
    p->setContentSize({300, 100});
    p->setLayoutType(PanelLayout::Horizontal);
    Widget* a = box({50, 40}, {0, 0}, {{5, 0, 5, 0}, LinearGravity::None});
    Widget* b = box({60, 20}, {0.5f, 0.5f}, {{}, LinearGravity::Bottom});
    Widget* c = box({40, 30}, {0, 0}, {{}, LinearGravity::CenterVertical});
    p->add(a);
    p->add(b);
    p->add(c);
    stage()->add(p);
    frames().step();  // linear layouts run before the visit
    // Without a gravity the box goes to the top: 100 - 40 = 60. It uses 5 + 50 + 5 = 60 across, so
    // the second box starts at x 60 with its centre at 90, and the third at 120 with y (100 - 30)
    // / 2 = 35.
    EXPECT_EQ(a->position(), Vec2(5, 60));
    EXPECT_EQ(b->position(), Vec2(60 + 30, 10));
    EXPECT_EQ(c->position(), Vec2(120, 35));
}

TEST_F(Panels, AbsoluteLeavesChildrenAlone) {
    Panel* p = Panel::create();
    // No layout type is set here: absolute is the default, and a frame must leave the child's
    // position as it was.
    p->setContentSize({300, 100});
    Widget* a = box({50, 40}, {0, 0});
    a->setPosition({7, 9});
    p->add(a);
    stage()->add(p);
    frames().step();
    EXPECT_EQ(a->position(), Vec2(7, 9));
}

TEST_F(Panels, BackgroundAndClipWrapTheChildren) {
    Panel* p = Panel::create();
    p->setName("panel");
    p->setContentSize({100, 100});
    p->setBackgroundColorType(ui::BackgroundColorType::Solid);
    p->setBackgroundColor(Color3B{10, 20, 30});
    p->setBackgroundColorOpacity(128);
    p->setClippingEnabled(true);
    p->setClippingType(ui::ClippingType::Scissor);
    p->setOpacity(128);
    p->setCascadeOpacityEnabled(true);
    auto* child = ColorLayer::create(Color4B{1, 2, 3, 255}, 10, 10);
    child->setName("child");
    // The negative order would put the child behind its parent's own drawing, yet the background
    // still has to come first.
    p->add(child, -5);
    stage()->add(p);
    frames().step();
    const auto all = draws().all();
    std::vector<std::string> kinds;
    for (const auto& c : all)
        kinds.emplace_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"clip-begin", "color", "color", "clip-end"}));
    EXPECT_EQ(all[0].text, "scissor");
    EXPECT_EQ(all[1].node, p);
    // The background's opacity is multiplied by the panel's: 128 * 128 / 255 is about 64.
    EXPECT_EQ(all[1].color, (Color4B{10, 20, 30, 64}));
    EXPECT_EQ(all[2].name, "child");

    p->setBackgroundColorType(ui::BackgroundColorType::Gradient);
    p->setBackgroundColor(Color3B{255, 0, 0}, Color3B{0, 0, 255});
    p->setClippingEnabled(false);
    frames().step();
    ASSERT_EQ(draws().commandsOf("gradient").size(), 1u);
    EXPECT_EQ(draws().commandsOf("gradient")[0]->text, "end #0000ff");
    EXPECT_TRUE(draws().commandsOf("clip-begin").empty());
}

TEST_F(Panels, CloneKeepsLayoutAndBackground) {
    Panel* p = Panel::create();
    p->setLayoutType(PanelLayout::Vertical);
    p->setClippingEnabled(true);
    p->setBackgroundColorType(ui::BackgroundColorType::Solid);
    p->add(box({10, 10}, {0, 0}));
    auto* copy = dynamic_cast<Panel*>(p->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layoutType(), PanelLayout::Vertical);
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_EQ(copy->backgroundColorType(), ui::BackgroundColorType::Solid);
    EXPECT_EQ(copy->children().size(), 1u);
    // The source's anchor was never set, so this is the panel's own default, the bottom-left
    // corner.
    EXPECT_EQ(copy->anchor(), Vec2(0, 0));
}

TEST_F(Panels, BackgroundImageStretchesUnderEveryChild) {
    roots().writeResource("ui/bg.png", media_writer::solidPng(50, 25, 0xffffffff));
    Panel* p = Panel::create();
    p->setContentSize({200, 100});
    auto* below = ColorLayer::create(Color4B{1, 2, 3, 255}, 10, 10);
    below->setName("below");
    p->add(below, -100);
    ASSERT_TRUE(p->setBackgroundImage("ui/bg.png"));
    // The background picture is not counted among the user's children.
    EXPECT_EQ(p->userChildren().size(), 1u);
    stage()->add(p);
    frames().step();
    auto* sprite = dynamic_cast<Sprite*>(p->backgroundImage());
    ASSERT_NE(sprite, nullptr);
    // The 50 x 25 picture is stretched to the 200 x 100 panel: 200 / 50 = 4 and 100 / 25 = 4.
    EXPECT_FLOAT_EQ(sprite->scaleX(), 4);
    EXPECT_FLOAT_EQ(sprite->scaleY(), 4);
    EXPECT_EQ(draws().names(), (std::vector<std::string>{"backgroundImage", "below"}));

    p->setBackgroundImageScale9Enabled(true);
    // The insets give the stretchable middle as a rectangle: 10 + 30 leaves 10 on the right of the
    // 50-wide picture, and 5 + 15 leaves 5 of its 25 height.
    p->setBackgroundImageCapInsets({10, 5, 30, 15});
    frames().step();
    auto* nine = dynamic_cast<NineSlice*>(p->backgroundImage());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->preferredSize(), Size(200, 100));
    EXPECT_EQ(draws().commandsOf("nine-slice").size(), 1u);

    EXPECT_FALSE(p->setBackgroundImage("ui/none.png"));  // the old one stays
    EXPECT_EQ(p->backgroundImageFile(), "ui/bg.png");
    p->removeBackgroundImage();
    EXPECT_EQ(p->backgroundImage(), nullptr);
    EXPECT_EQ(p->children().size(), 1u);
}

}  // namespace
}  // namespace engine::test
