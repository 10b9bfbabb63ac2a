/*
 * Checks the touch, tree and size behaviour that a plain widget offers. Widgets built by the
 * fixture log touch phases and clicks to a vector that the test owns, and scripted presses, moves
 * and releases are then compared with the expected sequence. Hit tests, forwarding to ancestors
 * and swallowing decide which widget gets to log at all. The last tests leave touches aside and
 * look at cloning and at when renderers are adapted to a new size.
 */
#include "engine/widgets/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/panel.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

using ui::Panel;
using ui::TouchEventType;
using ui::Widget;

const char* phaseName(TouchEventType t) {
    switch (t) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Canceled:
            return "canceled";
    }
    return "?";
}

class Widgets : public EngineTest {
protected:
    // A touchable widget of the size, anchored at its bottom-left corner, recording its events.
    Widget* button(Size size, Vec2 at, std::vector<std::string>* trace) {
        Widget* w = Widget::create();
        w->setAnchor({0, 0});
        w->setContentSize(size);
        w->setPosition(at);
        w->setTouchEnabled(true);
        // Both listeners keep the raw pointer, so the vector must live as long as touches can
        // reach the widget. The widget is returned off the stage, and the test has to add it.
        w->addTouchEventListener([trace](Widget*, TouchEventType t) { trace->push_back(phaseName(t)); });
        w->addClickEventListener([trace](Widget*) { trace->push_back("click"); });
        return w;
    }
};

// The hit rule: visible chain, enabled, own rectangle, every clipping ancestor.
TEST_F(Widgets, HitsOnlyInsideEveryClippingAncestor) {
    Panel* outer = Panel::create();
    outer->setContentSize({200, 200});
    outer->setPosition({100, 100});
    outer->setClippingEnabled(true);
    Panel* inner = Panel::create();  // not clipping: it does not limit hits
    inner->setContentSize({50, 50});
    inner->setPosition({150, 0});
    Widget* w = Widget::create();
    w->setAnchor({0, 0});
    w->setContentSize({100, 40});
    w->setPosition({0, 10});  // world x 250..350, y 110..150; the outer clip ends at x 300
    inner->add(w);
    outer->add(inner);
    stage()->add(outer);

    struct Case {
        Vec2 point;
        bool hit;
    };
    // (299, 149) is just inside both the widget and the outer clip. (310, 120) is on the widget
    // but past the clip's edge at 300. (260, 160) lies above the widget and (240, 120) to its
    // left, both still within the clip.
    for (const Case& c : {Case{{260, 120}, true}, Case{{299, 149}, true}, Case{{310, 120}, false},
                          Case{{260, 160}, false}, Case{{240, 120}, false}})
        EXPECT_EQ(w->isHit(c.point), c.hit) << c.point.x << "," << c.point.y;

    // A rotated clipping ancestor clips in its own space: turned 90 degrees clockwise about its
    // corner, it covers x 100..300 and y -100..100.
    EXPECT_TRUE(w->isClippingParentContainsPoint({150, 150}));
    // The turn moves the panel's area below its corner, to y 100 at most. (150, 150) therefore
    // falls out and (150, 50) falls in, which a test against an unrotated box would get wrong.
    outer->setRotation(90);
    EXPECT_FALSE(w->isClippingParentContainsPoint({150, 150}));
    EXPECT_TRUE(w->isClippingParentContainsPoint({150, 50}));
    outer->setRotation(0);

    // Hiding the parent is enough to stop hits, although the widget's own visible flag is
    // unchanged.
    inner->setVisible(false);
    EXPECT_FALSE(w->isHit({260, 120}));
    inner->setVisible(true);
    w->setEnabled(false);
    EXPECT_FALSE(w->isHit({260, 120}));
    w->setEnabled(true);
    outer->setClippingEnabled(false);
    // Without the outer clip the widget's full width counts, up to x 350.
    EXPECT_TRUE(w->isHit({310, 120}));
}

// The points need at least a press and a release. The script name takes no part in the run and
// just labels a failure.
struct TouchCase {
    const char* script;
    std::vector<Vec2> points;  // press, moves..., release
    std::vector<std::string> expected;
};

class WidgetTouches : public Widgets, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(WidgetTouches, ScriptGivesCallbacks) {
    std::vector<std::string> trace;
    stage()->add(button({100, 100}, {100, 100}, &trace));
    const auto& pts = GetParam().points;
    input().press(pts.front());
    // Sends the points strictly between the first and the last. With two points there are no
    // moves, as in "tap".
    for (size_t i = 1; i + 1 < pts.size(); ++i)
        input().move(pts[i]);
    input().release(pts.back());
    EXPECT_EQ(trace, GetParam().expected) << GetParam().script;
}

// The widget covers 100..200 on both axes. Where the touch is at release decides the end: inside
// gives "ended" and "click", outside gives "canceled" and no click, and a detour outside does no
// harm if the touch comes back. A press that misses gives nothing, even when the touch later moves
// onto the widget.
INSTANTIATE_TEST_SUITE_P(
    Scripts, WidgetTouches,
    ::testing::Values(
        TouchCase{"tap", {{150, 150}, {150, 150}}, {"began", "ended", "click"}},
        TouchCase{"move inside", {{150, 150}, {160, 150}, {160, 150}}, {"began", "moved", "ended", "click"}},
        TouchCase{"leave and release outside",
                  {{150, 150}, {300, 150}, {300, 150}},
                  {"began", "moved", "canceled"}},
        TouchCase{"leave and come back",
                  {{150, 150}, {300, 150}, {150, 150}, {150, 150}},
                  {"began", "moved", "moved", "ended", "click"}},
        TouchCase{"miss", {{50, 50}, {150, 150}, {150, 150}}, {}}));

TEST_F(Widgets, ForwardsPhasesToWidgetAncestorsThroughPlainNodes) {
    // Logs the phases that a child passes up, with the name of the sender, to show that the
    // ancestor is told which widget was touched.
    struct Probe : Widget {
        std::vector<std::string> seen;
        void interceptTouch(TouchEventType phase, Touch* touch, Node* sender) override {
            seen.push_back(std::string(phaseName(phase)) + ":" + sender->name());
        }
    };
    auto* probe = engine::create<Probe>();
    Node* plain = Node::create();
    std::vector<std::string> trace;
    Widget* child = button({100, 100}, {0, 0}, &trace);
    child->setName("child");
    // The plain node between the two widgets is not one itself, so forwarding has to walk past it
    // to reach the probe.
    plain->add(child);
    probe->add(plain);
    stage()->add(probe);

    input().press({50, 50});
    input().move({60, 50});
    input().release({60, 50});
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"began:child", "moved:child", "ended:child"}));

    probe->seen.clear();
    // Turning propagation off stops the forwarding; the child's own listeners are a separate
    // matter and still run.
    child->setPropagateTouchEvents(false);
    input().tap({50, 50});
    EXPECT_TRUE(probe->seen.empty());
}

TEST_F(Widgets, CancelledTouchFiresCanceledOnceAndNothingMore) {
    std::vector<std::string> trace;
    Widget* w = button({100, 100}, {0, 0}, &trace);
    stage()->add(w);
    input().press({50, 50});
    input().move({55, 50});
    // Cancelling ends the current touch for this widget: the later move and release belong to the
    // same touch and are ignored, so neither "ended" nor "click" follows.
    w->cancelTouch(nullptr);
    input().move({60, 50});
    input().release({60, 50});
    EXPECT_EQ(trace, (std::vector<std::string>{"began", "moved", "canceled"}));
    // The next touch is a fresh one.
    trace.clear();
    input().tap({50, 50});
    EXPECT_EQ(trace, (std::vector<std::string>{"began", "ended", "click"}));
}

TEST_F(Widgets, TouchListenerFollowsTheStageAndTheSwitch) {
    std::vector<std::string> trace;
    Widget* w = button({100, 100}, {0, 0}, &trace);
    // The stage lets go of the widget on detach, so this reference keeps it alive until it is
    // added again.
    Ptr<Widget> keep(w);
    stage()->add(w);
    w->detach();      // cleanup ends the node's listeners...
    stage()->add(w);  // ...and entering registers it again
    input().tap({50, 50});
    // Three entries are one full tap: began, ended and click. A listener registered twice would
    // give more, and a lost one would give none.
    EXPECT_EQ(trace.size(), 3u);

    trace.clear();
    w->setTouchEnabled(false);
    input().tap({50, 50});
    EXPECT_TRUE(trace.empty());
}

TEST_F(Widgets, SwallowingHidesTheTouchFromWidgetsBehind) {
    std::vector<std::string> front, back;
    Widget* b = button({100, 100}, {0, 0}, &back);
    Widget* f = button({100, 100}, {0, 0}, &front);
    stage()->add(b);
    // Added last and of the same size and place, this widget lies in front and is offered the
    // touch first.
    stage()->add(f);
    input().tap({50, 50});
    EXPECT_EQ(front.size(), 3u);
    EXPECT_TRUE(back.empty());
    // The front widget still handles the tap, but now lets it go on to the one behind.
    f->setSwallowTouches(false);
    input().tap({50, 50});
    EXPECT_EQ(back.size(), 3u);
}

TEST_F(Widgets, ProtectedChildrenAreNotUserChildrenAndAreNotCloned) {
    Widget* w = Widget::create();
    Node* renderer = Node::create();
    w->addProtectedChild(renderer, -1);
    Widget* child = Widget::create();
    child->setName("kid");
    w->add(child);
    w->add(Node::create());  // plain nodes are not cloned either
    // The kid and the plain node count; the protected renderer does not.
    EXPECT_EQ(w->userChildren().size(), 2u);
    EXPECT_TRUE(w->isProtectedChild(renderer));
    EXPECT_FALSE(w->isProtectedChild(child));

    w->setName("model");
    w->setContentSize({30, 40});
    w->setTouchEnabled(true);
    w->setSwallowTouches(false);
    w->setLayoutParameter({{1, 2, 3, 4}, ui::LinearGravity::Right});
    Widget* copy = w->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "model");
    EXPECT_EQ(copy->contentSize(), Size(30, 40));
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_FALSE(copy->isSwallowTouches());
    EXPECT_EQ(copy->layoutParameter().margin, (ui::Margin{1, 2, 3, 4}));
    // Of the three children just the kid is copied: the renderer is protected and the other is a
    // plain node.
    ASSERT_EQ(copy->children().size(), 1u);
    EXPECT_EQ(copy->children()[0]->name(), "kid");
}

TEST_F(Widgets, IgnoringTheSizeSetFollowsTheRenderer) {
    // Reports a fixed natural size and counts adaptations, so the test can see both which size
    // wins and how often the work is done.
    struct Picture : Widget {
        Size natural{64, 32};
        int adapted = 0;
        Size virtualRendererSize() const override { return natural; }
        void adaptRenderers() override { ++adapted; }
    };
    auto* p = engine::create<Picture>();
    stage()->add(p);
    // This frame settles any adaptation left over from creation, so the count taken next is a
    // clean baseline.
    frames().step();
    const int before = p->adapted;
    p->setContentSize({100, 100});
    EXPECT_EQ(p->contentSize(), Size(100, 100));
    p->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(p->contentSize(), Size(64, 32));
    // The size set by hand is remembered while it is ignored; contentSize gives the natural 64 x
    // 32 meanwhile.
    EXPECT_EQ(p->customSize(), Size(100, 100));
    frames().step();
    frames().step();
    // Two size changes and two frames lead to one adaptation: changes are gathered until the next
    // visit, and a frame without a change adds nothing.
    EXPECT_EQ(p->adapted, before + 1);  // once, before the next visit
}

}  // namespace
}  // namespace engine::test
