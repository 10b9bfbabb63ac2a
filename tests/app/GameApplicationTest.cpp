// The application object: the init entry, the launch order, the screen fit, and background and
// foreground with the home interstitial rule.
#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/AppFixture.h"
#include "app/scenes/PreloadScene.h"
#include "companion_writer.h"
#include "engine/core/events.h"
#include "engine/view/view.h"
#include "orvCore/component/service/FileUtilsExtendAndroid.h"

namespace {

using orv_test::AppTest;

class GameApplicationTest : public AppTest {
protected:
    // Answers the step word of each "Launch: " line in logged order. The prefix is 8 characters
    // long and the word ends at the first colon, quote or space after it, so "Launch: view" gives
    // "view". If none follows, the length becomes huge and substr stops at the end of the line.
    std::vector<std::string> launchLines() {
        std::vector<std::string> out;
        for (const std::string& line : logs().lines("main")) {
            if (line.rfind("Launch: ", 0) == 0)
                out.push_back(line.substr(8, line.find_first_of(":\" ", 8) - 8));
        }
        return out;
    }
};

TEST_F(GameApplicationTest, TheInitEntryKeepsOneApplication) {
    EXPECT_EQ(engine::initEntry(), &gameApplicationInit);
    gameApplicationInit();
    logs().expectLine("GameApplication: init entry", "main");
    GameApplication* first = gameApplication();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::Application::instance(), first);
    gameApplicationInit();  // the new one is kept, the previous one destroyed
    // first is only compared here and must not be dereferenced, as its object is gone. The
    // addresses are sure to differ only if both objects existed at once, since freed memory may be
    // handed out again.
    EXPECT_NE(gameApplication(), first);
    EXPECT_EQ(engine::Application::instance(), gameApplication());
}

TEST_F(GameApplicationTest, ContextAttributesAreRgba8Depth24Stencil8) {
    ASSERT_TRUE(launch());
    EXPECT_EQ(engine::View::contextAttributes(), (engine::ContextAttributes{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(GameApplicationTest, LaunchRunsInItsOrderAndReadsTheStartFilePlainly) {
    // A companion next to the start file: the launch reads the plain file, because the file hook
    // comes later; once it is there, the companion wins.
    std::string error;
    // The same file name gets two contents: plain with width 750, and split over two parts with
    // width 999. The width that is read tells which source was used.
    ASSERT_TRUE(companion_writer::writeFromLines(
        "file startupConfig.json {\"designResolutionSize_w\": 750, \"designResolutionSize_h\": 1334}\n"
        "split startupConfig.json 5 0x21 3 s1.bin s2.bin {\"designResolutionSize_w\": 999}\n",
        roots().resourceDir(), error))
        << error;
    ASSERT_TRUE(launch());

    // No view was set before the launch, so the "view" step appears here; the list for an existing
    // view lacks it.
    EXPECT_EQ(launchLines(),
              (std::vector<std::string>{"design", "view", "screen", "file-access", "global", "preload"}));
    EXPECT_EQ(StartupConfig::getInstance()->getDesignSize(), (engine::Size{750, 1334}));
    ASSERT_NE(context().view(), nullptr);
    EXPECT_EQ(context().view()->name(), "Orbvolley");
    // The comparison is exact, so the expected value must be the float widened to double; 1.0 / 60
    // in double is a different number.
    EXPECT_EQ(context().loop().frameInterval(), static_cast<double>(0.016666668f));
    EXPECT_EQ(context().view()->fit(), engine::Fit::Width);  // 720 x 1280 px: type 0
    EXPECT_FLOAT_EQ(context().view()->designSize().width, 750);
    // The frame is 720 px wide for 750 design units, a scale of 0.96, so its 1280 px are about
    // 1333.33 units high, not the 1334 of the start file.
    EXPECT_FLOAT_EQ(context().view()->designSize().height, 1280 / (720.0f / 750));

    EXPECT_TRUE(cc::FileEncryptManager::getInstance()->isActive());
    EXPECT_NE(dynamic_cast<cc::FileUtilsExtendAndroid*>(&engine::Files::instance()), nullptr);
    // The same name that gave 750 during the launch now gives the companion's text, so the order
    // of the steps decides which one is read.
    EXPECT_EQ(engine::Files::instance().readText("startupConfig.json"), "{\"designResolutionSize_w\": 999}");

    const cc::GlobleConfig* config = cc::GlobleConfig::getInstance();
    EXPECT_EQ(config->designSize, (engine::Size{750, 1334}));
    EXPECT_EQ(config->designCenter, (engine::Vec2{375, 667}));
    EXPECT_EQ(config->referenceSize, (engine::Size{854, 480}));
    EXPECT_TRUE(config->usePackedClipImages);

    auto* preload = dynamic_cast<orv::PreloadScene*>(context().scenes().running());
    ASSERT_NE(preload, nullptr);
    // No frame has been driven yet, so the scene must still be at its first step.
    EXPECT_EQ(preload->getStep(), 0);
}

TEST_F(GameApplicationTest, AnExistingViewIsKept) {
    engine::View* view = engine::View::create("device");
    context().setView(view);
    ASSERT_TRUE(launch());
    EXPECT_EQ(context().view(), view);
    EXPECT_EQ(launchLines(),
              (std::vector<std::string>{"design", "screen", "file-access", "global", "preload"}));
}

// Runs the application on a chosen frame size. The size travels through a static member, which
// must be filled before configure copies it into the options.
class ScreenFitTest : public AppTest {
protected:
    void configure(engine::test::HarnessOptions& options) override {
        // The base goes first, so the frame size set afterwards is the one that counts.
        AppTest::configure(options);
        options.frameSize = frame_;
    }
    static inline engine::Size frame_;

public:
    static void setFrame(engine::Size size) { frame_ = size; }
};

// One frame in pixels with the type, the fit and the fitted design size expected for it.
struct FitCase {
    engine::Size frame;
    StartupConfig::ResolutonType type;
    engine::Fit fit;
    engine::Size design;  // fitted
};

class ScreenFit : public ScreenFitTest, public testing::WithParamInterface<FitCase> {
protected:
    void SetUp() override {
        // Must come before the base SetUp, or the fixture could be built with the frame of the
        // previous case.
        setFrame(GetParam().frame);
        ScreenFitTest::SetUp();
    }
};

TEST_P(ScreenFit, TheTypeChoosesTheFit) {
    ASSERT_TRUE(launch());
    const FitCase& c = GetParam();
    EXPECT_EQ(StartupConfig::getInstance()->getResolutionType(), c.type);
    EXPECT_EQ(context().view()->fit(), c.fit);
    EXPECT_EQ(context().view()->designSize(), c.design);
    EXPECT_EQ(cc::GlobleConfig::getInstance()->designSize,
              (engine::Size{720, 1280}));  // never the fitted size
}

// A width fit keeps 720 units across: 1080 / 720 is 1.5, and 2340 / 1.5 gives 1560. A height fit
// keeps 1280 units down: 2048 / 1280 is 1.6, and 1536 / 1.6 gives 960. The last case is landscape:
// it counts as 16:9 too, and its height shrinks to 405.
INSTANTIATE_TEST_SUITE_P(
    Frames, ScreenFit,
    testing::Values(FitCase{{1080, 2340}, StartupConfig::RESOLUTION_TALL, engine::Fit::Width, {720, 1560}},
                    FitCase{{1080, 1920}, StartupConfig::RESOLUTION_16_9, engine::Fit::Width, {720, 1280}},
                    FitCase{{1600, 2560}, StartupConfig::RESOLUTION_16_10, engine::Fit::Height, {800, 1280}},
                    FitCase{{1536, 2048}, StartupConfig::RESOLUTION_4_3, engine::Fit::Height, {960, 1280}},
                    FitCase{{1280, 720}, StartupConfig::RESOLUTION_16_9, engine::Fit::Width, {720, 405}}));

// ---- background and foreground ----

class BackgroundTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        time().link(false);                                  // the wall clock moves only when a test moves it
        UserManager::getInstance()->isFirstPurchase = true;  // no purchase yet: interstitials allowed
        // Both listeners append to one vector, so a test can check the order of stop and restart
        // as well as their number. They are added before the launch.
        for (const char* name : {GameApplication::kStopEvent, GameApplication::kRestartEvent}) {
            context().events().addFixed(
                engine::NamedListener::create(name,
                                              [this, name](engine::NamedEvent*) { events.push_back(name); }),
                1);
        }
        ASSERT_TRUE(launch());
    }
    // Tests change this text after the launch and between trips, so the application has to read it
    // afresh for each trip.
    void homeLock(const char* json) { sdk->remoteTexts["show_homecustom_ads"] = json; }
    // Away for that many seconds of wall-clock time.
    void trip(double seconds) {
        host().enterBackground();
        time().advance(seconds);
        host().enterForeground();
    }
    // Counts only the home interstitial among the recorded ad calls, since adCalls was last
    // cleared.
    int homeAds() {
        int n = 0;
        for (const std::string& call : sdk->adCalls)
            n += call == "showFullAd(homecustom)" ? 1 : 0;
        return n;
    }
    std::vector<std::string> events;
};

TEST_F(BackgroundTest, GoingAwayStopsTheLoopAndComingBackStartsIt) {
    frames().steps(2);
    // Can be compared exactly below because the clock is unlinked: neither the frames nor entering
    // the background move it.
    const double before = GameApplication::wallClockNow();
    host().enterBackground();
    EXPECT_TRUE(ADsLogic::_enterBG);
    EXPECT_EQ(ADsLogic::_inactivesStartTime, before);
    EXPECT_TRUE(context().loop().isStopped());
    const uint64_t frame = frames().frame();
    frames().steps(5);
    EXPECT_EQ(frames().frame(), frame);  // nothing runs in the background
    host().enterForeground();
    EXPECT_FALSE(ADsLogic::_enterBG);
    EXPECT_FALSE(context().loop().isStopped());
    frames().step();
    // Exactly one more frame: the five steps asked for in the background are dropped, not caught
    // up later.
    EXPECT_EQ(frames().frame(), frame + 1);
    EXPECT_EQ(events, (std::vector<std::string>{"OnGameStop", "OnGameRestart"}));
}

TEST_F(BackgroundTest, TheHomeInterstitialNeedsTheLockTimeAwayAndNoRecentAd) {
    struct Case {
        const char* remote;
        double away;
        int ads;
    };
    // With a lock of 30 seconds, 30 away is enough and 29 is not, so the limit itself counts. The
    // long absences of 3600 seconds show that the switch, the level or a lock of 0 holds the ad
    // back, not the time.
    const Case cases[] = {
        {R"({"show": true, "level": 1, "time": 30})", 31, 1},
        {R"({"show": true, "level": 1, "time": 30})", 30, 1},
        {R"({"show": true, "level": 1, "time": 30})", 29, 0},
        {R"({"show": false, "level": 1, "time": 30})", 3600, 0},  // switched off: -1
        {R"({"show": true, "level": 5, "time": 30})", 3600, 0},   // not unlocked at level 1
        {R"({"show": true, "level": 1, "time": 0})", 3600, 0},    // a lock below 1 never shows
        {R"({"show": true, "level": 1, "time": 1})", 1, 1},
    };
    for (const Case& c : cases) {
        homeLock(c.remote);
        // Each case counts its own ads only; without this the total of earlier cases would be
        // added.
        sdk->adCalls.clear();
        time().advance(60);  // well past the last ad
        trip(c.away);
        EXPECT_EQ(homeAds(), c.ads) << c.remote << " away " << c.away;
    }
}

TEST_F(BackgroundTest, ATripBeginningSoonAfterAnAdBringsNoInterstitialOnce) {
    homeLock(R"({"show": true, "level": 1, "time": 30})");
    time().set(1'800'000'000, 250'000);
    ADsLogic::_showAdTime = GameApplication::wallClockNow() - 1.0;  // an ad a second ago
    host().enterBackground();
    // The ad is judged on leaving, not on return: the flag is set and the time is used up, so the
    // same ad cannot hold back a second trip.
    EXPECT_TRUE(ADsLogic::_isAdShow);
    EXPECT_EQ(ADsLogic::_showAdTime, 0);
    // Far beyond the lock of 30 seconds, so only the recent ad can be what prevents the
    // interstitial.
    time().advance(120);
    host().enterForeground();
    EXPECT_EQ(homeAds(), 0);
    EXPECT_FALSE(ADsLogic::_isAdShow);  // cleared: the next trip is judged afresh

    trip(120);
    // adCalls is not cleared in this test, so the count grows from 0 to 1 here and to 2 after the
    // last trip.
    EXPECT_EQ(homeAds(), 1);

    // An ad 1.5 s before leaving no longer counts as recent.
    time().advance(60);
    // Together with the ad 1.0 s old above, this places the limit for a recent ad at 1.0 s or more
    // and below 1.5 s.
    ADsLogic::_showAdTime = GameApplication::wallClockNow() - 1.5;
    trip(120);
    EXPECT_EQ(homeAds(), 2);
}

TEST(WallClock, SecondsWithTheMicrosecondPart) {
    engine::test::ClockControl clock(1'700'000'000, false);
    clock.set(1'700'000'000, 123'457);
    // The microseconds are scaled in float and then widened, and the exact comparison repeats that
    // rounding; 123457 becomes about 0.123457. Near 1.7 billion, neighbouring doubles lie about
    // 0.24 microseconds apart, so the fraction survives the sum.
    EXPECT_EQ(GameApplication::wallClockNow(), 1'700'000'000.0 + static_cast<double>(123'457 * 0.000001f));
}

}  // namespace
