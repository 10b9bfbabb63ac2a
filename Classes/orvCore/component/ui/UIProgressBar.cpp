/*
 * Shows a percent with two layered parts: a base that jumps to the new value and a track that
 * slides to it frame by frame. init fills either the pair of loading bars or the pair of radial
 * timers, and the other pair stays null, so the setters address both kinds and skip what is
 * absent. setPercent records where the slide starts and how many frames it has, and update counts
 * those frames down. The track goes through showTrack, which keeps the stored and drawn values
 * equal.
 */
#include "orvCore/component/ui/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/sprite.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

// NaN and infinities become 0, because std::clamp would let a NaN through to the bars; 250 becomes
// 100.
float clampPercent(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 100.0f) : 0.0f;
}

// Gives null for an empty name or a picture that cannot be created, and init then leaves that part
// out.
engine::ProgressSprite* radialTimer(const std::string& image) {
    engine::Sprite* sprite = image.empty() ? nullptr : engine::Sprite::create(image);
    engine::ProgressSprite* timer = sprite ? engine::ProgressSprite::create(sprite) : nullptr;
    if (timer) timer->setType(engine::ProgressSprite::Type::Radial);
    return timer;
}

}  // namespace

bool UIProgressBar::init(const std::string& formName, const std::string& elementName,
                         const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    const UIManager* ui = UIManager::getInstance();
    const UIControlValues values(record);
    setUIElementName(formName, elementName);
    setUIZOrder(ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_ZORDER));
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    setContentSize(rect.size);
    setPosition(Tools::ConvertPointFromGL({rect.midX(), rect.midY()}));
    setHomePosition(position());
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));

    timerMode_ = values.getInt(9) == 1;
    trackLength_ = values.getInt(12);
    const std::string& trackImage = values.getString(10);
    if (timerMode_) {
        if (engine::ProgressSprite* timer = radialTimer(values.getString(3))) {
            add(timer, 0);
            baseTimer_ = timer;
        }
        if (engine::ProgressSprite* timer = radialTimer(trackImage)) {
            // A z-order below the base's 0 keeps the track behind it, so the track shows where it
            // reaches beyond the base, as after a drop in percent.
            add(timer, -1);
            trackTimer_ = timer;
        }
    } else {
        if (LoadingBarExtend* bar = LoadingBarExtend::create(values.getString(3), 0)) {
            add(bar, 0);
            baseBar_ = bar;
        }
        if (!trackImage.empty()) {
            if (LoadingBarExtend* bar = LoadingBarExtend::create(trackImage, 0)) {
                add(bar, -1);
                trackBar_ = bar;
            }
        }
    }
    startUpdates();
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

void UIProgressBar::setPercent(float percent, bool immediate) {
    percent_ = clampPercent(percent);
    if (LoadingBarExtend* bar = baseBar_.get()) bar->setPercent(percent_);
    if (engine::ProgressSprite* timer = baseTimer_.get()) timer->setPercentage(percent_);
    // A length of 0 or less has no slide to run, so the track jumps as if immediate. Clearing the
    // frame count also stops a slide still under way.
    if (immediate || trackLength_ <= 0) {
        framesLeft_ = 0;
        showTrack(percent_);
        return;
    }
    // The slide starts from what the track shows now, not from the last target. A call in
    // mid-slide therefore causes no jump, but it gets the full number of frames again.
    trackFrom_ = trackPercent_;
    framesLeft_ = trackLength_;
}

void UIProgressBar::showTrack(float percent) {
    trackPercent_ = clampPercent(percent);
    if (LoadingBarExtend* bar = trackBar_.get()) bar->setPercent(trackPercent_);
    if (engine::ProgressSprite* timer = trackTimer_.get()) timer->setPercentage(trackPercent_);
}

void UIProgressBar::update(float) {
    if (updateCallback_) {
        // The callback may release this bar or set another callback. The extra reference keeps the
        // bar alive until the update ends, and the copy keeps the running function alive.
        engine::Ptr<UIBase> keep(this);
        const UpdateCallback callback = updateCallback_;
        callback(this);
    }
    if (framesLeft_ <= 0 || trackLength_ <= 0) return;
    --framesLeft_;
    // Linear from trackFrom_ to percent_: going from 80 to 50 over 10 frames, the first frame
    // leaves 9 and shows 50 + 30 * 9 / 10 = 77. The last leaves 0 and lands exactly on 50.
    showTrack(percent_ + (trackFrom_ - percent_) * static_cast<float>(framesLeft_) / trackLength_);
}

void UIProgressBar::setDirection(int direction) {
    if (LoadingBarExtend* bar = baseBar_.get()) bar->setDirection(direction);
    if (LoadingBarExtend* bar = trackBar_.get()) bar->setDirection(direction);
    // Bars receive the direction number itself, while a timer knows only two ways round, so every
    // nonzero value reverses it.
    if (engine::ProgressSprite* timer = baseTimer_.get()) timer->setReverseDirection(direction != 0);
    if (engine::ProgressSprite* timer = trackTimer_.get()) timer->setReverseDirection(direction != 0);
}

void UIProgressBar::setCapInsets(const engine::Rect& insets) {
    for (LoadingBarExtend* bar : {baseBar_.get(), trackBar_.get()}) {
        if (bar) bar->setCapInsets(insets);
    }
}

void UIProgressBar::setScale9Enabled(bool enabled) {
    for (LoadingBarExtend* bar : {baseBar_.get(), trackBar_.get()}) {
        if (bar) bar->setScale9Enabled(enabled);
    }
}

engine::Node* UIProgressBar::getBaseBar() const {
    return timerMode_ ? static_cast<engine::Node*>(baseTimer_.get()) : baseBar_.get();
}

engine::Node* UIProgressBar::getTrackBar() const {
    return timerMode_ ? static_cast<engine::Node*>(trackTimer_.get()) : trackBar_.get();
}

void UIProgressBar::setBaseLoadingBarTexture(const std::string& file) {
    if (LoadingBarExtend* bar = baseBar_.get()) bar->loadTexture(file);
}

void UIProgressBar::setTrackLoadingBarTexture(const std::string& file) {
    if (LoadingBarExtend* bar = trackBar_.get()) bar->loadTexture(file);
}

void UIProgressBar::resetBarSize(engine::Size size) {
    for (engine::ProgressSprite* timer : {baseTimer_.get(), trackTimer_.get()}) {
        if (!timer || !timer->sprite()) continue;
        const engine::Size picture = timer->sprite()->contentSize();
        // Timers are stretched by scale: an 80 x 40 picture asked to be 160 x 40 gets scales 2 and
        // 1. A picture without width or height is skipped to avoid dividing by zero.
        if (picture.width > 0 && picture.height > 0)
            timer->setScale(size.width / picture.width, size.height / picture.height);
    }
    for (LoadingBarExtend* bar : {baseBar_.get(), trackBar_.get()}) {
        if (!bar) continue;
        // Nine-slice drawing is on and fitting to the picture's size is off before the size is
        // set, so that the bar takes the given size.
        bar->setScale9Enabled(true);
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize(size);
    }
}

}  // namespace cc
