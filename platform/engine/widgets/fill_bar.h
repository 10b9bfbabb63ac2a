// FillBar: a loading bar that shows a percentage of its picture, filling from the left or the right.
//
// Plain mode crops the picture: the sprite's texture rectangle keeps its origin and takes percent /
// 100 of the picture's width (flipped for right-to-left bars, so the visible part stays at the
// filling end). Nine-slice mode stretches the picture to (percent / 100 x total length, height)
// with its cap insets. The total length is the bar's width: the picture's width while the bar
// follows its picture's size (the default), else the size set (the plain sprite is then scaled).
//
// The internals are protected so that progress bars built on this one (other directions, other
// renderers) can reach the renderers, the texture facts, the total length and the percent.
#pragma once

#include <string>

#include "engine/media/sheet_frame.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "engine/widgets/widget.h"

namespace engine::ui {

enum class FillDirection { Left, Right };

class FillBar : public Widget {
public:
    static FillBar* create();
    static FillBar* create(const std::string& file, float percent = 0);
    static FillBar* create(const std::string& file, TextureResType type, float percent = 0);
    bool init() override;

    // False (logged, picture kept) when the file or frame is missing; an empty name clears it.
    bool loadTexture(const std::string& file, TextureResType type = TextureResType::Local);
    bool loadTexture(SheetFrame* frame);
    const std::string& textureFile() const { return textureFile_; }
    TextureResType textureResType() const { return resType_; }

    void setDirection(FillDirection direction);
    FillDirection direction() const { return direction_; }
    // Clamped to 0..100; setting the stored value again does nothing.
    virtual void setPercent(float percent);
    float percent() const { return percent_; }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Rect insets);
    Rect capInsets() const { return capInsets_; }

    // The renderer in use: the sprite (plain) or the nine-slice.
    Node* barRenderer() const;
    Size virtualRendererSize() const override { return textureSize_; }

protected:
    void initRenderer() override;
    void adaptRenderers() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    // Re-applies anchor, position and flip for the direction, then the percent.
    virtual void setupTexture();
    // Shows the percent on the renderer.
    virtual void updateProgressBar();
    // Sizes the renderer to the bar (the total length follows).
    void barRendererScaleChangedWithSize();

    Sprite* sprite_ = nullptr;        // plain renderer (a protected child)
    NineSlice* nineSlice_ = nullptr;  // nine-slice renderer (a protected child)
    std::string textureFile_;
    TextureResType resType_ = TextureResType::Local;
    bool hasTexture_ = false;
    Size textureSize_;
    Rect textureRect_;  // the picture's rectangle on its texture, before cropping
    float totalLength_ = 0;
    float percent_ = 100;
    FillDirection direction_ = FillDirection::Left;
    bool scale9_ = false;
    Rect capInsets_;

private:
    void showActiveRenderer();
};

}  // namespace engine::ui
