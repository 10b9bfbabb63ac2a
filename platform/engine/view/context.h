// The context: owns every service of one run of the engine (a test or the host program).
//
// Creating a context installs its services as the current ones: the scheduler, action runner and
// event dispatcher that nodes use, the clock (engine::setClock), the random seed, the file roots.
// Destroying it exits the running scene, drops every action, timer and listener, clears the queue,
// destroys the registered services, drains the release pools and puts back what it replaced.
//
// Later subsystems register their own services (HTTP, audio, texture caches...) with use<T>() or
// add<T>(), hook into the frame with the loop's intake and after-visit hooks, and report pending
// work for settling with addPendingSource().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/action_runner.h"
#include "engine/core/draw.h"
#include "engine/core/events.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine/view/frame_loop.h"
#include "engine/view/scene_manager.h"
#include "engine/view/view.h"

namespace engine {

class Clock;

struct ContextOptions {
    // The clock engine::clock() answers while the context lives; null keeps the one installed.
    // A linked ManualClock advances by every frame's dt in phase 0.
    std::shared_ptr<Clock> clock;
    // Seeds engine::random() (and rand()) when set.
    std::optional<uint32_t> seed;
    // When set, Files::instance() searches only this root / writes only here while the context lives.
    std::string resourceRoot;
    std::string writableDir;
    // Frame size of views made while the context lives.
    Size frameSize = kDefaultFrameSize;
    double frameInterval = 1.0 / 60.0;
    // Keep the draw commands of every frame.
    bool recordDraw = false;
    // Make a view (with this name) at once; otherwise the application makes one.
    bool createView = false;
    std::string viewName = "engine";
};

// A service owned by the context, destroyed (in reverse order of registration) at its end.
class ContextService {
public:
    virtual ~ContextService() = default;
};

class Context {
public:
    explicit Context(ContextOptions options = {});
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The innermost living context, or null.
    static Context* current();
    // The current context; without one a default context is made (logged) and kept for the process.
    static Context& get();

    const ContextOptions& options() const { return options_; }

    Scheduler& scheduler() { return scheduler_; }
    ActionRunner& actions() { return runner_; }
    Events& events() { return events_; }
    SceneManager& scenes() { return *scenes_; }
    FrameLoop& loop() { return *loop_; }
    DrawRecorder& recorder() { return recorder_; }

    // The engine's view, or null until one is set.
    View* view() const { return view_.get(); }
    void setView(View* view);
    // A node drawn above the running scene every frame, running for the whole context (made on
    // first use).
    Node* overlay();
    Node* overlayIfAny() const { return overlay_.get(); }
    // Replaces the overlay; the old one exits and is cleaned up. Null removes it.
    void setOverlay(Node* node);

    // --- Services ---
    template <class T>
    T* find() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.typed);
    }
    // The registered T, made with its default constructor on first use.
    template <class T>
    T& use() {
        if (T* existing = find<T>()) return *existing;
        return add(std::make_unique<T>());
    }
    // Registers (replacing and destroying any previous T).
    template <class T>
    T& add(std::unique_ptr<T> service) {
        T& ref = *service;
        addService(std::type_index(typeid(T)), std::unique_ptr<ContextService>(std::move(service)), &ref);
        return ref;
    }

    // --- Pending work, for test settling ---
    struct PendingSource {
        std::string name;
        // One line per pending item; empty when idle.
        std::function<std::vector<std::string>()> describe;
        // Blocks up to `ms` for outside activity (network replies); may be empty.
        std::function<void(int ms)> waitForActivity;
    };
    int addPendingSource(PendingSource source);
    void removePendingSource(int id);
    // Everything that keeps the engine from being settled: queued functions, finite actions and
    // timers, scene switches and transitions, and the registered sources.
    std::vector<std::string> pendingWork() const;
    // Waits on the sources that can wait and have something pending; false when none could.
    bool waitForActivity(int ms);

private:
    void addService(std::type_index type, std::unique_ptr<ContextService> service, void* typed);

    ContextOptions options_;
    Context* previous_ = nullptr;
    std::shared_ptr<Clock> previousClock_;
    std::vector<std::string> previousSearchPaths_;
    std::string previousWritableDir_;
    bool replacedFiles_ = false;

    Scheduler scheduler_;
    ActionRunner runner_;
    Events events_;
    DrawRecorder recorder_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<FrameLoop> loop_;
    Ptr<View> view_;
    Ptr<Node> overlay_;

    std::vector<std::unique_ptr<ContextService>> serviceOrder_;
    struct ServiceSlot {
        void* typed = nullptr;
        ContextService* base = nullptr;
    };
    std::unordered_map<std::type_index, ServiceSlot> services_;
    std::vector<std::pair<int, PendingSource>> pendingSources_;
    int nextSourceId_ = 1;
};

}  // namespace engine
