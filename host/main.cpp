// orbvolley: runs the app on the headless platform.
//
//   orbvolley --frames N ...       launches, steps N frames and reports what happened: the screen
//                                  class, each preload step, the scene switches and every warning
//   orbvolley play --level N ...   plays level N through the game's screens (play_command.h)
#include <iostream>
#include <string>
#include <vector>

#include "app_run.h"
#include "host_options.h"
#include "host_session.h"
#include "play_command.h"

int main(int argc, char** argv) {
    using namespace orv::host;
    HostOptions options;
    std::string error;
    if (!parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "orbvolley: " << error << "\n" << hostUsage();
        return 2;
    }
    if (options.help) {
        std::cout << hostUsage();
        return 0;
    }
    if (!checkResourceRoot(resourceRootFor(options), error)) {
        std::cerr << "orbvolley: " << error << "\n";
        return 2;
    }
    if (options.command == HostOptions::Command::Play) return runPlay(options, std::cout);
    HostSession session(options);
    if (!options.quiet) {
        std::cout << "orbvolley: " << options.frames << " frames\n"
                  << "resources: " << session.resourceRoot() << "\n"
                  << "writable: " << session.writableDir() << "\n";
    }
    AppRun run(std::cout, options.quiet);
    if (!run.launch(session)) {
        run.report(session, std::cout);
        return 1;
    }
    session.run(options.frames, [&](uint64_t frame) { run.afterFrame(session, frame); });
    run.report(session, std::cout);
    // A line logged at error level fails the run.
    return run.errors() == 0 ? 0 : 1;
}
