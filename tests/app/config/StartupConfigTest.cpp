// The start-up configuration: the design size from "startupConfig.json" and the screen classes.
#include "app/config/StartupConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/view/context.h"
#include "engine/view/view.h"
#include "testing/harness.h"

namespace {

// Fixture that gives each test a StartupConfig instance of its own. The instance is shared through
// getInstance, so it is dropped both before and after a test. The base harness is set up first and
// torn down last, which keeps it present whenever an instance is destroyed here.
class StartupConfigTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartupConfig::destroyInstance();
    }
    void TearDown() override {
        StartupConfig::destroyInstance();
        EngineTest::TearDown();
    }
    StartupConfig& config() { return *StartupConfig::getInstance(); }
};

// Each key is judged alone. In the row with "750" as a string, the width falls back to 720 and is
// logged, while the height 1334 from the same file is kept. A missing key takes its default
// without a log line.
TEST_F(StartupConfigTest, TheFileGivesTheDesignSizeAndBadContentLeavesTheDefaults) {
    struct Case {
        const char* text;  // null: no file
        float w, h, frameW, frameH;
        bool logged;
    };
    // Design sizes must be above zero, so 0 and -5 fall back to 720 and 1280 with a log line, but
    // frame sizes of 0 and -3 are taken as given. The values 1e300 and -1e39 are valid JSON
    // numbers outside the range of float, whose limit is near 3.4e38, and count as bad content.
    const Case cases[] = {
        {nullptr, 720, 1280, 720, 1280, true},
        {R"({"designResolutionSize_w": 750})", 750, 1280, 720, 1280, false},
        {R"({"designResolutionSize_w": 640.5, "designResolutionSize_h": 1136, "frameSize_w": 1080,
             "frameSize_h": 2340, "other": "x"})",
         640.5f, 1136, 1080, 2340, false},
        {"", 720, 1280, 720, 1280, true},
        {"{\"designResolutionSize_w\": 750", 720, 1280, 720, 1280, true},  // truncated
        {"[750, 1334]", 720, 1280, 720, 1280, true},                       // not an object
        {R"({"designResolutionSize_w": "750", "designResolutionSize_h": 1334})", 720, 1334, 720, 1280, true},
        {R"({"designResolutionSize_w": null, "frameSize_h": [1]})", 720, 1280, 720, 1280, true},
        {R"({"designResolutionSize_w": 0, "designResolutionSize_h": -5})", 720, 1280, 720, 1280, true},
        {R"({"designResolutionSize_w": 1e300, "frameSize_w": -1e39})", 720, 1280, 720, 1280, true},
        {R"({"frameSize_w": 0, "frameSize_h": -3})", 720, 1280, 0, -3, false},
    };
    for (const Case& c : cases) {
        const std::string label = c.text ? c.text : "(no file)";
        // A new instance starts from the defaults, so a value read in one row cannot pass for the
        // next row's result.
        StartupConfig::destroyInstance();
        logs().clear();
        // Nothing in the loop removes a written file, so the row without a file has to stay first.
        // The later rows each replace the text.
        if (c.text) roots().writeResource(StartupConfig::kFileName, std::string(c.text));
        config().initStartupConfig();
        EXPECT_EQ(config().getDesignSize(), (engine::Size{c.w, c.h})) << label;
        EXPECT_EQ(config().getFrameSize(), (engine::Size{c.frameW, c.frameH})) << label;
        EXPECT_EQ(logs().contains("StartupConfig"), c.logged) << label;
    }
}

TEST(StartupConfigClasses, RatiosInSinglePrecisionPickTheType) {
    using T = StartupConfig;
    struct Case {
        float w, h;
        // The type held before matters when the ratio is under 1.3. In the other rows it differs
        // from the expected one, so returning the input unchanged would fail.
        T::ResolutonType before, after;
        bool fitsHeight;
    };
    // The thresholds 2, 1.7, 1.6 and 1.3 are inclusive and are tried on height divided by width.
    // 1299 / 1000 = 1.299 falls under the last one and keeps the earlier type.
    const Case cases[] = {
        {1080, 2340, T::RESOLUTION_16_9, T::RESOLUTION_TALL, false},   // 2.17
        {1080, 2160, T::RESOLUTION_4_3, T::RESOLUTION_TALL, false},    // exactly 2
        {1080, 1920, T::RESOLUTION_TALL, T::RESOLUTION_16_9, false},   // 1.78
        {1000, 1700, T::RESOLUTION_4_3, T::RESOLUTION_16_9, false},    // exactly 1.7
        {1600, 2560, T::RESOLUTION_16_9, T::RESOLUTION_16_10, true},   // exactly 1.6
        {800, 1280, T::RESOLUTION_16_9, T::RESOLUTION_16_10, true},    // 1.6 again
        {1536, 2048, T::RESOLUTION_16_9, T::RESOLUTION_4_3, true},     // 1.33
        {1000, 1300, T::RESOLUTION_16_9, T::RESOLUTION_4_3, true},     // exactly 1.3
        {1000, 1299, T::RESOLUTION_16_9, T::RESOLUTION_16_9, false},   // below: unchanged
        {2340, 1080, T::RESOLUTION_16_9, T::RESOLUTION_16_9, false},   // landscape keeps 0
        {2340, 1080, T::RESOLUTION_16_10, T::RESOLUTION_16_10, true},  // ... or what it held
    };
    for (const Case& c : cases) {
        // Both operands are float, so 2560 / 1600 rounds to the same value as 1.6f and meets the
        // threshold. Widening either one to double would push exact 16:10 frames into the class
        // below.
        const T::ResolutonType type = T::classify(c.h / c.w, c.before);
        EXPECT_EQ(type, c.after) << c.w << "x" << c.h;
        EXPECT_EQ(T::fitsHeight(type), c.fitsHeight) << c.w << "x" << c.h;
    }
    // 2560 / 1600 in double precision is 1.6, just below the single-precision threshold 1.6f.
    EXPECT_LT(2560.0 / 1600.0, static_cast<double>(1.6f));
    EXPECT_FALSE(T::fitsHeight(T::RESOLUTION_OTHER));
}

TEST_F(StartupConfigTest, InitClassifiesTheViewsFrameAndKeepsTheTypeWithoutAView) {
    context().view()->setFrameSize({1600, 2560});
    config().init();
    EXPECT_EQ(config().getResolutionType(), StartupConfig::RESOLUTION_16_10);
    context().view()->setFrameSize({1080, 2340});
    // This call alone is enough to pick up the changed frame: 2340 / 1080 is about 2.17, which is
    // the tall class.
    config().initResolutionType();
    EXPECT_EQ(config().getResolutionType(), StartupConfig::RESOLUTION_TALL);
    // Without a view there is no frame to measure, so the tall type from the step before has to
    // survive init.
    context().setView(nullptr);
    config().init();
    EXPECT_EQ(config().getResolutionType(), StartupConfig::RESOLUTION_TALL);
    EXPECT_TRUE(logs().contains("no view"));
}

TEST_F(StartupConfigTest, AdaptiveConversionsFollowTheFit) {
    // 1080 x 2340 px, width fit: scale 1.5, the design's 1280 rows take 1920 px, 210 px above and below.
    context().view()->setFrameSize({1080, 2340});
    // init follows setFrameSize because it classifies the frame the view has at that moment. No
    // file is written here, so the design stays 720 x 1280.
    config().init();
    // x is 10 * 1.5 = 15 and y is 20 * 1.5 + 210 = 240. The size is scaled without the offset, to
    // 150 x 75.
    EXPECT_EQ(config().convertToAdaptiveRect({10, 20, 100, 50}), (engine::Rect{15, 240, 150, 75}));
    const engine::Vec2 pos = config().convertToAdaptivePos({720, 1280});
    EXPECT_FLOAT_EQ(pos.x, 0);
    // 2340 / 1.5 = 1560 visible rows, and (1280 - 1560) / 2 = -140.
    EXPECT_FLOAT_EQ(pos.y, -140);  // the visible height is 1560 design rows

    // 1536 x 2048 px, height fit: scale 1.6, the design's 720 columns take 1152 px, 192 px each side.
    context().view()->setFrameSize({1536, 2048});
    config().init();
    EXPECT_EQ(config().convertToAdaptiveRect({0, 0, 720, 1280}), (engine::Rect{192, 0, 1152, 2048}));
    const engine::Vec2 side = config().convertToAdaptivePos({720, 1280});
    // 1536 / 1.6 = 960 visible columns, and (720 - 960) / 2 = -120. The offset moves to x because
    // the height now fits exactly.
    EXPECT_FLOAT_EQ(side.x, -120);  // the visible width is 960 design columns
    EXPECT_FLOAT_EQ(side.y, 0);
}

}  // namespace
