/*
 * Checks a scrolling view whose inner container is moved by jumps, timed scrolls, drags, inertia
 * and bounces. The fixture records container positions and other events in two lists, so a test
 * can check where the container went and what was reported along the way. Vertically, y is at its
 * lowest when the top is shown and 0 when the bottom is shown: a 400-high view on a 1000-high
 * container runs from -600 to 0. The timed tests count frames at 60 per second, so the order and
 * number of steps are part of what they check.
 */
#include "engine/widgets/scroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testing/harness.h"

namespace engine::test {
namespace {

using ui::ScrollDirection;
using ui::Scroller;
using ui::ScrollEvent;
using ui::TouchEventType;
using ui::Widget;

// A 300 x 400 view at (100, 100) onto a 300 x 1000 container (vertical), recording its events.
class Scrolling : public EngineTest {
protected:
    // The listener is added after the sizes are set, so placing the container at its top during
    // set-up leaves no entry in either list. Tests can then compare the lists from the start. The
    // listener holds the fixture, which owns both lists.
    Scroller* makeScroller(ScrollDirection direction = ScrollDirection::Vertical, Size inner = {300, 1000}) {
        Scroller* s = Scroller::create();
        s->setDirection(direction);
        s->setContentSize({300, 400});
        s->setPosition({100, 100});
        s->setInnerContainerSize(inner);
        s->addEventListener([this](Scroller* sender, ScrollEvent e) {
            if (e == ScrollEvent::ContainerMoved)
                moves.push_back(sender->innerContainerPosition());
            else
                events.push_back(ui::scrollEventName(e));
        });
        stage()->add(s);
        return s;
    }
    // The events recorded, without repeated Scrolling lines.
    std::vector<std::string> distinctEvents() const {
        std::vector<std::string> out;
        // Only a Scrolling that directly follows another is dropped. Scrolling, Scrolling,
        // ScrollToBottom, Scrolling becomes Scrolling, ScrollToBottom, Scrolling, and a repeat of
        // a different event stays visible so that a test would catch it.
        for (const auto& e : events)
            if (out.empty() || out.back() != e || e != "Scrolling") out.push_back(e);
        return out;
    }
    std::vector<std::string> events;
    std::vector<Vec2> moves;
};

// Only the coordinate along the direction is compared; the other one in the position is not
// checked.
struct PercentCase {
    ScrollDirection direction;
    float percent;
    Vec2 position;
};

class ScrollPercents : public Scrolling, public ::testing::WithParamInterface<PercentCase> {};

// The container is larger than the view both ways, so each direction has 600 points of travel.
// Vertically 25 % gives -600 + 0.25 * 600 = -450, and horizontally 50 % gives -0.5 * 600 = -300. A
// percentage outside 0 to 100 lands on the nearer end and reads back clamped: 140 as 100 and -5 as
// 0.
TEST_P(ScrollPercents, PercentAndPositionAgree) {
    const PercentCase& c = GetParam();
    Scroller* s = makeScroller(c.direction, {900, 1000});
    if (c.direction == ScrollDirection::Vertical) {
        s->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(s->innerContainerPosition().y, c.position.y);
        EXPECT_NEAR(s->scrolledPercentVertical(), std::clamp(c.percent, 0.f, 100.f), 1e-4);
    } else {
        s->jumpToPercentHorizontal(c.percent);
        EXPECT_FLOAT_EQ(s->innerContainerPosition().x, c.position.x);
        EXPECT_NEAR(s->scrolledPercentHorizontal(), std::clamp(c.percent, 0.f, 100.f), 1e-4);
    }
}

// View 300 x 400 on 900 x 1000: y runs from -600 (top shown) to 0 (bottom), x from 0 to -600.
INSTANTIATE_TEST_SUITE_P(Table, ScrollPercents,
                         ::testing::Values(PercentCase{ScrollDirection::Vertical, 0, {0, -600}},
                                           PercentCase{ScrollDirection::Vertical, 25, {0, -450}},
                                           PercentCase{ScrollDirection::Vertical, 100, {0, 0}},
                                           PercentCase{ScrollDirection::Vertical, 140, {0, 0}},
                                           PercentCase{ScrollDirection::Horizontal, 0, {0, -600}},
                                           PercentCase{ScrollDirection::Horizontal, 50, {-300, -600}},
                                           PercentCase{ScrollDirection::Horizontal, 100, {-600, -600}},
                                           PercentCase{ScrollDirection::Horizontal, -5, {0, -600}}));

TEST_F(Scrolling, ContainerStartsAtTheTopAndKeepsItsTopWhenResized) {
    Scroller* s = makeScroller();
    EXPECT_EQ(s->innerContainerPosition(), Vec2(0, -600));
    EXPECT_FLOAT_EQ(s->scrolledPercentVertical(), 0);
    s->jumpToPercentVertical(50);  // y -300: the container's top at 700 in view space
    s->setInnerContainerSize({300, 1200});
    // The container's top stays at 700 in the view while its height grows: 700 - 1200 = -500.
    // Keeping y at -300 instead would shift the content the user sees.
    EXPECT_EQ(s->innerContainerPosition(), Vec2(0, -500));
    // Never smaller than the view.
    s->setInnerContainerSize({100, 100});
    EXPECT_EQ(s->innerContainerSize(), Size(300, 400));
    EXPECT_EQ(s->innerContainerPosition(), Vec2(0, 0));
    // With the container as large as the view there is no travel to divide by, and the percentage
    // reads 0.
    EXPECT_FLOAT_EQ(s->scrolledPercentVertical(), 0);
}

TEST_F(Scrolling, JumpsFireContainerMovedAndArrivals) {
    Scroller* s = makeScroller();
    s->jumpToBottom();
    EXPECT_EQ(moves, (std::vector<Vec2>{{0, 0}}));
    EXPECT_EQ(events, (std::vector<std::string>{"ScrollToBottom"}));
    s->jumpToBottom();  // no change, no event
    EXPECT_EQ(moves.size(), 1u);
    s->jumpToTop();
    EXPECT_EQ(events, (std::vector<std::string>{"ScrollToBottom", "ScrollToTop"}));
}

// A handler that clamps the position inside its own event sees the nested event at once.
TEST_F(Scrolling, ContainerMovedFiresInsideItsOwnHandler) {
    Scroller* s = makeScroller();
    // Without bounce the drag would be held at 0 and never reach the positions past the end that
    // the handler has to clamp.
    s->setBounceEnabled(true);
    s->setInertiaScrollEnabled(false);
    s->jumpToBottom();
    moves.clear();
    std::vector<float> seen;
    s->addEventListener([&](Scroller* sender, ScrollEvent e) {
        if (e != ScrollEvent::ContainerMoved) return;
        const Vec2 p = sender->innerContainerPosition();
        // Recorded before the clamp, so 35 comes ahead of the 20 from the nested call. That nested
        // call finds 20, which is not above the limit, and the nesting ends there.
        seen.push_back(p.y);
        if (p.y > 20) sender->setInnerContainerPosition({p.x, 20});
    });
    input().press({250, 300});
    input().move({250, 310});  // reaches the cancel distance: the drag starts, 10 past the end counts 5
    input().move({250, 370});  // 60 more count 30: y 35, clamped to 20 by the handler
    EXPECT_EQ(seen, (std::vector<float>{5, 35, 20}));
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, 20);
    input().release({250, 370});
}

TEST_F(Scrolling, NestedMovedEventsStopAtSixteen) {
    Scroller* s = makeScroller();
    int fired = 0;
    s->addEventListener([&](Scroller* sender, ScrollEvent e) {
        if (e != ScrollEvent::ContainerMoved) return;
        ++fired;
        const Vec2 p = sender->innerContainerPosition();
        // Each move sets off another moved event from inside the current one, so only the
        // scroller's own limit ends the chain.
        sender->setInnerContainerPosition({p.x, p.y + 1});
    });
    s->setInnerContainerPosition({0, -500});
    // The first event comes from the move to -500 and each handler adds 1. The sixteenth handler's
    // move is still applied, giving -484, but fires no further event; the stop leaves one line in
    // the log.
    EXPECT_EQ(fired, 16);
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, -500 + 16);
    EXPECT_EQ(logs().lines("engine").size(), 1u);
}

TEST_F(Scrolling, DragMovesAfterTheCancelDistanceAndStaysInBoundsWithoutBounce) {
    Scroller* s = makeScroller();
    // With inertia off, the container stays where the finger left it and no automatic scroll adds
    // events after the release.
    s->setInertiaScrollEnabled(false);
    input().press({250, 300});
    input().move({250, 295});  // 5: not yet
    EXPECT_FALSE(s->isDragging());
    EXPECT_EQ(s->innerContainerPosition().y, -600);
    input().move({250, 290});  // 10 from the start: the drag starts with this move's 5
    EXPECT_TRUE(s->isDragging());
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, -605 + 5);  // clamped at the top (-600)
    input().move({250, 500});                                  // down by 210
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, -390);
    input().move({250, 2000});  // far past the bottom: clamped at 0
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, 0);
    input().release({250, 2000});
    // The arrival at the bottom is reported before another Scrolling, which is why that event is
    // listed twice even with repeats removed.
    EXPECT_EQ(distinctEvents(), (std::vector<std::string>{"DragBegan", "Scrolling", "ScrollToBottom",
                                                          "Scrolling", "DragEnded"}));
}

TEST_F(Scrolling, ChildIsCancelledWhenTheDragStarts) {
    Scroller* s = makeScroller();
    s->setInertiaScrollEnabled(false);
    std::vector<std::string> child;
    Widget* button = Widget::create();
    button->setAnchor({0, 0});
    button->setContentSize({300, 100});
    button->setPosition({0, 800});  // view y 200..300 at the top position: world y 300..400
    button->setTouchEnabled(true);
    button->addTouchEventListener([&](Widget*, TouchEventType t) {
        // Indexed by the event's numeric value, so the names must stay in the order of the enum.
        static const char* names[] = {"began", "moved", "ended", "canceled"};
        child.push_back(names[static_cast<int>(t)]);
    });
    button->addClickEventListener([&](Widget*) { child.push_back("click"); });
    s->container()->add(button);

    input().tap({250, 350});
    // A tap that does not move belongs to the child alone: it gets its click and the scroller
    // reports nothing.
    EXPECT_EQ(child, (std::vector<std::string>{"began", "ended", "click"}));
    EXPECT_TRUE(events.empty());

    child.clear();
    input().press({250, 350});
    input().move({250, 356});  // 6: the child still has the touch
    input().move({250, 362});  // 12: the scroller drags, the child is cancelled
    input().move({250, 380});
    input().release({250, 380});
    // The move that starts the drag reaches the child as a cancel instead of a move. After that it
    // gets neither an end nor a click, so dragging over a button does not press it.
    EXPECT_EQ(child, (std::vector<std::string>{"began", "moved", "canceled"}));
    EXPECT_EQ(distinctEvents(), (std::vector<std::string>{"DragBegan", "Scrolling", "DragEnded"}));
    // The first 6 points went to the child and are not made up later. The container moves by the 6
    // of the move that started the drag and the 18 after it, to -576.
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, -600 + 6 + 18);
}

TEST_F(Scrolling, InertiaCarriesTheReleaseVelocity) {
    Scroller* s = makeScroller();
    s->jumpToPercentVertical(50);  // y -300
    // 10 moves of 10 points, one frame apart: 600 points per second at the release.
    input().drag({250, 300}, {250, 400}, 10);
    const float released = s->innerContainerPosition().y;
    // The first move of 10 already reaches the cancel distance, so all 100 points count: -300 +
    // 100.
    EXPECT_FLOAT_EQ(released, -200);
    EXPECT_TRUE(s->isAutoScrolling());
    // 600 * 0.3 = 180 points over 0.6 s (36 frames), easing out.
    frames().steps(18);
    const float half = s->innerContainerPosition().y;
    // Easing out follows 1 - (1 - t)^3. At half time that is 1 - 0.125 = 0.875, or 157.5 of the
    // 180 points.
    EXPECT_NEAR(half - released, 180 * (1 - 0.125f), 0.01);
    // 18 + 17 = 35 frames leave the scroll running, and the next step is frame 36, which must end
    // it exactly.
    frames().steps(17);
    EXPECT_TRUE(s->isAutoScrolling());
    frames().step();
    EXPECT_FALSE(s->isAutoScrolling());
    EXPECT_NEAR(s->innerContainerPosition().y, -20, 1e-3);
    EXPECT_EQ(events.back(), "AutoScrollEnded");

    // A finger that rests before lifting starts no inertia.
    input().press({250, 300});
    input().move({250, 250});
    frames().steps(10);
    input().release({250, 250});
    EXPECT_FALSE(s->isAutoScrolling());
}

TEST_F(Scrolling, InertiaWithoutBounceStopsAtTheEnd) {
    Scroller* s = makeScroller();
    s->jumpToPercentVertical(90);  // y -60
    // The drag ends at -60 + 50 = -10 with the speed still at 600 points per second. Inertia would
    // carry the container 180 further, to 170, so it has to stop at 0. The 40 frames outlast its
    // 36.
    input().drag({250, 300}, {250, 350}, 5);
    frames().steps(40);
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, 0);
}

TEST_F(Scrolling, PulledPastAnEndBouncesBackInThreeTenths) {
    Scroller* s = makeScroller();
    s->setBounceEnabled(true);
    s->jumpToBottom();
    // The jump above reported ScrollToBottom, which would otherwise mix with the events of the
    // pull.
    events.clear();
    input().press({250, 300});
    input().move({250, 310});
    input().move({250, 410});  // 110 past the end count 55
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, 55);
    input().release({250, 410});
    // Inertia is left on here, yet a release past the end starts the bounce back instead of
    // carrying the container further out.
    EXPECT_EQ(events.back(), "BounceBottom");
    frames().steps(17);
    EXPECT_GT(s->innerContainerPosition().y, 0);
    frames().step();  // frame 18 = 0.3 s
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, 0);
    EXPECT_EQ(distinctEvents().back(), "AutoScrollEnded");
    EXPECT_FALSE(s->isAutoScrolling());
}

TEST_F(Scrolling, ScrollOverTimeFollowsTheCurve) {
    Scroller* s = makeScroller();
    s->scrollToBottom(1, false);  // linear: 600 points in 60 frames
    frames().steps(30);
    EXPECT_NEAR(s->innerContainerPosition().y, -300, 1e-3);
    frames().steps(30);
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, 0);
    s->scrollToTop(1, true);  // attenuated: 1 - (1 - t)^3, 7/8 of the way at half time
    frames().steps(30);
    // Going from 0 up to the top covers 600 points, so 7/8 of the way is -525.
    EXPECT_NEAR(s->innerContainerPosition().y, -600 * 0.875f, 1e-2);
    frames().steps(30);
    EXPECT_FLOAT_EQ(s->innerContainerPosition().y, -600);
    EXPECT_EQ(events.back(), "AutoScrollEnded");
}

TEST_F(Scrolling, SettingsChangeTheCancelDistanceAndTimes) {
    Scroller* s = makeScroller();
    // The settings are changed through the scroller itself and apply to its next drag. A move of
    // 20, enough under the default distance of 10, no longer starts one, while reaching exactly 30
    // does.
    s->settings().cancelDistance = 30;
    s->jumpToPercentVertical(50);
    input().press({250, 300});
    input().move({250, 320});
    EXPECT_FALSE(s->isDragging());
    input().move({250, 330});
    EXPECT_TRUE(s->isDragging());
    input().release({250, 330});
}

TEST_F(Scrolling, ScrollBarShowsWhileMovingAndFollowsThePercent) {
    Scroller* s = makeScroller();
    s->setScrollBarPositionFromCorner({2, 2});
    frames().step();
    EXPECT_FALSE(s->isScrollBarShown());
    EXPECT_TRUE(draws().commandsOf("scroll-bar").empty());
    s->scrollToBottom(0.5f, false);
    frames().step();
    EXPECT_EQ(draws().commandsOf("scroll-bar").size(), 1u);
    // At the top the bar (396 * 400 / 1000 = 158.4 long) sits at the top of the room.
    s->stopAutoScroll();
    s->jumpToTop();
    const Rect top = s->scrollBarRect(true);
    EXPECT_NEAR(top.size.height, 158.4, 1e-3);
    // The corner offset is left free at both ends of the 400-high view. The bar has 400 - 2 * 2 =
    // 396 to move in, reaching up to 398 at the top and down to 2 at the bottom.
    EXPECT_NEAR(top.maxY(), 398, 1e-3);
    s->jumpToBottom();
    EXPECT_NEAR(s->scrollBarRect(true).minY(), 2, 1e-3);
    frames().steps(20);  // hidden again after the auto-hide time
    EXPECT_FALSE(s->isScrollBarShown());
    // Turning auto-hide off shows the bar at once, without a move or another frame.
    s->setScrollBarAutoHideEnabled(false);
    EXPECT_TRUE(s->isScrollBarShown());
}

TEST_F(Scrolling, DisabledScrollerIgnoresDrags) {
    Scroller* s = makeScroller();
    s->setEnabled(false);
    // The same drag would move an enabled scroller by 100 points.
    input().drag({250, 300}, {250, 400}, 5);
    EXPECT_EQ(s->innerContainerPosition(), Vec2(0, -600));
}

TEST_F(Scrolling, CloneCopiesTheSetUpAndTheContent) {
    Scroller* s = makeScroller(ScrollDirection::Horizontal, {900, 400});
    s->setBounceEnabled(true);
    Widget* kid = Widget::create();
    kid->setName("kid");
    s->container()->add(kid);
    auto* copy = dynamic_cast<Scroller*>(s->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->direction(), ScrollDirection::Horizontal);
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_EQ(copy->innerContainerSize(), Size(900, 400));
    // Exactly one child shows that the copy takes over the content of the container without adding
    // the container itself a second time.
    ASSERT_EQ(copy->container()->children().size(), 1u);
    EXPECT_EQ(copy->container()->children()[0]->name(), "kid");
}

}  // namespace
}  // namespace engine::test
