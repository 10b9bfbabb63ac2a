#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIControlCreators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/UIFixture.h"
#include "engine/core/events.h"
#include "engine/view/view.h"

namespace {

// Type 5 has no creator in these tests: its element and everything below it are left out.
const char* kShop = R"(
type UIAniBox I I I
type UIButton I I I
type UILabelTTF I I I
type UILabelFNT I I I
type UIProgressBar I I I
type UICheckBox I I I
form shop
  panel UIAniBox rect 100 200 400 600
    bt1 UIAniBox rect 120 700 100 50
      tb1 UIAniBox rect 130 710 20 20
    bt2 UIAniBox rect 300 300 50 50
  or2 UIAniBox rect 0 0 10 10
  ghost 5 rect 0 0 10 10
    under UIAniBox rect 0 0 5 5
  bare - rect 0 0 10 10
form other
  bt1 UIAniBox rect 0 0 10 10
)";

class UIBaseTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        loadLayout(kShop);
        registerPlainControls(3);
    }

    cc::UIBase* shopOnStage() {
        setUpScene();
        return ui()->popUpFormByName("shop", false);
    }

    static int blockLayers(cc::UIBase* control) {
        int count = 0;
        for (engine::Node* child : control->children())
            count += child->z() == cc::UIBase::kTouchBlockZOrder ? 1 : 0;
        return count;
    }
};

TEST_F(UIBaseTest, FormFindsItsChildrenByName) {
    cc::UIBase* shop = shopOnStage();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->findChildByName("shop", "shop"), shop);
    for (const char* name : {"panel", "bt1", "tb1", "bt2", "or2"}) {
        cc::UIBase* child = shop->findChildByName("shop", name);
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(child->getElementName(), name);
        EXPECT_EQ(child->getFormName(), "shop");
    }
    // Lookups stay in the subtree and in the form's own names.
    cc::UIBase* panel = shop->findChildByName("shop", "panel");
    EXPECT_EQ(panel->findChildByName("shop", "or2"), nullptr);
    EXPECT_EQ(shop->findChildByName("other", "bt1"), nullptr);
    // Left out: a type without creator (and its subtree), an element without record, unknown names.
    for (const char* name : {"ghost", "under", "bare", "nowhere"})
        EXPECT_EQ(shop->findChildByName("shop", name), nullptr) << name;
}

TEST_F(UIBaseTest, ControlsStandAtTheirRectangleCentresOnceTheFormIsReady) {
    cc::UIBase* shop = shopOnStage();
    ASSERT_NE(shop, nullptr);
    frames().step();
    struct Case {
        const char* name;
        engine::Vec2 centre;
        engine::Size size;
    };
    // Centre (x + w / 2, 1280 - (y + h / 2)) in world coordinates, whatever the nesting.
    for (const Case& c : {Case{"panel", {300, 780}, {400, 600}}, Case{"bt1", {170, 555}, {100, 50}},
                          Case{"tb1", {140, 560}, {20, 20}}, Case{"bt2", {325, 955}, {50, 50}}}) {
        cc::UIBase* control = shop->findChildByName("shop", c.name);
        ASSERT_NE(control, nullptr);
        const engine::Vec2 world = control->toWorld({0, 0});
        EXPECT_FLOAT_EQ(world.x, c.centre.x) << c.name;
        EXPECT_FLOAT_EQ(world.y, c.centre.y) << c.name;
        EXPECT_EQ(control->contentSize(), c.size) << c.name;
        EXPECT_EQ(control->getHomePosition(), control->position()) << c.name;
    }
    EXPECT_EQ(shop->findChildByName("shop", "bt1")->getEditorRect(), engine::Rect(120, 700, 100, 50));
}

TEST_F(UIBaseTest, TouchRectangleFollowsTheAnchorType) {
    engine::ReleasePool::Scope pool;
    cc::UIBase* control = cc::UIBase::create();
    control->setContentSize({40, 20});
    struct Case {
        int type;
        engine::Rect rect;
    };
    const Case cases[] = {{0, {-20, -10, 40, 20}}, {1, {0, -20, 40, 20}}, {2, {0, 0, 40, 20}},
                          {3, {-40, -20, 40, 20}}, {4, {-40, 0, 40, 20}}, {5, {-20, -20, 40, 20}},
                          {6, {-20, 0, 40, 20}},   {7, {0, -10, 40, 20}}, {8, {-40, -10, 40, 20}},
                          {9, {-40, -10, 40, 20}} /* unknown: unchanged */};
    for (const Case& c : cases) {
        control->setAnchorType(c.type);
        EXPECT_EQ(control->getTouchRect(), c.rect) << c.type;
    }
    control->setAnchorType(cc::UIBase::UIAT_BOTTOM_LEFT);
    control->setContentSize({10, 30});
    EXPECT_EQ(control->getTouchRect(), engine::Rect(0, 0, 10, 30));
}

TEST_F(UIBaseTest, DisabledTouchSwallowsTouchesUntilTheNextTurnAfterEnabling) {
    // A main form: an open pop-up would keep every touch from what lies below it anyway.
    setUpScene();
    ui()->runWithFormByName("shop", 0);
    cc::UIBase* shop = ui()->getRunningForm(0);
    ASSERT_NE(shop, nullptr);
    // A listener behind the form (on the scene itself) sees what the block lets through.
    int behind = 0;
    auto* listener = engine::TouchListener::create();
    listener->onBegan = [&](engine::Touch*, engine::Event*) {
        ++behind;
        return true;
    };
    context().events().add(listener, stage());
    frames().step();

    shop->setTouchEnable(false);
    shop->setTouchEnable(false);
    EXPECT_EQ(blockLayers(shop), 1);
    EXPECT_FALSE(shop->isTouchEnable());
    input().tap({10, 10});  // anywhere: the block is modal
    EXPECT_EQ(behind, 0);

    shop->setTouchEnable(true);
    EXPECT_FALSE(shop->isTouchEnable());  // removed on the next turn
    frames().step();
    EXPECT_TRUE(shop->isTouchEnable());
    EXPECT_EQ(blockLayers(shop), 0);
    input().tap({10, 10});
    EXPECT_EQ(behind, 1);

    shop->setTouchEnable(true);  // already enabled: nothing
    frames().step();
    EXPECT_TRUE(shop->isTouchEnable());
}

TEST_F(UIBaseTest, AnEnableFollowedByADisableInTheSameTurnKeepsTheBlock) {
    cc::UIBase* shop = shopOnStage();
    ASSERT_NE(shop, nullptr);
    shop->setTouchEnable(false);
    shop->setTouchEnable(true);
    shop->setTouchEnable(false);
    frames().step();
    EXPECT_FALSE(shop->isTouchEnable());
    EXPECT_EQ(blockLayers(shop), 1);
}

TEST_F(UIBaseTest, AddElementIgnoresNullAndParentedControls) {
    cc::UIBase* shop = shopOnStage();
    ASSERT_NE(shop, nullptr);
    cc::UIBase* bt1 = shop->findChildByName("shop", "bt1");
    cc::UIBase* panel = shop->findChildByName("shop", "panel");
    const size_t before = shop->getChildElements().size();
    shop->addElement(nullptr);
    shop->addElement(bt1);  // already under panel
    EXPECT_EQ(shop->getChildElements().size(), before);
    EXPECT_EQ(bt1->parent(), panel);
}

TEST_F(UIBaseTest, AControlRemovedAnyWayIsNoLongerAnElement) {
    cc::UIBase* shop = shopOnStage();
    ASSERT_NE(shop, nullptr);
    cc::UIBase* panel = shop->findChildByName("shop", "panel");
    shop->findChildByName("shop", "bt1")->removeFromParent();
    EXPECT_EQ(shop->findChildByName("shop", "bt1"), nullptr);
    EXPECT_EQ(shop->findChildByName("shop", "tb1"), nullptr);
    // Removed through the engine's own call on the parent, and destroyed.
    panel->remove(shop->findChildByName("shop", "bt2"));
    EXPECT_EQ(shop->findChildByName("shop", "bt2"), nullptr);
    EXPECT_TRUE(panel->getChildElements().empty());
    frames().step();
    EXPECT_EQ(shop->findChildByName("shop", "bt2"), nullptr);
}

TEST_F(UIBaseTest, EnterActionsRunFromTheHomePositionDownTheTree) {
    installActionRunner(0.5);
    cc::UIBase* shop = shopOnStage();
    ASSERT_NE(shop, nullptr);
    cc::UIBase* panel = shop->findChildByName("shop", "panel");
    cc::UIBase* bt1 = shop->findChildByName("shop", "bt1");
    panel->setEnterActionId(7);
    bt1->setEnterActionId(8);
    std::vector<std::string> started;
    panel->onEnterActionDelegate += [&](cc::UIBase* c) { started.push_back(c->getElementName()); };
    bt1->onEnterActionDelegate += [&](cc::UIBase* c) { started.push_back(c->getElementName()); };
    const engine::Vec2 home = panel->getHomePosition();
    panel->setPosition({1, 1});
    actionCalls.clear();

    panel->runEnterAction();
    EXPECT_EQ(panel->position(), home);
    ASSERT_EQ(actionCalls.size(), 2u);
    EXPECT_EQ(actionCalls[0].element, "panel");
    EXPECT_EQ(actionCalls[0].id, 7);
    EXPECT_EQ(actionCalls[0].tag, cc::UIBase::kEnterActionTag);
    EXPECT_EQ(actionCalls[1].element, "bt1");
    EXPECT_EQ(started, (std::vector<std::string>{"bt1", "panel"}));  // children first, then the delegate
    EXPECT_TRUE(panel->isRunningEnterOrOutAction());
}

TEST_F(UIBaseTest, ASkippedElementNeitherResetsNorPassesItsEnterActionOn) {
    installActionRunner();
    cc::UIBase* shop = shopOnStage();
    ASSERT_NE(shop, nullptr);
    cc::UIBase* panel = shop->findChildByName("shop", "panel");
    shop->findChildByName("shop", "bt1")->setEnterActionId(8);
    ui()->registerSkipEnterActionElement("shop", "panel");
    panel->setPosition({1, 1});
    actionCalls.clear();
    panel->runEnterAction();
    EXPECT_EQ(panel->position(), engine::Vec2(1, 1));
    EXPECT_TRUE(actionCalls.empty());

    ui()->unRegisterSkipEnterActionElement("shop", "panel");
    panel->runEnterAction();
    EXPECT_EQ(actionCalls.size(), 1u);
}

TEST_F(UIBaseTest, WithoutAnActionIdOnlyTheWrappersActionRuns) {
    cc::UIBase* shop = shopOnStage();
    ASSERT_NE(shop, nullptr);
    cc::UIBase* bt2 = shop->findChildByName("shop", "bt2");
    engine::Action* given = reinterpret_cast<engine::Action*>(1);
    bt2->runEnterActionBy([&](engine::Action* built) {
        given = built;
        return engine::act::delay(1.0);
    });
    EXPECT_EQ(given, nullptr);
    EXPECT_TRUE(bt2->hasActionTagged(cc::UIBase::kEnterActionTag));

    // An id that the editor actions lack runs nothing, and the wrapper is not asked.
    cc::UIBase* bt1 = shop->findChildByName("shop", "bt1");
    bt1->setEnterActionId(5);
    bool asked = false;
    bt1->runEnterActionBy([&](engine::Action*) -> engine::Action* {
        asked = true;
        return engine::act::delay(1.0);
    });
    EXPECT_FALSE(asked);
    EXPECT_FALSE(bt1->isRunningEnterOrOutAction());
}

TEST_F(UIBaseTest, EaseTypesWrapIntervalActions) {
    engine::ReleasePool::Scope pool;
    for (int type = 0; type < cc::UIBase::UIET_COUNT; ++type)
        EXPECT_NE(cc::UIBase::createUIEaseAction(type, engine::act::delay(1)), nullptr) << type;
    EXPECT_EQ(cc::UIBase::createUIEaseAction(0, nullptr), nullptr);
    EXPECT_EQ(cc::UIBase::createUIEaseAction(30, engine::act::delay(1)), nullptr);
}

TEST_F(UIBaseTest, AddChildWithFitScalesTheNodeToTheControl) {
    engine::ReleasePool::Scope pool;
    cc::UIBase* control = cc::UIBase::create();
    control->setContentSize({100, 50});
    engine::Node* node = engine::Node::create();
    node->setContentSize({50, 100});
    control->addChild(node, 3, true);
    EXPECT_FLOAT_EQ(node->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.5f);
    EXPECT_EQ(node->z(), 3);
}

// ---- Screen alignment on a frame taller than the design ----
// Aligned elements are placed by their creators and aligned as soon as they are built, before the form
// is ready; their form's own element therefore keeps its place (place 0) at the origin.

const char* kAligned = R"(
type UIAniBox I I I
form hud place 0
  corner UIAniBox rect 600 1200 100 60 align 0x24 place 0
  middle UIAniBox rect 310 600 100 80 align 0x12 place 0
  kept UIAniBox rect 10 20 100 60 align 0x9 place 0
  box UIAniBox rect 100 100 400 400 place 0
    inner UIAniBox rect 150 150 100 100 align 0x12 place 0
)";

class UIAlignmentTest : public orvtest::UIFixture {
protected:
    void configure(engine::test::HarnessOptions& options) override { options.frameSize = {720, 1440}; }
};

TEST_F(UIAlignmentTest, FlagsKeepDistancesToTheWindowEdgesOrCentre) {
    context().view()->setDesignResolution(720, 1280, engine::Fit::Width);  // the window is 720 x 1440
    loadLayout(kAligned);
    registerPlainControls(0);
    setUpScene();
    cc::UIBase* hud = ui()->popUpFormByName("hud", false);
    ASSERT_NE(hud, nullptr);
    auto world = [&](const char* name) { return hud->findChildByName("hud", name)->toWorld({0, 0}); };
    // Right and bottom: 10 from the right edge and 30 from the bottom, as in the design.
    EXPECT_FLOAT_EQ(world("corner").x, 650);
    EXPECT_FLOAT_EQ(world("corner").y, 1440 - 1390);
    // Centred: the design centre's offsets kept around the window centre.
    EXPECT_FLOAT_EQ(world("middle").x, 360);
    EXPECT_FLOAT_EQ(world("middle").y, 1440 - (720 - (640 - 640)));
    // Flags 0x1 and 0x8 keep the editor centre, measured from the window's top.
    EXPECT_FLOAT_EQ(world("kept").x, 60);
    EXPECT_FLOAT_EQ(world("kept").y, 1440 - 50);
    // Inside another element the frame is that element's editor rectangle (100, 100, 400, 400): x is
    // 100 + 400 / 2 - (360 - 200), y is 400 - (100 + 400 / 2 - (640 - 200)), taken as a world point.
    EXPECT_FLOAT_EQ(world("inner").x, 140);
    EXPECT_FLOAT_EQ(world("inner").y, 540);
}

// Elements placed by their rectangle when the form is ready (mode 1, and an animated box's modes 2
// and 3) keep the alignment they got while the form was built: the placement puts them back on the
// design rectangle and the alignment then applies on top, for the base control and for the boxes.
const char* kAlignedAndPlaced = R"(
type UIAniBox I I I
form hud place 0
  corner UIAniBox rect 600 1200 100 60 align 0x24 place 1
  middle UIAniBox rect 310 600 100 80 align 0x12 place 3
  still UIAniBox rect 600 1200 100 60 place 1
  box UIAniBox rect 100 100 400 400 place 1
    inner UIAniBox rect 150 150 100 100 align 0x12 place 1
)";

TEST_F(UIAlignmentTest, PlacementByTheRectangleKeepsTheAlignment) {
    context().view()->setDesignResolution(720, 1280, engine::Fit::Width);
    loadLayout(kAlignedAndPlaced);
    for (const bool boxes : {false, true}) {
        SCOPED_TRACE(boxes ? "animated boxes" : "plain controls");
        if (boxes)
            ui()->registerUIControlCreateFunc(0, cc::defaultControlCreator(0));
        else
            registerPlainControls(0);
        setUpScene();
        cc::UIBase* hud = ui()->popUpFormByName("hud", false);
        ASSERT_NE(hud, nullptr);
        auto world = [&](const char* name) { return hud->findChildByName("hud", name)->toWorld({0, 0}); };
        EXPECT_FLOAT_EQ(world("corner").x, 650);
        EXPECT_FLOAT_EQ(world("corner").y, 1440 - 1390);
        EXPECT_FLOAT_EQ(world("middle").x, 360);
        EXPECT_FLOAT_EQ(world("middle").y, 1440 - 720);
        EXPECT_FLOAT_EQ(world("inner").x, 140);
        EXPECT_FLOAT_EQ(world("inner").y, 540);
        // Without flags the placement alone holds: the design rectangle, measured from the design top.
        EXPECT_FLOAT_EQ(world("still").x, 650);
        EXPECT_FLOAT_EQ(world("still").y, 1280 - 1230);
        // The enter action starts from the aligned place.
        EXPECT_FLOAT_EQ(hud->findChildByName("hud", "corner")->getHomePosition().x,
                        hud->findChildByName("hud", "corner")->position().x);
    }
}

}  // namespace
