// FrameLoader: loads a queue of resources into the engine's and the framework's caches, one per
// scheduler tick, calling back after each and once at the end.
//
//   FrameLoader* loader = FrameLoader::create();          // owns itself
//   loader->add("sounds/win.mp3", FRAME_LOADER_SOUND);
//   loader->setLoadProgressCallback([loader] { ... loader->getPosition() ... });
//   loader->setLoadCompletedCallback([] { ... });         // the loader is gone right after this
//   loader->load(0);                                      // 0: one resource every frame
//
// Each tick loads the resource at the position by its kind, calls the progress callback, moves the
// position on and, after the last resource, stops its "FrameLoader" timer, calls the completion
// callback and destroys itself. With an empty queue load() completes at once. Nothing may use the
// loader after its completion callback has run. Should its timer be dropped first (the engine's
// context ends mid-way), the loader goes with it without calling back.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scheduler;
}

// Resource kinds, as "resourceConfig.json" names them.
enum kFrameLoaderType : int {
    FRAME_LOADER_JSON = 0,
    FRAME_LOADER_PLIST = 1,
    FRAME_LOADER_XML = 2,
    FRAME_LOADER_ZIP = 3,
    FRAME_LOADER_MUSIC = 4,
    FRAME_LOADER_SOUND = 5,
    FRAME_LOADER_SFX = 6,
    FRAME_LOADER_PNG = 7,
    FRAME_LOADER_JPG = 8,
    FRAME_LOADER_PVR = 9,
    FRAME_LOADER_SKELETON = 10,
    FRAME_LOADER_TEXTURE = 11,
};
inline constexpr int kFrameLoaderTypeCount = 12;

// The kind of a kind name. A name the table lacks is added to it as kind 0 (json), so its paths are
// counted but not loaded.
kFrameLoaderType frameLoaderKindOf(const std::string& name);
// Whether the table holds the name (the twelve kind names, and any added since).
bool frameLoaderKnowsKind(const std::string& name);

class FrameLoader {
public:
    struct Resource {
        std::string path;
        kFrameLoaderType type = FRAME_LOADER_JSON;
    };
    using Callback = std::function<void()>;

    static constexpr const char* kTimerKey = "FrameLoader";

    static FrameLoader* create();

    void add(const std::string& path, kFrameLoaderType type);
    // Starts the ticks (every `interval` seconds, 0: every frame); a second call while started does
    // nothing. With an empty queue the loader completes (and is destroyed) inside this call.
    void load(float interval);

    void setLoadCompletedCallback(Callback callback) { completed_ = std::move(callback); }
    void setLoadProgressCallback(Callback callback) { progress_ = std::move(callback); }
    // Called once when the ticks start; nothing in the game sets it.
    void setLoadStartedCallback(Callback callback) { startedCallback_ = std::move(callback); }

    // The index of the resource loading now (during the progress callback: the one just loaded).
    int getPosition() const { return position_; }
    size_t getCount() const { return queue_.size(); }
    const std::vector<Resource>& getQueue() const { return queue_; }
    bool isStarted() const { return started_; }

    // Loads one resource by its kind (what a tick does before its progress callback).
    static void loadResource(const Resource& resource);

    FrameLoader(const FrameLoader&) = delete;
    FrameLoader& operator=(const FrameLoader&) = delete;

private:
    struct TimerOwner;

    FrameLoader() = default;
    ~FrameLoader() = default;

    void tick();
    void syncLoad();
    void onLoaderCompleted();

    std::vector<Resource> queue_;
    bool started_ = false;
    int position_ = 0;
    Callback completed_;
    Callback progress_;
    Callback startedCallback_;
    engine::Scheduler* scheduler_ = nullptr;
    // Shared with the scheduled tick, which destroys the loader if it is dropped before completion.
    std::weak_ptr<TimerOwner> timerOwner_;
};
