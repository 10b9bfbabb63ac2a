/*
 * Sets up the directories, clock, engine context and host for one run, steps its frames and clears
 * up afterwards. The constructor settles the paths first, because the context options carry them,
 * and builds the host last, over the finished context. A play run gets a manual clock in place of
 * the context's default. Frames are counted by the loop's own index, which is also what the
 * callback receives.
 */
#include "host_session.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/services/clock.h"
#include "engine/services/http.h"

#ifndef ORV_SAMPLE_DATA_DIR
#define ORV_SAMPLE_DATA_DIR ""
#endif

namespace orv::host {

std::string makeFreshWritableDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orbvolley-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return ::mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

std::string resourceRootFor(const HostOptions& options) {
    return options.resources.empty() ? std::string(ORV_SAMPLE_DATA_DIR) : options.resources;
}

bool checkResourceRoot(const std::string& dir, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(dir, ec);
    if (!std::filesystem::exists(status)) {
        error = "--resources " + dir + " does not exist";
        return false;
    }
    if (!std::filesystem::is_directory(status)) {
        error = "--resources " + dir + " is not a directory";
        return false;
    }
    std::string missing;
    // Each file counts as present under its own name or with ".meta" added. The loop goes through
    // the whole list before answering, so one message names everything that is absent.
    for (const char* name : {"UI/uiform.bin", "UI/uicontrol.bin", "gamedata.bin"}) {
        const std::string path = dir + "/" + name;
        if (std::filesystem::is_regular_file(path, ec) ||
            std::filesystem::is_regular_file(path + ".meta", ec))
            continue;
        missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (missing.empty()) return true;
    error = "--resources " + dir + " holds no data set (no " + missing + ")";
    return false;
}

HostSession::HostSession(const HostOptions& options) {
    resources_ = resourceRootFor(options);
    writable_ = options.writable.empty() ? makeFreshWritableDir() : options.writable;
    // Marks for removal only a directory this run made itself: not one the user gave, one to be
    // kept, or one that could not be created.
    removeWritable_ = options.writable.empty() && !options.keepWritable && !writable_.empty();
    engine::ContextOptions c;
    c.resourceRoot = resources_;
    c.writableDir = writable_;
    c.seed = options.seed;
    c.frameSize = {options.frameWidth, options.frameHeight};
    if (options.command == HostOptions::Command::Play) {
        // Time moves with the frames, which run as fast as they can; a seeded run starts at a fixed
        // instant, so it repeats exactly.
        auto clock = std::make_shared<engine::ManualClock>(
            options.seed ? kSeededStart : engine::SystemClock().unixSeconds());
        clock->link(true);
        c.clock = clock;
    }
    context_ = std::make_unique<engine::Context>(std::move(c));
    host_ = std::make_unique<engine::Host>(*context_);
    // The host reaches no network beyond loopback.
    engine::net::Client::shared().restrictToLoopback(true);
}

HostSession::~HostSession() {
    // The host refers to the context, so it goes first. The directory is deleted last, when the
    // context that was given it is gone.
    host_.reset();
    context_.reset();
    if (removeWritable_) {
        std::error_code ignored;
        std::filesystem::remove_all(writable_, ignored);
    }
}

int HostSession::run(int frames, const std::function<void(uint64_t)>& afterFrame) {
    const uint64_t start = context_->loop().frameIndex();
    for (int i = 0; i < frames; ++i) {
        const uint64_t before = context_->loop().frameIndex();
        const bool goOn = host_->frame();
        // Tested before goOn, so the frame in which the application asks to exit is still reported
        // if the index moved. A call that leaves the index where it was triggers no callback and
        // adds nothing to the answer, which is how Driver::step() learns that no frame ran.
        if (afterFrame && context_->loop().frameIndex() != before) afterFrame(context_->loop().frameIndex());
        if (!goOn) break;
    }
    return static_cast<int>(context_->loop().frameIndex() - start);
}

}  // namespace orv::host
