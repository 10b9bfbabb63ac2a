/*
 * Draws a progress bar that grows from any of four sides, with either a plain sprite or a
 * nine-slice picture. Work runs down a chain: setupTexture picks, anchors and flips the renderer,
 * resizeRenderer measures and places it, and updateProgressBar applies the percent. A change of
 * size enters the chain at resizeRenderer, because anchors and flips do not depend on size.
 */
#include "orvCore/component/ui/LoadingBarExtend.h"

namespace cc {
namespace {

bool alongWidth(int direction) {
    return direction == LoadingBarExtend::DIR_LEFT_TO_RIGHT ||
           direction == LoadingBarExtend::DIR_RIGHT_TO_LEFT;
}

}  // namespace

LoadingBarExtend* LoadingBarExtend::create() {
    return engine::create<LoadingBarExtend>();
}

LoadingBarExtend* LoadingBarExtend::create(const std::string& file, float percent) {
    return create(file, engine::ui::TextureResType::Local, percent);
}

LoadingBarExtend* LoadingBarExtend::create(const std::string& file, engine::ui::TextureResType type,
                                           float percent) {
    return createLoaded<LoadingBarExtend>(file, type, percent);
}

bool LoadingBarExtend::init() {
    if (!FillBar::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void LoadingBarExtend::setDirection(int direction) {
    // An unchanged direction returns early, which spares a reload of the picture.
    if (direction == direction4_) return;
    direction4_ = direction;
    // The picture goes back into the renderer whole before it is anchored and cropped anew.
    if (hasTexture_) {
        loadTexture(textureFile_, resType_);
    } else {
        setupTexture();
    }
}

void LoadingBarExtend::setupTexture() {
    if (!sprite_ || !nineSlice_) return;
    nineSlice_->setCapInsets(capInsets_);
    // At most one of the two renderers is visible, and neither is without a texture.
    sprite_->setVisible(!scale9_ && hasTexture_);
    nineSlice_->setVisible(scale9_ && hasTexture_);
    engine::Vec2 anchor{0, 0.5f};
    switch (direction4_) {
        case DIR_RIGHT_TO_LEFT:
            anchor = {1, 0.5f};
            break;
        case DIR_TOP_TO_BOTTOM:
            anchor = {0.5f, 1};
            break;
        case DIR_BOTTOM_TO_TOP:
            anchor = {0.5f, 0};
            break;
        default:
            break;
    }
    sprite_->setAnchor(anchor);
    nineSlice_->setAnchor(anchor);
    // Cropping keeps the part at the picture's origin, so mirroring puts that edge on the side
    // where the bar starts.
    sprite_->setFlippedX(!scale9_ && direction4_ == DIR_RIGHT_TO_LEFT);
    sprite_->setFlippedY(!scale9_ && direction4_ == DIR_BOTTOM_TO_TOP);
    updateContentSizeFromRenderer();
    resizeRenderer();
}

void LoadingBarExtend::resizeRenderer() {
    if (!sprite_ || !nineSlice_) return;
    const engine::Size size = contentSize();
    // Set before the placement and the progress update below, which both read it.
    totalLength_ = alongWidth(direction4_) ? size.width : size.height;
    if (!scale9_) {
        const bool sized = textureSize_.width > 0 && textureSize_.height > 0;
        // The scale comes from the full texture, not the cropped part, so a crop shortens the bar
        // on screen. A texture without a size keeps scale 1, avoiding a division by zero.
        sprite_->setScale(sized ? size.width / textureSize_.width : 1,
                          sized ? size.height / textureSize_.height : 1);
    }
    engine::Vec2 at{0, size.height / 2};
    switch (direction4_) {
        case DIR_RIGHT_TO_LEFT:
            at = {totalLength_, size.height / 2};
            break;
        case DIR_TOP_TO_BOTTOM:
            at = {size.width / 2, totalLength_};
            break;
        case DIR_BOTTOM_TO_TOP:
            at = {size.width / 2, 0};
            break;
        default:
            break;
    }
    sprite_->setPosition(at);
    nineSlice_->setPosition(at);
    updateProgressBar();
}

void LoadingBarExtend::updateProgressBar() {
    if (!hasTexture_ || !sprite_ || !nineSlice_) return;
    const float p = percent_ / 100;
    const engine::Size size = contentSize();
    if (scale9_) {
        // The nine-slice picture is resized rather than cropped: at 30 percent of a length of 200
        // it becomes 60 long and keeps its full thickness.
        nineSlice_->setPreferredSize(alongWidth(direction4_) ? engine::Size(p * totalLength_, size.height)
                                                             : engine::Size(size.width, p * totalLength_));
        return;
    }
    engine::Size cropped = textureRect_.size;
    if (alongWidth(direction4_)) {
        // With a texture 200 wide on a bar 100 wide, 30 percent keeps 60 texture units, which the
        // scale of 0.5 shows as 30.
        cropped.width *= p;
    } else {
        cropped.height *= p;
    }
    sprite_->setTextureRect(engine::Rect(textureRect_.origin, cropped));
}

void LoadingBarExtend::adaptRenderers() {
    resizeRenderer();
}

void LoadingBarExtend::onSizeChanged() {
    Widget::onSizeChanged();
    resizeRenderer();
}

void LoadingBarExtend::setOpacity(uint8_t opacity) {
    // Both renderers get the value, so the hidden one already matches if it is shown later.
    if (sprite_) sprite_->setOpacity(opacity);
    if (nineSlice_) nineSlice_->setOpacity(opacity);
}

uint8_t LoadingBarExtend::getOpacity() const {
    if (!hasTexture_) return 255;
    const engine::Node* renderer = barRenderer();
    return renderer ? renderer->opacity() : 255;
}

engine::ui::Widget* LoadingBarExtend::createCloneInstance() {
    return LoadingBarExtend::create();
}

void LoadingBarExtend::copySpecialProperties(engine::ui::Widget* model) {
    FillBar::copySpecialProperties(model);
    // A new clone starts left to right, so a model with that direction changes nothing here; a
    // model of another class leaves the direction alone.
    if (auto* bar = dynamic_cast<LoadingBarExtend*>(model)) setDirection(bar->direction4_);
}

}  // namespace cc
