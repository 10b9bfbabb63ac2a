// velmrt::SpriteBlur: a sprite drawn through a blur fragment program.
//
//   auto* blurred = velmrt::SpriteBlur::create(screenshotSprite, 16, 4);   // the pop-up backdrop
//   blurred->setBlurRadius(0);                                             // now a plain copy
//
// The program averages, for every fragment, the texels from -radius to +radius (exclusive) in steps
// of radius / samples in both axes, weighted by a tent that peaks at the centre, and multiplies the
// result by the vertex colour. A radius of 0 or a sample number of 1 or less draws the plain texture.
// Its uniforms are "resolution" (the texture's size in pixels), "blurRadius" and "sampleNum"; the
// setters pass a new value on at once. When the graphics context is recreated
// ("event_renderer_recreated") the program is built again with the current values.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/nodes/sprite.h"

namespace engine {
class NamedListener;
class Texture;
}  // namespace engine

namespace velmrt {

extern const char* const kBlurFragmentShader;

class SpriteBlur : public engine::Sprite {
public:
    // The source sprite's whole texture; null without a sprite or texture.
    static SpriteBlur* create(engine::Sprite* source, float blurRadius, float sampleNum);
    static SpriteBlur* createWithTexture(engine::Texture* texture, float blurRadius, float sampleNum);
    // An image file with radius 0.
    static SpriteBlur* create(const std::string& file);

    bool initWithBlur(engine::Texture* texture, engine::Rect rect, float blurRadius, float sampleNum);

    void setBlurRadius(float radius);
    void setBlurSampleNum(float samples);
    float getBlurRadius() const { return blurRadius_; }
    float getBlurSampleNum() const { return sampleNum_; }

    // What the fragment program computes for the texel (x, y), before the vertex colour; texels
    // outside the texture repeat its edge. For checks and software captures.
    static engine::Color4B blurredTexel(const engine::Texture& texture, int x, int y, float blurRadius,
                                        float sampleNum);

private:
    void buildProgram();
    void applyUniforms();

    float blurRadius_ = 0;
    float sampleNum_ = 0;
};

}  // namespace velmrt
