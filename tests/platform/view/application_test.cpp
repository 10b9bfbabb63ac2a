/*
 * Drives a host through launch, background, foreground and exit, using an application whose
 * overrides write to the fixture's trace so that the order of calls can be compared. Constructing
 * an application makes it the current one and destroying the current one clears that, so a test
 * keeps its application alive for as long as the host needs it.
 */
#include <string>
#include <vector>

#include "engine/view/application.h"
#include "engine/view/host.h"
#include "engine/view/scene.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class TracedApp : public Application {
public:
    explicit TracedApp(std::vector<std::string>* trace) : trace_(trace) {}
    bool onLaunched() override {
        trace_->push_back("launched");
        return true;
    }
    void onBackground() override { trace_->push_back("background"); }
    void onForeground() override { trace_->push_back("foreground"); }
    void chooseContextAttributes() override {
        trace_->push_back("attributes");
        View::setContextAttributes({8, 8, 8, 8, 24, 8, 0});
    }

private:
    // Not owned: the vector must outlive the application.
    std::vector<std::string>* trace_;
};

class AppLifecycle : public EngineTest {
protected:
    std::vector<std::string> trace;
};

TEST_F(AppLifecycle, LaunchThenAlternatingBackgroundAndForeground) {
    TracedApp app(&trace);
    Host host(context());
    EXPECT_TRUE(host.launch());
    EXPECT_FALSE(host.launch());  // once
    host.enterBackground();
    host.enterBackground();  // repeat: ignored
    host.enterForeground();
    host.enterForeground();
    host.enterBackground();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"attributes", "launched", "background", "foreground", "background"}));
    EXPECT_TRUE(logs().contains("already in the background", "engine"));
}

TEST_F(AppLifecycle, ASecondApplicationReplacesTheFirst) {
    TracedApp first(&trace);
    {
        TracedApp second(&trace);
        EXPECT_EQ(Application::instance(), &second);
    }
    // The first application is still alive here but is not reinstated.
    EXPECT_EQ(Application::instance(), nullptr);
}

// The entry is a plain function without captures, so it reaches the test's trace, and keeps its
// application alive, through these globals.
std::vector<std::string>* gEntryTrace = nullptr;
std::unique_ptr<TracedApp> gEntryApp;
void testInitEntry() {
    gEntryTrace->push_back("init entry");
    gEntryApp = std::make_unique<TracedApp>(gEntryTrace);
}

TEST_F(AppLifecycle, LaunchRunsTheInitEntryWhenNoApplicationExists) {
    gEntryTrace = &trace;
    setInitEntry(&testInitEntry);
    Host host(context());
    EXPECT_TRUE(host.launch());
    EXPECT_EQ(trace, (std::vector<std::string>{"init entry", "attributes", "launched"}));
    // The application points into this fixture's trace, so it must go before the fixture does.
    // Clearing the entry matters too: the test that launches without an application would
    // otherwise get one from it.
    gEntryApp.reset();
    setInitEntry(nullptr);
}

TEST_F(AppLifecycle, RequestExitStopsTheLoop) {
    TracedApp app(&trace);
    Host host(context());
    host.launch();
    EXPECT_TRUE(host.frame());
    app.requestExit();
    EXPECT_FALSE(host.frame());
    EXPECT_TRUE(context().loop().isStopped());
}

TEST_F(AppLifecycle, FrameIntervalAndUrls) {
    TracedApp app(&trace);
    app.setFrameInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(context().loop().frameInterval(), 1.0 / 30);
    EXPECT_TRUE(app.openUrl("market://details"));
    EXPECT_EQ(app.openedUrls(), std::vector<std::string>{"market://details"});
    // The handler's answer becomes the result of openUrl, here false.
    app.setOpenUrlHandler([](const std::string&) { return false; });
    EXPECT_FALSE(app.openUrl("x"));
}

TEST_F(AppLifecycle, LaunchWithoutAnApplicationFailsQuietly) {
    Host host(context());
    EXPECT_FALSE(host.launch());
    EXPECT_TRUE(logs().contains("no application", "engine"));
}

}  // namespace
}  // namespace engine::test
