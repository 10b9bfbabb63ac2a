// VideoView: a video player widget on a silent clock.
//
// A source is a file (looked up through Files when playing starts) or a URL. Its duration comes
// from MediaDurations (1 s unless set), keyed by the path or URL as given. Nothing is decoded: the
// play time advances in frame phase 0 while the view is playing and on the stage; when it reaches
// the duration the view stops at the end and reports Completed.
//
// Events (Playing, Paused, Stopped, Completed, Error) are posted to the main-thread queue, so they
// arrive in phase 4 (Completed in the frame the end is reached), and never to a view that is gone.
// Playing a file that does not exist posts Error and leaves the view stopped; playing without a
// source does nothing (logged).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/widget.h"

namespace engine::ui {

enum class VideoEvent { Playing, Paused, Stopped, Completed, Error };
enum class VideoState { Stopped, Playing, Paused, Completed };

const char* videoEventName(VideoEvent event);

class VideoView : public Widget {
public:
    using EventCallback = std::function<void(VideoView* sender, VideoEvent event)>;

    static VideoView* create();
    bool init() override;
    ~VideoView() override;

    void setFileName(const std::string& file);
    void setURL(const std::string& url);
    const std::string& fileName() const { return file_; }
    const std::string& url() const { return url_; }
    bool hasSource() const { return !file_.empty() || !url_.empty(); }

    void play();
    void stop();
    void pause();
    void resume();
    // Clamped to 0..duration; keeps the state.
    void seekTo(float seconds);

    VideoState state() const { return state_; }
    bool isPlaying() const { return state_ == VideoState::Playing; }
    double currentTime() const { return time_; }
    // The source's duration (0 without a source).
    double duration() const;

    void setFullScreenEnabled(bool on) { fullScreen_ = on; }
    bool isFullScreenEnabled() const { return fullScreen_; }
    void setKeepAspectRatioEnabled(bool on) { keepAspect_ = on; }
    bool isKeepAspectRatioEnabled() const { return keepAspect_; }
    void setUserInputEnabled(bool on) { userInput_ = on; }
    bool isUserInputEnabled() const { return userInput_; }

    int addEventListener(EventCallback callback);
    void removeEventListener(int id);

    // The frame clock (phase 0).
    void advance(double dt);

    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void post(VideoEvent event);
    void dispatch(VideoEvent event);
    const std::string& source() const { return file_.empty() ? url_ : file_; }

    std::string file_;
    std::string url_;
    VideoState state_ = VideoState::Stopped;
    double time_ = 0;
    bool fullScreen_ = false;
    bool keepAspect_ = false;
    bool userInput_ = true;
    std::vector<std::pair<int, std::shared_ptr<EventCallback>>> listeners_;
    int nextListener_ = 1;
    std::weak_ptr<void> clock_;  // the registry of the context's video clock
};

}  // namespace engine::ui
