/*
 * Checks how a view turns a frame size, a design resolution and a fit into a scale, a visible size
 * and a viewport, and how touches pass through that mapping. The table test sets the frame first
 * and the design resolution second, then reads the results back and maps the viewport's corners to
 * world points. The touch tests register a listener that records what it receives, send touches
 * through the harness input or straight into the view, and compare the record. Pixel points count
 * y down from the top of the frame, while world points and the viewport count it up from the
 * bottom.
 */
#include <vector>

#include "engine/view/view.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

struct FitCase {
    const char* label;
    Size frame;
    Size design;
    Fit fit;
    Size visible;
    float scale;
    Rect viewport;
    // GoogleTest finds this friend by argument-dependent lookup and prints the label for a failing
    // case instead of the struct's raw bytes.
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.label; }
};

class Fits : public EngineTest, public ::testing::WithParamInterface<FitCase> {};

// Height fit divides the heights: 2400 / 1280 = 1.875, which leaves 1080 / 1.875 = 576 visible
// across. Whole fit takes the smaller ratio: for 1080 x 1600 that is 1600 / 1280 = 1.25, so 720 x
// 1280 is drawn 900 x 1600 with (1080 - 900) / 2 = 90 pixels free on each side.
TEST_P(Fits, SizesScaleOriginAndCorners) {
    const FitCase& c = GetParam();
    View* view = context().view();
    view->setFrameSize(c.frame);
    view->setDesignResolution(c.design.width, c.design.height, c.fit);
    EXPECT_NEAR(view->visibleSize().width, c.visible.width, 1e-3);
    EXPECT_NEAR(view->visibleSize().height, c.visible.height, 1e-3);
    // The design size follows the fit rather than the values passed in: a height fit asked for 720
    // x 1280 reports 576 x 1280 on the tall phone.
    EXPECT_EQ(view->designSize(), view->visibleSize());
    EXPECT_EQ(view->visibleOrigin(), Vec2(0, 0));
    EXPECT_NEAR(view->scaleX(), c.scale, 1e-6);
    EXPECT_NEAR(view->scaleY(), c.scale, 1e-6);
    EXPECT_NEAR(view->viewport().origin.x, c.viewport.origin.x, 1e-3);
    EXPECT_NEAR(view->viewport().origin.y, c.viewport.origin.y, 1e-3);
    EXPECT_NEAR(view->viewport().size.width, c.viewport.size.width, 1e-3);
    EXPECT_NEAR(view->viewport().size.height, c.viewport.size.height, 1e-3);
    // The bottom-left and top-right corners of the drawn area map to the design corners.
    const Rect vp = view->viewport();
    // Subtracting from the frame height turns the viewport's upward y into a downward pixel y.
    // With 240-pixel bars on a 2400 frame, the drawn bottom edge is pixel row 2160 and the top
    // edge is row 240.
    const Vec2 bottomLeft = view->toWorld({vp.minX(), c.frame.height - vp.minY()});
    const Vec2 topRight = view->toWorld({vp.maxX(), c.frame.height - vp.maxY()});
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
    EXPECT_NEAR(topRight.x, c.visible.width, 1e-2);
    EXPECT_NEAR(topRight.y, c.visible.height, 1e-2);
    const Vec2 back = view->toPixels(view->toWorld({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Fits,
    ::testing::Values(
        FitCase{"height fit on a tall phone",
                {1080, 2400},
                {720, 1280},
                Fit::Height,
                {576, 1280},
                1.875f,
                {0, 0, 1080, 2400}},
        FitCase{"width fit on a tall phone",
                {1080, 2400},
                {720, 1280},
                Fit::Width,
                {720, 1600},
                1.5f,
                {0, 0, 1080, 2400}},
        FitCase{"width fit on a tablet",
                {1536, 2048},
                {720, 1280},
                Fit::Width,
                {720, 960},
                2.1333334f,
                {0, 0, 1536, 2048}},
        FitCase{"height fit on a tablet",
                {1536, 2048},
                {720, 1280},
                Fit::Height,
                {960, 1280},
                1.6f,
                {0, 0, 1536, 2048}},
        FitCase{"whole fit letterboxes left and right",
                {1080, 1600},
                {720, 1280},
                Fit::Whole,
                {720, 1280},
                1.25f,
                {90, 0, 900, 1600}},
        FitCase{"whole fit letterboxes top and bottom",
                {1080, 2400},
                {720, 1280},
                Fit::Whole,
                {720, 1280},
                1.5f,
                {0, 240, 1080, 1920}},
        FitCase{"same shape", {720, 1280}, {720, 1280}, Fit::Width, {720, 1280}, 1.0f, {0, 0, 720, 1280}}));

class Views : public EngineTest {};

TEST_F(Views, DefaultsToTheFrameWithoutADesignResolution) {
    View* view = context().view();
    EXPECT_EQ(view->frameSize(), (Size{720, 1280}));
    EXPECT_EQ(view->visibleSize(), (Size{720, 1280}));
    EXPECT_EQ(view->name(), "test");
}

TEST_F(Views, PixelsMapToWorldWithYUp) {
    View* view = context().view();
    view->setDesignResolution(360, 640, Fit::Width);  // scale 2
    std::vector<Vec2> seen;
    auto* l = TouchListener::create();
    l->onBegan = [&](Touch* t, Event*) {
        seen.push_back(t->location());
        seen.push_back(t->locationInView());
        return true;
    };
    context().events().addFixed(l, 1);
    input().inPixels().tap({100, 1280});  // bottom edge of the frame
    ASSERT_EQ(seen.size(), 2u);
    // Pixel (100, 1280) at scale 2 gives x = 100 / 2 = 50 and y = (1280 - 1280) / 2 = 0, while the
    // in-view location keeps the pixel values.
    EXPECT_EQ(seen[0], Vec2(50, 0));
    EXPECT_EQ(seen[1], Vec2(100, 1280));
}

TEST_F(Views, TouchIdsAreTheLowestFreeIndex) {
    std::vector<int> ids;
    auto* l = TouchListener::create();
    l->onBegan = [&](Touch* t, Event*) {
        ids.push_back(t->id());
        return true;
    };
    context().events().addFixed(l, 1);
    View* view = context().view();
    view->touchesBegin({101, 102}, {1, 2}, {1, 2});  // fingers 0 and 1
    view->touchesEnd({101}, {1}, {1});
    view->touchesBegin({103}, {3}, {3});  // reuses 0
    view->touchesBegin({104}, {4}, {4});  // then 2
    // Compared before the loop below, whose accepted touches would also add their ids to the
    // record.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 0, 2}));
    for (int p = 200; p < 220; ++p)
        view->touchesBegin({p}, {1}, {1});
    // Three touches are still down when the loop starts, so its 20 new ones run into the limit and
    // the surplus is not counted.
    EXPECT_EQ(view->touchesInProgress(), size_t(kMaxTouches));
}

TEST_F(Views, TouchLocationsFollowTheFinger) {
    Vec2 start, previous, now;
    auto* l = TouchListener::create();
    l->onBegan = [](Touch*, Event*) { return true; };
    l->onEnded = [&](Touch* t, Event*) {
        start = t->startLocation();
        previous = t->previousLocation();
        now = t->location();
    };
    context().events().addFixed(l, 1);
    input().press({10, 10});
    input().move({20, 10});
    input().release({30, 10});
    EXPECT_EQ(start, Vec2(10, 10));
    // The release brings its own point, so the previous location is the last move's and not the
    // press's.
    EXPECT_EQ(previous, Vec2(20, 10));
    EXPECT_EQ(now, Vec2(30, 10));
}

TEST_F(Views, ContextAttributesAreStored) {
    ContextAttributes attrs{8, 8, 8, 8, 24, 8, 0};
    View::setContextAttributes(attrs);
    EXPECT_EQ(View::contextAttributes(), attrs);
}

}  // namespace
}  // namespace engine::test
