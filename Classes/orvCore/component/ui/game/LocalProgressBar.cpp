/*
 * Shows a percentage with a base part that jumps to it and an optional trailing part that slides
 * after it. init() builds either bars or radial timers, so the references of the other kind stay
 * null and the setters can try both. setPercent() moves the base part and records where the slide
 * starts and how many frames it has; update() then takes one step per frame. The parts are child
 * nodes held weakly, so each use checks for null.
 */
#include "orvCore/component/ui/game/LocalProgressBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/nodes/sprite.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {
namespace {

// Infinities and NaN become 0, since std::clamp would let NaN through. For example, 130 gives 100
// and -5 gives 0.
float clampPercent(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 100.0f) : 0.0f;
}

}  // namespace

bool LocalProgressBar::init(const std::string& formName, const std::string& elementName,
                            const cc::UISourceControlData& record) {
    if (!UIBase::init()) return false;
    const cc::UIManager* ui = cc::UIManager::getInstance();
    const cc::UIControlValues values(record);
    auto field = [&](int f) { return ui->getBlockDataByType(formName, elementName, f); };

    // 1. The animation.
    const int fileId = field(cc::UILayoutData::FDT_ANI_FILE);
    // A negative file id means the control has no animation.
    if (fileId >= 0) {
        const int sequence = field(cc::UILayoutData::FDT_ANI_SEQUENCE);
        // Sequence -1 loops the action from 0; any other value is passed on and held.
        const bool held = sequence != -1;
        cc::AniPlayer* player = cc::AniPlayer::create(
            ui->getAniFileNameByUIAniID(fileId), field(cc::UILayoutData::FDT_ANI_ACTION), held ? sequence : 0,
            true, held ? cc::APS_HOLD : cc::APS_LOOP, cc::APT_FORWARD);
        if (player) {
            player->setCascadeColorEnabled(true);
            player->setCascadeOpacityEnabled(true);
            player_ = player;
        }
    }

    // 2. Z-order, the rectangle's centre (remembered), the size, anchor type and actions.
    setUIZOrder(field(cc::UILayoutData::FDT_ZORDER));
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    setContentSize(rect.size);
    setPosition(cc::Tools::ConvertPointFromGL({rect.midX(), rect.midY()}));
    setHomePosition(position());
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));

    // 3 and 4. Radial timers or bars, with the trailing part when asked.
    const std::string& image = values.getString(3);
    const bool frameNames = values.getInt(17) != 0;
    const bool trailing = values.getInt(9) == 1;
    baseColour_ = cc::argbColor(values.getUInt(5));
    trackColour_ = cc::argbColor(values.getUInt(11));
    const engine::Vec2 at{static_cast<float>(values.getInt(7)), static_cast<float>(values.getInt(8))};
    // Without a base image the control uses bars, even when the record asks for timers.
    timerMode_ = values.getInt(14) != 0 && !image.empty();
    if (timerMode_) {
        if (engine::ProgressSprite* timer = makeTimer(image, frameNames, values.getUInt(5))) {
            timer->setPosition(at);
            add(timer, 0);
            baseTimer_ = timer;
        }
        if (trailing) {
            // The trailing timer reuses the base image in its own colour, while a trailing bar has
            // its own image, value 10. Depth -1 puts either behind the base part at 0.
            if (engine::ProgressSprite* timer = makeTimer(image, frameNames, values.getUInt(11))) {
                add(timer, -1);
                trackTimer_ = timer;
            }
        }
    } else {
        if (LoadingBarExtend* bar = makeBar(image, frameNames, values.getUInt(5))) {
            bar->setPosition(at);
            add(bar, 0);
            baseBar_ = bar;
        }
        if (trailing) {
            if (LoadingBarExtend* bar = makeBar(values.getString(10), frameNames, values.getUInt(11))) {
                add(bar, -1);
                trackBar_ = bar;
            }
        }
    }
    if (trailing) {
        // The slide advances only in update(), so updates must run even when no refresh function
        // is set. The step count has to be stored before the first setPercent() below, which reads
        // it.
        trailingSteps_ = values.getInt(12);
        startUpdates();
    }

    // 5. The animation's depth, the direction, the first percent, the name, hidden at creation.
    if (cc::AniPlayer* player = player_.get()) add(player, values.getInt(13) == 1 ? -2 : 1);
    setDirection(values.getInt(6));
    // Comes after the parts are built, because setPercent() only reaches those that exist.
    setPercent(static_cast<float>(values.getInt(4)), true);
    setUIElementName(formName, elementName);
    if (field(cc::UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

// Starts empty at 0 percent; init() fills it through setPercent(). On null the reference stays
// empty and later calls skip that part.
LoadingBarExtend* LocalProgressBar::makeBar(const std::string& image, bool frameNames, uint32_t argb) {
    LoadingBarExtend* bar = LoadingBarExtend::create(
        image, frameNames ? engine::ui::TextureResType::Plist : engine::ui::TextureResType::Local, 0);
    if (!bar) return nullptr;
    bar->setColor(cc::argbColor(argb));
    bar->setOpacity(cc::argbAlpha(argb));
    return bar;
}

// Gives null when the picture cannot be made, so the control then goes without this part.
engine::ProgressSprite* LocalProgressBar::makeTimer(const std::string& image, bool frameNames,
                                                    uint32_t argb) {
    engine::Sprite* sprite =
        frameNames ? engine::Sprite::withFrameName(image) : engine::Sprite::create(image);
    engine::ProgressSprite* timer = sprite ? engine::ProgressSprite::create(sprite) : nullptr;
    if (!timer) return nullptr;
    timer->setType(engine::ProgressSprite::Type::Radial);
    timer->setCascadeColorEnabled(true);
    timer->setCascadeOpacityEnabled(true);
    timer->setColor(cc::argbColor(argb));
    timer->setOpacity(cc::argbAlpha(argb));
    return timer;
}

// ---- The percent ----

void LocalProgressBar::setPercent(float percent, bool immediate) {
    if (!std::isfinite(percent)) percent = 0;
    // A repeat of the current value, immediate or not, does not restart a slide under way. The
    // flag lets the first call through even for 0, which percent_ already holds.
    if (percentSet_ && percent == percent_) return;
    percentSet_ = true;
    percent_ = percent;
    if (timerMode_) {
        if (engine::ProgressSprite* timer = baseTimer_.get()) timer->setPercentage(percent);
        if (engine::ProgressSprite* track = trackTimer_.get()) {
            // The slide starts from what the trailing timer shows now, so a change in mid-slide
            // continues without a jump. With immediate set, start and target are equal, and the
            // next update() puts the timer on the target.
            trailingStart_ = immediate ? percent : track->percentage();
            framesLeft_ = std::max(trailingSteps_, 0);
            if (trailingSteps_ <= 0) showTrack(percent);
        }
        return;
    }
    if (LoadingBarExtend* bar = baseBar_.get()) bar->setPercent(clampPercent(percent));
    if (LoadingBarExtend* track = trackBar_.get()) {
        // A bar slides from its shown value too. With immediate set it moves at once, and the
        // equal start and target make the remaining steps leave it in place.
        framesLeft_ = std::max(trailingSteps_, 0);
        if (immediate || trailingSteps_ <= 0) {
            track->setPercent(clampPercent(percent));
            trailingStart_ = percent;
        } else {
            trailingStart_ = track->percent();
        }
    }
}

void LocalProgressBar::setPercent(float value, float maximum, bool immediate) {
    // No share of an empty or broken maximum.
    if (!(maximum > 0) || std::isnan(value)) {
        setPercent(0.0f, immediate);
        return;
    }
    // For example, 3 of 4 gives 3 * 100 / 4 = 75.
    setPercent(value * 100 / maximum, immediate);
}

void LocalProgressBar::showTrack(float value) {
    if (engine::ProgressSprite* timer = trackTimer_.get()) timer->setPercentage(value);
    if (LoadingBarExtend* bar = trackBar_.get()) bar->setPercent(clampPercent(value));
}

float LocalProgressBar::getTrackPercent() const {
    if (engine::ProgressSprite* timer = trackTimer_.get()) return timer->percentage();
    if (LoadingBarExtend* bar = trackBar_.get()) return bar->percent();
    return 0;
}

void LocalProgressBar::update(float) {
    if (refresh_) {
        // The function may remove the bar from its form; this reference keeps it alive until the
        // call returns. It runs before the slide step, so a percent it sets takes its first step
        // in the same frame.
        engine::Ptr<cc::UIBase> keep(this);
        const RefreshFunc refresh = refresh_;  // the function may replace itself
        refresh(this);
    }
    // Also keeps a step count of 0 out of the division below.
    if (framesLeft_ <= 0 || trailingSteps_ <= 0) return;
    --framesLeft_;
    // Linear from start to target. Going from 80 to 50 in 10 steps, the first frame leaves 9 and
    // shows 50 + 30 * 9 / 10 = 77; the last leaves 0 and shows exactly 50.
    showTrack(percent_ + (trailingStart_ - percent_) * static_cast<float>(framesLeft_) / trailingSteps_);
}

void LocalProgressBar::setRefreshFunc(RefreshFunc function) {
    refresh_ = std::move(function);
    if (refresh_) {
        startUpdates();
    } else {
        stopUpdates();
    }
}

// ---- Look ----

void LocalProgressBar::setDirection(int direction) {
    direction_ = direction;
    if (LoadingBarExtend* bar = baseBar_.get()) bar->setDirection(direction);
    if (LoadingBarExtend* bar = trackBar_.get()) bar->setDirection(direction);
    // Timers know only two ways round: 0 is the normal one and any other direction is reversed.
    if (engine::ProgressSprite* timer = baseTimer_.get()) timer->setReverseDirection(direction != 0);
    if (engine::ProgressSprite* timer = trackTimer_.get()) timer->setReverseDirection(direction != 0);
}

engine::Node* LocalProgressBar::getBaseBar() const {
    // The cast gives both branches a common type, as the two pointer types are otherwise
    // unrelated.
    return timerMode_ ? static_cast<engine::Node*>(baseTimer_.get()) : baseBar_.get();
}

engine::Node* LocalProgressBar::getTrackBar() const {
    return timerMode_ ? static_cast<engine::Node*>(trackTimer_.get()) : trackBar_.get();
}

void LocalProgressBar::setCapInsets(const engine::Rect& insets) {
    for (LoadingBarExtend* bar : {baseBar_.get(), trackBar_.get()}) {
        if (!bar) continue;
        bar->setCapInsets(insets);
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize(contentSize());
    }
}

void LocalProgressBar::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    if (LoadingBarExtend* bar = baseBar_.get()) bar->setScale9Enabled(enabled);
    if (LoadingBarExtend* bar = trackBar_.get()) bar->setScale9Enabled(enabled);
}

void LocalProgressBar::setBaseLoadingBarTexture(const std::string& file) {
    if (LoadingBarExtend* bar = baseBar_.get()) bar->loadTexture(file, engine::ui::TextureResType::Local);
}

void LocalProgressBar::setTrackLoadingBarTexture(const std::string& file) {
    if (LoadingBarExtend* bar = trackBar_.get()) bar->loadTexture(file, engine::ui::TextureResType::Local);
}

void LocalProgressBar::resetBarSize(engine::Size size) {
    for (engine::ProgressSprite* timer : {baseTimer_.get(), trackTimer_.get()}) {
        if (!timer || !timer->sprite()) continue;
        const engine::Size picture = timer->sprite()->contentSize();
        // An empty picture would mean a division by zero, so its timer keeps its scale. A 100 x
        // 100 picture resized to 200 x 50 is scaled by 2 and 0.5.
        if (picture.width > 0 && picture.height > 0)
            timer->setScale(size.width / picture.width, size.height / picture.height);
    }
    // Also sets the stored flag, so isScale9Enabled() answers true afterwards, in timer mode as
    // well.
    setScale9Enabled(true);
    for (LoadingBarExtend* bar : {baseBar_.get(), trackBar_.get()}) {
        if (!bar) continue;
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize(size);
    }
}

void LocalProgressBar::updateDisplayedOpacity(uint8_t parentOpacity) {
    UIBase::updateDisplayedOpacity(parentOpacity);
    // Read after the base call, so the parts get the value that call has left.
    const uint8_t own = displayedOpacity();
    for (engine::Node* part :
         {static_cast<engine::Node*>(baseBar_.get()), static_cast<engine::Node*>(trackBar_.get()),
          static_cast<engine::Node*>(baseTimer_.get()), static_cast<engine::Node*>(trackTimer_.get())}) {
        if (part) part->updateDisplayedOpacity(own);
    }
}

}  // namespace orv
