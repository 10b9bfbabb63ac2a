/*
 * Builds nine-slice nodes and computes the geometry of their nine parts. The factories turn a
 * file, a frame or a frame name into a SheetFrame and pass it through initWithFrame() to
 * setFrame(), which stores it, then fits the cap insets to it. Both rectangle arrays start from
 * sourceSplit(), so part i of sourceRects() belongs to part i of destinationRects(). Insets are
 * clamped against the current picture, so the frame has to be in place before they are set.
 */
#include "engine/nodes/nine_slice.h"

#include <algorithm>
#include <cmath>

#include "engine/media/texture_store.h"
#include "engine/services/log.h"

namespace engine {
namespace {

// Gives the node back autoreleased, so a caller that wants to keep it must retain it or add it to
// a parent. When initialise answers false the node is released here and the caller gets null.
template <class F>
NineSlice* make(F&& initialise) {
    auto* node = new (std::nothrow) NineSlice();
    if (!node) return nullptr;
    if (!initialise(*node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// A null rect takes the whole texture. The null returned for an image that does not load travels
// through initWithFrame(), which refuses it, and so becomes a null node in the factories.
SheetFrame* frameOfFile(const std::string& file, const Rect* rect) {
    Texture* texture = file.empty() ? nullptr : TextureStore::current().load(file);
    if (!texture) {
        log::tagged("engine", log::Level::Warn, "nine-slice: image \"%s\" does not load", file.c_str());
        return nullptr;
    }
    return SheetFrame::create(texture, rect ? *rect : Rect(Vec2{}, texture->contentSize()));
}

float finiteOr0(float v) {
    return std::isfinite(v) ? v : 0;
}

// Splits a length into (start cap, middle, end cap) for a target length.
void stretch(float capA, float capB, float target, float out[3]) {
    if (target <= 0) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const float caps = capA + capB;
    // Too short for both caps: they share the target in proportion. Caps of 10 and 30 in a target
    // of 20 become 5, 0, 15; in a target of 100 they stay 10 and 30 with a middle of 60.
    if (target < caps && caps > 0) {
        out[0] = capA * target / caps;
        out[1] = 0;
        out[2] = capB * target / caps;
        return;
    }
    out[0] = capA;
    out[1] = target - caps;
    out[2] = capB;
}

}  // namespace

NineSlice* NineSlice::create() {
    return make([](NineSlice& n) { return n.init(); });
}

NineSlice* NineSlice::create(const std::string& file, Rect capInsets) {
    return make([&](NineSlice& n) { return n.initWithFrame(frameOfFile(file, nullptr), capInsets); });
}

NineSlice* NineSlice::create(const std::string& file, Rect rect, Rect capInsets) {
    return make([&](NineSlice& n) { return n.initWithFrame(frameOfFile(file, &rect), capInsets); });
}

NineSlice* NineSlice::withFrame(SheetFrame* frame, Rect capInsets) {
    return make([&](NineSlice& n) { return n.initWithFrame(frame, capInsets); });
}

NineSlice* NineSlice::withFrameName(const std::string& name, Rect capInsets) {
    SheetFrame* frame = SheetFrameStore::current().get(name);
    if (!frame) return nullptr;
    return withFrame(frame, capInsets);
}

bool NineSlice::init() {
    setAnchor({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool NineSlice::initWithFrame(SheetFrame* frame, Rect capInsets) {
    if (!frame) return false;
    if (!init()) return false;
    return setFrame(frame, capInsets);
}

bool NineSlice::setFrame(SheetFrame* frame) {
    // The kept insets are clamped again to the new picture, and the clamped values replace the old
    // ones.
    return setFrame(frame, insets_);
}

bool NineSlice::setFrame(SheetFrame* frame, Rect capInsets) {
    if (!frame || !frame->texture()) {
        log::tagged("engine", log::Level::Warn, "nine-slice \"%s\": no frame to show", name().c_str());
        return false;
    }
    const bool textureChanged = !frame_ || frame_->texture() != frame->texture();
    frame_ = frame;
    // The blend goes back to the default only when the texture differs, so a blend set by the
    // caller survives a change between frames of one sheet.
    if (textureChanged) blend_ = defaultBlendFor(frame->texture());
    // Must follow the assignment of frame_, because the clamping reads originalSize().
    setCapInsets(capInsets);
    // Calls the base version on purpose: the override would set sized_, and later frames would
    // then no longer bring their own size.
    if (!sized_) Node::setContentSize(originalSize());
    return true;
}

bool NineSlice::setFrame(const std::string& name) {
    SheetFrame* frame = SheetFrameStore::current().get(name);
    return frame && setFrame(frame);
}

bool NineSlice::setFile(const std::string& file) {
    SheetFrame* frame = frameOfFile(file, nullptr);
    return frame && setFrame(frame);
}

Texture* NineSlice::texture() const {
    return frame_ ? frame_->texture() : nullptr;
}

void NineSlice::setTexture(Texture* texture) {
    if (!texture) return;
    setFrame(SheetFrame::create(texture, Rect(Vec2{}, texture->contentSize())));
}

Size NineSlice::originalSize() const {
    return frame_ ? frame_->rect().size : Size{};
}

void NineSlice::setCapInsets(Rect insets) {
    insets = Rect(finiteOr0(insets.origin.x), finiteOr0(insets.origin.y), finiteOr0(insets.size.width),
                  finiteOr0(insets.size.height));
    const Size size = originalSize();
    if (insets.size.width <= 0 && insets.size.height <= 0 && insets.origin.x <= 0 && insets.origin.y <= 0) {
        // Stored empty rather than as numbers, so sourceSplit() works out the thirds from
        // whichever picture is current.
        insets_ = {};  // the middle third
        return;
    }
    // Clamp into the picture: the centre starts inside it and ends at its far edge at most.
    const float x = std::clamp(insets.origin.x, 0.f, size.width);
    // The origin is clamped before the extent, which keeps the upper bounds below from going
    // negative, as std::clamp needs. In a picture 90 wide, x = 80 with width 30 becomes x = 80
    // with width 10.
    const float y = std::clamp(insets.origin.y, 0.f, size.height);
    const float w = std::clamp(insets.size.width, 0.f, size.width - x);
    const float h = std::clamp(insets.size.height, 0.f, size.height - y);
    insets_ = Rect(x, y, w, h);
}

void NineSlice::sourceSplit(float cols[3], float rows[3]) const {
    const Size size = originalSize();
    Rect centre = insets_;
    if (centre == Rect{}) centre = Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    cols[0] = centre.origin.x;
    cols[1] = centre.size.width;
    cols[2] = std::max(0.f, size.width - centre.origin.x - centre.size.width);
    rows[0] = centre.origin.y;
    rows[1] = centre.size.height;
    rows[2] = std::max(0.f, size.height - centre.origin.y - centre.size.height);
}

// The four readers go through sourceSplit(), so with empty insets they report the thirds actually
// used: 30 on each side of a 90 x 90 picture.
float NineSlice::insetLeft() const {
    float c[3], r[3];
    sourceSplit(c, r);
    return c[0];
}
float NineSlice::insetTop() const {
    float c[3], r[3];
    sourceSplit(c, r);
    return r[0];
}
float NineSlice::insetRight() const {
    float c[3], r[3];
    sourceSplit(c, r);
    return c[2];
}
float NineSlice::insetBottom() const {
    float c[3], r[3];
    sourceSplit(c, r);
    return r[2];
}

// Each side setter holds the other three insets and lets the centre take up the change. With
// thirds of a 90 wide picture, a left of 10 gives a centre of 90 - 10 - 30 = 50. A left of 70
// would give -10, which clamps to 0 and leaves 20 on the right.
void NineSlice::setInsetLeft(float v) {
    const Size s = originalSize();
    setCapInsets(Rect(v, insetTop(), s.width - v - insetRight(), s.height - insetTop() - insetBottom()));
}
void NineSlice::setInsetTop(float v) {
    const Size s = originalSize();
    setCapInsets(Rect(insetLeft(), v, s.width - insetLeft() - insetRight(), s.height - v - insetBottom()));
}
void NineSlice::setInsetRight(float v) {
    const Size s = originalSize();
    setCapInsets(
        Rect(insetLeft(), insetTop(), s.width - insetLeft() - v, s.height - insetTop() - insetBottom()));
}
void NineSlice::setInsetBottom(float v) {
    const Size s = originalSize();
    setCapInsets(
        Rect(insetLeft(), insetTop(), s.width - insetLeft() - insetRight(), s.height - insetTop() - v));
}

void NineSlice::setContentSize(Size size) {
    // From now on setFrame() leaves the size alone.
    sized_ = true;
    Node::setContentSize({std::max(0.f, finiteOr0(size.width)), std::max(0.f, finiteOr0(size.height))});
}

std::array<Rect, 9> NineSlice::sourceRects() const {
    std::array<Rect, 9> out{};
    if (!frame_) return out;
    float cols[3], rows[3];
    sourceSplit(cols, rows);
    // The frame's origin shifts the parts to its place on a shared texture.
    const Vec2 o = frame_->rect().origin;
    float y = o.y;
    for (int r = 0; r < 3; ++r) {
        float x = o.x;
        for (int c = 0; c < 3; ++c) {
            out[r * 3 + c] = Rect(x, y, cols[c], rows[r]);
            x += cols[c];
        }
        y += rows[r];
    }
    return out;
}

std::array<Rect, 9> NineSlice::destinationRects() const {
    std::array<Rect, 9> out{};
    float cols[3], rows[3];
    sourceSplit(cols, rows);
    const Size target = contentSize();
    float w[3], h[3];
    stretch(cols[0], cols[2], target.width, w);
    stretch(rows[0], rows[2], target.height, h);
    // Rows go top to bottom, so the first row sits at the top of the node (y up).
    float top = target.height;
    for (int r = 0; r < 3; ++r) {
        float x = 0;
        for (int c = 0; c < 3; ++c) {
            // A rectangle starts at its lower edge, hence the subtraction. Row heights 10, 30, 10
            // in a target of 50 start at y = 40, 10 and 0.
            out[r * 3 + c] = Rect(x, top - h[r], w[c], h[r]);
            x += w[c];
        }
        top -= h[r];
    }
    return out;
}

void NineSlice::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (!frame_ || !recorder.isRecording()) return;
    DrawCommand c = makeCommand("nine-slice", world);
    c.textureId = frame_->texture()->id();
    c.blend = blend_;
    c.quadCount = rendering_ == Rendering::Sliced ? 9 : 1;
    c.shader = shaderState_ ? shaderState_->shader() : nullptr;
    recorder.add(std::move(c));
}

}  // namespace engine
