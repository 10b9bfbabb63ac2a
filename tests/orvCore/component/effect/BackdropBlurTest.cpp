// The pop-up backdrop draws its screenshot through the blur sprite (radius 16, 4 samples).
#include <gtest/gtest.h>

#include "../../../support/UIFixture.h"
#include "engine/nodes/render_target.h"
#include "engine/nodes/shader.h"
#include "orvCore/component/effect/SpriteBlur.h"

namespace {

class BackdropBlurTest : public orvtest::UIFixture {};

TEST_F(BackdropBlurTest, TheBlurredScreenshotIsDrawnThroughTheBlurProgram) {
    loadLayout("type UIAniBox I I I\nform shop\n  panel UIAniBox rect 0 0 100 100\n");
    registerPlainControls(0);
    setUpScene();
    ui()->popUpFormByName("shop", false);
    // At once, while the drawn sprite is still alive (commands keep its shader by identity only).
    ui()->showBlurEffect(true);
    engine::RenderTarget* blurred = ui()->getBlurredScreenshot();
    ASSERT_NE(blurred, nullptr);
    ASSERT_EQ(blurred->commands().size(), 1u);
    const engine::DrawCommand& drawn = blurred->commands()[0];
    ASSERT_NE(drawn.shader, nullptr);
    EXPECT_EQ(drawn.shader->fragmentSource(), velmrt::kBlurFragmentShader);
    EXPECT_EQ(drawn.textureId, ui()->getBlurScreenshot()->texture()->id());
}

}  // namespace
