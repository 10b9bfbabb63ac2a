/*
 * Checks off-screen targets: recording a scene, saving the result as an image and showing it as a
 * sprite. Drawing goes between begin and end, and save merely queues the work; the file is written
 * and the callback called during the next frame, so the tests step before they look for either.
 * Names that leave the writable directory are refused at once, and nothing is queued for them.
 */
#include <gtest/gtest.h>

#include "engine/media/image.h"
#include "engine/nodes/render_target.h"
#include "engine/nodes/sprite.h"
#include "engine/services/files.h"
#include "engine/view/scene.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class RenderTargets : public EngineTest {};

TEST_F(RenderTargets, ASmallSceneSavesAPngOfTheTargetsSize) {
    roots().writeResource("ball.png", media_writer::solidPng(8, 8, 0xffffffff));
    auto* scene = stage();
    auto* layer = ColorLayer::create({10, 20, 30, 255}, 64, 32);
    layer->setName("back");
    scene->add(layer);
    Sprite* ball = Sprite::create("ball.png");
    ball->setName("ball");
    scene->add(ball);

    RenderTarget* rt = RenderTarget::create(64, 32);
    ASSERT_NE(rt, nullptr);
    rt->begin(Color4F{1, 0, 0, 0.5f});
    rt->capture(scene);
    rt->end();
    std::vector<std::string> names;
    for (const auto& c : rt->commands())
        names.push_back(c.name);
    // The target keeps its own command list, in the order in which the nodes were added to the
    // scene.
    EXPECT_EQ(names, (std::vector<std::string>{"back", "ball"}));

    std::string saved;
    int calls = 0;
    // The callback runs inside a later step, so the variables it captures by reference must
    // outlive that step.
    ASSERT_TRUE(rt->save("shots/ScreenShot_0001.png", RenderTarget::FileFormat::Png, true,
                         [&](RenderTarget* target, const std::string& path) {
                             ++calls;
                             saved = path;
                             EXPECT_EQ(target, rt);
                         }));
    EXPECT_EQ(calls, 0);  // written in phase 6 of the next frame
    EXPECT_FALSE(frames().pending().empty());
    frames().step();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(saved, Files::instance().writablePath("shots/ScreenShot_0001.png"));
    Image* image = Image::decode(Files::instance().readBytes(saved));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 64);
    EXPECT_EQ(image->height(), 32);
    EXPECT_TRUE(image->hasAlpha());
    // The clear colour, straight red at half alpha, written premultiplied and read back so.
    EXPECT_EQ(image->pixel(5, 5) & 0xFF, 128u);
    EXPECT_NEAR(int(image->pixel(5, 5) >> 24), 128, 1);
    // The finished save has left the queue, so another frame must not call back again.
    frames().step();
    EXPECT_EQ(calls, 1);
}

TEST_F(RenderTargets, NamesOutsideTheWritableDirectoryAreRefused) {
    RenderTarget* rt = RenderTarget::create(4, 4);
    ASSERT_NE(rt, nullptr);
    int calls = 0;
    auto cb = [&](RenderTarget*, const std::string&) { ++calls; };
    // An empty name, an absolute path, a step upwards, and a path that enters one directory but
    // climbs two and so ends outside as well.
    for (const char* name : {"", "/tmp/x.png", "../x.png", "a/../../x.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(rt->save(name, RenderTarget::FileFormat::Png, true, cb));
    }
    frames().step();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(logs().contains("refused", "engine"));
}

TEST_F(RenderTargets, JpegAndOpaqueSaves) {
    RenderTarget* rt = RenderTarget::create(16, 8);
    ASSERT_NE(rt, nullptr);
    rt->begin(Color4F{0, 1, 0, 1});
    // Nothing is captured in between, so the clear colour alone fills the image.
    rt->end();
    std::vector<std::string> paths;
    rt->save("a.jpg", RenderTarget::FileFormat::Jpeg, false,
             [&](RenderTarget*, const std::string& p) { paths.push_back(p); });
    rt->save("b.png", RenderTarget::FileFormat::Png, false,
             [&](RenderTarget*, const std::string& p) { paths.push_back(p); });
    frames().step();
    // Both saves finish in the same frame and in the order of the calls, which lets the indices
    // below tell them apart.
    ASSERT_EQ(paths.size(), 2u);
    Image* jpeg = Image::fromFile(paths[0]);
    Image* png = Image::fromFile(paths[1]);
    ASSERT_TRUE(jpeg && png);
    EXPECT_EQ(jpeg->sourceFormat(), Image::Format::Jpeg);
    EXPECT_FALSE(png->hasAlpha());
    // Green and the lowest byte are full: without an alpha channel the pixel reads as opaque.
    EXPECT_EQ(png->pixel(0, 0), 0x00ff00ffu);
}

TEST_F(RenderTargets, BadSizesGiveNullAndTheSpriteShowsTheTexture) {
    EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
    // Both ends of the range are refused: a side of 0 and one above the size limit.
    EXPECT_EQ(RenderTarget::create(10, 9000), nullptr);
    RenderTarget* rt = RenderTarget::create(20, 10);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->sprite()->texture(), rt->texture());
    EXPECT_TRUE(rt->sprite()->isFlippedY());
    EXPECT_EQ(rt->contentSize(), Size(20, 10));
    stage()->add(rt);
    frames().step();
    // On the stage the target is drawn through its inner sprite, as one ordinary sprite command
    // with the target's texture.
    ASSERT_EQ(draws().commandsOf("sprite").size(), 1u);
    EXPECT_EQ(draws().commandsOf("sprite")[0]->textureId, rt->texture()->id());
}

}  // namespace
}  // namespace engine::test
