// settings_crash_child <dir>: opens the settings store in dir and runs the crash plan, announcing on
// standard output "ready" once the store is open, "begin <i>" before the long write and "done <i>"
// after each set has returned, then "end". The crash test SIGKILLs it at chosen lines.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "crash_plan.h"
#include "engine/services/log.h"

namespace {

void announce(const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) _exit(3);
        done += static_cast<size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_crash_child <dir>\n");
        return 2;
    }
    // Kind changes are logged at every pass of the plan; only errors are worth the test's output.
    engine::log::setMinimumLevel(engine::log::Level::Error);
    std::unique_ptr<engine::Settings> store = engine::Settings::open(argv[1]);
    if (store->isInMemory()) {
        std::fprintf(stderr, "settings_crash_child: the store did not open\n");
        return 1;
    }
    crash_plan::longValue();  // built before the announcements, so "begin" leads straight into the write
    announce("ready");
    for (int i = 0; i < crash_plan::kOps; ++i) {
        if (i == crash_plan::kLongOp) announce("begin " + std::to_string(i));
        crash_plan::apply(*store, crash_plan::op(i));
        announce("done " + std::to_string(i));
    }
    announce("end");
    return 0;
}
