// The creators of editor actions: each type id builds the engine action it names with its parameters
// from the pools; copies per use; composites, eases and splines that lack what they need build
// nothing; the instant steps that touch nodes, sounds and music.
#include "orvCore/component/effect/VelmActionCreater.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actionwriter/ActionWriter.h"
#include "engine/core/actions/act.h"
#include "engine/core/node.h"
#include "engine/services/audio.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "testing/harness.h"

namespace {

namespace act = engine::act;
using cc::VelmActionDataManager;
using engine::Node;
using engine::Vec2;

// Turns short action texts into the binary form, loads them into the data manager, registers the
// creators and then builds or runs records by id. getGameActionBy hands out a built action to
// inspect, while runActionByNode builds one and runs it on a stage node as frames are stepped.
// Three singletons carry state between these steps: the records with their cached actions, the
// creators with their event hook, and the sound manager. They are reset around each test, and load
// has to come before anything is built.
class ActionCreaterTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetSingletons();
        roots().writeResource("sounds/a.mp3", "a");
        roots().writeResource("music/bg.mp3", "m");
    }
    void TearDown() override {
        resetSingletons();
        EngineTest::TearDown();
    }
    // Also called between the cases of the table test, so that each case loads into an empty data
    // manager. The creators go too, so load must be called again after a reset.
    static void resetSingletons() {
        VelmActionDataManager::destroyInstance();
        cc::VelmActionCreater::destroyInstance();
        cc::SoundManager::destroyInstance();
    }

    VelmActionDataManager* m() { return VelmActionDataManager::getInstance(); }

    // Loads the actions (after the standard types) and registers the creators.
    void load(const std::string& actions) {
        std::string error;
        // Every text gets the standard types in front, because the step names used in the records
        // are looked up there.
        const auto bytes = actionwriter::gameActionsFromText("types standard\n" + actions, &error);
        ASSERT_EQ(error, "");
        cc::InputStream stream(bytes.data(), bytes.size());
        // As with any ASSERT in a helper, a failure leaves load but not the test that called it.
        ASSERT_TRUE(m()->initWithStream(stream));
        cc::VelmActionCreater::getInstance()->init();
    }

    // The node must be on the stage for its actions to advance with the frames. The returned
    // pointer is plain, so a test that detaches the node and still reads it has to hold a Ptr of
    // its own.
    Node* node(Vec2 at = {}) {
        Node* n = Node::create();
        n->setPosition(at);
        stage()->add(n);
        return n;
    }
};

// Positions are sums of many 1/60 s steps, so they are compared with a tolerance of 0.001 instead
// of exactly.
bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

// One row of the table. The check gets the node after the run and a second action built from the
// same record. That one is never run, so it serves to test the type and the parameters, while the
// node shows the effect.
struct CreaterCase {
    int id;
    std::string actions;  // record 0 is the action under test
    int frames;           // frames of 1/60 s to run it
    std::function<void(Node*)> setup;
    std::function<void(Node*, engine::Action* built)> check;
};

// Frame counts are chosen per row: part of the way where the path matters, the full duration where
// the end value does. Rows that start from zero would not tell a "By" action from its "To" twin,
// so the "By" rows begin from a moved, scaled or tinted node.
std::vector<CreaterCase> createrCases() {
    auto none = [](Node*) {};
    return {
        {0, "action 0\n  sequence\n    moveBy 0.5 10,0\n    fadeTo 0.5 128\n", 45, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::Sequence*>(a), nullptr);
             EXPECT_TRUE(near(n->position(), {10, 0}));  // the move ended before the fade began
             // 45 frames are 0.75 s: the move took the first 0.5 s and the fade is halfway from
             // 255 to 128, near 191.
             EXPECT_LT(n->opacity(), 255);
             EXPECT_GT(n->opacity(), 128);
         }},
        {1, "action 0\n  spawn\n    moveBy 1 60,0\n    fadeTo 0.5 128\n", 30, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::Spawn*>(a), nullptr);
             // Both children run from the start. After 0.5 s the 1 s move is halfway, at 30, while
             // the 0.5 s fade has already finished.
             EXPECT_TRUE(near(n->position(), {30, 0}));
             EXPECT_EQ(n->opacity(), 128);
         }},
        {2, "action 0\n  repeatForever\n    moveBy 0.5 10,0\n", 75, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::RepeatForever*>(a), nullptr);
             // 75 frames are 1.25 s, or two and a half passes of 10 each, and the action is still
             // running.
             EXPECT_TRUE(near(n->position(), {25, 0}));
             EXPECT_EQ(n->runningActionCount(), 1u);
         }},
        {3, "action 0\n  repeat 3\n    moveBy 0.25 10,0\n", 90, none,
         [](Node* n, engine::Action* a) {
             ASSERT_NE(dynamic_cast<act::Repeat*>(a), nullptr);
             EXPECT_EQ(dynamic_cast<act::Repeat*>(a)->times(), 3);
             // Three passes take 0.75 s. The run lasts twice that, so a fourth pass would show up
             // as 40.
             EXPECT_TRUE(near(n->position(), {30, 0}));
             EXPECT_EQ(n->runningActionCount(), 0u);
         }},
        {4, "action 0\n  moveTo 1 100,50.5\n", 30, [](Node* n) { n->setPosition(0, 0); },
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::MoveTo*>(a), nullptr);
             // Half of the way from the origin to 100,50.5 after half of the second.
             EXPECT_TRUE(near(n->position(), {50, 25.25f}));
         }},
        {5, "action 0\n  moveBy 1 100,50\n", 60, [](Node* n) { n->setPosition(10, 10); },
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::MoveBy*>(a), nullptr);
             EXPECT_TRUE(near(n->position(), {110, 60}));
         }},
        {6, "action 0\n  scaleTo 1 2 3\n", 60, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::ScaleTo*>(a), nullptr);
             EXPECT_FLOAT_EQ(n->scaleX(), 2);
             EXPECT_FLOAT_EQ(n->scaleY(), 3);
         }},
        {7, "action 0\n  scaleBy 1 2 3\n", 60, [](Node* n) { n->setScale(2); },
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::ScaleBy*>(a), nullptr);
             // The factors multiply the scale the node has at the start: 2 * 2 = 4 and 2 * 3 = 6.
             EXPECT_FLOAT_EQ(n->scaleX(), 4);
             EXPECT_FLOAT_EQ(n->scaleY(), 6);
         }},
        {8, "action 0\n  rotateTo 1 10,20,30\n", 60, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::RotateTo*>(a), nullptr);
             // The three angles go to the x tilt, the y tilt and the plain rotation, in this
             // order.
             EXPECT_FLOAT_EQ(n->tiltX(), 10);
             EXPECT_FLOAT_EQ(n->tiltY(), 20);
             EXPECT_FLOAT_EQ(n->rotation(), 30);
         }},
        {9, "action 0\n  rotateBy 1 10,20,30\n", 60,
         [](Node* n) {
             n->setRotation3d({1, 1, 1});
         },
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::RotateBy*>(a), nullptr);
             EXPECT_FLOAT_EQ(n->tiltX(), 11);
             EXPECT_FLOAT_EQ(n->tiltY(), 21);
             EXPECT_FLOAT_EQ(n->rotation(), 31);
         }},
        {10, "action 0\n  skewTo 1 10 20\n", 60, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::SkewTo*>(a), nullptr);
             EXPECT_FLOAT_EQ(n->skewX(), 10);
             EXPECT_FLOAT_EQ(n->skewY(), 20);
         }},
        {11, "action 0\n  skewBy 1 10 20\n", 60, [](Node* n) { n->setSkewX(5); },
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::SkewBy*>(a), nullptr);
             // 5 + 10 on x, where the node was already skewed, and 0 + 20 on y.
             EXPECT_FLOAT_EQ(n->skewX(), 15);
             EXPECT_FLOAT_EQ(n->skewY(), 20);
         }},
        {12, "action 0\n  jumpTo 1 100,0 50 2\n", 15, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::JumpTo*>(a), nullptr);
             // A quarter of the way: the top of the first of two hops.
             EXPECT_TRUE(near(n->position(), {25, 50}));
         }},
        {13, "action 0\n  jumpBy 1 100,0 50 2\n", 60, [](Node* n) { n->setPosition(10, 0); },
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::JumpBy*>(a), nullptr);
             // The second hop has landed, so only the distance is left: 10 + 100, and a height of
             // 0.
             EXPECT_TRUE(near(n->position(), {110, 0}));
         }},
        {14, "action 0\n  bezierTo 1 0,100 100,100 100,0\n", 30, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::BezierTo*>(a), nullptr);
             // The cubic at t = 0.5 from the origin: x = 3/8 * 100 + 1/8 * 100 = 50 and y = 3/8 *
             // 100 + 3/8 * 100 = 75.
             EXPECT_TRUE(near(n->position(), {50, 75}));
         }},
        {15, "action 0\n  bezierBy 1 0,100 100,100 100,0\n", 60, [](Node* n) { n->setPosition(10, 10); },
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::BezierBy*>(a), nullptr);
             // All three points are offsets from the start, so the curve ends at 10,10 + 100,0.
             EXPECT_TRUE(near(n->position(), {110, 10}));
         }},
        {16, "action 0\n  fadeIn 1\n", 60, [](Node* n) { n->setOpacity(0); },
         [](Node* n, engine::Action* a) { EXPECT_EQ(n->opacity(), 255); }},
        {17, "action 0\n  fadeOut 1\n", 60, none,
         [](Node* n, engine::Action* a) { EXPECT_EQ(n->opacity(), 0); }},
        // The opacity is taken as a byte: 300 is 44.
        {18, "action 0\n  fadeTo 1 300\n", 60, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::FadeTo*>(a), nullptr);
             EXPECT_EQ(n->opacity(), 44);
         }},
        {19, "action 0\n  tintTo 1 255 0 384\n", 60, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::TintTo*>(a), nullptr);
             // Colour parts are cut to a byte as well: 384 - 256 = 128.
             EXPECT_EQ(n->color(), (engine::Color3B{255, 0, 128}));
         }},
        // Deltas are signed 16-bit: 65546 is 10.
        {20, "action 0\n  tintBy 1 -50 0 65546\n", 60,
         [](Node* n) {
             n->setColor({100, 100, 100});
         },
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::TintBy*>(a), nullptr);
             EXPECT_EQ(n->color(), (engine::Color3B{50, 100, 110}));
         }},
        {21, "action 0\n  blink 1 4\n", 60, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::Blink*>(a), nullptr);
             // Whatever phase the last blink ends in, the node is left visible.
             EXPECT_TRUE(n->isVisible());
             EXPECT_EQ(n->runningActionCount(), 0u);
         }},
        {22, "action 0\n  delay 0.5\n", 29, none,
         [](Node* n, engine::Action* a) {
             EXPECT_NE(dynamic_cast<act::Delay*>(a), nullptr);
             EXPECT_DOUBLE_EQ(a->duration(), 0.5);
             // 29 frames are about 0.483 s, one frame short of the delay, so the action must still
             // be there.
             EXPECT_EQ(n->runningActionCount(), 1u);
         }},
        {23, "action 0\n  orbit 2 1 0.5 0 90 10 -10\n", 1, none,
         [](Node*, engine::Action* a) {
             // Only the parameters are checked here, so one frame is enough. The first number of
             // the text is the duration, and the others follow as start and delta pairs: radius 1
             // and 0.5, z angle 0 and 90, x angle 10 and -10.
             auto* orbit = dynamic_cast<act::Orbit*>(a);
             ASSERT_NE(orbit, nullptr);
             EXPECT_DOUBLE_EQ(a->duration(), 2.0);
             EXPECT_FLOAT_EQ(orbit->path().radius, 1);
             EXPECT_FLOAT_EQ(orbit->path().deltaRadius, 0.5f);
             EXPECT_FLOAT_EQ(orbit->path().deltaAngleZ, 90);
             EXPECT_FLOAT_EQ(orbit->path().angleX, 10);
             EXPECT_FLOAT_EQ(orbit->path().deltaAngleX, -10);
         }},
        // Points with x or y at -1 are left out.
        {24, "action 0\n  cardinalTo 1 0.5 10,20 -1,50 30,40 -1,-1 7,-1\n", 60, none,
         [](Node* n, engine::Action* a) {
             auto* spline = dynamic_cast<act::CardinalSpline*>(a);
             ASSERT_NE(spline, nullptr);
             // Three of the five points have a -1 in x or y. One bad coordinate drops the whole
             // point, as with 7,-1.
             EXPECT_EQ(spline->points(), (std::vector<Vec2>{{10, 20}, {30, 40}}));
             EXPECT_FLOAT_EQ(spline->tension(), 0.5f);
             EXPECT_FALSE(spline->isRelative());
             EXPECT_TRUE(near(n->position(), {30, 40}));
         }},
        {25, "action 0\n  cardinalBy 1 0 0,0 10,10\n", 60, [](Node* n) { n->setPosition(5, 5); },
         [](Node* n, engine::Action* a) {
             auto* spline = dynamic_cast<act::CardinalSpline*>(a);
             ASSERT_NE(spline, nullptr);
             EXPECT_TRUE(spline->isRelative());
             // The points are offsets from where the node starts: 5,5 + 10,10.
             EXPECT_TRUE(near(n->position(), {15, 15}));
         }},
        {26, "action 0\n  catmullRomTo 1 10,20 20,-1 30,40\n", 60, none,
         [](Node* n, engine::Action* a) {
             // A Catmull-Rom spline is a cardinal spline with tension 0, so the same engine class
             // is expected and the tension is checked below.
             auto* spline = dynamic_cast<act::CardinalSpline*>(a);
             ASSERT_NE(spline, nullptr);
             EXPECT_EQ(spline->points(), (std::vector<Vec2>{{10, 20}, {30, 40}}));
             EXPECT_FLOAT_EQ(spline->tension(), 0);
             EXPECT_TRUE(near(n->position(), {30, 40}));
         }},
        {27, "action 0\n  catmullRomBy 1 0,0 10,0\n", 60, [](Node* n) { n->setPosition(1, 1); },
         [](Node* n, engine::Action* a) {
             auto* spline = dynamic_cast<act::CardinalSpline*>(a);
             ASSERT_NE(spline, nullptr);
             EXPECT_TRUE(spline->isRelative());
             // Starts at 1,1 and moves by the last offset, 10,0.
             EXPECT_TRUE(near(n->position(), {11, 1}));
         }},
        {50, "action 0\n  hide\n", 1, none, [](Node* n, engine::Action*) { EXPECT_FALSE(n->isVisible()); }},
        {51, "action 0\n  show\n", 1, [](Node* n) { n->setVisible(false); },
         [](Node* n, engine::Action*) { EXPECT_TRUE(n->isVisible()); }},
        {53, "action 0\n  removeSelf\n", 1, none,
         [](Node* n, engine::Action*) { EXPECT_EQ(n->parent(), nullptr); }},
        // Runs another editor action on the same node, with that record's initial state.
        {44, "action 0\n  runAction 1\naction 1\n  init offset 5 0\n  moveBy 0.5 10,0\n", 40, none,
         [](Node* n, engine::Action*) {
             // The offset of record 1 is applied first, then its move: 5 + 10 = 15. The move takes
             // 30 of the 40 frames; without the initial state the node would end at 10.
             EXPECT_TRUE(near(n->position(), {15, 0}));
         }},
    };
}

TEST_F(ActionCreaterTest, EachTypeBuildsTheActionItNamesWithItsParameters) {
    for (const CreaterCase& c : createrCases()) {
        SCOPED_TRACE("type " + std::to_string(c.id));
        // Each case defines record 0 anew, so what the last one loaded and cached has to go first.
        resetSingletons();
        load(c.actions);
        // Confirms that the step name in the text stands for the type id under test; otherwise the
        // row would check another creator.
        ASSERT_EQ(m()->getActionRecord(0)->root.typeId, c.id);
        Node* n = node();
        // The removeSelf row takes the node off the stage during the run, and the check still
        // reads it afterwards. This reference keeps it alive.
        engine::Ptr<Node> keep(n);
        c.setup(n);
        engine::Ptr<engine::Action> built(m()->getGameActionBy(0));
        ASSERT_NE(built.get(), nullptr);
        ASSERT_TRUE(m()->runActionByNode(n, 0, -1));
        frames().steps(c.frames);
        c.check(n, built.get());
        // Takes the node off the stage so that it does not run on through the frames of later
        // cases.
        n->detach();
    }
}

TEST_F(ActionCreaterTest, EasesWrapTheirFirstChildInTheEditorsOrder) {
    // The position in this list is the type id minus 28: BounceIn is 28, ElasticInOut 36 and
    // SineInOut 42. The order is part of the data format, so entries cannot be moved.
    const act::Ease expected[] = {
        act::Ease::BounceIn,     act::Ease::BounceOut, act::Ease::BounceInOut, act::Ease::BackIn,
        act::Ease::BackOut,      act::Ease::BackInOut, act::Ease::ElasticIn,   act::Ease::ElasticOut,
        act::Ease::ElasticInOut, act::Ease::ExpoIn,    act::Ease::ExpoOut,     act::Ease::ExpoInOut,
        act::Ease::SineIn,       act::Ease::SineOut,   act::Ease::SineInOut,
    };
    std::string actions;
    for (int k = 0; k < 15; ++k) {
        // The type is written as its number instead of its name, which ties each id directly to
        // the expected kind.
        actions += "action " + std::to_string(k) + "\n  " + std::to_string(28 + k) + "\n    moveBy 1 100,0\n";
    }
    actions += "action 15\n  backOut\n";  // no child: nothing
    load(actions);
    for (int k = 0; k < 15; ++k) {
        engine::Ptr<engine::Action> a(m()->getGameActionBy(k));
        auto* e = dynamic_cast<act::Eased*>(a.get());
        ASSERT_NE(e, nullptr) << k;
        EXPECT_EQ(e->kind(), expected[k]) << k;
        // The wrapped action is still the move that stood below the ease in the record.
        EXPECT_NE(dynamic_cast<act::MoveBy*>(e->child()), nullptr) << k;
    }
    EXPECT_EQ(m()->getGameActionBy(15), nullptr);
}

TEST_F(ActionCreaterTest, WhatLacksItsPartsBuildsNothing) {
    load(R"(
action 0
  sequence
action 1
  spawn
    59
    none
action 2
  repeat 2
action 3
  repeatForever
action 4
  cardinalTo 1 0.5 -1,5 5,-1
action 5
  catmullRomTo 1
action 6
  59
action 7
)");
    // Goes one past the last record. 0 to 3 are composites without a usable child, 4 and 5 are
    // splines left with no points, 6 is a type that builds nothing, 7 has no step at all and 8
    // does not exist.
    for (int id = 0; id <= 8; ++id) {
        EXPECT_EQ(m()->getGameActionBy(id), nullptr) << id;
    }
    // A failed build is not remembered, so the cache holds real actions only.
    EXPECT_EQ(m()->getCachedActionCount(), 0u);
    Node* n = node();
    // With nothing built, the call reports false and leaves the node untouched.
    EXPECT_FALSE(m()->runActionByNode(n, 0, 100));
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(ActionCreaterTest, ASequenceSkipsAMiddleChildThatBuildsNothing) {
    load("action 0\n  sequence\n    moveBy 0.5 10,0\n    59\n    moveBy 0.5 0,10\n");
    Node* n = node();
    m()->runActionByNode(n, 0, -1);
    frames().steps(60);
    // Both moves ran within the 60 frames, one after the other. The child between them is passed
    // over and does not end the sequence early.
    EXPECT_TRUE(near(n->position(), {10, 10}));
}

TEST_F(ActionCreaterTest, EveryUseGetsItsOwnCopy) {
    load("action 0\n  init offset 0 0\n  moveBy 1 60,0\n");
    Node* a = node({0, 0});
    Node* b = node({100, 0});
    ASSERT_TRUE(m()->runActionByNode(a, 0, 7));
    frames().steps(30);
    ASSERT_TRUE(m()->runActionByNode(b, 0, -1));
    frames().steps(30);
    EXPECT_TRUE(near(a->position(), {60, 0}));
    // The second node started 30 frames later and has had 0.5 s of its move: 100 + 30. Had both
    // nodes shared one action, its progress and target would be mixed up between them.
    EXPECT_TRUE(near(b->position(), {130, 0}));
    // Two runs of record 0 leave one cached action, from which the copies are taken.
    EXPECT_EQ(m()->getCachedActionCount(), 1u);
    engine::Ptr<engine::Action> one(m()->getGameActionBy(0));
    engine::Ptr<engine::Action> two(m()->getGameActionBy(0));
    // Asking for the action also gives a new copy each time, so a caller may change or run what it
    // gets.
    EXPECT_NE(one.get(), two.get());
}

TEST_F(ActionCreaterTest, TagsAndWrappersApplyToTheRunAction) {
    load("action 0\n  fadeOut 1\naction 1\n");
    Node* n = node();
    ASSERT_TRUE(m()->runActionByNode(n, 0, 100));
    EXPECT_TRUE(n->hasActionTagged(100));

    // The wrapper sees the built action (or null) and what it returns is run and tagged.
    std::vector<bool> seen;
    auto wrap = [&](engine::Action* a) -> engine::Action* {
        seen.push_back(a != nullptr);
        // A sequence needs something to run, so a short delay stands in when the record built
        // nothing.
        return act::sequence({a ? a : act::delay(0.1), act::call([] {})});
    };
    Node* other = node();
    // Record 1 exists but has no step. The wrapper is asked with null, and because it returns an
    // action the call still succeeds.
    EXPECT_TRUE(m()->runActionByNodeBy(other, 1, wrap, 101));
    EXPECT_TRUE(other->hasActionTagged(101));
    EXPECT_FALSE(m()->runActionByNodeBy(other, 2, wrap, 101));  // not a record: the wrapper is not asked
    // One entry, and it is false: the wrapper ran once, for record 1, with a null action.
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(ActionCreaterTest, TheInvalidIdIsReported) {
    load("action 0\n  fadeOut 1\n");
    // The reserved value is answered with null and a log line, so a reference that was never
    // filled in leaves a trace.
    EXPECT_EQ(m()->getGameActionBy(cc::GAME_ACTION_ID_INVALID), nullptr);
    EXPECT_TRUE(logs().contains("InvalidValue Used"));
    // A valid id of the enum type builds just as the plain number does.
    engine::Ptr<engine::Action> a(m()->getGameActionBy(static_cast<cc::GameActionID>(0)));
    EXPECT_NE(a.get(), nullptr);
}

TEST_F(ActionCreaterTest, TheCustomEventStepCallsTheHookWhenOneIsInstalled) {
    load("action 0\n  customEvent 7\n");
    Node* n = node();
    m()->runActionByNode(n, 0, -1);
    frames().step();  // no hook: nothing happens
    std::vector<int> values;
    // The hook captures a local vector by reference. No frame may run once the test has returned;
    // TearDown destroys the creater that holds the hook.
    cc::VelmActionCreater::getInstance()->setCustomEventHook([&](int v) { values.push_back(v); });
    m()->runActionByNode(n, 0, -1);
    frames().step();
    // A single 7: the event that fired before the hook was installed is lost, not delivered later.
    EXPECT_EQ(values, (std::vector<int>{7}));
}

TEST_F(ActionCreaterTest, TheSoundStepPlaysOnlyForAVisibleNode) {
    load("action 0\n  sound \"sounds/a.mp3\" 0.5\n");
    Node* shown = node();
    Node* hidden = node();
    // Both nodes run the same record and only visibility differs, so the one logged play must come
    // from the shown node.
    hidden->setVisible(false);
    m()->runActionByNode(shown, 0, -1);
    m()->runActionByNode(hidden, 0, -1);
    frames().step();
    ASSERT_EQ(engine::Audio::log().playsOf("sounds/a.mp3"), 1u);
    // The second parameter has no effect: the sound volume times 1.0.
    EXPECT_FLOAT_EQ(engine::Audio::log().callsOf("play")[0].value, 0.3f);
}

TEST_F(ActionCreaterTest, TheMusicStepSwitchesTracksAndAnEmptyPathStopsThem) {
    load("action 0\n  music \"music/bg.mp3\"\naction 1\n  music \"\"\n");
    cc::SoundManager* sound = cc::SoundManager::getInstance();
    Node* n = node();
    m()->runActionByNode(n, 0, -1);
    frames().step();
    const int track = sound->getCurrentMusicId();
    EXPECT_EQ(engine::Audio::state(track), engine::AudioState::Playing);
    // The music step starts its track as a loop.
    EXPECT_TRUE(engine::Audio::isLoop(track));
    // The same track again goes on playing.
    m()->runActionByNode(n, 0, -1);
    frames().step();
    // The step does not force a restart, so the id stays and the music is not cut.
    EXPECT_EQ(sound->getCurrentMusicId(), track);
    // An empty path stops it, also while music is switched off.
    sound->setMusicCanPlay(false);
    // Switching music off only pauses the track and keeps its id. The step must therefore stop it
    // for real, or the state below would read Paused instead of Error.
    m()->runActionByNode(n, 1, -1);
    frames().step();
    EXPECT_EQ(engine::Audio::state(track), engine::AudioState::Error);
    EXPECT_EQ(sound->getCurrentMusicId(), -1);
}

}  // namespace
