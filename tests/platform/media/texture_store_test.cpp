#include <gtest/gtest.h>

#include <cstdio>

#include "engine/media/image.h"
#include "engine/media/texture_store.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class Textures : public EngineTest {
protected:
    TextureStore& store() { return TextureStore::current(); }
};

TEST_F(Textures, LoadKeysByFullPathAndHitsWithoutRereading) {
    const std::string path = roots().writeResource("img/ball.png", media_writer::solidPng(4, 2, 0xff0000ff));
    Texture* t = store().load("img/ball.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 4);
    EXPECT_EQ(t->pixelsHigh(), 2);
    EXPECT_EQ(t->contentSize(), (Size{4, 2}));
    EXPECT_EQ(t->key(), path);
    EXPECT_EQ(store().get("img/ball.png"), t);
    EXPECT_EQ(store().get(path), t);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(store().load("img/ball.png"), t);  // a hit never rereads the file
    EXPECT_EQ(store().get("img/ball.png"), t);
    EXPECT_EQ(store().size(), 1u);
}

TEST_F(Textures, FailuresCacheNothing) {
    EXPECT_EQ(store().load("img/none.png"), nullptr);
    roots().writeResource("img/bad.png", std::string("not an image"));
    EXPECT_EQ(store().load("img/bad.png"), nullptr);
    EXPECT_EQ(store().size(), 0u);
    EXPECT_TRUE(logs().contains("img/bad.png", "engine"));
    // Fixed later, the file loads.
    roots().writeResource("img/bad.png", media_writer::solidPng(1, 1, 0xffffffff));
    EXPECT_NE(store().load("img/bad.png"), nullptr);
}

TEST_F(Textures, KeysMayBeUrlsOrAnyName) {
    Image* image = Image::decode(media_writer::solidJpeg(8, 8, 0x102030ff));
    ASSERT_NE(image, nullptr);
    Texture* fromUrl = store().add(image, "https://cdn.example/a.jpg");
    ASSERT_NE(fromUrl, nullptr);
    EXPECT_FALSE(fromUrl->hasPremultipliedAlpha());
    EXPECT_EQ(store().get("https://cdn.example/a.jpg"), fromUrl);

    Texture* white = store().addRaw("/white_4x4", std::vector<uint8_t>(64, 0xFF), 4, 4, true);
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(white->hasPremultipliedAlpha());
    EXPECT_EQ(store().get("/white_4x4"), white);
    EXPECT_NE(white->id(), fromUrl->id());
    EXPECT_EQ(store().addRaw("/short", std::vector<uint8_t>(10), 4, 4, true), nullptr);
    EXPECT_EQ(store().get("/missing"), nullptr);
    EXPECT_FALSE(logs().contains("rejected"));  // plain keys are not taken for files

    store().remove("/white_4x4");
    EXPECT_EQ(store().get("/white_4x4"), nullptr);
    store().remove(fromUrl);
    EXPECT_EQ(store().size(), 0u);
}

TEST_F(Textures, ParametersAreStored) {
    Texture* t = store().addRaw("t", std::vector<uint8_t>(4, 0), 1, 1, false);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isAntiAliased());
    t->setAlias();
    EXPECT_EQ(t->params().magFilter, gl::kNearest);
    t->setParams({gl::kLinear, gl::kLinear, gl::kRepeat, gl::kMirroredRepeat});
    EXPECT_EQ(t->params().wrapT, gl::kMirroredRepeat);
}

TEST_F(Textures, EachContextHasItsOwnStore) {
    Texture* outer = store().addRaw("k", std::vector<uint8_t>(4, 0), 1, 1, false);
    {
        Context inner;
        EXPECT_EQ(TextureStore::current().get("k"), nullptr);
    }
    EXPECT_EQ(store().get("k"), outer);
}

}  // namespace
}  // namespace engine::test
