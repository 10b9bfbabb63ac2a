/*
 * Checks particle emitters: how many particles are born per frame, when they die, what is drawn
 * and how description files are read. The tests set up an emitter, put it on the stage and step
 * frames of 1/60 s, which drive emission and ageing. Live particles become quads, which are
 * uploaded to a vertex buffer and drawn by one command. Since the counts depend on exact frames,
 * the number of steps before each check is part of the test.
 */
#include <gtest/gtest.h>

#include "engine/media/texture_store.h"
#include "engine/nodes/particle_emitter.h"
#include "engine/services/random.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class Particles : public EngineTest {
protected:
    // An emitter of `capacity` particles at `rate` per second, each living `life` seconds, with no
    // movement.
    ParticleEmitter* plain(int capacity, float rate, float life, float duration = ParticleEmitter::kForever) {
        ParticleEmitter* e = ParticleEmitter::withCapacity(capacity);
        e->setEmissionRate(rate);
        e->setLife(life);
        e->setDuration(duration);
        e->setStartSize(4);
        e->setEndSize(ParticleEmitter::kSameAsStart);
        return e;
    }
};

// Opposite corners are enough: their midpoint is the middle of the quad.
Vec2 centre(const Quad& q) {
    return {(q.bl.x + q.tr.x) / 2, (q.bl.y + q.tr.y) / 2};
}

TEST_F(Particles, EmissionPerFrame) {
    struct Case {
        float rate;
        int capacity;
        std::vector<int> counts;  // after frames 1, 2, 3, 4
    };
    // Fractions carry over between frames. A rate of 30 is half a particle per frame, so one
    // appears every second frame; 150 is 2.5 per frame, so the totals 2.5, 5, 7.5 and 10 show as
    // 2, 5, 7 and 10.
    const Case cases[] = {
        {60, 10, {1, 2, 3, 4}},   {30, 10, {0, 1, 1, 2}},
        {150, 10, {2, 5, 7, 10}}, {600, 3, {3, 3, 3, 3}},  // never above the capacity
        {0, 10, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // With a life of 10 seconds nothing dies during the four frames, so the count is the
        // number born up to the capacity.
        ParticleEmitter* e = plain(c.capacity, c.rate, 10);
        stage()->add(e);
        std::vector<int> counts;
        for (int i = 0; i < 4; ++i) {
            frames().step();
            counts.push_back(e->particleCount());
        }
        EXPECT_EQ(counts, c.counts);
        e->detach();
    }
}

TEST_F(Particles, TheFinishFrameAndAutoRemove) {
    // Emits in frames 1 to 4 (the duration passes in frame 4); each particle lives 9 updates.
    ParticleEmitter* e = plain(10, 60, 0.155f, 0.06f);
    e->setAutoRemoveOnFinish(true);
    uint64_t finishedAt = 0;
    bool attachedWhenFinished = false;
    e->setFinished([&](ParticleEmitter* self) {
        finishedAt = frames().frame();
        attachedWhenFinished = self->parent() != nullptr;
    });
    stage()->add(e);
    frames().steps(4);
    EXPECT_FALSE(e->isActive());
    EXPECT_EQ(e->particleCount(), 4);
    // Now at frame 12: the particles from frames 1 to 3 are gone, but the one from frame 4 still
    // lives and holds back the finish.
    frames().steps(8);
    EXPECT_EQ(finishedAt, 0u);
    EXPECT_EQ(stage()->childCount(), 1u);
    frames().step();  // frame 13: the particle born in frame 4 dies
    EXPECT_EQ(finishedAt, 13u);
    EXPECT_TRUE(attachedWhenFinished);  // the handler runs first, then the emitter leaves
    EXPECT_EQ(stage()->childCount(), 0u);
    // More frames must not call the handler again, which would overwrite the recorded frame.
    frames().steps(3);
    EXPECT_EQ(finishedAt, 13u);
}

TEST_F(Particles, OneQuadCommandWithTheLiveCount) {
    ParticleEmitter* e = plain(50, 0, 10);
    e->setName("sparks");
    stage()->add(e);
    frames().step();
    EXPECT_TRUE(draws().commandsOf("quads").empty());  // nothing lives: no command
    e->setEmissionRate(60);
    frames().steps(3);
    auto quads = draws().commandsOf("quads");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->quadCount, 3);
    EXPECT_EQ(quads[0]->name, "sparks");
    ASSERT_NE(e->vertexBuffer(), nullptr);
    // The upload covers the three live quads, not the capacity of 50.
    ASSERT_EQ(e->vertexBuffer()->uploads().size(), 1u);
    EXPECT_EQ(e->vertexBuffer()->uploads()[0].size, 3 * sizeof(Quad));
    e->reset();
    EXPECT_EQ(e->particleCount(), 0);
    // Without this the next frame would emit again and hide the effect of the reset.
    e->setEmissionRate(0);
    frames().step();
    EXPECT_TRUE(draws().commandsOf("quads").empty());
}

TEST_F(Particles, EachEmitterDrawsFromItsOwnGenerator) {
    // Seeds the shared generator, creates an emitter and returns the positions born in one frame:
    // 300 / 60 = 5, which fills the capacity. The optional draws come after the creation and
    // before the first emission, so they would change the result if the emitter took its numbers
    // from the shared generator.
    auto positions = [&](bool drawShared) {
        seedRandom(7);
        ParticleEmitter* e = plain(5, 300, 10);
        e->setPositionVariance({100, 100});
        stage()->add(e);
        if (drawShared) {
            for (int i = 0; i < 10; ++i)
                random().next();
        }
        frames().step();
        std::vector<Vec2> out;
        for (int i = 0; i < e->particleCount(); ++i)
            out.push_back(e->particles()[static_cast<size_t>(i)].position);
        e->detach();
        return out;
    };
    const auto first = positions(false);
    ASSERT_EQ(first.size(), 5u);
    // Guards the comparison below, which would also hold if the variance had no effect and the
    // particles shared one position.
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(positions(true), first);
}

TEST_F(Particles, ModesAndPositionTypes) {
    ParticleEmitter* orbit = plain(1, 60, 10);
    orbit->setMode(ParticleEmitter::Mode::Radius);
    orbit->setStartRadius(10);
    orbit->setEndRadius(ParticleEmitter::kSameAsStart);
    stage()->add(orbit);
    frames().step();
    ASSERT_EQ(orbit->particleCount(), 1);
    // The start radius of 10 places the particle on the negative x side of the centre.
    EXPECT_NEAR(orbit->particles()[0].position.x, -10, 1e-4);
    EXPECT_NEAR(orbit->particles()[0].position.y, 0, 1e-4);

    ParticleEmitter* free = plain(1, 60, 10);
    ParticleEmitter* grouped = plain(1, 60, 10);
    grouped->setPositionType(ParticleEmitter::PositionType::Grouped);
    for (ParticleEmitter* e : {free, grouped}) {
        e->setPosition(100, 100);
        e->setAnchor({0, 0});
        stage()->add(e);
    }
    frames().step();
    free->setPosition(150, 100);
    grouped->setPosition(150, 100);
    frames().step();
    // A free particle stays where it was born in the world; a grouped one moves with the emitter.
    EXPECT_NEAR(centre(free->quads()[0]).x, -50, 1e-3);
    EXPECT_NEAR(centre(grouped->quads()[0]).x, 0, 1e-3);
}

TEST_F(Particles, DescriptionFilesWithAnEmbeddedTexture) {
    roots().writeResource("fx/spark.plist", media_writer::particlePlist(media_writer::typicalParticle(true)));
    ParticleEmitter* e = ParticleEmitter::fromFile("fx/spark.plist");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->totalParticles(), 50);
    EXPECT_FLOAT_EQ(e->emissionRate(), 50);  // maxParticles / life without an "emissionRate"
    EXPECT_EQ(e->mode(), ParticleEmitter::Mode::Gravity);
    EXPECT_EQ(e->gravity(), Vec2(0, -50));
    EXPECT_FLOAT_EQ(e->startColor().g, 0.5f);
    EXPECT_FLOAT_EQ(e->endColor().a, 0);
    EXPECT_EQ(e->blend(), Blend::additive());
    ASSERT_NE(e->texture(), nullptr);  // inflated from "textureImageData": spark.png is not there
    EXPECT_EQ(e->texture()->pixelsWide(), 4);
    // The embedded picture is stored under the path the image file would have beside the
    // description.
    EXPECT_EQ(TextureStore::current().get("fx/spark.png"), e->texture());

    // The image file, when there, wins.
    roots().writeResource("fx2/spark.png", media_writer::solidPng(2, 2, 0xffffffff));
    roots().writeResource("fx2/spark.plist",
                          media_writer::particlePlist(media_writer::typicalParticle(false)));
    ParticleEmitter* f = ParticleEmitter::fromFile("fx2/spark.plist");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->texture(), nullptr);
    EXPECT_EQ(f->texture()->pixelsWide(), 2);
}

TEST_F(Particles, BadDescriptionsGiveNullOrNoTexture) {
    EXPECT_EQ(ParticleEmitter::fromFile("fx/none.plist"), nullptr);
    roots().writeResource("fx/cut.plist", std::string("<plist><dict><key>maxParticles</key>"));
    EXPECT_EQ(ParticleEmitter::fromFile("fx/cut.plist"), nullptr);
    roots().writeResource("fx/empty.plist", media_writer::particlePlist({{"duration", "1"}}));
    EXPECT_EQ(ParticleEmitter::fromFile("fx/empty.plist"), nullptr);  // no "maxParticles"
    roots().writeResource("fx/huge.plist", media_writer::particlePlist({{"maxParticles", "99999999"}}));
    EXPECT_EQ(ParticleEmitter::fromFile("fx/huge.plist"), nullptr);
    EXPECT_EQ(ParticleEmitter::withCapacity(0), nullptr);

    // Image data that yields no picture costs the emitter its texture but not its creation, unlike
    // the bad particle counts above.
    roots().writeResource("fx/junk.plist", media_writer::particlePlist({{"maxParticles", "5"},
                                                                        {"textureFileName", "junk.png"},
                                                                        {"textureImageData", "H4sIAAAA"}}));
    ParticleEmitter* e = ParticleEmitter::fromFile("fx/junk.plist");
    ASSERT_NE(e, nullptr);  // usable, without a texture
    EXPECT_EQ(e->texture(), nullptr);
    EXPECT_TRUE(logs().contains("no image", "engine"));
    EXPECT_FLOAT_EQ(e->life(), 0);  // missing keys are 0
    EXPECT_FLOAT_EQ(e->emissionRate(), 0);
}

TEST_F(Particles, GrowingTheTotalRestarts) {
    // At 600 per second 10 particles are due per frame, enough to fill any total used here in a
    // single step.
    ParticleEmitter* e = plain(2, 600, 10);
    stage()->add(e);
    frames().step();
    EXPECT_EQ(e->particleCount(), 2);
    // Growing beyond the capacity drops the live particles, so the count starts again from 0.
    ASSERT_TRUE(e->setTotalParticles(8));
    EXPECT_EQ(e->capacity(), 8);
    EXPECT_EQ(e->particleCount(), 0);
    frames().step();
    EXPECT_EQ(e->particleCount(), 8);
    ASSERT_TRUE(e->setTotalParticles(3));  // below the capacity: only the total drops
    EXPECT_EQ(e->capacity(), 8);
    frames().step();
    EXPECT_EQ(e->particleCount(), 3);
    EXPECT_FALSE(e->setTotalParticles(0));
}

}  // namespace
}  // namespace engine::test
