// The extended particle system's births and updates: rate and burst emission, birth zones, colours,
// sizes and angles drawn from timelines, cycles and finishing, events, retiring dead particles with
// their death groups, motion rules and sub-systems that follow their particles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EffectsFixture.h"

namespace {

using velmrt::ParticleSystemQuadExtend;

class ParticleEmissionTest : public effects::EffectsTest {
protected:
    // One record "e" of group "g" from the lines given (indented by two spaces each).
    ParticleSystemQuadExtend* make(const std::string& lines, const std::string& extra = "") {
        EXPECT_TRUE(load("group g\n  layer l\n    emitter e\nrecord g/l/e\n" + lines + extra));
        return systemFor("g\\l\\e");
    }
    // Records every call of a handler of the type: (name, particle count of the emitting system).
    std::vector<std::pair<std::string, int>> listen(int type) {
        fired_.clear();
        library()->setEventHandler(type, [this](int, const std::string& name, int, float, const std::string&,
                                                engine::Node* emitter, engine::Node*, float, float) {
            auto* system = dynamic_cast<ParticleSystemQuadExtend*>(emitter);
            fired_.emplace_back(name, system ? system->getParticleCount() : -1);
        });
        return {};
    }
    std::vector<std::pair<std::string, int>> fired_;
};

TEST_F(ParticleEmissionTest, RateModeEmitsTheLimitOverTheLifeAndAlwaysOnTheFirstFrame) {
    ParticleSystemQuadExtend* s = make("  total 40\n  const count 20\n  const life 2\n");
    frames().step(0.001);
    EXPECT_EQ(s->getParticleCount(),
              1);  // 0.001 s at 10 a second is no whole particle, but it is the first frame
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 10);
    for (int i = 0; i < 10; ++i)
        frames().step(0.1);
    EXPECT_EQ(s->getParticleCount(), 11);
}

TEST_F(ParticleEmissionTest, ParticlesWithoutLifeHaveNoEmissionRate) {
    for (const char* life : {"", "  const life 0\n"}) {
        cc::ExtendParticleDataManager::destroyInstance();
        ParticleSystemQuadExtend* s = make(std::string("  total 40\n  const count 20\n") + life);
        for (int i = 0; i < 3; ++i) {
            frames().step();
            EXPECT_EQ(s->getParticleCount(), 0) << life;
        }
        EXPECT_EQ(s->getEmissionRate(), 0) << life;
    }
}

TEST_F(ParticleEmissionTest, BurstModeWaitsForItsIntervalOrRefillsEveryUpdate) {
    ParticleSystemQuadExtend* s =
        make("  total 20\n  emit-by-rate 0\n  const count 10\n  const life 9\n  const burst-interval 0.5\n");
    for (int i = 0; i < 4; ++i)
        frames().step(0.125);
    EXPECT_EQ(s->getParticleCount(), 0);
    frames().step(0.125);
    EXPECT_EQ(s->getParticleCount(), 10);
    frames().step(0.125);
    EXPECT_EQ(s->getParticleCount(), 10);  // the timer restarted

    cc::ExtendParticleDataManager::destroyInstance();
    ParticleSystemQuadExtend* t = make("  total 20\n  emit-by-rate 0\n  const count 10\n  const life 0.3\n");
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        frames().step(0.125);
        counts.push_back(t->getParticleCount());
    }
    // Ten, ten more, then (the first ten dying) as many as have died, at most ten per update.
    EXPECT_EQ(counts, (std::vector<int>{10, 20, 10, 10}));
}

TEST_F(ParticleEmissionTest, AnEvenSpreadFansTheBurstOverTheAngle) {
    ParticleSystemQuadExtend* s = make(
        "  emit-by-rate 0\n  even-spread 1\n  total 4\n  const count 4\n  const life 9\n  const angle 90\n"
        "  const spread-half-angle 30\n  const speed 100\n");
    frames().step();
    ASSERT_EQ(s->getParticleCount(), 4);
    const auto& d = s->getParticleData();
    const double expected[] = {60, 75, 90, 105};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::atan2(d.dirY[i], d.dirX[i]) * 180 / M_PI, expected[i], 1e-3) << i;
        EXPECT_NEAR(std::hypot(d.dirX[i], d.dirY[i]), 100, 1e-3);
    }
}

TEST_F(ParticleEmissionTest, BirthZones) {
    // Edge of a flat rectangle: every particle on y = 0 within x in [-10, 10].
    ParticleSystemQuadExtend* s =
        make("  edge 1\n  total 50\n  const count 50\n  const life 9\n  const zone-width 20\n");
    frames().step();
    ASSERT_GT(s->getParticleCount(), 0);
    for (int i = 0; i < s->getParticleCount(); ++i) {
        EXPECT_EQ(s->getParticleData().posy[i], 0);
        EXPECT_LE(std::fabs(s->getParticleData().posx[i]), 10);
    }

    // A pixel of a custom zone, image rows growing downwards.
    cc::ExtendParticleDataManager::destroyInstance();
    s = make("  zone z\n  zone-type custom\n  const count 1\n  const life 9\n",
             "zone z 64 64\n  points 100 40\n");
    frames().step();
    ASSERT_EQ(s->getParticleCount(), 1);
    EXPECT_FLOAT_EQ(s->getParticleData().posx[0], 36);
    EXPECT_FLOAT_EQ(s->getParticleData().posy[0], 24);

    // An ellipse's outline, and a custom zone the library lacks (the origin).
    cc::ExtendParticleDataManager::destroyInstance();
    s = make(
        "  edge 1\n  zone-type ellipse\n  total 30\n  const count 30\n  const life 9\n  const zone-width 40\n"
        "  const zone-height 20\n");
    frames().step();
    for (int i = 0; i < s->getParticleCount(); ++i) {
        const float x = s->getParticleData().posx[i] / 20, y = s->getParticleData().posy[i] / 10;
        EXPECT_NEAR(x * x + y * y, 1, 1e-3);
    }
    cc::ExtendParticleDataManager::destroyInstance();
    s = make("  zone missing\n  zone-type custom\n  const count 1\n  const life 9\n  const zone-width 40\n");
    frames().step();
    EXPECT_EQ(s->getParticleData().posx[0], 0);
}

TEST_F(ParticleEmissionTest, ColourModesAndSizes) {
    struct Case {
        const char* mode;
        bool rgbChanges, alphaChanges;
    };
    for (const Case& c : {Case{"all", true, true}, Case{"constant", false, false}, Case{"alpha", false, true},
                          Case{"rgb", true, false}}) {
        SCOPED_TRACE(c.mode);
        cc::ExtendParticleDataManager::destroyInstance();
        ParticleSystemQuadExtend* s =
            make(std::string("  color-mode ") + c.mode +
                 "\n  const count 1\n  const life 2\n  color-start 255 255 255 255\n  color-end 0 0 0 0\n");
        frames().step(0.001);
        const auto& d = s->getParticleData();
        EXPECT_EQ(d.deltaColorR[0] != 0, c.rgbChanges);
        EXPECT_EQ(d.deltaColorA[0] != 0, c.alphaChanges);
        if (c.rgbChanges) EXPECT_FLOAT_EQ(d.deltaColorG[0], -0.5f);
    }

    // A colour mode the editor does not have changes no channel.
    {
        cc::ExtendParticleDataManager::destroyInstance();
        particlewriter::Library lib;
        std::string error;
        ASSERT_TRUE(particlewriter::parseLibrary(
            "group g\n  layer l\n    emitter e\nrecord g/l/e\n  const count 1\n  const life 2\n"
            "  color-start 255 255 255 255\n  color-end 0 0 0 0\n",
            lib, error))
            << error;
        lib.records[0].colorMode = 7;
        ASSERT_TRUE(loadBytes(particlewriter::writeLibrary(lib)));
        ParticleSystemQuadExtend* odd = systemFor("g\\l\\e");
        frames().step(0.001);
        const auto& d = odd->getParticleData();
        EXPECT_EQ(d.deltaColorR[0], 0);
        EXPECT_EQ(d.deltaColorA[0], 0);
        EXPECT_FLOAT_EQ(d.colorR[0], 1);
    }

    // Without a start colour timeline particles are white, whatever the other colour timelines say.
    cc::ExtendParticleDataManager::destroyInstance();
    ParticleSystemQuadExtend* white =
        make("  const count 1\n  const life 2\n  color-end 0 0 0 0\n  const start-green-var 255\n");
    frames().step(0.001);
    EXPECT_FLOAT_EQ(white->getParticleData().colorG[0], 1);
    EXPECT_FLOAT_EQ(white->getParticleData().deltaColorA[0], 0);

    // End size -1 keeps square particles at their start size; with separate sides -1 is a size.
    cc::ExtendParticleDataManager::destroyInstance();
    ParticleSystemQuadExtend* keep =
        make("  const count 1\n  const life 2\n  const start-size 10\n  const end-size -1\n");
    frames().step(0.001);
    EXPECT_FLOAT_EQ(keep->getParticleData().deltaSize[0], 0);
    cc::ExtendParticleDataManager::destroyInstance();
    ParticleSystemQuadExtend* sides = make(
        "  separate-xy 1\n  const count 1\n  const life 2\n  const start-width 10\n  const end-width -1\n"
        "  const start-height 4\n  const end-height 8\n");
    frames().step(0.001);
    EXPECT_FLOAT_EQ(sides->getParticleData().deltaWidth[0], -5);
    EXPECT_FLOAT_EQ(sides->getParticleData().deltaHeight[0], 2);
}

TEST_F(ParticleEmissionTest, ANonLoopingRecordPausesAfterItsCyclesAndFinishesWhenEmpty) {
    ParticleSystemQuadExtend* s = make(
        "  loop-forever 0\n  loops 2\n  duration 0.5\n  emit-by-rate 0\n"
        "  total 1\n  const count 1\n  const life 0.3\n");
    int finished = 0;
    s->finishCallback = [&] { ++finished; };
    std::vector<bool> paused;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(finished, 0) << i;
        frames().step(0.25);
        paused.push_back(s->isEmissionsPaused());
    }
    EXPECT_EQ(paused, (std::vector<bool>{false, false, false, false, false, true, true, true, true}));
    EXPECT_EQ(s->getCyclesDone(), 2);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->parent(), stage());  // no auto-remove
    frames().steps(10);
    EXPECT_EQ(finished, 1);

    // A stopped system never finishes: its elapsed time stays at the duration.
    s->resetSystem();
    s->stopSystem();
    frames().advance(2);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(s->getElapsed(), 0.5f);
}

TEST_F(ParticleEmissionTest, SystemEventsFireAsElapsedPassesTheirPercent) {
    listen(7);
    ParticleSystemQuadExtend* s =
        make("  duration 2\n  const count 1\n  const life 9\n  event system 7 50 half 0 0 \"\"\n");
    std::vector<size_t> counts;
    for (int i = 0; i < 6; ++i) {
        frames().step(0.25);
        counts.push_back(fired_.size());
    }
    // Elapsed reaches 1 s in the fourth update; the next update's interval starts on 50 % again.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1, 2, 2}));
    EXPECT_EQ(s->getParticleCount(), 1);
}

TEST_F(ParticleEmissionTest, AParticleEventAtTheEndFiresBeforeTheParticleLeaves) {
    listen(8);
    ParticleSystemQuadExtend* s =
        make("  total 1\n  const count 1\n  const life 0.5\n  event particle 8 100 end 0 0 \"\"\n");
    frames().step(0.25);  // born and a quarter second old
    EXPECT_TRUE(fired_.empty());
    frames().step(0.25);  // life reaches 0 here
    ASSERT_EQ(fired_.size(), 1u);
    EXPECT_EQ(fired_[0].second, 1);
    (void)s;
}

TEST_F(ParticleEmissionTest, AParticleBornWithoutLifeFiresItsEndEventsAsItDies) {
    listen(8);
    ParticleSystemQuadExtend* s = make(
        "  total 1\n  emit-by-rate 0\n  const count 1\n  event particle 8 50 mid 0 0 \"\"\n"
        "  event particle 8 100 end 0 0 \"\"\n");
    frames().step();
    ASSERT_EQ(fired_.size(), 1u);
    EXPECT_EQ(fired_[0].first, "end");
    EXPECT_EQ(s->getParticleCount(), 0);  // and it is gone
}

TEST_F(ParticleEmissionTest, DeadParticlesAreReplacedByTheLastLivingOneAndSpawnTheirDeathGroups) {
    ParticleSystemQuadExtend* s =
        make("  death puff\n  total 5\n  const count 0\n",
             "group puff\n  layer l\n    emitter e\nrecord puff/l/e\n  const count 1\n");
    s->addParticles(5);
    ASSERT_EQ(s->getParticleCount(), 5);
    auto& d = s->getParticleData();
    const float lives[] = {0, 5, 5, 0, -1};
    for (int i = 0; i < 5; ++i) {
        d.timeToLive[i] = d.totalTimeToLive[i] = lives[i];
        d.posx[i] = static_cast<float>(i);
    }
    s->setCameraMask(4);
    s->updateWithNoTime();
    EXPECT_EQ(s->getParticleCount(), 2);
    EXPECT_FLOAT_EQ(d.posx[0], 2);  // the last living particle took slot 0
    EXPECT_FLOAT_EQ(d.posx[1], 1);
    std::vector<float> at;
    for (engine::Node* child : s->children()) {
        if (child->tag() != cc::ExtendParticleDataManager::kSpawnedGroupTag) continue;
        at.push_back(child->x());
        EXPECT_EQ(child->name(), "puff");
        EXPECT_EQ(child->cameraMask(), 4);
        EXPECT_EQ(child->children().front()->cameraMask(), 4);
    }
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, (std::vector<float>{0, 3, 4}));

    // A dead particle in the last slot leaves once, with one death group.
    d.timeToLive[1] = 0;
    s->updateWithNoTime();
    EXPECT_EQ(s->getParticleCount(), 1);
    EXPECT_EQ(s->childCount(), 4u);
}

TEST_F(ParticleEmissionTest, MotionRules) {
    // Radial acceleration pushes outwards from the origin; a particle on it has no radial direction.
    ParticleSystemQuadExtend* s =
        make("  total 2\n  const count 0\n  const speed-scale 100\n  const radial-scale 100\n");
    s->addParticles(2);
    auto& d = s->getParticleData();
    for (int i = 0; i < 2; ++i) {
        d.timeToLive[i] = d.totalTimeToLive[i] = 9;
        d.radialAccel[i] = 10;
        d.dirX[i] = d.dirY[i] = 0;
    }
    d.posx[0] = 1, d.posy[0] = 0;
    d.posx[1] = 0, d.posy[1] = 0;
    frames().step(0.5);
    EXPECT_FLOAT_EQ(d.dirX[0], 5);
    EXPECT_FLOAT_EQ(d.posx[0], 1 + 0.5f * 5);
    EXPECT_FLOAT_EQ(d.dirX[1], 0);
    EXPECT_FLOAT_EQ(d.posx[1], 0);

    // A turn of 5 turns the flight about 5 degrees clockwise every update.
    cc::ExtendParticleDataManager::destroyInstance();
    s = make(
        "  total 1\n  const count 1\n  const life 9\n  const speed 100\n  const speed-scale 100\n  const "
        "turn 5\n");
    frames().step();
    const auto& t = s->getParticleData();
    const double first = std::atan2(t.dirY[0], t.dirX[0]) * 180 / M_PI;
    EXPECT_NEAR(first, -5.05, 0.02);
    frames().step();
    EXPECT_NEAR(std::atan2(t.dirY[0], t.dirX[0]) * 180 / M_PI, first - 5.05, 0.05);
    EXPECT_NEAR(std::hypot(t.dirX[0], t.dirY[0]), 100, 1e-3);

    // Alpha over life overrides the alpha change; a negative value leaves it.
    cc::ExtendParticleDataManager::destroyInstance();
    s = make(
        "  const count 1\n  const life 1\n  color-start 255 255 255 255\n  color-end 255 255 255 0\n"
        "  tl alpha-over-life 0 51 50 51 50.001 -1 100 -1\n");
    frames().step(0.25);
    EXPECT_FLOAT_EQ(s->getParticleData().colorA[0], 0.2f);
    frames().step(0.5);
    EXPECT_NEAR(s->getParticleData().colorA[0], 0.2f - 0.5f, 1e-5);
}

TEST_F(ParticleEmissionTest, SubSystemsWakeWithTheirParticleInheritAndFollowIt) {
    ASSERT_TRUE(load(R"(
group g
  layer l
    emitter e
      emitter c
record g/l/e
  total 2
  emit-by-rate 0
  loop-forever 0
  duration 0.1
  const count 1
  const life 0.5
  const angle 30
  const speed 50
  const speed-scale 100
  color-start 255 0 0 255
record g/l/e/c
  total 3
  emit-by-rate 0
  inherit-direction 1
  inherit-speed 1
  inherit-color 1
  const count 3
  const life 9
)"));
    cc::ParticleGroup* group = show("g");
    ParticleSystemQuadExtend* e = systemOf(group, "l", "e");
    ASSERT_NE(e, nullptr);
    const auto& children = e->getSubSystems().at("c");
    ASSERT_EQ(children.size(), 2u);
    frames().step();
    ASSERT_EQ(e->getParticleCount(), 1);
    ParticleSystemQuadExtend* child = children[0].get();
    EXPECT_FALSE(child->isEmissionsPaused());
    EXPECT_TRUE(children[1]->isEmissionsPaused());
    EXPECT_EQ(child->position(), (engine::Vec2{e->getParticleData().posx[0], e->getParticleData().posy[0]}));
    frames().step();
    const auto& cd = child->getParticleData();
    ASSERT_GT(child->getParticleCount(), 0);
    EXPECT_NEAR(std::atan2(cd.dirY[0], cd.dirX[0]) * 180 / M_PI, 30, 1e-3);
    EXPECT_NEAR(std::hypot(cd.dirX[0], cd.dirY[0]), 50, 1e-3);
    EXPECT_FLOAT_EQ(cd.colorG[0], 0);
    frames().step();
    EXPECT_EQ(child->position(), (engine::Vec2{e->getParticleData().posx[0], e->getParticleData().posy[0]}));

    // When its particle dies the child pauses.
    frames().advance(0.6);
    EXPECT_EQ(e->getParticleCount(), 0);
    EXPECT_TRUE(child->isEmissionsPaused());
}

}  // namespace
