// Without a Java VM (the host program, every test that runs no VM) each platform call answers its
// fallback and the identity values stay empty.
#include <gtest/gtest.h>

#include "VelmFallbackCases.h"
#include "app/sdk/BuildSettings.h"
#include "app/sdk/SDKConfig.h"
#include "app/sdk/VelmSDK.h"
#include "engine/jni/jni.h"

// Checks what VelmSDK and SDKConfig do in a process without a VM: each table row gives its
// fallback, login() still stores its handler, and initSDKConfig() leaves just the server URL set.
TEST(VelmSDKWithoutVm, EveryOperationAnswersItsFallback) {
    ASSERT_EQ(engine::jni::vm(), nullptr);
    for (const auto& c : velm_test::fallbackCases()) {
        EXPECT_EQ(c.call(), c.expected) << c.name;
    }
}

TEST(VelmSDKWithoutVm, LoginStillReplacesTheLoginSlot) {
    bool called = false;
    VelmSDK::login([&](bool) { called = true; });
    ASSERT_TRUE(VelmSDK::onLoginCallback);
    VelmSDK::onLoginCallback(true);
    EXPECT_TRUE(called);
    // The handler refers to the local flag, so it must not outlive this test in the static slot.
    VelmSDK::onLoginCallback = nullptr;
}

TEST(SDKConfigWithoutVm, OnlyTheServerUrlIsSet) {
    // A leftover value shows that initSDKConfig() overwrites the field even when the platform
    // gives no answer.
    SDKConfig::appid = "stale";
    SDKConfig::initSDKConfig();
    EXPECT_EQ(SDKConfig::appid, "");
    EXPECT_EQ(SDKConfig::uuid, "");
    EXPECT_EQ(SDKConfig::version, "");
    EXPECT_EQ(SDKConfig::api, "");
    EXPECT_EQ(SDKConfig::land, "");
    EXPECT_EQ(SDKConfig::language, "");
    EXPECT_EQ(SDKConfig::serverUrl, BuildSettings::serverUrl);
    EXPECT_FALSE(SDKConfig::serverUrl.empty());
    EXPECT_NE(SDKConfig::serverUrl.back(), '/');
    EXPECT_FALSE(SDKConfig::hasIdentity());
}

TEST(SDKConfig, IdentityNeedsBothTheAppIdAndThePlayerId) {
    struct Case {
        const char* appid;
        const char* uuid;
        bool expected;
    } cases[] = {{"", "", false}, {"123", "", false}, {"", "u-1", false}, {"123", "u-1", true}};
    for (const auto& c : cases) {
        SDKConfig::appid = c.appid;
        SDKConfig::uuid = c.uuid;
        EXPECT_EQ(SDKConfig::hasIdentity(), c.expected) << c.appid << "/" << c.uuid;
    }
    // These fields are static and would carry the last case's identity into later tests.
    SDKConfig::appid.clear();
    SDKConfig::uuid.clear();
}
