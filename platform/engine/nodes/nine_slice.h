// NineSlice: a picture cut into a 3 x 3 grid by cap insets and stretched to a preferred size: the
// corners keep their size, the edges stretch along one axis, the centre along both.
//
// Cap insets are the centre rectangle of the picture (origin top left, in points of the picture);
// an empty rectangle means the middle third. The per-side insets read and write the same rectangle
// (left = x, top = y, right = width - x - w, bottom = height - y - h). Insets are clamped to the
// picture. The preferred size is the content size (the picture's size until set); when it is below
// the caps, the caps shrink in proportion and the centre vanishes.
//
// Drawing records one "nine-slice" command with 9 quads (1 when slicing is off). A missing file or
// frame gives null from the factories; setFrame() with a missing one answers false and keeps the
// picture.
#pragma once

#include <array>
#include <string>

#include "engine/core/node.h"
#include "engine/media/sheet_frame.h"
#include "engine/nodes/shader.h"
#include "engine/nodes/textured_node.h"

namespace engine {

class NineSlice : public Node, public TexturedNode {
public:
    enum class Rendering { Simple, Sliced };

    static NineSlice* create();
    static NineSlice* create(const std::string& file, Rect capInsets = {});
    static NineSlice* create(const std::string& file, Rect rect, Rect capInsets);
    static NineSlice* withFrame(SheetFrame* frame, Rect capInsets = {});
    static NineSlice* withFrameName(const std::string& name, Rect capInsets = {});

    bool init() override;
    bool initWithFrame(SheetFrame* frame, Rect capInsets);

    // --- Picture ---
    SheetFrame* frame() const { return frame_.get(); }
    // False (picture kept) for null or a missing name; the insets stay unless given.
    bool setFrame(SheetFrame* frame);
    bool setFrame(SheetFrame* frame, Rect capInsets);
    bool setFrame(const std::string& name);
    bool setFile(const std::string& file);
    Texture* texture() const override;
    void setTexture(Texture* texture) override;
    Blend blend() const override { return blend_; }
    void setBlend(Blend blend) override { blend_ = blend; }
    // The picture's size (its rectangle on the texture).
    Size originalSize() const;

    // --- Slicing ---
    Rect capInsets() const { return insets_; }
    void setCapInsets(Rect insets);
    float insetLeft() const;
    float insetTop() const;
    float insetRight() const;
    float insetBottom() const;
    void setInsetLeft(float v);
    void setInsetTop(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);
    Size preferredSize() const { return contentSize(); }
    void setPreferredSize(Size size) { setContentSize(size); }
    void setContentSize(Size size) override;
    bool isScale9Enabled() const { return rendering_ == Rendering::Sliced; }
    void setScale9Enabled(bool on) { rendering_ = on ? Rendering::Sliced : Rendering::Simple; }
    Rendering rendering() const { return rendering_; }
    void setRendering(Rendering rendering) { rendering_ = rendering; }
    // Null means the standard textured program (drawn with the command's shader).
    ShaderState* shaderState() const { return shaderState_.get(); }
    void setShaderState(ShaderState* state) { shaderState_ = state; }

    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedX(bool on) { flipX_ = on; }
    void setFlippedY(bool on) { flipY_ = on; }

    // The nine parts in the order top left, top, top right, left, centre, right, bottom left,
    // bottom, bottom right: where each lies on the texture (points, origin top left) and where it is
    // drawn in node space (y up). Empty parts have zero size.
    std::array<Rect, 9> sourceRects() const;
    std::array<Rect, 9> destinationRects() const;

    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

private:
    // Column widths and row heights of the source (left, centre, right / top, centre, bottom).
    void sourceSplit(float cols[3], float rows[3]) const;

    Ptr<SheetFrame> frame_;
    Rect insets_;
    Blend blend_ = Blend::premultiplied();
    Rendering rendering_ = Rendering::Sliced;
    bool flipX_ = false;
    bool flipY_ = false;
    bool sized_ = false;  // a preferred size was set
    Ptr<ShaderState> shaderState_;
};

}  // namespace engine
