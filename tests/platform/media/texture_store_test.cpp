/*
 * Loads images into TextureStore and checks its keys, sizes and pixels. A PNG goes through two
 * stages: load() reads the file and settles size and alpha, and the first call of pixels() decodes
 * it. The tests therefore check pixelsPending() and the size before they touch the pixels, and
 * compare the result with Image::decode on the same bytes. Chunk helpers locate and patch parts of
 * a PNG, so that damage can be aimed at either stage. Textures can also be added from an Image or
 * raw bytes under a free key.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>

#include "engine/media/image.h"
#include "engine/media/png_info.h"
#include "engine/media/texture_store.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

using media_writer::PngColor;

// The PNG file's chunks as (offset of the length, length, type).
struct Chunk {
    size_t at;
    uint32_t length;
    std::string type;
};
std::vector<Chunk> chunks(const std::vector<uint8_t>& png) {
    std::vector<Chunk> out;
    // Chunks start after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of checksum, so it takes 12 bytes more than its length: a header chunk of 13 data bytes at
    // 8 puts the next one at 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        // The length is stored with its high byte first. The casts keep the shift by 24 in
        // unsigned arithmetic, since a plain byte would be promoted to int and could overflow.
        const uint32_t length = (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) |
                                (uint32_t(png[at + 2]) << 8) | png[at + 3];
        out.push_back({at, length, std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8)});
        at += 12 + length;
    }
    return out;
}
// Gives the first chunk of the type, or one with zero offset and length and no type if there is
// none.
Chunk chunkOf(const std::vector<uint8_t>& png, const std::string& type) {
    for (const Chunk& c : chunks(png)) {
        if (c.type == type) return c;
    }
    return {0, 0, ""};
}
// Rewrites the chunk's checksum to match its bytes.
void resum(std::vector<uint8_t>& png, const Chunk& c) {
    // The PNG checksum covers the type and the data but not the length field, hence the start at
    // offset 4 and the 4 extra bytes.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), png.data() + c.at + 4, static_cast<uInt>(c.length + 4));
    // Written high byte first: i = 0 takes the top 8 bits with a shift of 24, i = 3 the lowest
    // with a shift of 0.
    for (int i = 0; i < 4; ++i)
        png[c.at + 8 + c.length + size_t(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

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
    // With the file gone, the next load can only succeed from the store.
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
    // The failure left no entry under this key, so the second load reads the new content.
    EXPECT_NE(store().load("img/bad.png"), nullptr);
}

TEST_F(Textures, APngTextureIsSizedAtLoadAndDecodedWhenItsPixelsAreRead) {
    const std::vector<uint8_t> file = media_writer::solidPng(4, 2, 0xff000080);
    const std::string path = roots().writeResource("img/half.png", file);
    Texture* t = store().load("img/half.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->pixelsPending());
    EXPECT_EQ(t->contentSize(), (Size{4, 2}));
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    // Deleting the file before pixels() is called shows that decoding works from the bytes kept at
    // load.
    ASSERT_EQ(std::remove(path.c_str()), 0);  // the texture keeps what it read
    Image* decoded = Image::decode(file);
    ASSERT_NE(decoded, nullptr);
    // This call does the decoding, so the pending check above has to come before it and the one
    // below after it.
    EXPECT_EQ(t->pixels(), decoded->rgba());
    EXPECT_FALSE(t->pixelsPending());
    EXPECT_EQ(store().load("img/half.png"), t);
}

TEST_F(Textures, PngFilesOfEveryLayoutAreSizedAsTheDecoderSizesThem) {
    // The width of 5 is awkward for packed rows: at 4 bits a pixel a row has 20 bits and is padded
    // to 3 bytes.
    const std::vector<uint8_t> source = media_writer::pattern(5, 3);
    const media_writer::PngOptions layouts[] = {
        {PngColor::Rgba, 8},
        {PngColor::Rgba, 16},
        {PngColor::Rgb, 8},
        {PngColor::Gray, 4},
        {PngColor::GrayAlpha, 8},
        {PngColor::Rgba, 8, true},
        {PngColor::Palette, 8},
        {PngColor::Palette, 8, false, true},
        {PngColor::Gray, 8, false, true},
        {PngColor::Rgb, 8, false, true},
    };
    int n = 0;
    for (const media_writer::PngOptions& layout : layouts) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> file = media_writer::png(5, 3, source, layout);
        // Each layout gets its own file name, since a repeated name would be answered from the
        // store with the earlier texture.
        const std::string name = "img/layout" + std::to_string(n++) + ".png";
        roots().writeResource(name, file);
        Image* image = Image::decode(file);
        ASSERT_NE(image, nullptr);
        Texture* t = store().load(name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->pixelsPending());
        // Size and alpha are compared while the pixels are still pending, so they test what load()
        // worked out by itself. The last check then decodes.
        EXPECT_EQ(t->pixelsWide(), image->width());
        EXPECT_EQ(t->pixelsHigh(), image->height());
        EXPECT_EQ(t->hasPremultipliedAlpha(), image->isPremultiplied());
        EXPECT_EQ(t->pixels(), image->rgba());
    }
}

TEST_F(Textures, DamagedPngFilesFailAtLoadOrReadAsTransparent) {
    const std::vector<uint8_t> good = media_writer::solidPng(3, 3, 0x10203040);
    struct Case {
        const char* label;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool loads;     // a texture comes back
        bool readable;  // ... whose pixels decode
    };
    // The first cut keeps the chunk's length, type and two data bytes. The second leaves 6 of the
    // 12 bytes of IEND. The third flips one data bit and leaves the old checksum, so these three
    // are turned down at load.
    const Case cases[] = {
        {"cut in the image data", [](std::vector<uint8_t>& f) { f.resize(chunkOf(f, "IDAT").at + 10); },
         false, false},
        {"cut before IEND", [](std::vector<uint8_t>& f) { f.resize(f.size() - 6); }, false, false},
        {"image data checksum wrong", [](std::vector<uint8_t>& f) { f[chunkOf(f, "IDAT").at + 8] ^= 0x40; },
         false, false},
        {"image data that does not inflate, checksum right",
         [](std::vector<uint8_t>& f) {
             const Chunk c = chunkOf(f, "IDAT");
             // The first two data bytes are the zlib header and stay as they are. A deflate stream
             // that starts with 0xFF names a reserved block type, so it can't be inflated.
             for (size_t i = 2; i < c.length; ++i)
                 f[c.at + 8 + i] = 0xFF;
             // With a matching checksum the damage passes load() and shows only when the pixels
             // are decoded.
             resum(f, c);
         },
         true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> file = good;
        c.damage(file);
        const std::string name = "img/damaged" + std::to_string(n++) + ".png";
        roots().writeResource(name, file);
        Texture* t = store().load(name);
        ASSERT_EQ(t != nullptr, c.loads);
        if (!t) {
            EXPECT_FALSE(store().contains(name));  // failures cache nothing
            continue;
        }
        EXPECT_EQ(t->contentSize(), (Size{3, 3}));
        const std::vector<uint8_t>& pixels = t->pixels();
        EXPECT_EQ(pixels.size(), 3u * 3 * 4);
        if (!c.readable) {
            // Failed decoding still gives a buffer of the full size, 3 * 3 * 4 = 36 bytes, all
            // zero, so callers can rely on its length.
            EXPECT_EQ(pixels, std::vector<uint8_t>(3 * 3 * 4, 0));
            EXPECT_TRUE(logs().contains("do not decode", "engine"));
        }
    }
}

TEST_F(Textures, KeysMayBeUrlsOrAnyName) {
    Image* image = Image::decode(media_writer::solidJpeg(8, 8, 0x102030ff));
    ASSERT_NE(image, nullptr);
    Texture* fromUrl = store().add(image, "https://cdn.example/a.jpg");
    ASSERT_NE(fromUrl, nullptr);
    EXPECT_FALSE(fromUrl->hasPremultipliedAlpha());
    EXPECT_EQ(store().get("https://cdn.example/a.jpg"), fromUrl);

    // 4 x 4 pixels at 4 bytes each need 64 bytes. The 10 bytes given for "/short" below are too
    // few for that size and are refused with null.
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
    // A texture can be removed by pointer as well as by key.
    store().remove(fromUrl);
    EXPECT_EQ(store().size(), 0u);
}

TEST_F(Textures, ParametersAreStored) {
    Texture* t = store().addRaw("t", std::vector<uint8_t>(4, 0), 1, 1, false);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isAntiAliased());
    t->setAlias();
    EXPECT_EQ(t->params().magFilter, gl::kNearest);
    // The last of the four values is wrapT, the one read back below.
    t->setParams({gl::kLinear, gl::kLinear, gl::kRepeat, gl::kMirroredRepeat});
    EXPECT_EQ(t->params().wrapT, gl::kMirroredRepeat);
}

TEST_F(Textures, EachContextHasItsOwnStore) {
    Texture* outer = store().addRaw("k", std::vector<uint8_t>(4, 0), 1, 1, false);
    {
        // The inner Context is current inside the block and has an empty store of its own. Leaving
        // the block makes the outer store current again, with its texture untouched.
        Context inner;
        EXPECT_EQ(TextureStore::current().get("k"), nullptr);
    }
    EXPECT_EQ(store().get("k"), outer);
}

}  // namespace
}  // namespace engine::test
