/*
 * Reads the command line in one pass from left to right into a HostOptions, with a one-line
 * message on the first bad argument. The command is settled before the loop, since it decides
 * which options are accepted. Small helpers fetch and check each option's value, and options that
 * exclude each other are compared after the loop. Fields are written as they are read, so after a
 * false answer the options may be partly filled.
 */
#include "host_options.h"

#include <cerrno>
#include <cstdlib>

namespace orv::host {
namespace {

// Accepts a decimal number within lo and hi, both included, and leaves out untouched on failure.
// Leading blanks and a sign pass, as strtol takes them.
bool parseInt(const std::string& text, long lo, long hi, long& out) {
    if (text.empty()) return false;
    // strtol reports overflow through errno and does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // end must have reached the terminator, so "12x" fails although strtol reads 12 from it.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, float& w, float& h) {
    // Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" fails because
    // "1280x2" is no whole number. The sizes are written once both halves have passed, so a bad
    // height does not leave a new width behind.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long a = 0, b = 0;
    if (!parseInt(text.substr(0, x), 1, 16384, a) || !parseInt(text.substr(x + 1), 1, 16384, b)) return false;
    w = static_cast<float>(a);
    h = static_cast<float>(b);
    return true;
}

}  // namespace

// The defaults in this text repeat the initial values in HostOptions (72000 is 60 * 60 * 20) and
// the option list repeats the parser's branches, so they have to change together.
const char* hostUsage() {
    return "usage: orbvolley [--frames N] [--resources DIR] [--writable DIR | --keep-writable] [--frame "
           "WxH]\n"
           "                 [--seed N] [--quiet]\n"
           "       orbvolley play --level N [--seed N] [--max-frames N] [--resources DIR]\n"
           "                      [--writable DIR | --keep-writable] [--frame WxH] [--quiet]\n"
           "  --frames N       frames of 1/60 s to run (default 300)\n"
           "  --resources DIR  resource root holding a data set (default: the sample data of the build)\n"
           "  --writable DIR   writable directory, kept (default: a fresh one per run, removed at exit)\n"
           "  --keep-writable  keep the fresh writable directory of a run without --writable\n"
           "  --frame WxH      frame size in pixels (default 720x1280)\n"
           "  --seed N         seed of the random source (default: from the clock); with play the\n"
           "                   run's clock also starts at 2024-01-01 00:00 UTC, so the run repeats exactly\n"
           "  --quiet          print only the final report (play: also the level, shot, result and\n"
           "                   progress lines, and why a run stopped)\n"
           "play: launches the app, goes through the cover and the map to level N, starts it and lets\n"
           "the built-in player shoot until the level is won or lost\n"
           "  --level N        the level to play (default 1)\n"
           "  --max-frames N   frames the run may take before it gives up (default 72000)\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    size_t first = 0;
    // The word play counts as the command in first place only; later on it is an unknown argument.
    if (!args.empty() && args[0] == "play") {
        options.command = HostOptions::Command::Play;
        first = 1;
    }
    const bool play = options.command == HostOptions::Command::Play;
    for (size_t i = first; i < args.size(); ++i) {
        // This reference stays on the option's name when value() moves i on, so messages name the
        // option and not its value.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moves the loop past the value as well. The next argument is taken as it stands, even
            // if it starts with dashes.
            out = args[++i];
            return true;
        };
        // A count option: a number within [lo, hi].
        auto count = [&](long lo, long hi, long& out) {
            std::string v;
            if (!value(v)) return false;
            if (!parseInt(v, lo, hi, out)) {
                error = a + " wants a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not '" + v + "'";
                return false;
            }
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after help, so a bad argument further along still makes the call
            // fail.
            options.help = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--keep-writable") {
            options.keepWritable = true;
        } else if (a == "--frames" && !play) {
            if (!count(0, 10000000, n)) return false;
            options.frames = static_cast<int>(n);
        } else if (a == "--level" && play) {
            if (!count(1, 7000, n)) return false;
            options.level = static_cast<int>(n);
        } else if (a == "--max-frames" && play) {
            if (!count(1, 10000000, n)) return false;
            options.maxFrames = static_cast<int>(n);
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
            // The upper limit is the largest uint32_t, so the cast below loses nothing.
            if (!count(0, 4294967295L, n)) return false;
            options.seed = static_cast<uint32_t>(n);
        } else if (a == "--frames" || a == "--level" || a == "--max-frames") {
            error = a + (play ? " is not an option of play" : " is an option of play");
            return false;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (options.keepWritable && !options.writable.empty()) {
        error = "--keep-writable is for the fresh directory of a run without --writable";
        return false;
    }
    return true;
}

}  // namespace orv::host
