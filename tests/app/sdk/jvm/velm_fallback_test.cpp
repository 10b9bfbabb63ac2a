// VelmSDK against a real VM whose platform SDK class lacks the methods (and whose activity class is
// missing): every operation answers its fallback, calls nothing, and leaves nothing pending.
#include <gtest/gtest.h>

#include "VelmFallbackCases.h"
#include "app/sdk/SDKConfig.h"
#include "app/sdk/VelmSDK.h"
#include "engine/core/queue.h"
#include "engine/jni/jni.h"
#include "testing/jvm.h"
#include "testing/log_capture.h"

namespace {

const bool kJvmConfigured = engine::test::Jvm::configure(TEST_CLASSPATH, {TEST_LIBRARY});

class VelmSdkWithoutMethods : public engine::test::JvmTest {};

TEST_F(VelmSdkWithoutMethods, EveryOperationAnswersItsFallback) {
    ASSERT_NE(engine::jni::vm(), nullptr);
    for (const auto& c : velm_test::fallbackCases()) {
        EXPECT_EQ(c.call(), c.expected) << c.name;
        EXPECT_FALSE(env()->ExceptionCheck()) << c.name;
    }
    // Methods that share a name but not the signature were never called.
    EXPECT_EQ(jvm().callInt("com/android/client/Velm", "takeStrayCalls"), 0);
}

TEST_F(VelmSdkWithoutMethods, MissingMethodsAreLoggedQuietly) {
    engine::test::LogCapture logs;
    EXPECT_FALSE(VelmSDK::hasRewardAd("passlevel"));
    EXPECT_FALSE(VelmSDK::isIPad());
    EXPECT_TRUE(logs.contains("com/android/client/Velm.hasRewardAd (Ljava/lang/String;)Z", "engine"));
    EXPECT_TRUE(logs.contains("org/velmgl/cpp/AppActivity", "engine"));
}

TEST_F(VelmSdkWithoutMethods, SdkConfigKeepsOnlyTheServerUrl) {
    SDKConfig::initSDKConfig();
    EXPECT_EQ(SDKConfig::appid, "");
    EXPECT_EQ(SDKConfig::uuid, "");
    EXPECT_EQ(SDKConfig::version, "");
    EXPECT_FALSE(SDKConfig::serverUrl.empty());
    EXPECT_FALSE(SDKConfig::hasIdentity());
}

TEST_F(VelmSdkWithoutMethods, ReportsStillArrive) {
    int got = -1;
    VelmSDK::onRewardAdResultCallback = [&](bool, int kind) { got = kind; };
    jvm().callVoid("orv/sdktest/Reports", "eachOnItsThread", {u"rr|true|6\n"});
    engine::MainQueue::shared().drain();
    EXPECT_EQ(got, 6);
    VelmSDK::onRewardAdResultCallback = nullptr;
}

}  // namespace
