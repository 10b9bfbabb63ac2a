// The particle quad renderer: one command per system per frame and none when empty, quad corners and
// colour bytes, frame-animated texture coordinates, buffers, and drawing above the system's children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/gpu.h"
#include "engine/nodes/shape_node.h"
#include "media_writer.h"

namespace {

using velmrt::ParticleSystemQuadExtend;

class QuadRendererTest : public effects::EffectsTest {
protected:
    // The first argument fills the record of the only emitter, and the second is appended after it
    // for entries of their own, such as clips. The load is checked with EXPECT_TRUE because the
    // ASSERT macros return without a value and cannot be used in a function that returns a
    // pointer.
    ParticleSystemQuadExtend* make(const std::string& lines, const std::string& extra = "") {
        EXPECT_TRUE(load("group g\n  layer l\n    emitter e\nrecord g/l/e\n" + lines + extra));
        return systemFor("g\\l\\e");
    }
    // Texture coordinates (left, top, right, bottom) of quad i.
    static std::vector<float> uv(const ParticleSystemQuadExtend* s, int i) {
        // The top left and bottom right corners are enough, since the texture area is an upright
        // rectangle.
        const engine::Quad& q = s->getQuads()[i];
        return {q.tl.u, q.tl.v, q.br.u, q.br.v};
    }
    // A frame-animated system of one particle over a 4 x 2 grid texture (64 x 32 pixels).
    ParticleSystemQuadExtend* animated(const std::string& mode, const std::string& frames) {
        // The texture is registered before the description that names it is loaded. With 4 columns
        // and 2 rows a cell covers 0.25 of the width and 0.5 of the height, which is where the
        // expected coordinates in the tests come from.
        engine::TextureStore::current().addRaw("grid.png", std::vector<uint8_t>(64 * 32 * 4, 255), 64, 32,
                                               true);
        // One particle with a long life stays in slot 0 for the whole test, so quad 0 can be read
        // after any step.
        return make("  dynamic anim\n  total 1\n  const count 1\n  const life 99\n",
                    "clip grid grid.png 4 2\ndynamic anim grid " + mode + " 0\n  frames " + frames + "\n");
    }
};

TEST_F(QuadRendererTest, OneCommandPerSystemWithParticlesAndNoneWhenEmpty) {
    ASSERT_TRUE(load(R"(
group g
  layer l
    emitter busy
    emitter idle
record g/l/busy
  total 30
  const count 30
  const life 9
record g/l/idle
)"));
    cc::ParticleGroup* group = show("g");
    frames().steps(3);
    const auto quads = draws().commandsOf("quads");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->name, "busy");
    EXPECT_EQ(quads[0]->quadCount, systemOf(group, "l", "busy")->getParticleCount());
    EXPECT_EQ(quads[0]->blend, (engine::Blend{0x302, 1}));
    ASSERT_NE(quads[0]->shader, nullptr);

    // Hidden systems draw nothing and upload nothing.
    ParticleSystemQuadExtend* busy = systemOf(group, "l", "busy");
    // Earlier frames have already uploaded, so the record is cleared first; what is counted
    // afterwards belongs to the hidden frame and the visible one after it.
    busy->getVertexBuffer()->clearUploads();
    busy->setVisible(false);
    frames().step();
    EXPECT_TRUE(draws().commandsOf("quads").empty());
    EXPECT_TRUE(busy->getVertexBuffer()->uploads().empty());
    busy->setVisible(true);
    frames().step();
    ASSERT_EQ(busy->getVertexBuffer()->uploads().size(), 1u);
    // A quad takes 96 bytes, 24 for each of its four corners, so 30 particles go up as one block
    // of 2,880 bytes.
    EXPECT_EQ(busy->getVertexBuffer()->uploads()[0].size, 30u * 96);
}

TEST_F(QuadRendererTest, CornersFollowSizeScaleAndRotation) {
    // Without a size-scale timeline particles have no extent.
    ParticleSystemQuadExtend* s = make("  total 1\n  const count 1\n  const life 9\n  const start-size 10\n");
    frames().step();
    const engine::Quad& flat = s->getQuads()[0];
    EXPECT_EQ(flat.bl.x, flat.tr.x);

    // The description is loaded under the same group name again, so the old library is dropped
    // first. The earlier system must not be used after this; s is assigned anew right away.
    cc::ExtendParticleDataManager::destroyInstance();
    s = make(
        "  total 1\n  const count 1\n  const life 9\n  const start-size 10\n  const end-size -1\n"
        "  const size-scale 100\n");
    frames().step();
    auto& d = s->getParticleData();
    // The particle is moved by writing its arrays, and updateParticleQuads then rebuilds the
    // corners without a simulation step that could change the values.
    d.posx[0] = 3, d.posy[0] = 4;
    d.rotation[0] = 0;
    s->updateParticleQuads();
    const engine::Quad& q = s->getQuads()[0];
    // Size 10 at a scale of 100 percent reaches 5 to each side of the centre (3, 4): from 3 - 5 =
    // -2 and 4 - 5 = -1 up to 8 and 9.
    EXPECT_FLOAT_EQ(q.bl.x, -2);
    EXPECT_FLOAT_EQ(q.bl.y, -1);
    EXPECT_FLOAT_EQ(q.tr.x, 8);
    EXPECT_FLOAT_EQ(q.tr.y, 9);
    d.rotation[0] = 90;  // a quarter turn clockwise: top left goes to the top right
    s->updateParticleQuads();
    // The reference q still points at the same quad and shows the second update. The corner comes
    // out of a rotation, so it is compared with a tolerance.
    EXPECT_NEAR(q.tl.x, 8, 1e-4);
    EXPECT_NEAR(q.tl.y, 9, 1e-4);
}

TEST_F(QuadRendererTest, ColourBytesComeFromTheParticleTheNodeAndItsOpacity) {
    ParticleSystemQuadExtend* s =
        make("  total 1\n  const count 1\n  const life 9\n  const size-scale 100\n");
    frames().step();
    auto& d = s->getParticleData();
    d.colorR[0] = 1, d.colorG[0] = 0.5f, d.colorB[0] = 2, d.colorA[0] = 0.5f;
    // In this mode the particle's alpha is multiplied into its colour: red is 1 x 0.5 x 255 =
    // 127.5 and green 0.5 x 0.5 x 255 = 63.75, both cut to whole bytes. Blue is 2 x 0.5 x 255 =
    // 255, so a colour above 1 is not limited before the alpha is applied.
    s->setOpacityModifiesColor(true);
    s->updateParticleQuads();
    const engine::QuadVertex& v = s->getQuads()[0].br;
    EXPECT_EQ(v.r, 127);  // 127.5 truncated
    EXPECT_EQ(v.g, 63);
    EXPECT_EQ(v.b, 255);  // clamped
    EXPECT_EQ(v.a, 127);

    // Without it the node's colour tints the particle and opacity scales only alpha.
    s->setOpacityModifiesColor(false);
    s->setColor({100, 200, 255});
    s->setOpacity(128);
    s->updateParticleQuads();
    // Particle and node colour multiply: red 1 x 100, green 0.5 x 200, and alpha 0.5 x 128 = 64.
    // The particle's alpha no longer darkens the colour.
    EXPECT_EQ(v.r, 100);
    EXPECT_EQ(v.g, 100);
    EXPECT_EQ(v.a, 64);
}

TEST_F(QuadRendererTest, FrameAnimationOverAGrid) {
    // The list is made of pairs, a frame number and the number of updates it is held: frame 5 for
    // two updates, then frame 1 for two.
    ParticleSystemQuadExtend* s = animated("once", "5 2 1 2");
    frames().step();
    // Frames count along the rows: 5 = 1 x 4 + 1 is row 1, column 1, so u runs from 0.25 to 0.5
    // and v from 0.5 to 1.
    EXPECT_EQ(uv(s, 0), (std::vector<float>{0.25f, 0.5f, 0.5f, 1.0f}));  // frame 5 of 4 x 2
    frames().step();
    EXPECT_EQ(uv(s, 0), (std::vector<float>{0.25f, 0.5f, 0.5f, 1.0f}));
    frames().step();
    EXPECT_EQ(uv(s, 0), (std::vector<float>{0.25f, 0.0f, 0.5f, 0.5f}));  // frame 1, for good
    frames().steps(6);
    EXPECT_EQ(uv(s, 0), (std::vector<float>{0.25f, 0.0f, 0.5f, 0.5f}));

    cc::ExtendParticleDataManager::destroyInstance();
    s = animated("loop", "0 1 1 1");
    std::vector<float> lefts;
    for (int i = 0; i < 4; ++i) {
        frames().step();
        lefts.push_back(uv(s, 0)[0]);
    }
    // Frames 0 and 1 are held for one update each, so the left edge alternates between 0 and 0.25
    // as the loop wraps.
    EXPECT_EQ(lefts, (std::vector<float>{0, 0.25f, 0, 0.25f}));

    // A hold of 0 shows its frame once and stops there.
    cc::ExtendParticleDataManager::destroyInstance();
    s = animated("loop", "2 0 3 1");
    frames().steps(4);
    // Frame 2 starts at 2 / 4 = 0.5; had the animation moved on to frame 3, this would be 0.75.
    EXPECT_EQ(uv(s, 0)[0], 0.5f);

    // Another play mode shows the first frame only.
    cc::ExtendParticleDataManager::destroyInstance();
    s = animated("first", "6 1 7 1");
    frames().steps(4);
    EXPECT_EQ(uv(s, 0), (std::vector<float>{0.5f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(QuadRendererTest, PackedFramesAndUnusableGridsKeepSafeCoordinates) {
    engine::TextureStore::current().addRaw("atlas.png", std::vector<uint8_t>(100 * 50 * 4, 255), 100, 50,
                                           true);
    ParticleSystemQuadExtend* s =
        make("  atlas fx\n  texture ignored\n  dynamic anim\n  total 1\n  const count 1\n  const life 9\n",
             "atlas fx atlas.png\n  frame strip.png 0 0 10 10 50 25 25 25\nclip strip strip.png 2 1\n"
             "dynamic anim strip loop 0\n  frames 1 5 9 5\n");
    EXPECT_EQ(s->getPackedFrameRects().size(), 2u);
    frames().step();
    // Packed frames take their coordinates from the atlas rectangles and not from the grid. Frame
    // 1 is the second rectangle, at (50, 25) and 25 x 25 in a texture of 100 x 50: 50 / 100, 25 /
    // 50, 75 / 100 and 50 / 50.
    EXPECT_EQ(uv(s, 0), (std::vector<float>{0.5f, 0.5f, 0.75f, 1.0f}));
    frames().steps(5);  // frame 9 is outside the rectangles: the coordinates stay
    EXPECT_EQ(uv(s, 0), (std::vector<float>{0.5f, 0.5f, 0.75f, 1.0f}));

    cc::ExtendParticleDataManager::destroyInstance();
    engine::TextureStore::current().addRaw("flat.png", std::vector<uint8_t>(8 * 8 * 4, 255), 8, 8, true);
    s = make("  dynamic anim\n  total 1\n  const count 1\n  const life 9\n",
             "clip flat flat.png 0 0\ndynamic anim flat loop 0\n  frames 3 1\n");
    frames().steps(2);
    EXPECT_EQ(uv(s, 0), (std::vector<float>{0, 0, 1, 1}));  // the whole texture, as set with it
}

TEST_F(QuadRendererTest, CapacityBuffersAndTheRecreatedContextHandler) {
    ParticleSystemQuadExtend* s = make("  total 8\n");
    EXPECT_EQ(s->getCapacity(), 8);
    const uint16_t* i = s->getIndices();
    // The second quad owns vertices 4 to 7. Its six indices form two triangles that share the edge
    // between 5 and 6.
    EXPECT_EQ((std::vector<uint16_t>(i + 6, i + 12)), (std::vector<uint16_t>{4, 5, 6, 7, 6, 5}));
    engine::gpu::Buffer* vbo = s->getVertexBuffer();
    EXPECT_EQ(vbo->size(), 8u * 96);
    // Six 16-bit indices make 12 bytes for each quad.
    EXPECT_EQ(s->getIndexBuffer()->size(), 8u * 12);

    s->setTotalParticles(5);  // at or below the capacity: the buffers stay
    EXPECT_EQ(s->getVertexBuffer(), vbo);
    EXPECT_EQ(s->getCapacity(), 8);
    EXPECT_EQ(s->getTotalParticles(), 5);
    s->setTotalParticles(20000);  // beyond 16-bit indices: the most there can be
    // Four vertices for each of 16,384 particles make 65,536, whose last index, 65,535, is the
    // largest that 16 bits can hold.
    EXPECT_EQ(s->getCapacity(), velmrt::ParticleSystemExtend::kMaxParticles);
    EXPECT_NE(s->getVertexBuffer(), vbo);

    // Systems do not listen for a recreated context; the handler makes the buffers anew when called.
    const uint32_t vao = s->getVertexArrayObject();
    engine::gpu::Buffer* before = s->getVertexBuffer();
    engine::simulateContextLoss();
    EXPECT_EQ(s->getVertexBuffer(), before);
    EXPECT_EQ(s->getVertexArrayObject(), vao);
    // The handler is called by hand. It replaces both the buffers and the vertex array, and keeps
    // the capacity the system had grown to.
    s->listenRendererRecreated(nullptr);
    EXPECT_NE(s->getVertexBuffer(), before);
    EXPECT_NE(s->getVertexArrayObject(), vao);
    EXPECT_EQ(s->getVertexBuffer()->size(), 16384u * 96);
    EXPECT_EQ(s->getDescription(), "<ParticleSystemQuadExtend | Tag = -1, Total Particles = 16384>");
}

TEST_F(QuadRendererTest, ParticlesDrawAboveEveryChild) {
    ParticleSystemQuadExtend* s = make("  total 2\n  const count 2\n  const life 9\n");
    engine::ShapeNode* below = engine::ShapeNode::create();
    // Both shapes need something to draw, or they would leave no command to put in order.
    below->drawDot({0, 0}, 2, {1, 1, 1, 1});
    below->setName("below");
    engine::ShapeNode* above = engine::ShapeNode::create();
    above->drawDot({0, 0}, 2, {1, 1, 1, 1});
    above->setName("above");
    s->add(below, -1);
    s->add(above, 1);
    s->setName("system");
    frames().step();
    std::vector<std::string> order;
    for (const engine::DrawCommand& c : draws().all())
        if (c.name == "below" || c.name == "above" || c.name == "system") order.push_back(c.name);
    // Even the child with a positive z-order comes before the system's own quads, which go last.
    EXPECT_EQ(order, (std::vector<std::string>{"below", "above", "system"}));
}

}  // namespace

namespace {

TEST_F(QuadRendererTest, APropertyListDescriptionGivesASystemWithoutARecord) {
    std::string plist;
    std::string error;
    // The property list is generated from short lines; the writer's error text is added to the
    // message if that fails.
    ASSERT_TRUE(media_writer::particleFromLines(
        {"maxParticles 30", "duration -1", "particleLifespan 1", "textureImageData 4 4 FFFFFFFF"}, &plist,
        &error))
        << error;
    roots().writeResource("particles/p.plist", plist);
    ParticleSystemQuadExtend* s = ParticleSystemQuadExtend::createWithFile("particles/p.plist");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCapacity(), 30);
    ASSERT_NE(s->getTexture(), nullptr);
    // Index 29 is the last of the 30 slots: coordinates are set for the whole capacity, although
    // no particle is alive.
    EXPECT_EQ(s->getQuads()[29].br.u, 1);  // coordinates for the whole texture
    stage()->add(s);
    frames().steps(3);
    EXPECT_EQ(s->getParticleCount(), 0);  // without a record it never updates
    EXPECT_EQ(ParticleSystemQuadExtend::createWithFile("particles/none.plist"), nullptr);
}

}  // namespace
