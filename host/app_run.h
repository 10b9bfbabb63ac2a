// One run of the app on the headless platform, as the host program reports it.
//
//   HostSession session(options);
//   AppRun run(std::cout, options.quiet);
//   run.launch(session);                                   // the init entry and the launch
//   session.run(frames, [&](uint64_t f) { run.afterFrame(session, f); });
//   run.report(session, std::cout);
//
// While it lives it takes the engine's log: lines at warning level or above, the launch's screen
// class and each preload step are noted with their frame (printed at once unless quiet), and so is
// every change of the running scene. Everything else the log receives is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/log.h"
#include "host_session.h"

namespace engine {
class Scene;
}

namespace orv::host {

class AppRun {
public:
    AppRun(std::ostream& out, bool quiet);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // False when the engine had no application to launch or its launch failed.
    bool launch(HostSession& session);
    void afterFrame(HostSession& session, uint64_t frame);
    // Frames, the running scene and its main form, the preload's progress, the player's data, the
    // number of warnings and of errors.
    void report(HostSession& session, std::ostream& out) const;

    // Adds a line of its own to the noted ones; flush() prints the lines not yet printed.
    void note(const std::string& line);
    void flush();

    // Every noted line, "frame N: ..." (frame 0 is the launch).
    std::vector<std::string> events() const;
    int preloadSteps() const;
    // Lines logged at warning level or above, and of those at error level.
    int warnings() const;
    int errors() const;

    // The class name of a scene ("orv::CoverScene").
    static std::string sceneName(const engine::Scene* scene);

private:
    struct Shared;

    void noteScene(HostSession& session, uint64_t frame);

    std::ostream& out_;
    bool quiet_;
    std::shared_ptr<Shared> shared_;
    engine::log::Sink previousSink_;
    size_t printed_ = 0;
    const engine::Scene* lastScene_ = nullptr;
    bool sceneSeen_ = false;
};

}  // namespace orv::host
