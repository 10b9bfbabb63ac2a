// Panel: a widget that arranges its widget children and may draw a background and clip them.
//
// Layouts. Absolute leaves children where they are. Vertical stacks the widget children (in child
// order) from the top down, horizontal from the left to the right; each child's layout parameter
// gives its margins and its gravity across the flow (default: left, or top). Non-widget children
// and renderers are left alone. A linear layout runs before every visit and at forceDoLayout().
//
// Background: a solid colour or a two-colour gradient (recorded as one "color" or "gradient"
// command before the children), and an image stretched over the panel under every child (a sprite,
// or a nine-slice with cap insets).
//
// Clipping. With clipping on, the children are recorded between "clip-begin" (text "stencil" or
// "scissor") and "clip-end", and widgets inside are hit only where they lie within the panel.
// A panel's anchor is its bottom-left corner.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "engine/widgets/widget.h"

namespace engine::ui {

enum class PanelLayout { Absolute, Vertical, Horizontal };
enum class BackgroundColorType { None, Solid, Gradient };
enum class ClippingType { Stencil, Scissor };

class Panel : public Widget {
public:
    static Panel* create();
    bool init() override;

    // --- Layout ---
    void setLayoutType(PanelLayout type);
    PanelLayout layoutType() const { return layoutType_; }
    // Lays the children out now.
    void forceDoLayout() { doLayout(); }
    virtual void doLayout();

    // --- Background ---
    void setBackgroundColorType(BackgroundColorType type) { colorType_ = type; }
    BackgroundColorType backgroundColorType() const { return colorType_; }
    void setBackgroundColor(Color3B color) { color_ = color; }
    void setBackgroundColor(Color3B start, Color3B end) {
        gradientStart_ = start;
        gradientEnd_ = end;
    }
    Color3B backgroundColor() const { return color_; }
    Color3B backgroundStartColor() const { return gradientStart_; }
    Color3B backgroundEndColor() const { return gradientEnd_; }
    void setBackgroundColorOpacity(uint8_t opacity) { colorOpacity_ = opacity; }
    uint8_t backgroundColorOpacity() const { return colorOpacity_; }
    // Direction of the gradient (default straight down).
    void setBackgroundColorVector(Vec2 v) { gradientVector_ = v; }
    Vec2 backgroundColorVector() const { return gradientVector_; }

    // The image: false (logged, nothing shown) when the file or frame is missing.
    bool setBackgroundImage(const std::string& file, TextureResType type = TextureResType::Local);
    void removeBackgroundImage();
    const std::string& backgroundImageFile() const { return imageFile_; }
    void setBackgroundImageScale9Enabled(bool on);
    bool isBackgroundImageScale9Enabled() const { return imageScale9_; }
    void setBackgroundImageCapInsets(Rect insets);
    Rect backgroundImageCapInsets() const { return capInsets_; }
    void setBackgroundImageColor(Color3B color);
    void setBackgroundImageOpacity(uint8_t opacity);
    // The image's renderer (a Sprite, or a NineSlice in nine-slice mode), or null without an image.
    Node* backgroundImage() const;
    Size backgroundImageTextureSize() const { return imageTextureSize_; }

    // --- Clipping ---
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    void setClippingType(ClippingType type) { clippingType_ = type; }
    ClippingType clippingType() const { return clippingType_; }
    bool clipsChildren() const override { return clipping_; }

protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void prepareForVisit() override;
    void drawBackground(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;
    void adaptRenderers() override;
    const char* clippingKind() const override {
        return clippingType_ == ClippingType::Stencil ? "stencil" : "scissor";
    }

private:
    void layoutVertical();
    void layoutHorizontal();
    void placeImage();

    PanelLayout layoutType_ = PanelLayout::Absolute;
    BackgroundColorType colorType_ = BackgroundColorType::None;
    Color3B color_{255, 255, 255};
    Color3B gradientStart_{255, 255, 255};
    Color3B gradientEnd_{255, 255, 255};
    uint8_t colorOpacity_ = 255;
    Vec2 gradientVector_{0, -1};
    bool clipping_ = false;
    ClippingType clippingType_ = ClippingType::Stencil;
    std::string imageFile_;
    TextureResType imageType_ = TextureResType::Local;
    bool imageScale9_ = false;
    Rect capInsets_;
    Size imageTextureSize_;
    Sprite* imageSprite_ = nullptr;  // protected children, made with the first image
    NineSlice* imageNine_ = nullptr;
};

}  // namespace engine::ui
