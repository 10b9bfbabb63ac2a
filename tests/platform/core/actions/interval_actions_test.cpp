// Per-family tables: (action, dt, frame) -> value, for actions run on a node before frame 1.
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "action_world.h"

namespace engine::test {
namespace {

using namespace engine::act;

// The frame is counted from the start of the run, not from the previous sample, so a row must list
// its samples in ascending order.
struct Sample {
    int frame;
    double value;
};

// The action comes from a factory because rows() is evaluated when the tests are registered,
// before a fixture and its engine are set up. Each row reads a single property, so an action that
// changes several has several rows.
struct Row {
    std::string name;
    std::function<Action*()> make;
    std::function<void(Node*)> setup;
    std::function<double(const Node*)> read;
    std::vector<Sample> samples;
    double dt = 1.0 / 60;
    // Rows that read bytes or visibility set this to 0, since truncation makes their values exact
    // whole numbers.
    double tolerance = 1e-4;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

const auto kX = [](const Node* n) { return double(n->x()); };
const auto kY = [](const Node* n) { return double(n->y()); };
const auto kZ = [](const Node* n) { return double(n->positionZ()); };
// Rows with this setup rely on a new node's defaults: position 0, scale 1, full opacity and white.
const auto kNone = [](Node*) {};
// The coordinates are captured by value because the returned lambda outlives this call.
auto at(float x, float y) {
    return [=](Node* n) { n->setPosition(x, y); };
}

std::vector<Row> rows() {
    const auto scaleX = [](const Node* n) { return double(n->scaleX()); };
    const auto scaleZ = [](const Node* n) { return double(n->scaleZ()); };
    const auto rotX = [](const Node* n) { return double(n->rotationX()); };
    const auto rotY = [](const Node* n) { return double(n->rotationY()); };
    const auto tiltX = [](const Node* n) { return double(n->tiltX()); };
    const auto tiltY = [](const Node* n) { return double(n->tiltY()); };
    const auto skewX = [](const Node* n) { return double(n->skewX()); };
    const auto skewY = [](const Node* n) { return double(n->skewY()); };
    const auto opacity = [](const Node* n) { return double(n->opacity()); };
    const auto red = [](const Node* n) { return double(n->color().r); };
    const auto green = [](const Node* n) { return double(n->color().g); };
    const auto blue = [](const Node* n) { return double(n->color().b); };
    const auto visible = [](const Node* n) { return n->isVisible() ? 1.0 : 0.0; };
    // The spline lambdas copy these points, since this local is gone when they run. Three points
    // make two segments of 30 frames each. At frame 15 the first is half done, and the missing
    // neighbour repeats the first point, so y is (0 + 0 + 0 - 100) / 16 = -6.25: the curve dips
    // before it turns up.
    const std::vector<Vec2> hook = {{0, 0}, {100, 0}, {100, 100}};
    return {
        // Moves.
        {"moveTo x",
         [] {
             return moveTo(1, {100, 50});
         },
         at(0, 10),
         kX,
         {{1, 100.0 / 60}, {30, 50}, {60, 100}}},
        {"moveTo y",
         [] {
             return moveTo(1, {100, 50});
         },
         at(0, 10),
         kY,
         {{30, 30}, {60, 50}}},
        {"moveBy",
         [] {
             // The move ends at frame 30, and the sample at frame 40 checks that the node then
             // stays where it is.
             return moveBy(0.5, {60, -30});
         },
         at(10, 10),
         kX,
         {{15, 40}, {30, 70}, {40, 70}}},
        {"moveBy at dt 0.1",
         [] {
             // Each step covers 0.1 / 0.25, or 40 of the 100. The third would reach 120 but is
             // held at the end.
             return moveBy(0.25, {100, 0});
         },
         kNone,
         kX,
         {{1, 40}, {2, 80}, {3, 100}},
         0.1},
        {"move3dBy z",
         [] {
             return move3dBy(1, {0, 0, -40});
         },
         kNone,
         kZ,
         {{15, -10}, {60, -40}}},
        {"jumpBy x",
         [] {
             return jumpBy(1, {100, 0}, 40, 2);
         },
         kNone,
         kX,
         {{15, 25}, {60, 100}}},
        {"jumpBy y",
         [] {
             // Two jumps share the 60 frames, so each lasts 30 and peaks at its middle, frames 15
             // and 45, touching the ground between them.
             return jumpBy(1, {100, 0}, 40, 2);
         },
         kNone,
         kY,
         {{15, 40}, {30, 0}, {45, 40}, {60, 0}}},
        {"jumpTo y",
         [] {
             // The arc is added to the straight line from 10 to 20, so the middle is 15 + 50 = 65.
             return jumpTo(1, {110, 20}, 50, 1);
         },
         at(10, 10),
         kY,
         {{30, 65}, {60, 20}}},
        {"bezierBy x",
         [] {
             // The three points are offsets from the start, which is itself the first control. At
             // half time x is 0.375 * (0 + 100) + 0.125 * 100 = 50, plus the starting 5.
             return bezierBy(1, {{0, 100}, {100, 100}, {100, 0}});
         },
         at(5, 5),
         kX,
         {{30, 55}, {60, 105}}},
        {"bezierBy y",
         [] {
             return bezierBy(1, {{0, 100}, {100, 100}, {100, 0}});
         },
         at(5, 5),
         kY,
         {{30, 80}, {60, 5}}},
        {"bezierTo y",
         [] {
             // Here the points are absolute. The last one has y = 0, so the midpoint is 0.375 *
             // (100 + 100) = 75.
             return bezierTo(1, {{0, 100}, {100, 100}, {100, 0}});
         },
         kNone,
         kY,
         {{30, 75}, {60, 0}}},
        // Splines: equal time per segment.
        {"catmullRomTo x",
         [=] { return catmullRomTo(1, hook); },
         kNone,
         kX,
         {{15, 50}, {30, 100}, {60, 100}}},
        {"catmullRomTo y",
         [=] { return catmullRomTo(1, hook); },
         kNone,
         kY,
         {{15, -6.25}, {30, 0}, {60, 100}}},
        {"cardinalBy tension 1",
         [] {
             // With tension 1 the segment is a smoothstep: at a quarter of the time it has covered
             // 0.15625 of the 100, on top of the start at 10.
             return cardinalBy(1, {{0, 0}, {100, 0}}, 1);
         },
         at(10, 10),
         kX,
         {{15, 10 + 15.625}, {60, 110}}},
        {"cardinalTo one point",
         [] {
             // A single point has no segment to travel, so the node is on it from the first frame
             // and holds it for the whole duration.
             return cardinalTo(1, {{7, 8}}, 0.5f);
         },
         at(1, 1),
         kX,
         {{1, 7}, {60, 7}}},
        // Scales.
        {"scaleTo one factor", [] { return scaleTo(0.5, 2); }, kNone, scaleZ, {{15, 1.5}, {30, 2}}},
        {"scaleTo x y leaves z", [] { return scaleTo(0.5, 2, 3); }, kNone, scaleZ, {{30, 1}}},
        {"scaleTo x y", [] { return scaleTo(0.5, 2, 3); }, kNone, scaleX, {{15, 1.5}, {30, 2}}},
        {"scaleBy",
         [] { return scaleBy(1, 3); },
         [](Node* n) { n->setScale(2); },
         scaleX,
         {{30, 4}, {60, 6}}},
        {"scaleBy three axes z",
         [] { return scaleBy(1, 1, 1, 0.5f); },
         kNone,
         scaleZ,
         {{30, 0.75}, {60, 0.5}}},
        // Rotations: rotateTo takes the short way and lands on its angle.
        {"rotateTo short way",
         [] { return rotateTo(1, 350); },
         [](Node* n) { n->setRotation(10); },
         rotX,
         {{30, 360}, {60, 350}}},
        {"rotateTo from a full turn",
         [] { return rotateTo(1, 90); },
         [](Node* n) { n->setRotation(720); },
         rotY,
         {{30, 45}, {60, 90}}},
        {"rotateTo per axis", [] { return rotateTo(1, 30, -60); }, kNone, rotY, {{30, -30}, {60, -60}}},
        {"rotateBy", [] { return rotateBy(1, 450); }, kNone, rotX, {{30, 225}, {60, 450}}},
        {"rotate3dTo tilt",
         [] {
             return rotate3dTo(1, {40, -20, 190});
         },
         kNone,
         tiltX,
         {{30, 20}, {60, 40}}},
        {"rotate3dTo rotation",
         [] {
             // Going from 0 up to 190 would be the long way round, so the turn runs from 360 down
             // to 190. That gives 275 at half time and still ends on the angle asked for.
             return rotate3dTo(1, {40, -20, 190});
         },
         kNone,
         rotX,
         {{30, 275}, {60, 190}}},
        {"rotate3dBy",
         [] {
             return rotate3dBy(1, {0, 90, 0});
         },
         kNone,
         tiltY,
         {{30, 45}, {60, 90}}},
        {"skewTo", [] { return skewTo(1, 20, -10); }, kNone, skewY, {{30, -5}, {60, -10}}},
        {"skewBy",
         [] { return skewBy(1, 30, 0); },
         [](Node* n) { n->setSkewX(5); },
         skewX,
         {{30, 20}, {60, 35}}},
        {"orbit z angle", [] { return orbit(1, 1, 0, 0, 180, 0, 30); }, kNone, tiltY, {{30, 90}, {60, 180}}},
        {"orbit x angle", [] { return orbit(1, 1, 0, 0, 180, 10, 30); }, kNone, tiltX, {{30, 25}, {60, 40}}},
        // Bytes: clamped, then truncated.
        {"fadeTo truncates",
         [] { return fadeTo(1, 0); },
         kNone,
         opacity,
         {{30, 127}, {59, 4}, {60, 0}},
         1.0 / 60,
         0},
        {"fadeIn",
         [] { return fadeIn(1); },
         [](Node* n) { n->setOpacity(0); },
         opacity,
         {{10, 42}, {60, 255}},
         1.0 / 60,
         0},
        {"fadeOut", [] { return fadeOut(0.5); }, kNone, opacity, {{3, 229}, {30, 0}}, 1.0 / 60, 0},
        {"tintTo red", [] { return tintTo(1, 0, 128, 255); }, kNone, red, {{30, 127}, {60, 0}}, 1.0 / 60, 0},
        {"tintTo green",
         [] { return tintTo(1, 0, 128, 255); },
         kNone,
         green,
         {{30, 191}, {60, 128}},
         1.0 / 60,
         0},
        {"tintBy clamps low",
         [] { return tintBy(1, -301, 100, 10); },
         [](Node* n) {
             // Red falls by 301 over 60 frames: 200 - 150.5 = 49.5 is cut to 49 at frame 30, and
             // the negative result at frame 45 is held at 0 instead of wrapping round.
             n->setColor({200, 200, 200});
         },
         red,
         {{30, 49}, {45, 0}, {60, 0}},
         1.0 / 60,
         0},
        {"tintBy clamps high",
         [] { return tintBy(1, -301, 100, 10); },
         [](Node* n) {
             // Green reaches 251.67 at frame 31, read as 251, and would end at 300 but stops at
             // 255.
             n->setColor({200, 200, 200});
         },
         green,
         {{31, 251}, {60, 255}},
         1.0 / 60,
         0},
        {"tintBy small delta",
         [] { return tintBy(1, -301, 100, 10); },
         [](Node* n) {
             // At frame 33 the value is 205.5, which must read 205: a rounded result would be 206.
             n->setColor({200, 200, 200});
         },
         blue,
         {{33, 205}, {60, 210}},
         1.0 / 60,
         0},
        // Blink: hidden in the first half of each slice; visibility restored at the end.
        {"blink",
         [] { return blink(1, 2); },
         kNone,
         visible,
         {{10, 0}, {20, 1}, {35, 0}, {50, 1}, {60, 1}},
         1.0 / 60,
         0},
        {"blink restores hidden",
         [] { return blink(1, 2); },
         [](Node* n) { n->setVisible(false); },
         visible,
         {{20, 1}, {60, 0}},
         1.0 / 60,
         0},
    };
}

class IntervalActions : public ActionWorld, public ::testing::WithParamInterface<Row> {};

TEST_P(IntervalActions, ValuePerFrame) {
    const Row& row = GetParam();
    Node* node = makeNode();
    // The setup must come before the first step, because that is when an action takes its starting
    // values from the node.
    row.setup(node);
    // A null result ends the row here, as the samples would otherwise read a node that nothing
    // moves.
    ASSERT_NE(node->run(row.make()), nullptr);
    int last = 0;
    for (const Sample& sample : row.samples) {
        // Only the difference is stepped, so samples at 15, 30 and 45 advance 15 frames each time
        // on the same run.
        steps(sample.frame - last, row.dt);
        last = sample.frame;
        EXPECT_NEAR(row.read(node), sample.value, row.tolerance) << "frame " << sample.frame;
    }
}

// Test names may hold only letters, digits and underscores, so "moveTo x" becomes "moveTo_x". Row
// names must stay distinct after this replacement, as duplicate names are rejected.
INSTANTIATE_TEST_SUITE_P(Table, IntervalActions, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(ActionWorld, ToActionsLandExactlyOnTheirTargets) {
    Node* node = makeNode();
    node->setPosition(0.1f, 0.7f);
    node->setScale(0.3f);
    node->run(spawn({moveTo(0.7, {0.3f, 123.456f}), scaleTo(0.7, 1.7f)}));
    runOut(node);
    // Adding a rounded float difference to the start can miss the target by a last digit, so the
    // final step has to produce the target itself. Hence the exact comparisons.
    EXPECT_EQ(node->position(), (Vec2{0.3f, 123.456f}));
    EXPECT_EQ(node->scaleX(), 1.7f);
}

TEST_F(ActionWorld, ToActionsCaptureTheirStartAtTheFirstStep) {
    Node* node = makeNode();
    node->run(moveTo(1, {100, 0}));
    node->setPosition(40, 0);  // after run, before the first step
    steps(30);
    // Starting from 40, half of the remaining 60 gives 70. A start taken when run was called would
    // give 50.
    EXPECT_NEAR(node->x(), 70, 1e-4);
}

// Each action must add its own change to the node's current position. If each wrote its start plus
// its offset, the last one stepped would erase the others. At frame 30 x is 50 - 10, and y is the
// finished 50 plus the jump's peak of 10.
TEST_F(ActionWorld, ByActionsOnOneNodeAddUp) {
    Node* node = makeNode();
    node->run(moveBy(1, {100, 0}));
    node->run(moveBy(0.5, {0, 50}));
    node->run(jumpBy(1, {-20, 0}, 10, 1));
    steps(30);
    EXPECT_NEAR(node->x(), 50 - 10, 1e-3);
    EXPECT_NEAR(node->y(), 50 + 10, 1e-3);
    runOut(node);
    EXPECT_NEAR(node->x(), 80, 1e-3);
    EXPECT_NEAR(node->y(), 50, 1e-3);
}

TEST_F(ActionWorld, SplinesAndFramesWithoutDataAreNull) {
    EXPECT_EQ(cardinalTo(1, {}, 0.5f), nullptr);
    EXPECT_EQ(catmullRomBy(1, {}), nullptr);
    EXPECT_EQ(act::frames(nullptr), nullptr);
    // The vector type is spelled out to pick an overload, as bare empty braces would not say which
    // kind of list is meant.
    EXPECT_EQ(act::frames(FrameAnimation::create(std::vector<Counted*>{}, 0.1f)), nullptr);
}

// --- actions on nodes that show frames or progress ---

class FrameNode : public Node, public FrameDisplay {
public:
    // The new node is left to the autorelease pool, so it has to be added to the stage, which
    // keeps a reference, before the pool is drained.
    static FrameNode* create() {
        auto* node = new FrameNode();
        node->autorelease();
        return node;
    }
    Counted* displayedFrame() const override { return frame_.get(); }
    void showFrame(Counted* frame) override {
        frame_ = frame;
        ++shows;
    }
    // Counts every call, including one made by a test to set the first picture.
    int shows = 0;

private:
    // Owning the frame keeps the raw pointer from displayedFrame valid for as long as it is shown.
    Ptr<Counted> frame_;
};

class ProgressNode : public Node, public ProgressDisplay {
public:
    static ProgressNode* create() {
        auto* node = new ProgressNode();
        node->autorelease();
        return node;
    }
    float percentage() const override { return percent_; }
    // The value is stored as given, without limits, so the tests see just what the actions write.
    void setPercentage(float p) override { percent_ = p; }

private:
    float percent_ = 0;
};

TEST_F(ActionWorld, FramesShowEachFrameForItsUnits) {
    // These references keep the pictures alive over all the frames stepped below, since create
    // hands out autoreleased nodes.
    std::vector<Ptr<Node>> pics;  // any counted object serves as a frame
    for (int i = 0; i < 4; ++i)
        pics.emplace_back(Node::create());
    FrameNode* sprite = FrameNode::create();
    stage()->add(sprite);
    // This has to be shown before the first step to be the picture that the action later restores.
    sprite->showFrame(pics[3]);
    // Frames 0, 1 (two units), 2 at 0.1 s per unit, twice, then back to the original frame.
    auto* animation = FrameAnimation::create({{pics[0], 1}, {pics[1], 2}, {pics[2], 1}}, 0.1f, 2, true);
    sprite->run(act::frames(animation));
    // One loop is 4 units of 0.1 s, or 24 frames, with changes at frames 6 and 18. The pairs sit
    // on both sides of a change, such as 5 and 6 or 47 and 48, so a switch one frame early or late
    // fails.
    std::vector<std::pair<int, Counted*>> expected = {{1, pics[0]},  {5, pics[0]},  {6, pics[1]},
                                                      {17, pics[1]}, {18, pics[2]}, {24, pics[0]},
                                                      {42, pics[2]}, {47, pics[2]}, {48, pics[3]}};
    int last = 0;
    for (auto [frameNo, pic] : expected) {
        steps(frameNo - last);
        last = frameNo;
        EXPECT_EQ(sprite->displayedFrame(), pic) << "frame " << frameNo;
    }
    EXPECT_EQ(sprite->runningActionCount(), 0u);
    EXPECT_EQ(sprite->shows, 1 + 6 + 1);  // each frame shown once per loop, then the original
}

TEST_F(ActionWorld, ProgressActionsMoveThePercentage) {
    ProgressNode* bar = ProgressNode::create();
    stage()->add(bar);
    bar->setPercentage(20);
    bar->run(sequence({progressTo(0.5, 100), progressFromTo(0.5, 50, 0)}));
    steps(15);
    EXPECT_NEAR(bar->percentage(), 60, 1e-4);
    // Stops one frame short of the end, because the 100 reached in frame 30 is overwritten in that
    // same step and cannot be read from outside.
    steps(14);
    EXPECT_NEAR(bar->percentage(), 20 + 80 * 29.0 / 30, 1e-4);
    frame();  // the first child ends and the second begins, at its own start
    EXPECT_EQ(bar->percentage(), 50);
    steps(15);
    EXPECT_NEAR(bar->percentage(), 25, 1e-4);
    steps(15);
    EXPECT_EQ(bar->percentage(), 0);
}

TEST_F(ActionWorld, FrameAndProgressActionsOnPlainNodesOnlyLog) {
    std::vector<Ptr<Node>> pics = {Node::create()};
    Node* node = makeNode();
    node->setName("plain");
    // Neither action finds the display it needs, yet both keep their 0.1 s length, so the spawn
    // still takes 6 frames and anything queued behind it would keep its timing.
    node->run(spawn({act::frames(FrameAnimation::create({pics[0].get()}, 0.1f)), progressTo(0.1, 50)}));
    EXPECT_EQ(runOut(node), 6);
    EXPECT_TRUE(logs().contains("frames: node \"plain\" cannot show frames"));
    EXPECT_TRUE(logs().contains("progress: node \"plain\" shows no progress"));
}

}  // namespace
}  // namespace engine::test
