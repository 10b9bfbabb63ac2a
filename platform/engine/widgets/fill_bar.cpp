/*
 * Shows a percentage of a picture through one of two renderers, a cropped sprite or a stretched
 * nine-slice. Both are created up front and loaded with the same picture, and switching modes only
 * changes which one is visible. Loading a picture, turning the bar or switching the mode runs
 * setupTexture, which sets anchors and flip, then the size and position, then the percent. The
 * uncropped texture rectangle and size are stored at load time, and the later steps work from
 * them.
 */
#include "engine/widgets/fill_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/services/log.h"
#include "engine/widgets/pictures.h"

namespace engine::ui {

FillBar* FillBar::create() {
    return engine::create<FillBar>();
}

FillBar* FillBar::create(const std::string& file, float percent) {
    return create(file, TextureResType::Local, percent);
}

FillBar* FillBar::create(const std::string& file, TextureResType type, float percent) {
    FillBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(file, type);
    bar->setPercent(percent);
    return bar;
}

bool FillBar::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    // Both renderers must exist by now, or init reports failure.
    return sprite_ && nineSlice_;
}

void FillBar::initRenderer() {
    sprite_ = Sprite::create();
    nineSlice_ = NineSlice::create();
    if (!sprite_ || !nineSlice_) return;
    sprite_->setName("bar");
    nineSlice_->setName("bar");
    addProtectedChild(sprite_, -1);
    addProtectedChild(nineSlice_, -1);
    showActiveRenderer();
}

Node* FillBar::barRenderer() const {
    return scale9_ ? static_cast<Node*>(nineSlice_) : static_cast<Node*>(sprite_);
}

void FillBar::showActiveRenderer() {
    sprite_->setVisible(!scale9_ && hasTexture_);
    nineSlice_->setVisible(scale9_ && hasTexture_);
}

bool FillBar::loadTexture(const std::string& file, TextureResType type) {
    const bool spriteOk = loadPicture(sprite_, file, type);
    // The sprite's load decides the result. Returning here leaves the stored name, type and sizes
    // describing the previous picture.
    if (!spriteOk) return false;
    loadPicture(nineSlice_, file, type);
    textureFile_ = file;
    resType_ = type;
    hasTexture_ = !file.empty();
    // Read straight after the load, before setupTexture crops the sprite. Taking the rectangle
    // from a cropped sprite would make every later percentage a fraction of a fraction.
    textureRect_ = hasTexture_ ? sprite_->textureRect() : Rect{};
    textureSize_ = hasTexture_ ? sprite_->contentSize() : Size{};
    setupTexture();
    return true;
}

bool FillBar::loadTexture(SheetFrame* frame) {
    if (!frame || !sprite_->setFrame(frame)) {
        log::tagged("engine", log::Level::Warn, "widget: no frame for the bar");
        return false;
    }
    nineSlice_->setFrame(frame);
    textureFile_ = frame->name();
    resType_ = TextureResType::Plist;
    hasTexture_ = true;
    textureRect_ = sprite_->textureRect();
    textureSize_ = sprite_->contentSize();
    setupTexture();
    return true;
}

void FillBar::setupTexture() {
    nineSlice_->setCapInsets(capInsets_);
    showActiveRenderer();
    // The anchor sits on the edge the bar fills from, so a change of width moves only the opposite
    // edge.
    const Vec2 anchor = direction_ == FillDirection::Left ? Vec2{0, 0.5f} : Vec2{1, 0.5f};
    sprite_->setAnchor(anchor);
    nineSlice_->setAnchor(anchor);
    sprite_->setFlippedX(direction_ == FillDirection::Right);
    updateContentSizeFromRenderer();
    barRendererScaleChangedWithSize();
    updateProgressBar();
}

void FillBar::setDirection(FillDirection direction) {
    if (direction == direction_) return;
    direction_ = direction;
    setupTexture();
}

void FillBar::setPercent(float percent) {
    // NaN would pass through the clamp. Infinities are caught here too, so positive infinity gives
    // an empty bar and not a full one.
    if (!std::isfinite(percent)) percent = 0;
    percent = std::clamp(percent, 0.f, 100.f);
    if (percent == percent_) return;
    percent_ = percent;
    // With no length yet the value is only stored; setupTexture applies it once a picture is
    // loaded.
    if (totalLength_ > 0) updateProgressBar();
}

void FillBar::setScale9Enabled(bool on) {
    if (on == scale9_) return;
    scale9_ = on;
    setupTexture();
}

void FillBar::setCapInsets(Rect insets) {
    capInsets_ = insets;
    // In plain mode the insets are only remembered, and setupTexture hands them over when
    // nine-slice mode is turned on.
    if (scale9_) nineSlice_->setCapInsets(insets);
}

void FillBar::onSizeChanged() {
    Widget::onSizeChanged();
    // A size change can arrive while the renderers don't exist yet.
    if (sprite_) barRendererScaleChangedWithSize();
}

void FillBar::adaptRenderers() {
    barRendererScaleChangedWithSize();
}

void FillBar::barRendererScaleChangedWithSize() {
    const Size size = contentSize();
    if (isIgnoreContentAdaptWithSize()) {
        totalLength_ = textureSize_.width;
        sprite_->setScale(1);
    } else {
        totalLength_ = size.width;
        // The size test avoids dividing by zero without a picture. A 150 x 20 picture in a 300 x
        // 40 bar gets a scale of 2 both ways.
        if (!scale9_ && textureSize_.width > 0 && textureSize_.height > 0)
            sprite_->setScale(size.width / textureSize_.width, size.height / textureSize_.height);
    }
    const float x = direction_ == FillDirection::Left ? 0 : totalLength_;
    sprite_->setPosition({x, size.height / 2});
    nineSlice_->setPosition({x, size.height / 2});
    updateProgressBar();
}

void FillBar::updateProgressBar() {
    if (!hasTexture_) return;
    const float p = percent_ / 100;
    if (scale9_) {
        const float height = isIgnoreContentAdaptWithSize() ? textureSize_.height : contentSize().height;
        // A total length of 300 at 40 percent gives a nine-slice 120 wide.
        nineSlice_->setPreferredSize({totalLength_ * p, height});
    } else {
        // A rectangle 200 wide at 25 percent is cropped to 50, measured from the unchanged origin.
        sprite_->setTextureRect(
            Rect(textureRect_.origin, Size(textureRect_.size.width * p, textureRect_.size.height)));
    }
}

Widget* FillBar::createCloneInstance() {
    return FillBar::create();
}

void FillBar::copySpecialProperties(Widget* model) {
    auto* bar = dynamic_cast<FillBar*>(model);
    if (!bar) return;
    // Mode, insets and direction are copied before the picture because loadTexture runs
    // setupTexture, which reads all three.
    scale9_ = bar->scale9_;
    capInsets_ = bar->capInsets_;
    direction_ = bar->direction_;
    if (bar->hasTexture_) loadTexture(bar->textureFile_, bar->resType_);
    // The value lies outside 0 to 100, so setPercent can't mistake the copied percent for the
    // stored one and return early.
    percent_ = -1;  // forces the update
    setPercent(bar->percent_);
}

}  // namespace engine::ui
