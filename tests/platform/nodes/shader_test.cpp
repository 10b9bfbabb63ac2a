/*
 * Checks that shaders are made from source text or by built-in name, that uniforms keep their
 * type, that a buffer records its uploads, and that losing the graphics context raises an event.
 * The tests share the engine fixture, and those that need a shader, state or buffer create it
 * themselves.
 */
#include <gtest/gtest.h>

#include "engine/nodes/gpu.h"
#include "engine/nodes/shader.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class Shaders : public EngineTest {};

TEST_F(Shaders, EmptySourcesGiveNull) {
    EXPECT_EQ(Shader::create("", "void main(){}"), nullptr);
    EXPECT_EQ(Shader::create("void main(){}", ""), nullptr);
    EXPECT_EQ(Shader::builtin(""), nullptr);
    // Neither text is a real shader program, yet a shader is expected, so creation here does not
    // depend on the text compiling.
    Shader* a = Shader::create("v", "f");
    Shader* b = Shader::builtin("grayScale");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
    EXPECT_TRUE(b->isBuiltin());
    EXPECT_EQ(b->name(), "grayScale");
}

TEST_F(Shaders, UniformsAreReadableByNameAndType) {
    ShaderState* state = ShaderState::create(Shader::builtin("blur"));
    ASSERT_NE(state, nullptr);
    state->setUniform("u_radius", 2.5f);
    state->setUniform("u_size", Vec2{720, 1280});
    state->setUniform("u_tex", TextureUnit{7, 1});
    EXPECT_EQ(state->get<float>("u_radius"), 2.5f);
    EXPECT_EQ(state->get<Vec2>("u_size"), (Vec2{720, 1280}));
    EXPECT_EQ(state->get<TextureUnit>("u_tex"), (TextureUnit{7, 1}));
    EXPECT_FALSE(state->get<int>("u_radius").has_value());  // stored as a float
    EXPECT_FALSE(state->hasUniform("u_missing"));
    EXPECT_EQ(state->uniformNames(), (std::vector<std::string>{"u_radius", "u_size", "u_tex"}));
    EXPECT_EQ(ShaderState::create(nullptr), nullptr);
}

TEST_F(Shaders, BuffersLogUploads) {
    gpu::Buffer* buffer = gpu::Buffer::create();
    Quad quad;
    quad.tr.u = 1;
    buffer->upload(&quad, sizeof quad);
    // The third argument is a byte offset: the second upload starts where the first ends, which
    // makes the size two quads.
    buffer->upload(&quad, sizeof quad, sizeof quad);
    EXPECT_EQ(buffer->size(), 2 * sizeof(Quad));
    ASSERT_EQ(buffer->uploads().size(), 2u);
    EXPECT_EQ(buffer->uploads()[1].offset, sizeof(Quad));
}

TEST_F(Shaders, ContextLossRaisesTheRendererEvent) {
    int raised = 0;
    // The handler writes to a local by reference, so the loss has to be simulated before this body
    // returns.
    context().events().onNamed(kRendererRecreatedEvent, [&](NamedEvent* e) {
        ++raised;
        EXPECT_EQ(e->userData(), nullptr);
    });
    simulateContextLoss();
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace engine::test
