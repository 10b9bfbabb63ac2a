// The view: the frame in pixels, the design resolution fitted into it, and the input entries.
//
// Fit policies (scale = pixels per design point):
//   Height: scale = frame h / design h; the design width becomes frame w / scale.
//   Width:  scale = frame w / design w; the design height becomes frame h / scale.
//   Whole:  scale = the smaller ratio; the design size is kept and letterboxed in the frame.
// The visible size is the fitted design size; its origin is (0, 0).
// View to world: x = (px - viewport x) / scaleX; y = (frame h - py - viewport y) / scaleY, with pixel
// coordinates from the top left of the frame.
//
// Input entries take pixels. Touches get the lowest free id (the first finger is 0), up to 10 at a
// time. Touches and keys are dropped while a scene transition runs.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/events.h"
#include "engine/core/math.h"

namespace engine {

enum class Fit { Height, Width, Whole };

// What the app asks of the drawing surface.
struct ContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int samples = 0;
    bool operator==(const ContextAttributes&) const = default;
};

inline constexpr Size kDefaultFrameSize{720, 1280};
inline constexpr int kMaxTouches = 10;

class View : public Counted {
public:
    // A view with the current context's frame size (720 x 1280 px without a context).
    static View* create(const std::string& name);
    bool init(const std::string& name);

    // Set before the drawing surface exists (the application's chooseContextAttributes).
    static void setContextAttributes(const ContextAttributes& attributes);
    static ContextAttributes contextAttributes();

    const std::string& name() const { return name_; }

    Size frameSize() const { return frame_; }
    void setFrameSize(Size pixels);
    void setDesignResolution(float width, float height, Fit fit);
    bool hasDesignResolution() const { return hasDesign_; }
    Fit fit() const { return fit_; }
    // The fitted design size (the frame size, before any design resolution is set).
    Size designSize() const { return design_; }
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    // The drawn part of the frame, in pixels from the bottom left.
    Rect viewport() const { return viewport_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float contentScale() const { return contentScale_; }
    void setContentScale(float scale) { contentScale_ = scale > 0 ? scale : 1; }

    Vec2 toWorld(Vec2 pixels) const;
    Vec2 toPixels(Vec2 world) const;

    // Input entries, in pixels (origin top left). ids are the platform's pointer ids.
    void touchesBegin(const std::vector<int>& ids, const std::vector<float>& xs,
                      const std::vector<float>& ys);
    void touchesMove(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void touchesEnd(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                       const std::vector<float>& ys);
    void key(int code, bool pressed);
    // Touches in progress end silently (scene switches).
    void forgetTouches();
    size_t touchesInProgress() const { return byPointer_.size(); }

private:
    void refit();
    bool inputBlocked() const;
    void endTouches(TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
                    const std::vector<float>& ys);

    std::string name_;
    Size frame_ = kDefaultFrameSize;
    Size requestedDesign_;
    Size design_ = kDefaultFrameSize;
    Rect viewport_{0, 0, kDefaultFrameSize.width, kDefaultFrameSize.height};
    Fit fit_ = Fit::Whole;
    bool hasDesign_ = false;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float contentScale_ = 1;

    std::array<Touch, kMaxTouches> touches_;
    std::array<bool, kMaxTouches> used_{};
    std::unordered_map<int, int> byPointer_;  // platform id -> touch id
};

}  // namespace engine
