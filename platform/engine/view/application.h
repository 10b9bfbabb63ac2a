// The application base: the system derives its one application from it.
//
// One instance: constructing an application registers it, replacing any registered one; destroying
// the registered one unregisters it. The host drives it through Application::instance():
// chooseContextAttributes, then onLaunched once; onBackground and onForeground alternate.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The lifecycle hooks (virtual in this order).
    virtual bool onLaunched() { return true; }
    virtual void onBackground() {}
    virtual void onForeground() {}
    // Sets the frame loop's interval (1/60 s by default).
    virtual void setFrameInterval(double seconds);
    // Called before the drawing surface exists; set View::setContextAttributes here.
    virtual void chooseContextAttributes() {}

    static Application* instance();

    // Opens a URL through the handler; the default handler records it and answers true.
    bool openUrl(const std::string& url);
    void setOpenUrlHandler(std::function<bool(const std::string&)> handler) {
        openUrlHandler_ = std::move(handler);
    }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Stops the frame loop; the host ends its run.
    void requestExit();
    bool exitRequested() const { return exitRequested_; }

private:
    std::function<bool(const std::string&)> openUrlHandler_;
    std::vector<std::string> openedUrls_;
    bool exitRequested_ = false;
};

// The system's init entry: the one function the host calls (through Host::launch) to make the
// application. System code registers it with ENGINE_INIT_ENTRY(fn) in a file of its library; the
// host links that library whole so the registration is kept.
using InitEntry = void (*)();
void setInitEntry(InitEntry entry);
InitEntry initEntry();

struct InitEntryRegistrar {
    explicit InitEntryRegistrar(InitEntry entry) { setInitEntry(entry); }
};

}  // namespace engine

// NOLINTNEXTLINE(bugprone-macro-parentheses): fn is a function name, pasted into the registrar name
#define ENGINE_INIT_ENTRY(fn) static ::engine::InitEntryRegistrar engineInitEntryRegistrar_##fn(&fn)
