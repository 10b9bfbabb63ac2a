// cc::LoadingBarExtend: the engine's loading bar extended to fill in four directions, plainly (by
// cropping its picture) or as a nine-slice picture:
//
//   cc::LoadingBarExtend* bar = cc::LoadingBarExtend::create("ui/bar.png", 30);
//   bar->setDirection(cc::LoadingBarExtend::DIR_BOTTOM_TO_TOP);   // 30 % from the bottom
//
// Directions: 0 fills from the left (picture anchored at (0, 0.5), placed at (0, h/2)), 1 from the
// right ((1, 0.5) at (length, h/2), mirrored), 2 from the top ((0.5, 1) at (w/2, length)), 3 from
// the bottom ((0.5, 0) at (w/2, 0), flipped). The length is the width for 0 and 1 and the height for
// 2 and 3; nine-slice bars are never flipped. The percent is clamped to 0..100 (not a number: 0).
#pragma once

#include <string>

#include "engine/widgets/fill_bar.h"

namespace cc {

class LoadingBarExtend : public engine::ui::FillBar {
public:
    enum Direction : int {
        DIR_LEFT_TO_RIGHT = 0,
        DIR_RIGHT_TO_LEFT = 1,
        DIR_TOP_TO_BOTTOM = 2,
        DIR_BOTTOM_TO_TOP = 3
    };

    static LoadingBarExtend* create();
    static LoadingBarExtend* create(const std::string& file, float percent = 0);
    static LoadingBarExtend* create(const std::string& file, engine::ui::TextureResType type,
                                    float percent = 0);
    bool init() override;

    // A change reloads the picture into the renderer, re-anchors, re-places and flips it and shows
    // the percent again.
    void setDirection(int direction);
    int getDirection() const { return direction4_; }

    // The bar picture's opacity (255 without a picture).
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const;

    // The bar's length along its direction.
    float getTotalLength() const { return totalLength_; }

protected:
    // Bar::create() with the picture loaded and the percent shown; null when the bar is not made.
    template <class Bar>
    static Bar* createLoaded(const std::string& file, engine::ui::TextureResType type, float percent) {
        Bar* bar = Bar::create();
        if (!bar) return nullptr;
        bar->loadTexture(file, type);
        bar->setPercent(percent);
        return bar;
    }

    void setupTexture() override;
    void updateProgressBar() override;
    void adaptRenderers() override;
    void onSizeChanged() override;
    engine::ui::Widget* createCloneInstance() override;
    void copySpecialProperties(engine::ui::Widget* model) override;
    // The length from the size, the plain picture scaled to the size, the picture placed.
    void resizeRenderer();

    int direction4_ = DIR_LEFT_TO_RIGHT;
};

}  // namespace cc
