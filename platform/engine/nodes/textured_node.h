// Interfaces that several drawing nodes share: a texture with a blend function (sprites, particle
// emitters, trails) and start/stop playback (particle emitters and other players).
#pragma once

#include "engine/core/draw.h"

namespace engine {

class Texture;

class TexturedNode {
public:
    virtual ~TexturedNode() = default;
    virtual Texture* texture() const = 0;
    virtual void setTexture(Texture* texture) = 0;
    virtual Blend blend() const = 0;
    virtual void setBlend(Blend blend) = 0;
};

class Playable {
public:
    virtual ~Playable() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// The default blend for a texture: premultiplied alpha, or straight alpha for textures without it.
Blend defaultBlendFor(const Texture* texture);

}  // namespace engine
