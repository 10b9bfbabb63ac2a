/*
 * Encodes small images in memory, decodes them and compares the RGBA8 result with pixels computed
 * here from the same source. One function per kind of PNG models what that colour type discards
 * and whether alpha is multiplied in. Pixels are compared as a single uint32_t with red in the top
 * byte and alpha in the lowest. JPEG is lossy and is checked within a tolerance, and input that is
 * refused must give null and a logged reason.
 */
#include <gtest/gtest.h>

#include "engine/media/image.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

using media_writer::JpegColor;
using media_writer::PngColor;
using media_writer::PngOptions;

class Images : public EngineTest {};

// i counts pixels, not bytes: pixel 2 is read from bytes 8 to 11. Shifting byte by byte keeps the
// result independent of the machine's byte order.
uint32_t packed(const std::vector<uint8_t>& rgba, size_t i) {
    return (uint32_t(rgba[i * 4]) << 24) | (uint32_t(rgba[i * 4 + 1]) << 16) |
           (uint32_t(rgba[i * 4 + 2]) << 8) | rgba[i * 4 + 3];
}

// What the decoder should give for straight pixels: premultiplied when the file has alpha.
uint32_t premultiplied(uint32_t p) {
    const unsigned a = p & 0xFF;
    // Adding 127 before dividing by 255 rounds to nearest. For 0xff000080, red is (255 * 128 +
    // 127) / 255 = 128, so the result is 0x80000080.
    auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return ch(24) | ch(16) | ch(8) | a;
}

// One PNG variant with its expected outcome. alpha stands for two flags, because an image is
// premultiplied exactly when its file has alpha.
struct PngCase {
    const char* name;
    PngOptions options;
    bool alpha;
    // Expected decoded pixel from the straight source pixel.
    uint32_t (*expect)(uint32_t);
};

uint32_t asRgba(uint32_t p) {
    return premultiplied(p);
}
// The file stores no alpha, so whatever the source had is lost and the pixel reads as opaque.
uint32_t asRgb(uint32_t p) {
    return p | 0xFF;
}
// Grey files are expected to carry the source's red channel, repeated in all three colours.
uint32_t asGrey8(uint32_t p) {
    const uint32_t g = p >> 24;
    return (g << 24) | (g << 16) | (g << 8) | 0xFF;
}
// Only the top four bits of red survive: 0xAB keeps 0xA, and 0xA * 17 is 0xAA.
uint32_t asGrey4(uint32_t p) {
    const uint32_t g = ((p >> 24) >> 4) * 17;  // 4-bit samples expand by bit replication
    return (g << 24) | (g << 16) | (g << 8) | 0xFF;
}
uint32_t asGreyAlpha(uint32_t p) {
    const uint32_t g = p >> 24;
    return premultiplied((g << 24) | (g << 16) | (g << 8) | (p & 0xFF));
}

TEST_F(Images, PngColourTypesAndDepthsDecodeToRgba8) {
    const std::vector<uint8_t> source = media_writer::pattern(5, 3);
    // The third option interlaces the file and the fourth adds a transparency chunk, which is how
    // a palette file can have alpha. 16-bit files share the 8-bit expectations, since their
    // samples must come back as the same 8-bit values.
    const PngCase cases[] = {
        {"rgba8", {PngColor::Rgba, 8}, true, asRgba},
        {"rgba16", {PngColor::Rgba, 16}, true, asRgba},
        {"rgb8", {PngColor::Rgb, 8}, false, asRgb},
        {"rgb16", {PngColor::Rgb, 16}, false, asRgb},
        {"grey8", {PngColor::Gray, 8}, false, asGrey8},
        {"grey4", {PngColor::Gray, 4}, false, asGrey4},
        {"grey16", {PngColor::Gray, 16}, false, asGrey8},
        {"grey-alpha", {PngColor::GrayAlpha, 8}, true, asGreyAlpha},
        {"interlaced", {PngColor::Rgba, 8, true}, true, asRgba},
        {"palette", {PngColor::Palette, 8, false, true}, true, asRgba},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = media_writer::png(5, 3, source, c.options);
        ASSERT_FALSE(file.empty());
        Image* image = Image::decode(file);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), 5);
        EXPECT_EQ(image->height(), 3);
        EXPECT_EQ(image->hasAlpha(), c.alpha);
        EXPECT_EQ(image->isPremultiplied(), c.alpha);
        EXPECT_EQ(image->sourceFormat(), Image::Format::Png);
        // Rows are packed without padding: 5 * 3 pixels of 4 bytes make 60.
        ASSERT_EQ(image->rgba().size(), 5u * 3 * 4);
        for (size_t i = 0; i < 15; ++i)
            EXPECT_EQ(packed(image->rgba(), i), c.expect(packed(source, i))) << "pixel " << i;
    }
}

TEST_F(Images, TransparencyChunksBecomeAlpha) {
    // Grey and palette files with a tRNS chunk: the keyed colour turns fully transparent.
    Image* grey = Image::decode(media_writer::solidPng(2, 2, 0x808080ff, {PngColor::Gray, 8, false, true}));
    ASSERT_NE(grey, nullptr);
    EXPECT_TRUE(grey->hasAlpha());
    // Fully transparent and premultiplied means the colour is zero as well, although the source
    // was opaque grey.
    EXPECT_EQ(grey->pixel(1, 1), 0u);
    Image* palette =
        Image::decode(media_writer::solidPng(3, 1, 0xff000080, {PngColor::Palette, 2, false, true}));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->pixel(0, 0), premultiplied(0xff000080));
}

TEST_F(Images, JpegDecodesOpaqueWithoutPremultiplying) {
    Image* rgb = Image::decode(media_writer::solidJpeg(16, 8, 0x3366ccff));
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->width(), 16);
    EXPECT_EQ(rgb->height(), 8);
    EXPECT_FALSE(rgb->hasAlpha());
    EXPECT_FALSE(rgb->isPremultiplied());
    EXPECT_EQ(rgb->sourceFormat(), Image::Format::Jpeg);
    const uint32_t p = rgb->pixel(7, 3);
    // JPEG does not keep exact values, so each channel may be off by up to 3, while alpha must be
    // exactly 255.
    EXPECT_NEAR(int(p >> 24), 0x33, 3);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0x66, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 0xcc, 3);
    EXPECT_EQ(p & 0xFF, 0xFFu);

    Image* grey = Image::decode(media_writer::solidJpeg(8, 8, 0x808080ff, JpegColor::Gray));
    ASSERT_NE(grey, nullptr);
    const uint32_t g = grey->pixel(0, 0);
    // Only equality of the channels is asked for, as the grey level itself may shift in
    // compression.
    EXPECT_EQ(g >> 24, (g >> 16) & 0xFF);
    EXPECT_EQ(g >> 24, (g >> 8) & 0xFF);

    Image* progressive =
        Image::decode(media_writer::jpeg(9, 7, media_writer::pattern(9, 7), JpegColor::Rgb, 90, true));
    ASSERT_NE(progressive, nullptr);
    EXPECT_EQ(progressive->width(), 9);
}

TEST_F(Images, BadBytesFailCleanly) {
    const std::vector<uint8_t> png = media_writer::png(32, 32, media_writer::pattern(32, 32));
    const std::vector<uint8_t> jpeg = media_writer::jpeg(32, 32, media_writer::pattern(32, 32));
    std::vector<uint8_t> badCrc = png;
    // The signature takes 8 bytes, then the chunk has 4 of length, 4 of type and 13 of data, so
    // index 29 is the first byte of its checksum. The header fields themselves stay valid.
    badCrc[29] ^= 0xFF;  // inside the IHDR chunk
    std::vector<uint8_t> pngHead(png.begin(), png.begin() + 8);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    // Cutting 12 bytes removes just the closing IEND chunk, so even a file with all its pixel data
    // is refused. 8193 is one past the side limit. 8192 * 8000 is 65,536,000 pixels with both
    // sides within that limit, so there only the area can be the reason.
    const Case cases[] = {
        {"empty", {}, "no data"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
        {"signature only", pngHead, "PNG"},
        {"truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), "PNG"},
        {"PNG without its end", std::vector<uint8_t>(png.begin(), png.end() - 12), "PNG"},
        {"bad CRC", badCrc, "PNG"},
        {"truncated JPEG", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "JPEG"},
        {"JPEG header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4), "JPEG"},
        {"CMYK JPEG", media_writer::jpeg(8, 8, media_writer::pattern(8, 8), JpegColor::Cmyk), "CMYK"},
        {"side over 8192", media_writer::pngHeaderOnly(8193, 4), "PNG"},
        {"over 64 Mpx", media_writer::pngHeaderOnly(8192, 8000), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because several share the same fragment and an older message
        // would satisfy the check.
        logs().clear();
        EXPECT_EQ(Image::decode(c.bytes), nullptr);
        EXPECT_TRUE(logs().contains(c.logged, "engine"));
    }
}

TEST_F(Images, SavedFilesDecodeToTheSamePixels) {
    // Straight pixels go out of a premultiplied image: a round trip stays within rounding.
    const std::vector<uint8_t> source = media_writer::pattern(6, 4);
    Image* image = Image::decode(media_writer::png(6, 4, source));
    ASSERT_NE(image, nullptr);
    // A relative name is written below the writable root, as the read on the next line shows; a
    // full path is accepted too, as in the opaque save.
    ASSERT_TRUE(image->savePng("out/a.png"));
    Image* again = Image::fromFile(roots().writablePath("out/a.png"));
    ASSERT_NE(again, nullptr);
    for (size_t i = 0; i < 24; ++i) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(again->rgba()[i * 4 + c], image->rgba()[i * 4 + c], 1) << i;
    }

    // With false the alpha channel is left out of the file, so decoding it reports no alpha.
    ASSERT_TRUE(image->savePng(roots().writablePath("opaque.png"), false));
    Image* opaque = Image::fromFile(roots().writablePath("opaque.png"));
    ASSERT_NE(opaque, nullptr);
    EXPECT_FALSE(opaque->hasAlpha());

    ASSERT_TRUE(image->saveJpeg("b.jpg", 90));
    Image* jpeg = Image::fromFile(roots().writablePath("b.jpg"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->width(), 6);
    EXPECT_EQ(jpeg->sourceFormat(), Image::Format::Jpeg);
}

TEST_F(Images, RawPixelsMustMatchTheirSize) {
    // 2 by 2 pixels need 16 bytes, so 15 are refused. Zero sides are refused as well, even though
    // an empty buffer matches them.
    EXPECT_EQ(Image::fromRgba(std::vector<uint8_t>(15), 2, 2, false), nullptr);
    EXPECT_EQ(Image::fromRgba({}, 0, 0, false), nullptr);
    Image* raw = Image::fromRgba(std::vector<uint8_t>(16, 0xFF), 2, 2, true);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->pixel(1, 1), 0xFFFFFFFFu);
    // Columns are 0 and 1, so x = 2 is outside and answers 0 instead of reading the start of the
    // next row.
    EXPECT_EQ(raw->pixel(2, 0), 0u);  // outside
}

}  // namespace
}  // namespace engine::test
