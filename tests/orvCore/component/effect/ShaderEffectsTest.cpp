// The blur sprite's program and uniforms, the blur arithmetic, the shader manager's file cache, and
// the camera managers' scene reset and absent game camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/texture.h"
#include "engine/nodes/gpu.h"
#include "engine/nodes/shader.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/effect/CameraManager.h"
#include "orvCore/component/effect/ShaderManager.h"
#include "orvCore/component/effect/SpriteBlur.h"
#include "testing/harness.h"

namespace {

using velmrt::ShaderManager;
using velmrt::SpriteBlur;

class ShaderEffectsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ShaderManager::destroyInstance();
    }
    void TearDown() override {
        ShaderManager::destroyInstance();
        EngineTest::TearDown();
    }

    // A w x h texture with a single white texel at (cx, cy) on black.
    static engine::Texture* dot(int w, int h, int cx, int cy) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 0);
        for (int k = 0; k < w * h; ++k)
            rgba[static_cast<size_t>(k * 4 + 3)] = 255;
        const size_t at = static_cast<size_t>((cy * w + cx) * 4);
        rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
        return engine::Texture::withRgba(std::move(rgba), w, h, false);
    }
};

float uniformFloat(const engine::ShaderState* s, const char* name) {
    return s->get<float>(name).value_or(-1.0f);
}

TEST_F(ShaderEffectsTest, ABlurSpriteShowsTheWholeSourceTextureWithItsUniforms) {
    engine::Texture* texture = dot(64, 32, 10, 10);
    engine::Sprite* shot = engine::Sprite::withTexture(texture, {0, 0, 8, 8});
    SpriteBlur* blur = SpriteBlur::create(shot, 16, 4);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->texture(), texture);
    EXPECT_EQ(blur->textureRect().size, (engine::Size{64, 32}));
    engine::ShaderState* state = blur->shaderState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->shader()->fragmentSource(), velmrt::kBlurFragmentShader);
    EXPECT_EQ(state->shader()->vertexSource(), velmrt::kPositionTextureColorNoMvpVertex);
    EXPECT_EQ(state->get<engine::Vec2>("resolution"), (engine::Vec2{64, 32}));
    EXPECT_FLOAT_EQ(uniformFloat(state, "blurRadius"), 16);
    EXPECT_FLOAT_EQ(uniformFloat(state, "sampleNum"), 4);

    blur->setBlurRadius(0);
    EXPECT_FLOAT_EQ(uniformFloat(blur->shaderState(), "blurRadius"), 0);
    blur->setBlurSampleNum(2);
    EXPECT_FLOAT_EQ(uniformFloat(blur->shaderState(), "sampleNum"), 2);
    EXPECT_EQ(SpriteBlur::create(nullptr, 16, 4), nullptr);
    EXPECT_EQ(SpriteBlur::create(std::string("missing.png")), nullptr);
}

TEST_F(ShaderEffectsTest, AfterTheContextIsRecreatedTheBlurKeepsItsValues) {
    SpriteBlur* blur = SpriteBlur::createWithTexture(dot(8, 8, 1, 1), 16, 4);
    stage()->add(blur);
    blur->setBlurRadius(8);
    const engine::ShaderState* before = blur->shaderState();
    engine::simulateContextLoss();
    const engine::ShaderState* after = blur->shaderState();
    EXPECT_NE(after, before);
    EXPECT_FLOAT_EQ(uniformFloat(after, "blurRadius"), 8);
    EXPECT_FLOAT_EQ(uniformFloat(after, "sampleNum"), 4);
    EXPECT_EQ(after->get<engine::Vec2>("resolution"), (engine::Vec2{8, 8}));
}

TEST_F(ShaderEffectsTest, TheBlurAveragesATentOfSixtyFourTexels) {
    engine::Ptr<engine::Texture> texture(dot(64, 64, 32, 32));
    // Radius 16 with 4 samples: offsets -16, -12 ... 12 in each axis, weights (16 - |x|)(16 - |y|).
    // The centre texel alone is lit, so the result is its weight over the total weight.
    const float total = 64.0f * 64.0f;  // (sum of 16 - |x| over the eight offsets) squared
    const auto centre = SpriteBlur::blurredTexel(*texture, 32, 32, 16, 4);
    EXPECT_EQ(centre.r, static_cast<uint8_t>(std::lround(255.0f * 256.0f / total)));
    EXPECT_EQ(centre.a, 255);
    // Four texels to the left the lit texel sits at offset +4: weight 12 * 16.
    const auto left = SpriteBlur::blurredTexel(*texture, 28, 32, 16, 4);
    EXPECT_EQ(left.r, static_cast<uint8_t>(std::lround(255.0f * 192.0f / total)));
    // Sixteen to the right it sits at offset -16, whose weight is 0.
    EXPECT_EQ(SpriteBlur::blurredTexel(*texture, 48, 32, 16, 4).r, 0);
    // Radius 0, or one sample or fewer: the plain texel.
    EXPECT_EQ(SpriteBlur::blurredTexel(*texture, 32, 32, 0, 4).r, 255);
    EXPECT_EQ(SpriteBlur::blurredTexel(*texture, 32, 32, 16, 1).r, 255);
}

TEST_F(ShaderEffectsTest, TheShaderManagerReadsAFileOnceAndGivesEachCallItsOwnState) {
    roots().writeResource("shader/dissolve.fsh", "void main() { gl_FragColor = vec4(1.0); }");
    ShaderManager* shaders = ShaderManager::getInstance();
    engine::Ptr<engine::ShaderState> first(shaders->getOrCreateWithGLProgram("shader/dissolve.fsh", false));
    ASSERT_NE(first.get(), nullptr);
    roots().writeResource("shader/dissolve.fsh", "changed");
    engine::Ptr<engine::ShaderState> second(shaders->getOrCreateWithGLProgram("shader/dissolve.fsh", false));
    ASSERT_NE(second.get(), nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->shader()->fragmentSource(), "void main() { gl_FragColor = vec4(1.0); }");
    EXPECT_EQ(shaders->getCachedProgramStateCount(), 0u);

    engine::ShaderState* cached = shaders->getOrCreateWithGLProgram("shader/dissolve.fsh", true);
    EXPECT_EQ(shaders->getOrCreateWithGLProgram("shader/dissolve.fsh", true), cached);
    EXPECT_EQ(shaders->getOrCreateWithGLProgram("shader/missing.fsh", false), nullptr);
    EXPECT_EQ(shaders->getShaderSources().size(), 1u);
}

TEST_F(ShaderEffectsTest, CamerasAreResetPerSceneAndNoGameCameraGivesNoRectangle) {
    cc::CameraManager::destroyInstance();
    cc::GameCameraManager::destroyInstance();
    cc::CameraManager* camera = cc::CameraManager::getInstance();
    ASSERT_TRUE(static_cast<bool>(camera->getUpdateCallback()));
    camera->getUpdateCallback()(true);  // does nothing
    camera->setCameraState(3);
    camera->setMapRect({1, 2, 3, 4});
    camera->resetForScene();
    EXPECT_EQ(camera->getCameraState(), 0);
    EXPECT_EQ(camera->getMapRect().size.width, 0);

    cc::GameCameraManager* game = cc::GameCameraManager::getInstance();
    EXPECT_FALSE(game->hasGameCamera());
    EXPECT_EQ(game->getCameraScale(), 0);
    EXPECT_FALSE(game->getVisibleRect().has_value());
    // With a camera at the standard distance the scale is 1 and it shows the design rectangle.
    const engine::Size design = cc::GlobleConfig::getInstance()->designSize;
    game->setGameCamera({design.width / 2, design.height / 2},
                        design.height / cc::GameCameraManager::kStandardDistanceDivisor);
    EXPECT_FLOAT_EQ(game->getCameraScale(), 1);
    EXPECT_NEAR(game->getVisibleRect()->origin.x, 0, 1e-3);
    EXPECT_NEAR(game->getVisibleRect()->size.height, design.height, 1e-3);
    cc::CameraManager::destroyInstance();
    cc::GameCameraManager::destroyInstance();
}

}  // namespace
