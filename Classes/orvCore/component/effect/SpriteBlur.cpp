/*
 * Draws a sprite through a fragment program that averages nearby texels, and works out a similar
 * average on the CPU in blurredTexel. The creators lead to initWithBlur, which stores the radius
 * and sample number before buildProgram hands them to a new shader state through applyUniforms.
 * The two fields are the lasting copy: a recreated renderer gets a new program filled from them.
 * Loop bounds and weights appear in both the shader and blurredTexel, so change them together.
 */
#include "orvCore/component/effect/SpriteBlur.h"

#include <algorithm>
#include <cmath>

#include "engine/core/events.h"
#include "engine/media/texture.h"
#include "engine/nodes/gpu.h"
#include "engine/nodes/shader.h"
#include "orvCore/component/effect/ShaderManager.h"

namespace velmrt {

// The cost grows with the square of the sample number and hardly with the radius. Radius 16 with 4
// samples gives steps of 4, so 8 offsets from -16 to 12 per axis and 64 texture reads per
// fragment. Dividing by resolution turns texel offsets into texture coordinates.
const char* const kBlurFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

vec4 blur(vec2 p) {
    if (blurRadius > 0.0 && sampleNum > 1.0) {
        vec4 sum = vec4(0.0);
        float total = 0.0;
        float r = blurRadius;
        float stepSize = r / sampleNum;
        vec2 unit = 1.0 / resolution;
        for (float x = -r; x < r; x += stepSize) {
            for (float y = -r; y < r; y += stepSize) {
                float weight = (r - abs(x)) * (r - abs(y));
                sum += texture2D(CC_Texture0, p + vec2(x * unit.x, y * unit.y)) * weight;
                total += weight;
            }
        }
        return sum / total;
    }
    return texture2D(CC_Texture0, p);
}

void main() {
    gl_FragColor = blur(v_texCoord) * v_fragmentColor;
}
)";

SpriteBlur* SpriteBlur::create(engine::Sprite* source, float blurRadius, float sampleNum) {
    if (!source) return nullptr;
    return createWithTexture(source->texture(), blurRadius, sampleNum);
}

SpriteBlur* SpriteBlur::createWithTexture(engine::Texture* texture, float blurRadius, float sampleNum) {
    if (!texture) return nullptr;
    const engine::Rect rect{{0, 0}, texture->contentSize()};
    return make<SpriteBlur>(
        [&](SpriteBlur& s) { return s.initWithBlur(texture, rect, blurRadius, sampleNum); });
}

SpriteBlur* SpriteBlur::create(const std::string& file) {
    engine::Sprite* plain = engine::Sprite::create(file);
    if (!plain) return nullptr;
    // Holds the loaded sprite while its texture is handed over to the new one.
    const engine::Ptr<engine::Sprite> keep(plain);
    return createWithTexture(plain->texture(), 0, 0);
}

bool SpriteBlur::initWithBlur(engine::Texture* texture, engine::Rect rect, float blurRadius,
                              float sampleNum) {
    if (!initWithTexture(texture, rect)) return false;
    blurRadius_ = blurRadius;
    sampleNum_ = sampleNum;
    if (engine::Events* events = engine::Events::current()) {
        // Bound to this sprite: it ends with the sprite.
        engine::NamedListener* rebuild = engine::NamedListener::create(
            engine::kRendererRecreatedEvent, [this](engine::NamedEvent*) { buildProgram(); });
        if (rebuild) events->add(rebuild, this);
    }
    // The result of the build is not reported: init succeeds even if no program could be made.
    buildProgram();
    return true;
}

void SpriteBlur::buildProgram() {
    engine::Shader* shader = engine::Shader::create(kPositionTextureColorNoMvpVertex, kBlurFragmentShader);
    engine::ShaderState* state = shader ? engine::ShaderState::create(shader) : nullptr;
    // On failure the sprite keeps the shader state it had.
    if (!state) return;
    setShaderState(state);
    // A new state has not been given these values yet, so they are set again after each build.
    applyUniforms();
}

void SpriteBlur::applyUniforms() {
    engine::ShaderState* state = shaderState();
    if (!state) return;
    if (engine::Texture* t = texture()) {
        state->setUniform("resolution", engine::Vec2{static_cast<float>(t->pixelsWide()),
                                                     static_cast<float>(t->pixelsHigh())});
    }
    state->setUniform("blurRadius", blurRadius_);
    state->setUniform("sampleNum", sampleNum_);
}

void SpriteBlur::setBlurRadius(float radius) {
    // Kept even without a shader state, so that the next buildProgram applies it.
    blurRadius_ = radius;
    if (engine::ShaderState* state = shaderState()) state->setUniform("blurRadius", radius);
}

void SpriteBlur::setBlurSampleNum(float samples) {
    sampleNum_ = samples;
    if (engine::ShaderState* state = shaderState()) state->setUniform("sampleNum", samples);
}

engine::Color4B SpriteBlur::blurredTexel(const engine::Texture& texture, int x, int y, float blurRadius,
                                         float sampleNum) {
    const int w = texture.pixelsWide();
    const int h = texture.pixelsHigh();
    const auto& px = texture.pixels();
    // Four bytes per texel are expected. The casts come before the multiplication so that large
    // sizes do not overflow int.
    if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return {0, 0, 0, 0};
    auto at = [&](int tx, int ty, int channel) {
        tx = std::clamp(tx, 0, w - 1);
        ty = std::clamp(ty, 0, h - 1);
        return static_cast<float>(
            px[(static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4 +
               static_cast<size_t>(channel)]);
    };
    float sum[4] = {0, 0, 0, 0};
    // The sample test also keeps the division below away from zero.
    if (blurRadius > 0 && sampleNum > 1) {
        const float r = blurRadius;
        const float step = r / sampleNum;
        float total = 0;
        for (float dx = -r; dx < r; dx += step) {
            for (float dy = -r; dy < r; dy += step) {
                // Radius 2 with 2 samples gives offsets -2, -1, 0, 1 and axis weights 0, 1, 2, 1.
                // The total is 16, and the centre texel counts 4/16.
                const float weight = (r - std::fabs(dx)) * (r - std::fabs(dy));
                // Rounds to a whole texel, halves away from zero, whereas the shader passes
                // fractional positions to texture2D.
                const int sx = x + static_cast<int>(std::lround(dx));
                const int sy = y + static_cast<int>(std::lround(dy));
                for (int c = 0; c < 4; ++c)
                    sum[c] += at(sx, sy, c) * weight;
                total += weight;
            }
        }
        for (float& s : sum)
            s = total > 0 ? s / total : 0;
    } else {
        for (int c = 0; c < 4; ++c)
            sum[c] = at(x, y, c);
    }
    // Clamps before the cast, since 256 would wrap to 0 in a byte.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {byte(sum[0]), byte(sum[1]), byte(sum[2]), byte(sum[3])};
}

}  // namespace velmrt
