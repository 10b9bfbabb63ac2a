// Packed clip-animation images: the key of an image path and the image file a packed file holds.
#include "orvCore/component/service/EncryptManager.h"

#include <gtest/gtest.h>

#include "engine/media/texture.h"
#include "engine/media/texture_store.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes size and kind as big-endian 32-bit words, then the payload; packed(5, 1, p) begins 0 0 0
// 5 0 0 0 1. The size is the caller's claim and is not checked against the payload, which lets
// tests build files that claim too much or too little.
Bytes packed(uint32_t size, int32_t kind, const Bytes& payload) {
    Bytes out;
    for (uint32_t v : {size, static_cast<uint32_t>(kind)}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Only a dot in the last path component starts an extension: the later dot of hero.run.png counts,
// while the one in v1.2/name belongs to the directory and leaves the path unchanged.
TEST(PackedImageKey, TheExtensionBecomesBin) {
    EXPECT_EQ(cc::EncryptManager::packedImageKey("a/b.png"), "a/b.bin");
    EXPECT_EQ(cc::EncryptManager::packedImageKey("vfs/hero.run.png"), "vfs/hero.run.bin");
    EXPECT_EQ(cc::EncryptManager::packedImageKey("dir/name"), "dir/name");
    EXPECT_EQ(cc::EncryptManager::packedImageKey("v1.2/name"), "v1.2/name");
    EXPECT_EQ(cc::EncryptManager::packedImageKey("x.bin"), "x.bin");
}

TEST(PackedImage, CompleteFilesAndStrippedPngs) {
    const Bytes payload{1, 2, 3, 4, 5};
    EXPECT_EQ(cc::EncryptManager::unpackImage(packed(5, 1, payload)), payload);
    EXPECT_EQ(cc::EncryptManager::unpackImage(packed(3, 1, payload)),
              (Bytes{1, 2, 3}));  // the rest is ignored

    // Kind 0 holds a PNG without its ends, so unpacking adds the 8-byte signature and the 12-byte
    // IEND chunk: 8 + 5 + 12 = 25.
    const auto png = cc::EncryptManager::unpackImage(packed(5, 0, payload));
    ASSERT_TRUE(png);
    ASSERT_EQ(png->size(), 25u);
    EXPECT_EQ(Bytes(png->begin(), png->begin() + 8), (Bytes{137, 80, 78, 71, 13, 10, 26, 10}));
    EXPECT_EQ(Bytes(png->begin() + 8, png->begin() + 13), payload);
    EXPECT_EQ(Bytes(png->end() - 12, png->end()),
              (Bytes{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
}

TEST(PackedImage, BadFilesHoldNoImage) {
    const Bytes payload{1, 2, 3};
    EXPECT_FALSE(cc::EncryptManager::unpackImage({}));
    EXPECT_FALSE(cc::EncryptManager::unpackImage({0, 0, 0, 1, 0, 0, 0}));  // truncated header
    EXPECT_FALSE(cc::EncryptManager::unpackImage(packed(4, 1, payload)));  // size past the data
    // The largest size would wrap in 32 bits once the 20 added bytes were counted, so it must be
    // refused before any such sum is relied on.
    EXPECT_FALSE(cc::EncryptManager::unpackImage(packed(0xFFFFFFFF, 0, payload)));
    // Kinds other than 0 and 1 are refused even though the size of 3 fits the payload.
    EXPECT_FALSE(cc::EncryptManager::unpackImage(packed(3, 2, payload)));
    EXPECT_FALSE(cc::EncryptManager::unpackImage(packed(3, -1, payload)));
}

class PackedTexture : public engine::test::EngineTest {};

TEST_F(PackedTexture, ComesFromThePackedFileOnceAndIsKeptUnderItsKey) {
    cc::EncryptManager* manager = cc::EncryptManager::getInstance();
    const Bytes png = media_writer::solidPng(3, 2, 0xFF0000FF);
    roots().writeResource("vfs/hero.bin", packed(static_cast<uint32_t>(png.size()), 1, png));

    engine::Texture* texture = manager->addEncryptImage("vfs/hero.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelsWide(), 3);
    EXPECT_EQ(engine::TextureStore::current().get("vfs/hero.bin"), texture);
    EXPECT_EQ(manager->addEncryptImage("vfs/hero.png"), texture);  // the store's, not a new one

    // A PNG packed without its signature and its end chunk decodes once both are put back.
    const Bytes stripped(png.begin() + 8, png.end() - 12);
    // The requested extension plays no part in the lookup: plain.jpg also maps to plain.bin, and
    // the decoder gets PNG data.
    roots().writeResource("vfs/plain.bin", packed(static_cast<uint32_t>(stripped.size()), 0, stripped));
    engine::Texture* plain = manager->addEncryptImage("vfs/plain.jpg");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pixelsWide(), 3);
    EXPECT_EQ(plain->pixelsHigh(), 2);

    // Three bytes cannot hold the 8-byte header, and none.bin does not exist; both cases must give
    // null.
    roots().writeResource("vfs/junk.bin", Bytes{1, 2, 3});
    EXPECT_EQ(manager->addEncryptImage("vfs/junk.png"), nullptr);
    EXPECT_EQ(manager->addEncryptImage("vfs/none.png"), nullptr);
}

}  // namespace
