// Motion paths: the ease table, the randomised start point, steps with their channels and events,
// repeats, regenerating loops, resets, and the editor's text form of steps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/core/actions/act.h"

namespace {

using cc::ExtendParticleDataManager;
using engine::act::Ease;

class PathActionTest : public effects::EffectsTest {
protected:
    // A group node (a particle node of its own) on the stage at the base position.
    cc::ParticleGroup* node(engine::Vec2 base = {100, 0}) {
        cc::ParticleGroup* g = cc::ParticleGroup::create();
        // Paths start relative to the base position, so it is set along with the node's own
        // position; the start point test expects 100 + 10 and not 10.
        g->basePosition = {base.x, base.y, 0};
        g->setPosition(base);
        // The group is its own owner, the role it also has when the library builds it.
        g->setOwnerGroup(g);
        stage()->add(g);
        return g;
    }
    void run(const std::string& path, cc::ParticleGroup* g) { library()->runPathToNode(path, g); }
};

TEST_F(PathActionTest, TheEaseTableGoesInInOutOutPerFamily) {
    const Ease expected[] = {
        Ease::BackIn,     Ease::BackInOut, Ease::BackOut,    Ease::BounceIn,     Ease::BounceInOut,
        Ease::BounceOut,  Ease::CircIn,    Ease::CircInOut,  Ease::CircOut,      Ease::CubicIn,
        Ease::CubicInOut, Ease::CubicOut,  Ease::ElasticIn,  Ease::ElasticInOut, Ease::ElasticOut,
        Ease::ExpoIn,     Ease::ExpoInOut, Ease::ExpoOut,    Ease::QuadIn,       Ease::QuadInOut,
        Ease::QuadOut,    Ease::QuartIn,   Ease::QuartInOut, Ease::QuartOut,     Ease::QuintIn,
        Ease::QuintInOut, Ease::QuintOut,  Ease::SineIn,     Ease::SineInOut,    Ease::SineOut,
    };
    // Numbers start at 1 and each family takes three, so 19 is QuadIn, 21 is QuadOut and 28 is
    // SineIn. The descriptions and the text form below use these numbers.
    for (int id = 1; id <= 30; ++id) {
        auto* eased = dynamic_cast<engine::act::Eased*>(
            ExtendParticleDataManager::createEaseAction(id, engine::act::delay(1)));
        ASSERT_NE(eased, nullptr) << id;
        EXPECT_EQ(eased->kind(), expected[id - 1]) << id;
    }
    for (int id : {0, 31, -1, 127})
        EXPECT_EQ(ExtendParticleDataManager::createEaseAction(id, engine::act::delay(1)), nullptr) << id;
    EXPECT_EQ(ExtendParticleDataManager::createEaseAction(3, nullptr), nullptr);
    // An endless action has no duration over which an ease could run, so it is refused like a null
    // one.
    EXPECT_EQ(
        ExtendParticleDataManager::createEaseAction(3, engine::act::repeatForever(engine::act::delay(1))),
        nullptr);
}

TEST_F(PathActionTest, TheStartPointIsDrawnWithinItsRangeEveryRun) {
    ASSERT_TRUE(
        load("path p\n  start 10 0 3 range 5 0 0\n  ease 19\n  step move 1 ease 19\n    end 0 0 0\n"));
    cc::ParticleGroup* g = node();
    // Records which half of the range each start fell in. Both must turn up in 40 runs, which
    // shows that the point is drawn anew and not fixed at the first run.
    std::set<bool> halves;
    for (int i = 0; i < 40; ++i) {
        run("p", g);
        // Base 100 plus start 10, give or take 5, is the range from 105 up to but not including
        // 115.
        EXPECT_GE(g->x(), 105);
        EXPECT_LT(g->x(), 115);
        EXPECT_FLOAT_EQ(g->positionZ(), 3);
        halves.insert(g->x() < 110);
        // The action is stopped so that the next run begins with none left on the node.
        g->stopActionsTagged(ExtendParticleDataManager::kPathActionTag);
    }
    EXPECT_EQ(halves.size(), 2u);

    // Unknown or empty names and null nodes do nothing.
    g->setPosition(1, 1);
    run("", g);
    run("none", g);
    library()->runPathToNode("p", nullptr);
    EXPECT_EQ(g->position(), (engine::Vec2{1, 1}));
    EXPECT_EQ(library()->getPathAction("p", nullptr), nullptr);
}

TEST_F(PathActionTest, APathWithEaseZeroIsPlacedButDoesNotRun) {
    // The first path has no ease line of its own, and the ease on its step does not make up for
    // that. The second has an ease but no steps, which gives no action either.
    ASSERT_TRUE(
        load("path p\n  start 4 5 0\n  step move 1 ease 19\n    end 50 0 0\npath empty\n  ease 19\n"));
    cc::ParticleGroup* g = node({0, 0});
    run("p", g);
    EXPECT_EQ(g->position(), (engine::Vec2{4, 5}));
    EXPECT_FALSE(g->hasActionTagged(ExtendParticleDataManager::kPathActionTag));
    EXPECT_EQ(library()->getPathAction("empty", g), nullptr);  // no steps
}

TEST_F(PathActionTest, StepsMoveRotateScaleAndSkewAlongTheirChannels) {
    ASSERT_TRUE(load(R"(
path p
  ease 19
  step move 0.5 ease 0
    end 20 10 0
  step bezier 0.5 ease 21
    end 0 -10 0
    control1 5 5 0
    control2 5 -5 0
    rotate abs 0 0 0 90
    scale rel 0 2 2 1
    skew abs 0 5 0
)"));
    cc::ParticleGroup* g = node({0, 0});
    // Starting values other than 0 separate absolute from relative channels: an absolute turn to
    // 90 ends at 90, a relative one would end at 120.
    g->setRotation(30);
    g->setSkewX(10);
    run("p", g);
    // The two steps take 1 s together, so both have ended by now.
    frames().advance(1.2);
    // Each end point counts from where its step begins: 20 + 0 for x and 10 - 10 = 0 for y.
    EXPECT_NEAR(g->x(), 20, 1e-3);
    EXPECT_NEAR(g->y(), 0, 1e-3);
    EXPECT_NEAR(g->rotation(), 90, 1e-3);
    EXPECT_NEAR(g->scaleX(), 2, 1e-4);
    EXPECT_NEAR(g->skewX(), 15, 1e-3);  // skews relative although the flag says absolute
    EXPECT_FALSE(g->hasActionTagged(ExtendParticleDataManager::kPathActionTag));
}

TEST_F(PathActionTest, EventsFireAtTheStartOfStepsThatRunChannels) {
    ASSERT_TRUE(load(R"(
path p
  ease 19
  step move 0.2
    end 10 0 0
    event 5 plain 0 0 ""
  step move 0.2
    end 10 0 0
    scale abs 0 1 1 1
    event 5 scaled 3 0.5 s
)"));
    struct Fired {
        std::string name;
        engine::Node* owner;
        engine::Vec2 at;
        uint64_t frame;
    };
    std::vector<Fired> fired;
    // The handler keeps references to local variables, so the path has to be run while they exist.
    // The frame is noted for the timing check below.
    library()->setEventHandler(5, [&](int, const std::string& name, int, float, const std::string&,
                                      engine::Node*, engine::Node* owner, float x, float y) {
        fired.push_back({name, owner, {x, y}, frames().frame()});
    });
    engine::Node* parent = engine::Node::create();
    stage()->add(parent);
    // The offset makes the two spaces differ: about 10 in the parent's space would be about 60 on
    // the stage.
    parent->setPosition(50, 50);
    cc::ParticleGroup* g = cc::ParticleGroup::create();
    g->setOwnerGroup(g);
    parent->add(g);
    run("p", g);
    const uint64_t started = frames().frame();
    frames().advance(0.5);
    ASSERT_EQ(fired.size(), 1u);  // the movement-only step fires nothing
    EXPECT_EQ(fired[0].name, "scaled");
    EXPECT_EQ(fired[0].owner, g);
    // The path's quadratic ease reaches the second step at 0.4 s x sqrt(0.5), in the 17th frame;
    // the group is then just past the first step's end, in its parent's space.
    EXPECT_EQ(fired[0].frame, started + 17);
    // At 17/60 s the eased progress is (0.2833 / 0.4) squared, about 0.502. That is slightly
    // beyond the halfway point where the second step begins, hence the tolerance.
    EXPECT_NEAR(fired[0].at.x, 10, 0.05);
}

TEST_F(PathActionTest, RepeatsAndRegeneratingRuns) {
    ASSERT_TRUE(load(R"(
path thrice
  repeat 3
  ease 19
  step move 0.1
    end 10 0 0
path twice
  repeat 2
  regenerate 1
  ease 19
  step move 0.1
    end 0 10 0
path forever
  loop-forever 1
  ease 19
  step move 0.1
    end 1 0 0
path fresh
  start 0 0 0 range 50 0 0
  loop-forever 1
  regenerate 1
  ease 19
  step move 0.1
    end 0 0 0
path never
  start 5 0 0
  repeat 0
  ease 19
  step move 0.1
    end 10 0 0
)"));
    // No run at all: placed at its start, nothing built.
    cc::ParticleGroup* none = node({0, 0});
    run("never", none);
    EXPECT_EQ(none->x(), 5);
    EXPECT_FALSE(none->hasActionTagged(ExtendParticleDataManager::kPathActionTag));

    cc::ParticleGroup* a = node({0, 0});
    run("thrice", a);
    cc::ParticleGroup* b = node({0, 0});
    run("twice", b);
    cc::ParticleGroup* c = node({0, 0});
    run("forever", c);
    cc::ParticleGroup* d = node({0, 0});
    run("fresh", d);
    std::set<float> starts;
    // 60 frames are one second, or ten cycles of 0.1 s for the endless paths, and well past the
    // end of the counted ones.
    for (int i = 0; i < 60; ++i) {
        frames().step();
        starts.insert(d->x());
    }
    // Each repeat continues from where the last one ended: three times 10 for this path and two
    // times 10 for the other, with or without regenerating.
    EXPECT_NEAR(a->x(), 30, 1e-3);
    EXPECT_NEAR(b->y(), 20, 1e-3);
    EXPECT_FALSE(a->hasActionTagged(ExtendParticleDataManager::kPathActionTag));
    EXPECT_TRUE(c->hasActionTagged(ExtendParticleDataManager::kPathActionTag));
    // Ten cycles of 1 each; the tolerance allows for a cycle that is not quite complete.
    EXPECT_NEAR(c->x(), 10, 0.5);
    // The step of this path moves by 0, so x changes only when a new start is drawn, and the
    // distinct values count the starts.
    EXPECT_GE(starts.size(), 5u);  // a new start point every cycle
    for (float x : starts) {
        EXPECT_GE(x, -50);
        EXPECT_LT(x, 50);
    }
}

TEST_F(PathActionTest, AResetStopsThePathAndRunsItFromANewStart) {
    ASSERT_TRUE(load(R"(
path p
  start 0 0 0 range 0 40 0
  ease 19
  step move 5
    end 100 0 0
group g path p
)"));
    cc::ParticleGroup* g = show("g");
    frames().advance(1);
    // With the quadratic ease, 1 s of 5 gives (1 / 5) squared of 100, about 4, so the node has
    // clearly left its start.
    ASSERT_GT(g->x(), 1);
    g->reset();
    EXPECT_EQ(g->x(), 0);
    // Exactly one: the old run was stopped and not left beside the new one.
    EXPECT_EQ(g->runningActionCount(ExtendParticleDataManager::kPathActionTag), 1u);
}

TEST_F(PathActionTest, TheEditorTextFormOfSteps) {
    std::vector<std::string> fields = {"1", "0.5", "0.1", "19"};
    // Eighteen numbers fill six vectors in a row. The first is the end position (1, 2, 3) and the
    // last the range of the second control point (16, 17, 18).
    for (int i = 0; i < 18; ++i)
        fields.push_back(std::to_string(i + 1));
    // The rest are nine fields for rotation, nine for scale and seven for skew. Each block begins
    // with its relative flag, its enabled flag and its ease, followed by the values and then their
    // ranges.
    for (const char* f : {"1", "1", "28", "0", "0", "90", "0", "0", "5", "0", "1",   "3",   "2",
                          "2", "1", "0",  "0", "0", "1",  "1", "0", "7", "8", "0.5", "0.25"})
        fields.push_back(f);
    ASSERT_EQ(fields.size(), 47u);
    // Every field is followed by a separator, so the events become piece 48 even when their text
    // is empty.
    auto join = [](const std::vector<std::string>& parts, const std::string& events) {
        std::string s;
        for (const std::string& p : parts)
            s += p + "&";
        return s + events;
    };
    cc::PathData path;
    // The three points put in beforehand must be gone afterwards: parsing replaces the list and
    // does not add to it.
    path.points.resize(3);
    path.parseStringToPathPointData(join(fields, "1#boom#4#0.5#s#0#x#0#0#y") + "|" +
                                    join({fields.begin(), fields.end() - 1}, "") + "|" +
                                    join(fields, "1#only#2"));
    ASSERT_EQ(path.points.size(), 2u);  // the step of 47 fields is skipped
    const cc::PathPointData& p = path.points[0];
    EXPECT_EQ(p.moveType, 1);
    EXPECT_FLOAT_EQ(p.durationRange, 0.1f);
    EXPECT_EQ(p.moveEase, 19);
    EXPECT_EQ(p.endPosition, (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(p.control2Range, (engine::Vec3{16, 17, 18}));
    EXPECT_TRUE(p.rotateRelative && p.rotateEnabled);
    EXPECT_EQ(p.rotateEase, 28);
    EXPECT_EQ(p.rotation, (engine::Vec3{0, 0, 90}));
    EXPECT_EQ(p.rotationRange, (engine::Vec3{0, 0, 5}));
    EXPECT_TRUE(!p.scaleRelative && p.scaleEnabled);
    EXPECT_EQ(p.scale, (engine::Vec3{2, 2, 1}));
    EXPECT_TRUE(p.skewRelative && p.skewEnabled);
    EXPECT_EQ(p.skew, (engine::Vec2{7, 8}));
    EXPECT_EQ(p.skewRange, (engine::Vec2{0.5f, 0.25f}));
    // The ten pieces split into two groups of five: kind, name, whole number, fraction and string.
    ASSERT_EQ(p.events.size(), 2u);
    EXPECT_EQ(p.events[0].name, "boom");
    EXPECT_EQ(p.events[0].intValue, 4);
    EXPECT_EQ(p.events[1].stringValue, "y");
    EXPECT_TRUE(path.points[1].events.empty());  // three pieces are no group of five
}

}  // namespace
