/*
 * Shows a rectangle of a texture as one quad, taken from an image file, a texture or a sheet
 * frame. These sources meet in setTexture and setTextureRect, which settle blend, opacity mode,
 * rectangle and content size. Changes to picture, size, flip, colour or opacity only mark the quad
 * dirty; quad() or draw() rebuilds it when needed. A frame assigned to the sprite is remembered
 * until the texture or rectangle changes, and one is built on request when none is held.
 */
#include "engine/nodes/sprite.h"

#include "engine/media/texture_store.h"
#include "engine/services/log.h"

namespace engine {

// No texture counts as premultiplied, the same choice setTexture makes for the opacity mode.
Blend defaultBlendFor(const Texture* texture) {
    return (!texture || texture->hasPremultipliedAlpha()) ? Blend::premultiplied()
                                                          : Blend::nonPremultiplied();
}

Sprite* Sprite::create() {
    return make<Sprite>([](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return make<Sprite>([&](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, Rect rect) {
    return make<Sprite>([&](Sprite& s) { return s.initWithFile(file, rect); });
}

Sprite* Sprite::withTexture(Texture* texture) {
    return make<Sprite>([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::withTexture(Texture* texture, Rect rect, bool rotated) {
    return make<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::withFrame(SheetFrame* frame) {
    return make<Sprite>([&](Sprite& s) { return s.initWithFrame(frame); });
}

Sprite* Sprite::withFrameName(const std::string& name) {
    return make<Sprite>([&](Sprite& s) { return s.initWithFrameName(name); });
}

bool Sprite::init() {
    setAnchor({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // An empty name skips the store and takes the same failure path as an image that does not
    // load.
    Texture* texture = file.empty() ? nullptr : TextureStore::current().load(file);
    if (!texture) {
        log::tagged("engine", log::Level::Warn, "sprite: image \"%s\" does not load", file.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, Rect rect) {
    Texture* texture = file.empty() ? nullptr : TextureStore::current().load(file);
    if (!texture) {
        log::tagged("engine", log::Level::Warn, "sprite: image \"%s\" does not load", file.c_str());
        return false;
    }
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) {
        log::tagged("engine", log::Level::Warn, "sprite: no texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2{}, texture->contentSize()));
}

bool Sprite::initWithTexture(Texture* texture, Rect rect, bool rotated) {
    if (!texture) {
        log::tagged("engine", log::Level::Warn, "sprite: no texture");
        return false;
    }
    if (!init()) return false;
    // The texture goes first: on a sprite without a picture it selects the full area, which the
    // next call replaces with the wanted rectangle.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFrame(SheetFrame* frame) {
    if (!frame) {
        log::tagged("engine", log::Level::Warn, "sprite: no frame");
        return false;
    }
    if (!init()) return false;
    // A frame without a texture still fails here, after the anchor has been set.
    return setFrame(frame);
}

bool Sprite::initWithFrameName(const std::string& name) {
    SheetFrame* frame = SheetFrameStore::current().get(name);
    if (!frame) return false;  // the store logs the missing name
    return initWithFrame(frame);
}

void Sprite::setTexture(Texture* texture) {
    if (texture == texture_.get()) return;
    // Read before the assignment below, because only a sprite that had no texture may take its
    // size from the new one.
    const bool hadNone = !texture_;
    texture_ = texture;
    frame_ = nullptr;
    blend_ = defaultBlendFor(texture);
    Node::setOpacityModifiesColor(!texture || texture->hasPremultipliedAlpha());
    // A sprite that already has a rectangle keeps it, so textures of the same layout can be
    // swapped without changing the size.
    if (hadNone && texture && rect_.size.width <= 0 && rect_.size.height <= 0) {
        setTextureRect(Rect(Vec2{}, texture->contentSize()));
    }
    markQuadDirty();
}

bool Sprite::setTexture(const std::string& file) {
    Texture* texture = file.empty() ? nullptr : TextureStore::current().load(file);
    if (!texture) {
        log::tagged("engine", log::Level::Warn, "sprite: image \"%s\" does not load", file.c_str());
        return false;
    }
    setTexture(texture);
    // Needed because the pointer overload keeps the old rectangle when a texture was already
    // shown.
    setTextureRect(Rect(Vec2{}, texture->contentSize()));
    return true;
}

void Sprite::setTextureRect(Rect rect) {
    setTextureRect(rect, false, rect.size);
}

// The untrimmed size becomes the content size, so a trimmed picture takes the same room as the
// full one. Offset and frame are reset because they belong to the previous picture; setFrame puts
// its own back afterwards.
void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = {};
    frame_ = nullptr;
    setContentSize(untrimmedSize);
    markQuadDirty();
}

bool Sprite::setFrame(SheetFrame* frame) {
    if (!frame || !frame->texture()) {
        log::tagged("engine", log::Level::Warn, "sprite \"%s\": no frame to show", name().c_str());
        return false;
    }
    // The setters below clear frame_, which may hold the last reference to this very frame.
    Ptr<SheetFrame> keep(frame);
    setTexture(frame->texture());
    setTextureRect(frame->rect(), frame->isRotated(), frame->originalSize());
    // Must come after setTextureRect, which zeroes the offset and forgets the frame. The quad is
    // still marked dirty from that call, so the new offset is used at the next rebuild.
    offset_ = frame->offset();
    frame_ = frame;
    return true;
}

bool Sprite::setFrame(const std::string& name) {
    SheetFrame* frame = SheetFrameStore::current().get(name);
    if (!frame) return false;  // the store logs the missing name; the picture stays
    return setFrame(frame);
}

// Without a stored frame, one is made from the current texture, rectangle, rotation, offset and
// content size, then kept. Later calls return the same object until a setter drops it.
SheetFrame* Sprite::frame() {
    if (frame_) return frame_.get();
    if (!texture_) return nullptr;
    frame_ = SheetFrame::create(texture_.get(), rect_, rotated_, offset_, contentSize());
    return frame_.get();
}

// Compares what is shown rather than the pointer, so a different frame object with the same
// texture, rectangle, offset and rotation also matches.
bool Sprite::isFrameDisplayed(const SheetFrame* frame) const {
    if (!frame || !texture_) return false;
    return frame->texture() == texture_.get() && frame->rect() == rect_ && frame->offset() == offset_ &&
           frame->isRotated() == rotated_;
}

void Sprite::setFlippedX(bool flipped) {
    if (flipX_ == flipped) return;
    flipX_ = flipped;
    markQuadDirty();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipY_ == flipped) return;
    flipY_ = flipped;
    markQuadDirty();
}

void Sprite::setContentSize(Size size) {
    Node::setContentSize(size);
    markQuadDirty();  // the picture is centred in the content
}

void Sprite::setOpacityModifiesColor(bool on) {
    Node::setOpacityModifiesColor(on);
    markQuadDirty();
}

// The vertices carry the displayed opacity, so a fade passed down from the parent must rebuild
// them; the displayed colour below works the same way.
void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    markQuadDirty();
}

void Sprite::updateDisplayedColor(Color3B parentColor) {
    Node::updateDisplayedColor(parentColor);
    markQuadDirty();
}

Counted* Sprite::displayedFrame() const {
    // The cast is needed because frame() may create and store a frame.
    return const_cast<Sprite*>(this)->frame();
}

void Sprite::showFrame(Counted* frame) {
    // An object that is neither null nor a SheetFrame is ignored, and the picture stays.
    if (auto* sheetFrame = dynamic_cast<SheetFrame*>(frame)) {
        setFrame(sheetFrame);
    } else if (!frame) {
        // Back to no picture (an animation restoring a sprite that had none).
        texture_ = nullptr;
        frame_ = nullptr;
        // With an empty rectangle, the next setTexture takes the full size of its texture again.
        // The content size is left as it was.
        rect_ = {};
        markQuadDirty();
    }
}

const Quad& Sprite::quad() {
    if (quadDirty_) updateQuad();
    return quad_;
}

void Sprite::updateQuad() {
    quadDirty_ = false;
    const Size content = contentSize();
    const Size picture = rect_.size;
    // The picture's bottom-left corner inside the content: centred, moved by the (flipped) offset.
    const float ox = (flipX_ ? -offset_.x : offset_.x) + (content.width - picture.width) / 2;
    // With content 100 x 80, picture 60 x 40 and offset (5, -3), the corner is at (25, 17).
    // Flipping on x mirrors the offset too and moves it to (15, 17).
    const float oy = (flipY_ ? -offset_.y : offset_.y) + (content.height - picture.height) / 2;
    const float x1 = ox, y1 = oy, x2 = ox + picture.width, y2 = oy + picture.height;
    quad_.bl.x = x1, quad_.bl.y = y1;
    quad_.br.x = x2, quad_.br.y = y1;
    quad_.tl.x = x1, quad_.tl.y = y2;
    quad_.tr.x = x2, quad_.tr.y = y2;

    // Colour: premultiplied textures take the opacity into the colour.
    const uint8_t a = displayedOpacity();
    Color3B c = displayedColor();
    // With opacity 128 a channel of 200 becomes 200 * 128 / 255 = 100, rounded down. Otherwise the
    // colour stays whole and opacity is carried by the alpha alone.
    if (opacityModifiesColor()) {
        c = {static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
             static_cast<uint8_t>(c.b * a / 255)};
    }
    for (QuadVertex* v : {&quad_.tl, &quad_.bl, &quad_.tr, &quad_.br}) {
        v->r = c.r, v->g = c.g, v->b = c.b, v->a = a;
    }

    // Texture coordinates, v growing downwards (image rows top to bottom).
    if (!texture_) return;
    const float tw = static_cast<float>(texture_->pixelsWide());
    const float th = static_cast<float>(texture_->pixelsHigh());
    // Guards the divisions below; positions and colours are already set by now.
    if (tw <= 0 || th <= 0) return;
    // A rotated frame lies on its side in the texture: its texture extent is height x width.
    const float rw = rotated_ ? rect_.size.height : rect_.size.width;
    const float rh = rotated_ ? rect_.size.width : rect_.size.height;
    // A rotated 60 x 40 picture at (10, 20) in a 200 x 100 texture covers 40 x 60 pixels there, so
    // u runs from 0.05 to 0.25 and v from 0.2 to 0.8.
    float left = rect_.origin.x / tw, right = (rect_.origin.x + rw) / tw;
    float top = rect_.origin.y / th, bottom = (rect_.origin.y + rh) / th;
    if (!rotated_) {
        // Swapping the coordinates mirrors the image while the corners keep their places.
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        quad_.bl.u = left, quad_.bl.v = bottom;
        quad_.br.u = right, quad_.br.v = bottom;
        quad_.tl.u = left, quad_.tl.v = top;
        quad_.tr.u = right, quad_.tr.v = top;
    } else {
        // Turned a quarter clockwise on the sheet: the picture's top edge runs down its right side.
        if (flipX_) std::swap(top, bottom);
        // The picture's vertical axis runs along u here, so a y flip swaps left and right, and the
        // x flip above swaps top and bottom.
        if (flipY_) std::swap(left, right);
        quad_.bl.u = left, quad_.bl.v = top;
        quad_.br.u = left, quad_.br.v = bottom;
        quad_.tl.u = right, quad_.tl.v = top;
        quad_.tr.u = right, quad_.tr.v = bottom;
    }
}

void Sprite::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (!hasPicture()) return;
    // Done before the recording check, so the quad is brought up to date even when no command is
    // recorded.
    if (quadDirty_) updateQuad();
    if (!recorder.isRecording()) return;
    DrawCommand c = makeCommand("sprite", world);
    c.textureId = texture_->id();
    c.blend = blend_;
    c.shader = shaderState_ ? shaderState_->shader() : nullptr;
    c.quadCount = 1;
    recorder.add(std::move(c));
}

}  // namespace engine
