// Command-line options of the host program.
//
//   orbvolley [--frames N] [--resources DIR] [--writable DIR | --keep-writable] [--frame WxH] [--seed N]
//             [--quiet]
//   orbvolley play --level N [--seed N] [--max-frames N] [--resources DIR] [--writable DIR | --keep-writable]
//                  [--frame WxH] [--quiet]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::host {

struct HostOptions {
    enum class Command {
        Frames,  // step a number of frames and report
        Play,    // play one level through the game's own screens
    };
    Command command = Command::Frames;
    int frames = 300;
    // play: the level to play and the frames it may take before the run gives up.
    int level = 1;
    int maxFrames = 60 * 60 * 20;
    std::string resources;      // empty: the sample data the build wrote
    std::string writable;       // empty: a fresh directory for this run, removed at exit
    bool keepWritable = false;  // keep the fresh directory instead
    float frameWidth = 720;
    float frameHeight = 1280;
    std::optional<uint32_t> seed;
    bool quiet = false;
    bool help = false;
};

// Parses the arguments after the program name. False with a message on a bad argument.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);

const char* hostUsage();

}  // namespace orv::host
