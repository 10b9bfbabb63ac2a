// StartupConfig: the design size the layouts are made for, read from "startupConfig.json" before
// anything is drawn, and the aspect class of the screen that decides how the design size is fitted.
//
//   StartupConfig* config = StartupConfig::getInstance();
//   config->initStartupConfig();              // the four optional numbers of the file
//   config->init();                           // classifies the view's frame
//   bool byHeight = StartupConfig::fitsHeight(config->getResolutionType());
//
// Resolution types by the frame's height / width, in single precision, each test >=:
//   2 or more: 2; 1.7 or more: 0; 1.6 or more: 1; 1.3 or more: 3; below: the type stays.
// Types 1 and 3 fit the design height, 0, 2 and 4 the design width (4 is never assigned).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "orvCore/component/base/SingletonT.h"

class StartupConfig : public cc::SingletonT<StartupConfig> {
    friend class cc::SingletonT<StartupConfig>;

public:
    enum ResolutonType : int {
        RESOLUTION_16_9 = 0,   // ratio 1.7 to 2
        RESOLUTION_16_10 = 1,  // ratio 1.6 to 1.7
        RESOLUTION_TALL = 2,   // ratio 2 or more
        RESOLUTION_4_3 = 3,    // ratio 1.3 to 1.6
        RESOLUTION_OTHER = 4,  // never assigned
    };

    static constexpr const char* kFileName = "startupConfig.json";

    // Copies each of "designResolutionSize_w", "designResolutionSize_h", "frameSize_w" and
    // "frameSize_h" that the file holds as a number. A missing or unreadable file, text that is not a
    // JSON object, and a member that is not a usable number (a design side must be above 0) change
    // nothing; each is logged.
    void initStartupConfig();
    // The same from the file's text; false (nothing changed, logged) when it is not a JSON object.
    bool readStartupConfig(const std::string& text);
    // Sets the type from the engine view's frame size (no view or a frame without width: unchanged).
    void init();
    // The same as init().
    void initResolutionType();

    ResolutonType getResolutionType() const { return resolutionType_; }
    void setResolutionType(ResolutonType type) { resolutionType_ = type; }

    // The type a frame of this ratio gets, given the type held so far.
    static ResolutonType classify(float heightOverWidth, ResolutonType current);
    // Whether the type fits the design height (1 and 3); otherwise the width.
    static bool fitsHeight(ResolutonType type);

    // Design units to screen pixels under the current fit: the rectangle scaled, plus the margin on
    // the free axis.
    engine::Rect convertToAdaptiveRect(const engine::Rect& rect) const;
    // Half of (size - the visible area in design units), per axis.
    engine::Vec2 convertToAdaptivePos(const engine::Size& size) const;

    engine::Size getDesignSize() const { return designSize_; }
    engine::Size getFrameSize() const { return frameSize_; }

private:
    StartupConfig() = default;

    // The view's frame, or the stored frame size without a view.
    engine::Size viewFrameSize() const;
    // Scale and margins of the current fit, from the view's frame.
    struct Fit {
        float scale = 1;
        engine::Vec2 margin;
    };
    Fit currentFit() const;

    ResolutonType resolutionType_ = RESOLUTION_16_9;
    engine::Size designSize_{720, 1280};
    engine::Size frameSize_{720, 1280};  // read from the file; nothing uses it
};
