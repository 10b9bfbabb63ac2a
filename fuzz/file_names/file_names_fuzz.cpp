// File names from data files go through Files: whatever the bytes, a resolved path must lie inside a
// resource root or the writable directory, and a write must land inside the writable directory.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/services/files.h"
#include "engine/services/log.h"

namespace {

// base is the temporary directory that holds the other two: res is the only search path, writable
// the only place for writes.
struct Roots {
    std::string base, res, writable;
};

// Builds the tree and points Files at it on the first call; later inputs reuse both.
const Roots& roots() {
    static const Roots r = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        char pattern[] = "/tmp/orv-fuzz-files-XXXXXX";
        Roots out;
        out.base = mkdtemp(pattern) ? pattern : "/tmp";
        out.res = out.base + "/res";
        out.writable = out.base + "/writable";
        std::filesystem::create_directories(out.res + "/a/b");
        std::filesystem::create_directories(out.writable);
        // "/outside" lies next to the two roots, a real file that a name such as "../outside"
        // would reach if it were let through.
        for (const char* name : {"/res/x", "/res/a/y", "/res/a/b/z", "/outside"}) {
            if (FILE* f = std::fopen((out.base + name).c_str(), "wb")) std::fclose(f);
        }
        engine::Files::instance().setSearchPaths({out.res});
        engine::Files::instance().setWritableDir(out.writable);
        return out;
    }();
    return r;
}

// Compares text only. For the directory "/t/res", "/t/res/x" is inside, "/t/resx" fails on the
// slash and "/t/res" itself fails on the length.
bool inside(const std::string& path, const std::string& dir) {
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Roots& r = roots();
    const std::string name(reinterpret_cast<const char*>(data), size);
    engine::Files& files = engine::Files::instance();
    const std::string full = files.fullPath(name);
    // An empty result means the name was not resolved, which is an accepted answer.
    if (!full.empty() && !inside(full, r.res) && !inside(full, r.writable)) abort();
    // A prefix test alone would accept "/t/res/../outside", so dot segments within the path are
    // refused as well.
    if (full.find("/../") != std::string::npos || full.find("/./") != std::string::npos) abort();
    (void)files.exists(name);
    const std::string target = files.writablePath(name);
    // Stricter than the lookup above: for a write, the resource root does not count.
    if (!target.empty() && !inside(target, r.writable)) abort();
    return 0;
}
