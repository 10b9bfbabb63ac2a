/*
 * Models playback as a state and a play time that a per-context clock moves forward. A view joins
 * the clock's registry in init and leaves it in its destructor; each tick calls advance on the
 * registered views, which counts time only while playing. The control methods change the state at
 * once but announce it through post, so listeners run later, from the queue through dispatch, when
 * the state may already have moved on.
 */
#include "engine/widgets/video_view.h"

#include <algorithm>

#include "engine/core/queue.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "engine/services/log.h"
#include "engine/view/context.h"

namespace engine::ui {

namespace {

// Advances every video view of a context in phase 0.
class VideoClock : public ContextService {
public:
    using Registry = std::vector<VideoView*>;

    // The hook captures only a weak pointer to the registry, so a tick that comes after this
    // service is gone finds nothing and returns.
    VideoClock() : registry_(std::make_shared<Registry>()) {
        context_ = Context::current();
        if (!context_) return;
        std::weak_ptr<Registry> weak = registry_;
        hook_ = context_->loop().addIntake([weak](double dt) {
            auto registry = weak.lock();
            if (!registry) return;
            // The loop runs over a copy because the live list may change during a tick. A view
            // that has left the live list since the copy was taken is skipped before its pointer
            // is followed.
            const Registry snapshot = *registry;
            for (VideoView* v : snapshot)
                if (std::find(registry->begin(), registry->end(), v) != registry->end()) v->advance(dt);
        });
    }
    ~VideoClock() override {
        if (context_ && hook_) context_->loop().removeHook(hook_);
    }
    std::shared_ptr<Registry> registry() const { return registry_; }

private:
    std::shared_ptr<Registry> registry_;
    Context* context_ = nullptr;
    // The destructor reads 0 as no hook to remove.
    int hook_ = 0;
};

}  // namespace

const char* videoEventName(VideoEvent event) {
    switch (event) {
        case VideoEvent::Playing:
            return "Playing";
        case VideoEvent::Paused:
            return "Paused";
        case VideoEvent::Stopped:
            return "Stopped";
        case VideoEvent::Completed:
            return "Completed";
        case VideoEvent::Error:
            return "Error";
    }
    return "?";
}

VideoView* VideoView::create() {
    return engine::create<VideoView>();
}

bool VideoView::init() {
    if (!Widget::init()) return false;
    if (Context* context = Context::current()) {
        auto registry = context->use<VideoClock>().registry();
        registry->push_back(this);
        // Held as a weak pointer to void because the clock type is private to this source; the
        // destructor casts it back to Registry.
        clock_ = registry;
    } else {
        log::tagged("engine", log::Level::Warn, "video: no context, the view's clock does not run");
    }
    return true;
}

// The lock fails when the clock went first or when init found no context; there is then no list to
// leave.
VideoView::~VideoView() {
    if (auto registry = std::static_pointer_cast<VideoClock::Registry>(clock_.lock()))
        registry->erase(std::remove(registry->begin(), registry->end(), this), registry->end());
}

// File and URL exclude each other, so setting one clears the other. Playback returns to the start
// without an event, and the file's existence is not checked until play.
void VideoView::setFileName(const std::string& file) {
    file_ = file;
    url_.clear();
    state_ = VideoState::Stopped;
    time_ = 0;
}

void VideoView::setURL(const std::string& url) {
    url_ = url;
    file_.clear();
    state_ = VideoState::Stopped;
    time_ = 0;
}

double VideoView::duration() const {
    return hasSource() ? MediaDurations::of(source()) : 0;
}

void VideoView::play() {
    if (!hasSource()) {
        log::tagged("engine", log::Level::Warn, "video: play without a source");
        return;
    }
    if (state_ == VideoState::Playing) return;
    if (!file_.empty() && !Files::instance().exists(file_)) {
        log::tagged("engine", log::Level::Warn, "video: no file %s", file_.c_str());
        state_ = VideoState::Stopped;
        post(VideoEvent::Error);
        return;
    }
    // A completed view sits at its end, so without this reset the next tick would complete it
    // again. From Stopped or Paused the time is kept, which lets a seekTo made before play take
    // effect.
    if (state_ == VideoState::Completed) time_ = 0;
    state_ = VideoState::Playing;
    post(VideoEvent::Playing);
}

void VideoView::stop() {
    if (!hasSource()) return;
    state_ = VideoState::Stopped;
    time_ = 0;
    post(VideoEvent::Stopped);
}

void VideoView::pause() {
    if (state_ != VideoState::Playing) return;
    state_ = VideoState::Paused;
    post(VideoEvent::Paused);
}

void VideoView::resume() {
    if (state_ != VideoState::Paused) return;
    state_ = VideoState::Playing;
    post(VideoEvent::Playing);
}

void VideoView::seekTo(float seconds) {
    if (!hasSource()) return;
    // With a duration of 1, a seek to 2.5 gives 1 and a seek to -3 gives 0.
    time_ = std::clamp(static_cast<double>(seconds), 0.0, duration());
    // Seeking back from the end turns Completed into Paused, so resume can go on from there. With
    // a duration of 1, seeking to 0.4 does this, while seeking to 1 leaves it Completed.
    if (state_ == VideoState::Completed && time_ < duration()) state_ = VideoState::Paused;
}

void VideoView::advance(double dt) {
    // Off the stage or while the node is paused the time stands still, but the state stays
    // Playing, so it runs on afterwards without another play.
    if (state_ != VideoState::Playing || !isRunning() || isPaused()) return;
    time_ += dt;
    const double end = duration();
    // The tolerance absorbs rounding: ten steps of 0.1 add up to just under 1, yet a 1 s source
    // should complete on the tenth step and not a frame later.
    if (time_ >= end - 1e-6) {
        time_ = end;
        state_ = VideoState::Completed;
        post(VideoEvent::Completed);
    }
}

void VideoView::post(VideoEvent event) {
    MainQueue::shared().postFor(this, [this, event] { dispatch(event); });
}

int VideoView::addEventListener(EventCallback callback) {
    // Ids start at 1, which leaves 0 to report that an empty callback was not added.
    if (!callback) return 0;
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::make_shared<EventCallback>(std::move(callback)));
    return id;
}

void VideoView::removeEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& entry) { return entry.first == id; }),
                     listeners_.end());
}

void VideoView::dispatch(VideoEvent event) {
    // A callback may drop the last outside reference to the view; this one keeps it alive until
    // the loop ends.
    Ptr<VideoView> hold(this);
    const auto snapshot = listeners_;
    for (const auto& [id, callback] : snapshot) {
        // A listener removed by an earlier callback is skipped, and one added meanwhile waits for
        // the next event. The snapshot shares ownership of the functions, so a callback can remove
        // itself while it runs.
        const bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                       [id = id](const auto& entry) { return entry.first == id; });
        if (still) (*callback)(this, event);
    }
}

void VideoView::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (!hasSource()) return;
    DrawCommand c = makeCommand("video", world);
    c.text = source();
    c.quadCount = 1;
    recorder.add(std::move(c));
}

Widget* VideoView::createCloneInstance() {
    return VideoView::create();
}

// The state and play time are not copied, so a clone of a playing view starts out stopped at 0.
void VideoView::copySpecialProperties(Widget* model) {
    auto* v = dynamic_cast<VideoView*>(model);
    if (!v) return;
    file_ = v->file_;
    url_ = v->url_;
    fullScreen_ = v->fullScreen_;
    keepAspect_ = v->keepAspect_;
    userInput_ = v->userInput_;
    listeners_ = v->listeners_;
}

}  // namespace engine::ui
