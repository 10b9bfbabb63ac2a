/*
 * Holds the registered application and the init entry in process-wide pointers, and passes
 * interval and exit requests on to the current context's frame loop.
 */
#include "engine/view/application.h"

#include "engine/services/log.h"
#include "engine/view/context.h"

namespace engine {
namespace {
Application* gInstance = nullptr;
InitEntry gInitEntry = nullptr;
}  // namespace

Application::Application() {
    if (gInstance) log::tagged("engine", log::Level::Info, "a new application replaces the registered one");
    gInstance = this;
}

Application::~Application() {
    // An application that was replaced must not unregister its successor when it is destroyed
    // later.
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::instance() {
    return gInstance;
}

void Application::setFrameInterval(double seconds) {
    if (Context* c = Context::current()) c->loop().setFrameInterval(seconds);
}

bool Application::openUrl(const std::string& url) {
    if (openUrlHandler_) return openUrlHandler_(url);
    openedUrls_.push_back(url);
    log::tagged("engine", log::Level::Info, "open url: %s", url.c_str());
    return true;
}

void Application::requestExit() {
    exitRequested_ = true;
    // Without a context there is no loop to stop, and only the flag records the request.
    if (Context* c = Context::current()) c->loop().stop();
}

void setInitEntry(InitEntry entry) {
    gInitEntry = entry;
}

InitEntry initEntry() {
    return gInitEntry;
}

}  // namespace engine
