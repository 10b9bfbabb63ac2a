/*
 * Builds a fresh engine context with its clock, directories, log capture and input for each test,
 * then takes it apart and compares the count of live objects with the one at the start. The
 * fixture makes one harness in SetUp and destroys it in TearDown.
 */
#include "testing/harness.h"

#include "engine/core/counted.h"
#include "engine/services/http.h"
#include "engine/view/scene.h"

namespace engine::test {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    // Objects of earlier tests must be gone before the tally is taken.
    ReleasePool::frame().drain();
    liveAtStart_ = Counted::liveCount();
    // Tests reach loopback servers only, and start from the client's default settings.
    net::Client::shared().restrictToLoopback(true);
    net::Client::shared().restoreDefaults();
    // Capture starts before the other parts are built and ends last, so it spans their set-up and
    // teardown.
    if (options_.captureLog) logs_ = std::make_unique<LogCapture>(options_.echoLog);
    roots_ = std::make_unique<TempRoots>();
    time_ = std::make_unique<ClockControl>(options_.startTime, options_.linkClock);

    ContextOptions c;
    c.clock = time_->shared();
    c.seed = options_.seed;
    c.frameSize = options_.frameSize;
    c.frameInterval = options_.frameInterval;
    c.recordDraw = options_.recordDraw;
    c.createView = options_.createView;
    c.viewName = options_.viewName;
    context_ = std::make_unique<Context>(std::move(c));
    frames_ = std::make_unique<FrameDriver>(*context_);
    input_ = std::make_unique<InputInjector>(*context_, *frames_);
}

Harness::~Harness() {
    // The injector and driver refer to the context, so they go before it.
    input_.reset();
    frames_.reset();
    context_.reset();  // cancels every request in flight
    net::Client::shared().restoreDefaults();
    // Objects waiting in the pool must be released before the count below, or they would look like
    // leaks.
    ReleasePool::frame().drain();
    time_.reset();
    roots_.reset();
    if (options_.checkLeaks) {
        const long live = Counted::liveCount();
        EXPECT_EQ(live, liveAtStart_)
            << "counted objects outlived the test (" << (live - liveAtStart_) << " more than at set-up)";
    }
    logs_.reset();
}

void EngineTest::SetUp() {
    HarnessOptions options;
    configure(options);
    harness_ = std::make_unique<Harness>(std::move(options));
}

void EngineTest::TearDown() {
    harness_.reset();
}

Scene* EngineTest::stage() {
    SceneManager& scenes = context().scenes();
    // A scene already running is reused, so repeated calls do not replace it.
    if (!scenes.running()) scenes.run(Scene::create());
    return scenes.running();
}

}  // namespace engine::test
