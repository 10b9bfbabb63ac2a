/*
 * Launches the app, walks to the level, plays it and leaves again, each stage starting only if the
 * one before it succeeded. The session report is printed whether the run succeeds or fails.
 */
#include "play_command.h"

#include "app_run.h"
#include "driver.h"
#include "host_session.h"
#include "level_play.h"
#include "level_road.h"

namespace orv::host {

int runPlay(const HostOptions& options, std::ostream& out) {
    HostSession session(options);
    if (!options.quiet) {
        out << "orbvolley play: level " << options.level;
        if (options.seed) out << ", seed " << *options.seed;
        out << "\n"
            << "resources: " << session.resourceRoot() << "\n"
            << "writable: " << session.writableDir() << "\n";
    }
    AppRun run(out, options.quiet);
    if (!run.launch(session)) {
        run.report(session, out);
        return 1;
    }
    Driver driver(session, run, out, options.maxFrames);
    LevelRoad road(driver);
    LevelPlay play(driver);
    // Stays false when the road ends early, the play gives no result or leaving fails. A lost
    // level that is left properly still counts as finished.
    bool finished = false;
    if (GameLayer* layer = road.reach(options.level)) {
        if (std::optional<LevelResult> result = play.play(layer)) finished = play.leave(*result);
    }
    run.flush();
    run.report(session, out);
    return finished && run.errors() == 0 ? 0 : 1;
}

}  // namespace orv::host
