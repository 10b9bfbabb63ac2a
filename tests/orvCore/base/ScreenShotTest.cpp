/*
 * Checks the screenshot tool on a small stage in two ways. Without saving, the scene is drawn into
 * a render target and the callback runs before the call returns, with an empty path. With saving,
 * the callbacks wait for the next frame step, which reports the paths in call order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/render_target.h"
#include "engine/view/scene.h"
#include "orvCore/component/base/Tools.h"
#include "testing/harness.h"

namespace {

class ScreenShotTest : public engine::test::EngineTest {};

TEST_F(ScreenShotTest, DrawsTheRunningSceneAndCallsBackAtOnceWithoutSaving) {
    auto* layer = engine::ColorLayer::create(engine::Color4B{1, 2, 3, 255});
    stage()->add(layer);
    std::vector<std::string> paths;
    engine::RenderTarget* shot = cc::Tools::screenShot(
        false, [&](engine::RenderTarget*, const std::string& path) { paths.push_back(path); });
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->pixelsWide(), 720);
    EXPECT_EQ(shot->pixelsHigh(), 1280);
    EXPECT_EQ(paths, (std::vector<std::string>{""}));
    bool drewLayer = false;
    for (const engine::DrawCommand& command : shot->commands())
        drewLayer = drewLayer || command.node == layer;
    EXPECT_TRUE(drewLayer);
    // Again into the same texture.
    EXPECT_EQ(cc::Tools::screenShot(shot, false, nullptr), shot);
}

TEST_F(ScreenShotTest, SavedShotsAreNumberedOneAfterTheOther) {
    stage();
    std::vector<std::string> paths;
    auto record = [&](engine::RenderTarget*, const std::string& path) { paths.push_back(path); };
    cc::Tools::screenShot(true, record);
    cc::Tools::screenShot(true, record);
    EXPECT_TRUE(paths.empty());  // written in the frame's drawing phase
    frames().step();
    ASSERT_EQ(paths.size(), 2u);
    // Reads the four digits after the 11 characters of "ScreenShot_", so "ScreenShot_0007.png"
    // gives 7. A path without that text gives -1, which the check for at least 1 rejects.
    auto serial = [](const std::string& path) {
        const size_t at = path.rfind("ScreenShot_");
        return at == std::string::npos ? -1 : std::stoi(path.substr(at + 11, 4));
    };
    // Other shots may have used up earlier numbers, so no exact start is expected.
    EXPECT_GE(serial(paths[0]), 1);
    EXPECT_EQ(serial(paths[1]), serial(paths[0]) + 1);
    EXPECT_EQ(paths[0].substr(paths[0].size() - 4), ".png");
}

}  // namespace
