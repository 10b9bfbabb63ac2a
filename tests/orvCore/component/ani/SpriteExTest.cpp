/*
 * Checks how a sprite picks its texture, keeps or drops its shader state, and decides whether it
 * is in view. The first two tests drive setTextureWithCustomGLShader on sprites made in an engine
 * fixture, whose current texture store holds the shared white texture. The visibility test calls a
 * static function with plain matrices and rectangles, so it needs no engine setup.
 */
#include "orvCore/component/ani/SpriteEx.h"

#include <gtest/gtest.h>

#include "engine/media/texture.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/shader.h"
#include "testing/harness.h"

namespace {

class SpriteExTest : public engine::test::EngineTest {};

TEST_F(SpriteExTest, ANullTextureIsAWhiteTwoByTwo) {
    engine::Ptr<cc::SpriteEx> sprite(cc::SpriteEx::create());
    // The rectangle is set first to show that the 2 x 2 white texture does not replace it with its
    // own size.
    sprite->setTextureRect(engine::Rect(0, 0, 30, 10));
    sprite->setTextureWithCustomGLShader(nullptr, "");
    engine::Texture* white = engine::TextureStore::current().get(cc::SpriteEx::kWhiteTextureKey);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(sprite->texture(), white);
    EXPECT_EQ(white->pixelsWide(), 2);
    EXPECT_EQ(white->pixels(), std::vector<uint8_t>(16, 0xFF));
    EXPECT_EQ(sprite->textureRect(), engine::Rect(0, 0, 30, 10));  // stretched over the rectangle

    engine::Ptr<cc::SpriteEx> other(cc::SpriteEx::create());
    other->setTextureWithCustomGLShader(nullptr, "");
    EXPECT_EQ(other->texture(), white);  // made once
}

TEST_F(SpriteExTest, AShaderNameKeepsTheProgramAnEmptyNameResetsIt) {
    engine::Ptr<cc::SpriteEx> sprite(cc::SpriteEx::create());
    engine::Ptr<engine::ShaderState> state(engine::ShaderState::create(engine::Shader::builtin("grayScale")));
    sprite->setShaderState(state);
    // The null texture is the same in both calls, so the name alone decides whether the state
    // stays.
    sprite->setTextureWithCustomGLShader(nullptr, "dissolve.fsh");
    EXPECT_EQ(sprite->shaderState(), state.get());
    sprite->setTextureWithCustomGLShader(nullptr, "");
    EXPECT_EQ(sprite->shaderState(), nullptr);
}

TEST(SpriteExVisibility, TheCentreMustLieInTheWidenedView) {
    // Widened by the half extent 10, the view spans -10 to 110: x = -19 puts the centre at -9,
    // inside, and x = 101 puts it at 111, outside.
    const engine::Rect view(0, 0, 100, 100);
    struct Case {
        float x, y;
        bool shown;
    };
    // A 20 x 20 sprite placed by its corner: its centre is 10 in, its half extent 10.
    for (const Case& c : {Case{40, 40, true}, Case{-19, 50, true}, Case{-21, 50, false}, Case{99, 99, true},
                          Case{101, 50, false}, Case{100, 105, false}}) {
        EXPECT_EQ(cc::SpriteEx::checkVisibility(engine::Mat4::translation(c.x, c.y), {20, 20}, view), c.shown)
            << c.x << "," << c.y;
    }
    // Scaled by 3 the half extent is 30.
    EXPECT_TRUE(cc::SpriteEx::checkVisibility(engine::Mat4::translation(-55, 0) * engine::Mat4::scale(3, 3),
                                              {20, 20}, view));
}

}  // namespace
