// cc::SpriteEx: the sprite that draws one part of a clip animation.
//
//   cc::SpriteEx* part = cc::SpriteEx::create();
//   part->setTextureWithCustomGLShader(texture, "");      // null: a 2 x 2 white texture
//
// It adds a texture setter that keeps or resets the sprite's program, and a visibility test for
// cameras other than the default one. The engine has only the default camera, which draws every
// sprite as the engine sprite does; checkVisibility serves the game cameras' view rectangles.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/nodes/sprite.h"

namespace cc {

class SpriteEx : public engine::Sprite {
public:
    static SpriteEx* create();

    // The key of the white texture that stands in for a null one.
    static constexpr const char* kWhiteTextureKey = "/orv_2x2_white_image";

    // An empty shader name gives the sprite the standard textured program; a name keeps the program
    // already set. A null texture becomes the 2 x 2 white texture. An unchanged texture is left.
    void setTextureWithCustomGLShader(engine::Texture* texture, const std::string& shaderName);

    // Whether a sprite of `size` under `transform` (its world transform) shows in a camera's view
    // rectangle: its centre, projected, lies inside the rectangle widened by the sprite's transformed
    // half extent on each side.
    static bool checkVisibility(const engine::Mat4& transform, engine::Size size, engine::Rect view);

    // The white texture, made on first use and kept in the texture store.
    static engine::Texture* whiteTexture();
};

}  // namespace cc
