/*
 * Holds the design size, sorts the screen into an aspect class and converts design coordinates to
 * screen pixels. The file's text passes through readStartupConfig(), the view's frame through
 * init() and classify(), and the two convert methods take scale and margins from currentFit().
 * Conversions read the frame anew but use the stored class, so after the frame changes shape
 * init() has to run again.
 */
#include "app/config/StartupConfig.h"

#include <cmath>
#include <limits>

#include "engine/services/files.h"
#include "engine/services/log.h"
#include "engine/view/context.h"
#include "engine/view/view.h"
#include "orvCore/component/base/RapidJson.h"

namespace {

constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;

// The member as a float when it is a number a float can hold; false (logged) otherwise.
bool readNumber(const rapidjson::Value& root, const char* key, bool positive, float& out) {
    const auto it = root.FindMember(key);
    if (it == root.MemberEnd()) return false;
    if (!it->value.IsNumber()) {
        engine::log::warn("StartupConfig: \"%s\" is not a number; ignored", key);
        return false;
    }
    const double value = it->value.GetDouble();
    // The range is tested as a double, before narrowing. `out` is written only on success, so a
    // rejected member leaves the earlier value in place.
    const bool fits = std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
    if (!fits || (positive && !(value > 0))) {
        engine::log::warn("StartupConfig: \"%s\" is out of range (%g); ignored", key, value);
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

}  // namespace

void StartupConfig::initStartupConfig() {
    const std::string text = engine::Files::instance().readText(kFileName);
    if (text.empty()) {
        engine::log::warn("StartupConfig: %s is missing or empty; the design size stays %gx%g", kFileName,
                          designSize_.width, designSize_.height);
        return;
    }
    readStartupConfig(text);
}

bool StartupConfig::readStartupConfig(const std::string& text) {
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log::warn("StartupConfig: %s is not a JSON object; the design size stays %gx%g", kFileName,
                          designSize_.width, designSize_.height);
        return false;
    }
    // The four members stand alone: one that is missing or rejected does not stop the others, and
    // the result is still true.
    readNumber(document, "designResolutionSize_w", true, designSize_.width);
    readNumber(document, "designResolutionSize_h", true, designSize_.height);
    readNumber(document, "frameSize_w", false, frameSize_.width);
    readNumber(document, "frameSize_h", false, frameSize_.height);
    return true;
}

// The tests run from the tallest ratio down, so the first hit decides. 1280/720 is about 1.78 and
// gives RESOLUTION_16_9; 1024/768 is about 1.33 and gives RESOLUTION_4_3; a square frame keeps
// `current`.
StartupConfig::ResolutonType StartupConfig::classify(float heightOverWidth, ResolutonType current) {
    if (heightOverWidth >= 2.0f) return RESOLUTION_TALL;
    if (heightOverWidth >= 1.7f) return RESOLUTION_16_9;
    if (heightOverWidth >= 1.6f) return RESOLUTION_16_10;
    if (heightOverWidth >= 1.3f) return RESOLUTION_4_3;
    return current;
}

bool StartupConfig::fitsHeight(ResolutonType type) {
    return type == RESOLUTION_16_10 || type == RESOLUTION_4_3;
}

void StartupConfig::init() {
    engine::Context* context = engine::Context::current();
    engine::View* view = context ? context->view() : nullptr;
    if (!view) {
        engine::log::warn("StartupConfig: no view to classify; the resolution type stays %d",
                          static_cast<int>(resolutionType_));
        return;
    }
    const engine::Size frame = view->frameSize();
    // Written as a negated test so that NaN is turned away along with 0, before the width is used
    // as a divisor.
    if (!(frame.width > 0)) {
        engine::log::warn("StartupConfig: a frame without width; the resolution type stays %d",
                          static_cast<int>(resolutionType_));
        return;
    }
    resolutionType_ = classify(frame.height / frame.width, resolutionType_);
}

void StartupConfig::initResolutionType() {
    init();
}

engine::Size StartupConfig::viewFrameSize() const {
    engine::Context* context = engine::Context::current();
    if (context && context->view()) return context->view()->frameSize();
    return frameSize_;
}

StartupConfig::Fit StartupConfig::currentFit() const {
    const engine::Size frame = viewFrameSize();
    Fit fit;
    // One axis sets the scale and the other gets the margin. For a 720x1280 design, a 768x1024
    // frame fits by height: scale 0.8, margin.x (768 - 576) / 2 = 96. A 1080x2400 frame fits by
    // width: scale 1.5, margin.y (2400 - 1920) / 2 = 240. A margin turns negative where the design
    // overhangs the frame.
    if (fitsHeight(resolutionType_)) {
        fit.scale = designSize_.height > 0 ? frame.height / designSize_.height : 1;
        fit.margin.x = (frame.width - designSize_.width * fit.scale) / 2;
    } else {
        fit.scale = designSize_.width > 0 ? frame.width / designSize_.width : 1;
        fit.margin.y = (frame.height - designSize_.height * fit.scale) / 2;
    }
    // convertToAdaptivePos() divides by the scale, so a frame side of 0 must not leave it at 0.
    if (!(fit.scale > 0)) fit.scale = 1;
    return fit;
}

engine::Rect StartupConfig::convertToAdaptiveRect(const engine::Rect& rect) const {
    const Fit fit = currentFit();
    return engine::Rect(rect.origin.x * fit.scale + fit.margin.x, rect.origin.y * fit.scale + fit.margin.y,
                        rect.size.width * fit.scale, rect.size.height * fit.scale);
}

engine::Vec2 StartupConfig::convertToAdaptivePos(const engine::Size& size) const {
    const Fit fit = currentFit();
    const engine::Size frame = viewFrameSize();
    // With the 1080x2400 frame at scale 1.5 the visible area is 720x1600 design units, so a size
    // of 720x1280 gives (0, -160).
    return engine::Vec2((size.width - frame.width / fit.scale) / 2,
                        (size.height - frame.height / fit.scale) / 2);
}
