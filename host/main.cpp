// orbvolley: launches the app on the headless platform, steps a number of frames and reports what
// happened: the screen class, each preload step, the scene switches and every warning.
#include <iostream>
#include <string>
#include <vector>

#include "app_run.h"
#include "host_options.h"
#include "host_session.h"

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
    return 0;
}
