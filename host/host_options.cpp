#include "host_options.h"

#include <cerrno>
#include <cstdlib>

namespace orv::host {
namespace {

bool parseInt(const std::string& text, long lo, long hi, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, float& w, float& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long a = 0, b = 0;
    if (!parseInt(text.substr(0, x), 1, 16384, a) || !parseInt(text.substr(x + 1), 1, 16384, b)) return false;
    w = static_cast<float>(a);
    h = static_cast<float>(b);
    return true;
}

}  // namespace

const char* hostUsage() {
    return "usage: orbvolley [--frames N] [--resources DIR] [--writable DIR] [--frame WxH] [--seed N] "
           "[--quiet]\n"
           "  --frames N       frames of 1/60 s to run (default 300)\n"
           "  --resources DIR  resource root (default: the sample data of the build)\n"
           "  --writable DIR   writable directory (default: a fresh one per run)\n"
           "  --frame WxH      frame size in pixels (default 720x1280)\n"
           "  --seed N         seed of the random source (default: from the clock)\n"
           "  --quiet          print only the final report\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return false;
            if (!parseInt(v, 0, 10000000, n)) {
                error = "--frames wants a count from 0 to 10000000, not '" + v + "'";
                return false;
            }
            options.frames = static_cast<int>(n);
        } else if (a == "--resources") {
            if (!value(options.resources)) return false;
        } else if (a == "--writable") {
            if (!value(options.writable)) return false;
        } else if (a == "--frame") {
            if (!value(v)) return false;
            if (!parseSize(v, options.frameWidth, options.frameHeight)) {
                error = "--frame wants WIDTHxHEIGHT in pixels, not '" + v + "'";
                return false;
            }
        } else if (a == "--seed") {
            long n = 0;
            if (!value(v)) return false;
            if (!parseInt(v, 0, 4294967295L, n)) {
                error = "--seed wants a number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            options.seed = static_cast<uint32_t>(n);
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace orv::host
