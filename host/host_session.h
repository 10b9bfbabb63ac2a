// One run of the host program: the engine context with its roots, and the frame driving.
//
// Without a writable directory given the run makes a fresh one and removes it at its end, unless
// asked to keep it.
// The session owns the context (the resource root, a writable directory, a view-less start: the
// application makes its view) and an engine::Host over it. run() steps the frames, with a callback
// after each, and stops early when the application asks to exit. The frame command runs on the
// system clock; play runs on a clock that the frames move (from now, or from kSeededStart when the
// run is seeded). HTTP requests reach loopback hosts only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/view/context.h"
#include "engine/view/host.h"
#include "host_options.h"

namespace orv::host {

// The resource root a run uses: --resources, or the sample data of the build.
std::string resourceRootFor(const HostOptions& options);
// Whether dir holds a data set (the form layouts, control data and game tables, plain or split);
// false with a one-line reason when it does not exist, is no directory or holds none.
bool checkResourceRoot(const std::string& dir, std::string& error);

class HostSession {
public:
    static constexpr int64_t kSeededStart = 1704067200;  // 2024-01-01 00:00 UTC

    explicit HostSession(const HostOptions& options);
    ~HostSession();

    engine::Context& context() { return *context_; }
    engine::Host& host() { return *host_; }
    const std::string& resourceRoot() const { return resources_; }
    const std::string& writableDir() const { return writable_; }

    // Steps up to `frames` frames; answers how many ran.
    int run(int frames, const std::function<void(uint64_t frame)>& afterFrame = {});

private:
    std::string resources_;
    std::string writable_;
    bool removeWritable_ = false;  // the fresh directory goes at the end of the run
    std::unique_ptr<engine::Context> context_;
    std::unique_ptr<engine::Host> host_;
};

// A fresh directory for this run's writable files ("" when none could be made).
std::string makeFreshWritableDir();

}  // namespace orv::host
