// `orbvolley play`: one level played through the game's own screens by the built-in player.
//
// Prints the run's frame notes (scene switches, taps, drags, every warning), the level, each shot,
// the result and the progress kept, then the session report. Answers the exit status: 0 when the
// level was won or lost and nothing was logged at error level, 1 otherwise.
#pragma once

#include <ostream>

#include "host_options.h"

namespace orv::host {

int runPlay(const HostOptions& options, std::ostream& out);

}  // namespace orv::host
