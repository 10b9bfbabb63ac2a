// Sprite: a node showing a rectangle of a texture.
//
// Content size is the texture rectangle's size, or the original size of a trimmed sheet frame; the
// picture then sits at the frame's offset inside it. Sprites are anchored at their middle.
// Factories answer null for a missing file, texture or frame. setFrame() with a missing frame
// answers false and keeps the picture shown. The blend function follows the texture (premultiplied
// or straight alpha) whenever the texture changes; setBlend() overrides it until then.
//
// Drawing records one "sprite" command (texture id, blend, shader, displayed colour and opacity, one
// quad) when the sprite has a picture, nothing otherwise. quad() is the picture's quad in node space,
// refreshed on demand.
//
// Frame animations (act::frames) show their frames on sprites through act::FrameDisplay; the
// frames of a FrameAnimation are SheetFrame objects.
#pragma once

#include <string>

#include "engine/core/actions/frames.h"
#include "engine/core/node.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture.h"
#include "engine/nodes/gpu.h"
#include "engine/nodes/shader.h"
#include "engine/nodes/textured_node.h"

namespace engine {

class Sprite : public Node, public TexturedNode, public act::FrameDisplay {
public:
    // A sprite without a picture.
    static Sprite* create();
    // The whole texture of an image file, or a rectangle of it.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, Rect rect);
    static Sprite* withTexture(Texture* texture);
    static Sprite* withTexture(Texture* texture, Rect rect, bool rotated = false);
    static Sprite* withFrame(SheetFrame* frame);
    // The frame of that name in the current sheet-frame store.
    static Sprite* withFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, Rect rect);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, Rect rect, bool rotated = false);
    bool initWithFrame(SheetFrame* frame);
    bool initWithFrameName(const std::string& name);

    // --- Picture ---
    Texture* texture() const override { return texture_.get(); }
    // A new texture keeps the rectangle unless the sprite had none (then it takes the whole texture).
    void setTexture(Texture* texture) override;
    // Loads an image file and shows all of it; false (picture kept) when it does not load.
    bool setTexture(const std::string& file);
    Rect textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Shows a rectangle of the texture; the content size becomes the rectangle's size (or untrimmed).
    void setTextureRect(Rect rect);
    void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
    // Shows a frame: false (nothing changes) for null or a missing name.
    bool setFrame(SheetFrame* frame);
    bool setFrame(const std::string& name);
    // The frame shown (made from the texture and rectangle when the sprite was not given one); null
    // without a texture.
    SheetFrame* frame();
    bool isFrameDisplayed(const SheetFrame* frame) const;
    // Offset of the picture inside the content (trimmed frames), before flips.
    Vec2 frameOffset() const { return offset_; }
    bool hasPicture() const { return texture_ && rect_.size.width > 0 && rect_.size.height > 0; }

    // --- Look ---
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    Blend blend() const override { return blend_; }
    void setBlend(Blend blend) override { blend_ = blend; }
    // Null means the standard textured program.
    ShaderState* shaderState() const { return shaderState_.get(); }
    void setShaderState(ShaderState* state) { shaderState_ = state; }
    void setOpacityModifiesColor(bool on) override;
    void setContentSize(Size size) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(Color3B parentColor) override;

    // The picture's quad in node space (corners, vertex colour, texture coordinates).
    const Quad& quad();

    // --- Frame animations ---
    Counted* displayedFrame() const override;
    void showFrame(Counted* frame) override;

    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

protected:
    // new + an init function + autorelease, null when the init fails; for factories of subclasses.
    template <class S, class F>
    static S* make(F&& initialise) {
        S* sprite = new (std::nothrow) S();
        if (!sprite) return nullptr;
        if (!initialise(*sprite)) {
            sprite->release();
            return nullptr;
        }
        sprite->autorelease();
        return sprite;
    }
    void markQuadDirty() { quadDirty_ = true; }

private:
    void updateQuad();

    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Ptr<SheetFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    Blend blend_ = Blend::premultiplied();
    Ptr<ShaderState> shaderState_;
    Quad quad_;
    bool quadDirty_ = true;
};

}  // namespace engine
