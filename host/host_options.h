// Command-line options of the host program.
//
//   orbvolley [--frames N] [--resources DIR] [--writable DIR] [--frame WxH] [--seed N] [--quiet]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::host {

struct HostOptions {
    int frames = 300;
    std::string resources;  // empty: the sample data the build wrote
    std::string writable;   // empty: a fresh directory for this run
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
