/*
 * Drives an application through launch, frames, background changes and shutdown. The application
 * is looked up afresh wherever it is needed, so it may be absent outside launch; its hooks are
 * then skipped while the frame loop still runs.
 */
#include "engine/view/host.h"

#include "engine/services/log.h"
#include "engine/view/application.h"
#include "engine/view/context.h"

namespace engine {

Host::Host(Context& context) : context_(context) {}

bool Host::launch() {
    if (launched_) {
        log::tagged("engine", log::Level::Warn, "host: already launched");
        return false;
    }
    if (!Application::instance()) {
        if (InitEntry entry = initEntry()) entry();
    }
    Application* app = Application::instance();
    if (!app) {
        log::tagged("engine", log::Level::Error, "host: no application to launch");
        return false;
    }
    app->chooseContextAttributes();
    // Set before onLaunched runs, so even a launch that answers false counts, and a second one is
    // refused until shutdown.
    launched_ = true;
    return app->onLaunched();
}

bool Host::frame(double dt) {
    Application* app = Application::instance();
    if (app && app->exitRequested()) return false;
    context_.loop().step(dt);
    // Asked again because the frame itself may request exit. The result of step is not passed on,
    // so a stopped loop alone does not give false.
    return !(app && app->exitRequested());
}

bool Host::frame() {
    return frame(context_.loop().frameInterval());
}

void Host::enterBackground() {
    if (background_) {
        log::tagged("engine", log::Level::Warn, "host: already in the background; ignored");
        return;
    }
    background_ = true;
    if (Application* app = Application::instance()) app->onBackground();
}

void Host::enterForeground() {
    if (!background_) {
        log::tagged("engine", log::Level::Warn, "host: already in the foreground; ignored");
        return;
    }
    background_ = false;
    if (Application* app = Application::instance()) app->onForeground();
}

void Host::shutdown() {
    context_.scenes().end();
    launched_ = false;
}

}  // namespace engine
