// The layout containers: the flow panel's rows, the nine-slice box's picture, backdrop and touch
// modes, the clip box, the relative box on screens of other shapes, the background sprite and the
// shrink group's folds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtraControlFixture.h"
#include "engine/view/scene.h"
#include "engine/view/view.h"
#include "orvCore/component/ui/UIBGSprite.h"
#include "orvCore/component/ui/UICheckBox.h"
#include "orvCore/component/ui/UIClipBox.h"
#include "orvCore/component/ui/UIFlowLayoutPanel.h"
#include "orvCore/component/ui/UIRelativeBox.h"
#include "orvCore/component/ui/UIScale9SpriteBox.h"
#include "orvCore/component/ui/UIShrinkGroup.h"

namespace {

// Form tests describe their controls as layout text, which show() loads and pops up. Layout
// rectangles run from the screen's top left with y down, while positions and touch points count y
// upwards.
class LayoutContainersTest : public uitest::ExtraControlTest {
protected:
    cc::UIBase* form = nullptr;
    cc::UIBase* show(const std::string& layout) {
        load(layout);
        form = popUp("f");
        return form;
    }
};

// ---- Flow panel ----

TEST_F(LayoutContainersTest, FlowPanelPlacementTable) {
    // Positions are item centres, counted from the panel's middle. The two rows make a block 50 +
    // 5 + 30 = 85 high. Centred, as in the first case, its top is at 42.5, so a is at 42.5 - 25 =
    // 17.5 and c at -42.5 + 15 = -27.5.
    struct Case {
        const char* layouts;  // horizontal, vertical in a row, block alignment
        engine::Vec2 a, b, c;
    };
    // Panel 300 x 200, spacing 10 x 5; a 100 x 50, b 100 x 40 share the first row, c 100 x 30 the second.
    const std::vector<Case> cases = {
        {"0 1 1", {-100, 17.5f}, {10, 17.5f}, {-100, -27.5f}},
        {"1 0 0", {-55, 75}, {55, 80}, {0, 30}},
        {"2 2 2", {-10, -40}, {100, -45}, {100, -85}},
    };
    // In the second case the first row, 210 wide, is centred and starts at -105, so a is at -55
    // and b at 55. In the third, c stands on the floor at -100 + 15 = -85, and b ends at the right
    // edge, 100 + 50 = 150.
    for (const Case& c : cases) {
        // c is written first but expected last: the order of the text does not set the flow order.
        show(std::string("form f\n  p UIFlowLayoutPanel rect 0 0 300 200 values -1 -1 10 5 ") + c.layouts +
             "\n"
             "    c UIAniBox rect 0 0 100 30 z 3\n"
             "    a UIAniBox rect 0 0 100 50 z 1\n"
             "    b UIAniBox rect 0 0 100 40 z 2\n");
        auto* panel = child<cc::UIFlowLayoutPanel>(form, "p");
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->getItems().size(), 3u);
        EXPECT_EQ(child(form, "a")->position(), c.a) << c.layouts;
        EXPECT_EQ(child(form, "b")->position(), c.b) << c.layouts;
        EXPECT_EQ(child(form, "c")->position(), c.c) << c.layouts;
        EXPECT_EQ(child(form, "c")->getHomePosition(), c.c) << c.layouts;
        ui()->removePopUpForm();
        frames().step();
    }
}

TEST_F(LayoutContainersTest, FlowPanelRowsFromCodeAndOversizedItems) {
    // Unlike in the layout values, the alignments come before the two spacings here. A panel made
    // from code has its lower left corner at the origin, hence a position of half its size.
    auto* panel = cc::UIFlowLayoutPanel::create(engine::Size{300, 100}, 0, 1, 0, 10, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->position(), (engine::Vec2{150, 50}));
    std::vector<cc::UIBase*> items;
    for (float width : {100.0f, 100.0f, 100.0f, 400.0f, 50.0f}) {
        cc::UIBase* item = cc::UIBase::create();
        item->setContentSize({width, 40});
        panel->pushBack(item);
        items.push_back(item);
    }
    // 100 + 10 + 100 fits; the third starts a row; the wide one has a row of its own.
    EXPECT_EQ(items[0]->y(), items[1]->y());
    // The third item would need 210 + 10 + 100 = 320 of the 300 available.
    EXPECT_LT(items[2]->y(), items[1]->y());
    EXPECT_LT(items[3]->y(), items[2]->y());
    EXPECT_LT(items[4]->y(), items[3]->y());
    // An item wider than the panel still starts at the left edge, -150, and runs over the right
    // one.
    EXPECT_EQ(items[3]->x(), -150 + 200);
    // Four rows of 40 are taller than the panel: it grows.
    EXPECT_EQ(panel->contentSize(), (engine::Size{300, 160}));
    EXPECT_TRUE(panel->findChildByIndex(-1, -1) == nullptr);
    EXPECT_EQ(panel->getChildElements().size(), 5u);
}

TEST_F(LayoutContainersTest, RemovingAnItemReflowsAtOnceAndDestroysItNextFrame) {
    auto* panel = cc::UIFlowLayoutPanel::create(engine::Size{300, 100}, 0, 1, 1, 10, 0);
    stage()->add(panel);
    std::vector<cc::UIBase*> items;
    for (int i = 0; i < 3; ++i) {
        cc::UIBase* item = cc::UIBase::create();
        item->setContentSize({100, 40});
        panel->pushBack(item);
        items.push_back(item);
    }
    // The token expires with the item, so the test can see it destroyed without using a pointer
    // that no longer holds.
    std::weak_ptr<void> removed = items[0]->aliveToken();
    // remove() hides the item and places the others before it returns, but the object itself lives
    // on until a later frame. The two left need 210 of 300 and so share one row, centred at height
    // 0.
    panel->remove(items[0]);
    EXPECT_FALSE(items[0]->isVisible());
    ASSERT_EQ(panel->getItems().size(), 2u);
    EXPECT_EQ(items[1]->position(), (engine::Vec2{-100, 0}));
    EXPECT_EQ(items[2]->position(), (engine::Vec2{10, 0}));
    EXPECT_FALSE(removed.expired());
    frames().step();
    frames().step();
    EXPECT_TRUE(removed.expired());
    panel->remove(5);  // no such index: nothing
    panel->removeAll();
    EXPECT_TRUE(panel->getItems().empty());
}

// ---- Nine-slice box ----

TEST_F(LayoutContainersTest, ANineSliceBoxWithoutItsImageKeepsBackdropAndModalTouch) {
    // After two action ids and the picture come four insets, the backdrop colour with its alpha in
    // the top byte, the touch mode and the action for a touch outside. Mode 2 makes the box take
    // touches beyond its rectangle too.
    show(
        "form f\n  bg UIScale9SpriteBox rect 200 400 300 200 values -1 -1 \"missing.png\" 1 1 1 1 0x80000000 "
        "2 9\n");
    auto* box = child<cc::UIScale9SpriteBox>(form, "bg");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getSprite(), nullptr);
    ASSERT_NE(box->getBackdrop(), nullptr);
    EXPECT_EQ(box->getBackdrop()->opacity(), 0x80);
    EXPECT_EQ(box->getBackdrop()->scale(), cc::UIScale9SpriteBox::kBackdropScale);
    int ends = 0;
    box->setTouchEndCallback([&](cc::UIBase*) { ++ends; });
    input().tap(centreOf(box));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(!ran(9));
    input().tap({10, 10});  // outside: the box's own action
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(ran(9));
}

TEST_F(LayoutContainersTest, ANineSliceBoxStretchesItsPictureAndMayDissolve) {
    // The files must be there before show(), since the picture and the shader are loaded as the
    // form comes up. The shader's body is empty because only the state given to the sprite is
    // checked, not the drawing.
    roots().writeResource("panel.png", media_writer::solidPng(30, 30, 0xffffffff));
    roots().writeResource("CodeUse/dissolve.png", media_writer::solidPng(8, 8, 0xffffffff));
    roots().writeResource("shader/dissolve.fsh", std::string("void main() {}"));
    show(
        "form f\n  bg UIScale9SpriteBox rect 0 0 300 200 dissolve values 3 -1 \"panel.png\" 5 6 7 8 0 1 "
        "-1\n");
    auto* box = child<cc::UIScale9SpriteBox>(form, "bg");
    engine::NineSlice* sprite = box->getSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->preferredSize(), (engine::Size{300, 200}));
    EXPECT_EQ(sprite->insetLeft(), 5);
    EXPECT_EQ(sprite->insetRight(), 6);
    EXPECT_EQ(sprite->insetTop(), 7);
    EXPECT_EQ(sprite->insetBottom(), 8);
    // A backdrop colour of 0 makes no backdrop at all, rather than a transparent one.
    EXPECT_EQ(box->getBackdrop(), nullptr);
    engine::ShaderState* state = box->getBaseGLProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(sprite->shaderState(), state);
    EXPECT_EQ(state->get<float>("_DissolveThreshold"), 0.0f);
    EXPECT_TRUE(state->hasUniform("_DissolveMap"));
    EXPECT_TRUE(state->hasUniform("_Color"));
    // Tap mode: touches inside only, and none while the enter action (action 3) runs.
    int enters = 0;
    box->setTouchEnterCallback([&](cc::UIBase*) { ++enters; });
    input().tap(centreOf(box));
    EXPECT_EQ(enters, 0);
    // After 0.3 seconds the enter action is over and the same tap counts. The tap at (700, 10)
    // lies outside the rectangle and adds nothing in mode 1, so the count stays at 1.
    frames().advance(0.3);
    input().tap(centreOf(box));
    input().tap({700, 10});
    EXPECT_EQ(enters, 1);
}

// ---- Clip box ----

TEST_F(LayoutContainersTest, AClipBoxTakesItsChildrenIntoTheClipNextTurn) {
    roots().writeResource("mask.png", media_writer::solidPng(16, 16, 0xffffffff));
    show(
        "form f\n"
        "  clip UIClipBox rect 0 0 200 100 values 0.5 0xff00ff00 -1 -1 \"mask.png\" 1\n"
        "    icon UIAniBox rect 50 25 40 40 values 0 21 -1\n");
    auto* box = child<cc::UIClipBox>(form, "clip");
    ASSERT_NE(box, nullptr);
    engine::ClipNode* clip = box->getClippingNode();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(clip->alphaThreshold(), 0.5f);
    ASSERT_NE(box->getStencil(), nullptr);
    EXPECT_EQ(clip->stencil(), box->getStencil());
    ASSERT_NE(box->getColorLayer(), nullptr);
    EXPECT_EQ(box->getColorLayer()->contentSize(), (engine::Size{200, 100}));
    cc::UIBase* icon = child(form, "icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), clip);  // moved at the first frame
    const auto enters = timesRan(21);
    EXPECT_EQ(enters, 2);  // the form's enter, then again after the move
}

// ---- Relative box ----

TEST_F(LayoutContainersTest, ARelativeBoxPinsItselfToTheScreen) {
    // On the 720 x 1280 screen, a 100 x 50 box that touches an edge has its centre 50 or 25 inside
    // it. Type 3, the top right corner, gives 720 - 50 = 670 and 1280 - 25 = 1255.
    struct Case {
        int type;
        engine::Vec2 at;
    };
    const std::vector<Case> cases = {{0, {360, 640}},  {1, {50, 1255}}, {2, {50, 25}},
                                     {3, {670, 1255}}, {4, {670, 25}},  {5, {360, 1255}},
                                     {6, {360, 25}},   {7, {50, 640}},  {8, {670, 640}}};
    for (const Case& c : cases) {
        // The rectangle is the same for all types, so the position can only come from the type.
        // The last value is in hundredths: 250 is read back as 2.5.
        show("form f\n  box UIRelativeBox rect 300 600 100 50 values -1 -1 " + std::to_string(c.type) +
             " 250\n");
        auto* box = child<cc::UIRelativeBox>(form, "box");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getWorldPosition(), c.at) << c.type;
        EXPECT_EQ(box->getExtra(), 2.5f);
        ui()->removePopUpForm();
        frames().step();
    }
}

TEST_F(LayoutContainersTest, ARelativeBoxStaysInItsCornerOnATallerScreen) {
    engine::View* view = context().view();
    // The view is changed before the form is built. Fitting the width of 720 to this frame leaves
    // 1560 units of visible height, so the top right corner puts the box at 1560 - 25 = 1535
    // instead of 1255.
    view->setFrameSize({720, 1560});
    view->setDesignResolution(720, 1280, engine::Fit::Width);
    show(
        "form f\n"
        "  box UIRelativeBox rect 300 600 100 50 values -1 -1 3\n"
        "    badge UIAniBox rect 320 610 20 20\n");
    auto* box = child<cc::UIRelativeBox>(form, "box");
    EXPECT_EQ(box->toWorld({0, 0}), (engine::Vec2{670, 1535}));
    // The rectangles below follow: the badge keeps its offset from the box.
    cc::UIBase* badge = child(form, "badge");
    EXPECT_EQ(badge->getEditorRect().size, (engine::Size{20, 20}));
    const engine::Vec2 badgeWorld = badge->toWorld({0, 0});
    // Editor rectangles still count down from the design height of 1280, not from the visible
    // 1560. The badge's centre lay 20 left of and 5 above the box's, so it is now at (650, 1540)
    // and its rectangle starts at (640, -270). A negative y is right here.
    EXPECT_EQ(badge->getEditorRect().origin, (engine::Vec2{badgeWorld.x - 10, 1280 - badgeWorld.y - 10}));
    box->setType(cc::UIRelativeBox::PT_BOTTOM_LEFT);
    EXPECT_EQ(box->toWorld({0, 0}), (engine::Vec2{50, 25}));
}

// ---- Background sprite ----

TEST_F(LayoutContainersTest, ABackgroundSpriteRepeatsItsTextureOverTheRectangle) {
    roots().writeResource("tile.png", media_writer::solidPng(32, 32, 0xffffffff));
    // Blanks before the file name are dropped. The two numbers after it are the wrap modes across
    // and down, and the last is the border colour with its alpha in the top byte.
    show("form f\n  bg UIBGSprite rect 0 0 200 100 values 4 -1 \"  tile.png\" 1 2 0x80ff0000\n");
    auto* bg = child<cc::UIBGSprite>(form, "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getImagePath(), "tile.png");
    ASSERT_NE(bg->getSprite(), nullptr);
    // The rectangle is larger than the 32 x 32 texture and centred on it: (32 - 200) / 2 = -84 and
    // (32 - 100) / 2 = -34. The wrap modes decide what shows outside the texture.
    EXPECT_EQ(bg->getSprite()->textureRect(), (engine::Rect{-84, -34, 200, 100}));
    EXPECT_EQ(bg->getSprite()->contentSize(), (engine::Size{200, 100}));
    const engine::TexParams params = bg->getSprite()->texture()->params();
    EXPECT_EQ(params.wrapS, 0x8370u);  // mirrored repeat
    EXPECT_EQ(params.wrapT, 0x812Fu);  // clamp to edge
    EXPECT_EQ(params.magFilter, engine::gl::kLinear);
    EXPECT_EQ(bg->getBorderColor().r, 1.0f);
    EXPECT_NEAR(bg->getBorderColor().a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(bg->getEnterActionId(), 4);
    EXPECT_EQ(bg->getOutActionId(), 1);
}

TEST_F(LayoutContainersTest, WrapModesTheRendererLacksClampToTheEdge) {
    roots().writeResource("tile.png", media_writer::solidPng(32, 32, 0xffffffff));
    // 3 is clamp to border; 9 and -1 lie outside the table.
    for (const char* modes : {"3 9", "-1 3"}) {
        // Between them the two pairs try mode 3 and a number outside the table on both axes.
        show(std::string("form f\n  bg UIBGSprite rect 0 0 200 100 values 4 -1 \"tile.png\" ") + modes +
             " 0\n");
        auto* bg = child<cc::UIBGSprite>(form, "bg");
        ASSERT_NE(bg, nullptr);
        const engine::TexParams params = bg->getSprite()->texture()->params();
        EXPECT_EQ(params.wrapS, engine::gl::kClampToEdge) << modes;
        EXPECT_EQ(params.wrapT, engine::gl::kClampToEdge) << modes;
        ui()->removePopUpForm();
        frames().step();
    }
}

// ---- Shrink group ----

constexpr const char* kShrinkForm =
    "form f\n"
    "  cb UICheckBox rect 0 0 50 50 values 0 -1 -1 0 -1 -1 1 0\n"
    "  x UIAniBox rect 100 100 50 50\n"
    "  y UIAniBox rect 200 100 50 50\n"
    "  hub UIAniBox rect 400 400 20 20\n"
    "  g UIShrinkGroup rect 0 0 10 10 values -1 -1 \"cb\" \"x|0|1|y|1|0|none|0|0\" -1 0.5 \"hub\"\n";

TEST_F(LayoutContainersTest, AShrinkGroupFoldsItsLevelsIntoThePointWhenItsBoxIsChecked) {
    // The group's long string is read in threes that begin with a name and its level: x is on
    // level 0, y on level 1. The 0.5 is the length of a fold in seconds, and hub is the point
    // folded into.
    show(kShrinkForm);
    auto* group = child<cc::UIShrinkGroup>(form, "g");
    auto* box = child<cc::UICheckBox>(form, "cb");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(group->isInitialised());
    EXPECT_EQ(group->getChildren().size(), 2u);  // "none" is no element
    cc::UIBase* x = child(form, "x");
    cc::UIBase* y = child(form, "y");
    const engine::Vec2 xHome = x->position(), yHome = y->position();
    // Checking the box starts the fold; the group is not called directly. The box stays busy until
    // the fold is over, which 0.6 seconds allow for.
    box->setChecked(true);
    EXPECT_TRUE(group->isFolded());
    EXPECT_TRUE(box->isBusy());
    frames().advance(0.6);
    // x (level 0) went to the hub's centre and hid; y (level 1) is above the current level 0.
    EXPECT_EQ(x->toWorld({0, 0}), child(form, "hub")->toWorld({0, 0}));
    EXPECT_FALSE(x->isVisible());
    EXPECT_EQ(y->position(), yHome);
    EXPECT_TRUE(y->isVisible());
    EXPECT_FALSE(box->isBusy());
    box->setChecked(false);
    // Unfolding shows x first and moves it afterwards, so it is visible before a frame has passed.
    EXPECT_TRUE(x->isVisible());
    frames().advance(0.6);
    EXPECT_EQ(x->position(), xHome);
    // With false the fold is done on the spot, without a frame going by.
    group->fold(false);
    EXPECT_FALSE(x->isVisible());
}

TEST_F(LayoutContainersTest, AShrinkGroupWithoutAFrameworkCheckBoxStaysStill) {
    // Only the type is swapped. A control named cb still exists, but it is no check box, so the
    // group stays uninitialised and even a direct fold() must leave x visible.
    std::string layout = kShrinkForm;
    layout.replace(layout.find("cb UICheckBox"), std::string("cb UICheckBox").size(), "cb UIAniBox");
    show(layout);
    auto* group = child<cc::UIShrinkGroup>(form, "g");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isInitialised());
    group->fold(false);
    EXPECT_TRUE(child(form, "x")->isVisible());
}

}  // namespace
