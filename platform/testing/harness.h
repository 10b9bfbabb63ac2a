// The engine harness: a fresh context per test, with deterministic defaults.
//
//   class MyTest : public engine::test::EngineTest {};
//   TEST_F(MyTest, Something) {
//       auto* scene = engine::Scene::create();
//       context().scenes().run(scene);
//       frames().steps(30);
//       input().tap({360, 640});
//       EXPECT_EQ(draws().commandsOf("color").size(), 1u);
//       logs().expectLine("...");
//   }
//
// Defaults (override in configure()): a manual clock linked to frames at 2024-01-01 00:00 UTC, seed
// 1, a temporary resource root and writable directory, log capture and draw recording on, a view of
// 720 x 1280 px. Teardown exits the scene, drains the pools, ends every service (HTTP included),
// destroys the context and checks the tally of live counted objects against the one at set-up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/view/context.h"
#include "testing/clock_control.h"
#include "testing/draw_queries.h"
#include "testing/frame_driver.h"
#include "testing/input_injector.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace engine::test {

struct HarnessOptions {
    int64_t startTime = kDefaultStartTime;  // 2024-01-01 00:00:00 UTC
    bool linkClock = true;                  // the clock advances with every frame's dt
    uint32_t seed = 1;
    Size frameSize{720, 1280};
    double frameInterval = 1.0 / 60.0;
    bool recordDraw = true;
    bool captureLog = true;
    bool echoLog = false;  // captured lines also go to stderr
    bool createView = true;
    std::string viewName = "test";
    bool checkLeaks = true;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Context& context() { return *context_; }
    FrameDriver& frames() { return *frames_; }
    InputInjector& input() { return *input_; }
    // The commands recorded in the last frame.
    DrawQueries draws() const { return DrawQueries(context_->recorder().frameCommands()); }
    LogCapture& logs() { return *logs_; }
    TempRoots& roots() { return *roots_; }
    ClockControl& time() { return *time_; }
    const HarnessOptions& options() const { return options_; }

private:
    HarnessOptions options_;
    long liveAtStart_ = 0;
    std::unique_ptr<LogCapture> logs_;
    std::unique_ptr<TempRoots> roots_;
    std::unique_ptr<ClockControl> time_;
    std::unique_ptr<Context> context_;
    std::unique_ptr<FrameDriver> frames_;
    std::unique_ptr<InputInjector> input_;
};

// GoogleTest fixture base: one Harness per test.
class EngineTest : public ::testing::Test {
protected:
    // Adjust the options before the context is made.
    virtual void configure(HarnessOptions& options) {}

    void SetUp() override;
    void TearDown() override;

    Harness& harness() { return *harness_; }
    Context& context() { return harness_->context(); }
    FrameDriver& frames() { return harness_->frames(); }
    InputInjector& input() { return harness_->input(); }
    DrawQueries draws() const { return harness_->draws(); }
    LogCapture& logs() { return harness_->logs(); }
    TempRoots& roots() { return harness_->roots(); }
    ClockControl& time() { return harness_->time(); }

    // A running scene to put nodes on (made and run on first use).
    Scene* stage();

private:
    std::unique_ptr<Harness> harness_;
};

}  // namespace engine::test
