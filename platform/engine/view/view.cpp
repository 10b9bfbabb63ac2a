/*
 * Fits a pixel frame to a design resolution and turns platform pointer input into engine touches
 * and keys. Changes to the frame or the design size go through refit, which derives the visible
 * size, scale and viewport that toWorld and toPixels then use. Touch entries map a pointer id to a
 * slot in a fixed array, convert its position and dispatch the whole batch at once. A slot is
 * claimed when a touch begins and stays taken until the end or cancel has been dispatched, or
 * until forgetTouches clears everything.
 */
#include "engine/view/view.h"

#include <algorithm>

#include "engine/services/log.h"
#include "engine/view/context.h"

namespace engine {
namespace {
ContextAttributes gAttributes;
}

View* View::create(const std::string& name) {
    return engine::create<View>(name);
}

bool View::init(const std::string& name) {
    name_ = name;
    // A context whose frame size is refused leaves frame_ at its default, since setFrameSize
    // returns before it stores anything.
    setFrameSize(Context::current() ? Context::current()->options().frameSize : kDefaultFrameSize);
    return true;
}

void View::setContextAttributes(const ContextAttributes& attributes) {
    gAttributes = attributes;
}

ContextAttributes View::contextAttributes() {
    return gAttributes;
}

void View::setFrameSize(Size pixels) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes;
    // refit divides by values derived from these.
    if (!(pixels.width > 0) || !(pixels.height > 0)) {
        log::tagged("engine", log::Level::Warn, "view: frame size %.1f x %.1f refused", pixels.width,
                    pixels.height);
        return;
    }
    frame_ = pixels;
    refit();
}

void View::setDesignResolution(float width, float height, Fit fit) {
    if (!(width > 0) || !(height > 0)) {
        log::tagged("engine", log::Level::Warn, "view: design resolution %.1f x %.1f refused", width, height);
        return;
    }
    requestedDesign_ = {width, height};
    fit_ = fit;
    hasDesign_ = true;
    refit();
}

// Recomputes everything derived from frame_ and requestedDesign_. The request is kept apart from
// design_, so a later frame change starts again from what the app asked for and not from an
// earlier fit.
void View::refit() {
    if (!hasDesign_) {
        design_ = frame_;
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, frame_.width, frame_.height);
        return;
    }
    const float w = requestedDesign_.width, h = requestedDesign_.height;
    float scale = 1;
    switch (fit_) {
        case Fit::Height:
            // A 720 x 1280 frame with a 640 x 960 design gives scale 1.333 and a visible size of
            // 540 x 960.
            scale = frame_.height / h;
            design_ = {frame_.width / scale, h};
            viewport_ = Rect(0, 0, frame_.width, frame_.height);
            break;
        case Fit::Width:
            scale = frame_.width / w;
            design_ = {w, frame_.height / scale};
            viewport_ = Rect(0, 0, frame_.width, frame_.height);
            break;
        case Fit::Whole: {
            // The same 720 x 1280 frame and 640 x 960 design give min(1.125, 1.333) = 1.125, so
            // the drawn area is 720 x 1080 with bars of 100 px below and above.
            scale = std::min(frame_.width / w, frame_.height / h);
            design_ = {w, h};
            const float vw = w * scale, vh = h * scale;
            viewport_ = Rect((frame_.width - vw) / 2, (frame_.height - vh) / 2, vw, vh);
            break;
        }
    }
    scaleX_ = scaleY_ = scale;
}

Vec2 View::toWorld(Vec2 px) const {
    // Pixel y grows downwards and world y upwards, hence the subtraction from the frame height.
    // With the viewport (0, 100, 720, 1080) at scale 1.125, pixel (360, 640) becomes world (320,
    // 480), the middle of a 640 x 960 design.
    return {(px.x - viewport_.origin.x) / scaleX_, (frame_.height - px.y - viewport_.origin.y) / scaleY_};
}

Vec2 View::toPixels(Vec2 world) const {
    return {world.x * scaleX_ + viewport_.origin.x, frame_.height - (world.y * scaleY_ + viewport_.origin.y)};
}

bool View::inputBlocked() const {
    const Context* c = Context::current();
    return c && const_cast<Context*>(c)->scenes().isTransitioning();
}

namespace {
// Prefers the current context's dispatcher and falls back to Events::current() when there is no
// context. The callers test the result for null.
Events* events() {
    Context* c = Context::current();
    return c ? &c->events() : Events::current();
}
}  // namespace

void View::touchesBegin(const std::vector<int>& ids, const std::vector<float>& xs,
                        const std::vector<float>& ys) {
    if (inputBlocked()) return;
    // The shortest array sets the count, so lists of unequal length are never read past their end.
    const size_t n = std::min({ids.size(), xs.size(), ys.size()});
    std::vector<Touch*> began;
    for (size_t i = 0; i < n; ++i) {
        if (byPointer_.count(ids[i])) continue;  // already down
        // A linear search from 0 yields the lowest free slot, and that slot number is also the id
        // given to the touch.
        int free = -1;
        for (int t = 0; t < kMaxTouches; ++t) {
            if (!used_[t]) {
                free = t;
                break;
            }
        }
        if (free < 0) {
            log::tagged("engine", log::Level::Debug, "view: more than %d touches; ignored", kMaxTouches);
            continue;
        }
        used_[free] = true;
        byPointer_[ids[i]] = free;
        const Vec2 px{xs[i], ys[i]};
        touches_[free].begin(free, toWorld(px), px);
        began.push_back(&touches_[free]);
    }
    if (Events* e = events(); e && !began.empty()) e->dispatchTouches(TouchPhase::Began, began);
}

void View::touchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                       const std::vector<float>& ys) {
    if (inputBlocked()) return;
    const size_t n = std::min({ids.size(), xs.size(), ys.size()});
    std::vector<Touch*> moved;
    for (size_t i = 0; i < n; ++i) {
        auto it = byPointer_.find(ids[i]);
        if (it == byPointer_.end()) continue;
        const Vec2 px{xs[i], ys[i]};
        touches_[it->second].moveTo(toWorld(px), px);
        moved.push_back(&touches_[it->second]);
    }
    if (Events* e = events(); e && !moved.empty()) e->dispatchTouches(TouchPhase::Moved, moved);
}

void View::endTouches(TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
                      const std::vector<float>& ys) {
    if (inputBlocked()) return;
    const size_t n = std::min({ids.size(), xs.size(), ys.size()});
    std::vector<Touch*> ended;
    std::vector<int> freed;
    for (size_t i = 0; i < n; ++i) {
        auto it = byPointer_.find(ids[i]);
        if (it == byPointer_.end()) continue;
        const Vec2 px{xs[i], ys[i]};
        touches_[it->second].moveTo(toWorld(px), px);
        ended.push_back(&touches_[it->second]);
        freed.push_back(it->second);
        // The pointer mapping goes before the dispatch, but the slot stays marked as used until
        // after it. A touch begun from inside a handler therefore can't take over a Touch object
        // that is still being delivered.
        byPointer_.erase(it);
    }
    if (Events* e = events(); e && !ended.empty()) e->dispatchTouches(phase, ended);
    for (int t : freed)
        used_[t] = false;
}

void View::touchesEnd(const std::vector<int>& ids, const std::vector<float>& xs,
                      const std::vector<float>& ys) {
    endTouches(TouchPhase::Ended, ids, xs, ys);
}

void View::touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                         const std::vector<float>& ys) {
    endTouches(TouchPhase::Cancelled, ids, xs, ys);
}

void View::key(int code, bool pressed) {
    if (inputBlocked()) return;
    if (Events* e = events()) e->dispatchKey(code, pressed);
}

void View::forgetTouches() {
    // Later moves or ends for these pointers find no mapping and are ignored until the pointer
    // begins again.
    byPointer_.clear();
    used_.fill(false);
}

}  // namespace engine
