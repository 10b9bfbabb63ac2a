// orbvolley: runs the platform's headless demo for a number of frames and reports what happened.
#include <iostream>
#include <string>
#include <vector>

#include "host_options.h"
#include "host_session.h"
#include "platform_demo.h"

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
        std::cout << "orbvolley: platform demo, " << options.frames << " frames\n"
                  << "resources: " << session.resourceRoot() << "\n"
                  << "writable: " << session.writableDir() << "\n";
    }
    PlatformDemo demo;
    demo.start(session.context());
    session.run(options.frames, [&](uint64_t frame) { demo.afterFrame(frame, std::cout, options.quiet); });
    demo.report(session.context(), std::cout);
    return 0;
}
