/*
 * Checks the byte-level reader and writer by writing values into a vector and reading them back
 * through a shared position. A read or skip moves that position on, so the order of reads has to
 * mirror the order of writes. Running past the end marks the position itself as failed, and later
 * reads with it fail too. The remaining cases pin the borders: a read that ends exactly at the
 * end, and a skip so large that the sum would wrap.
 */
#include "gameplay/level/BytesUtils.h"

#include <gtest/gtest.h>

TEST(BytesUtils, WritesAndReadsEveryWidthLittleEndian) {
    std::vector<uint8_t> bytes;
    BytesUtils::write(bytes, true);
    BytesUtils::write(bytes, int8_t{-2});
    BytesUtils::write(bytes, uint8_t{0xAB});
    BytesUtils::write(bytes, int16_t{-300});
    BytesUtils::write(bytes, uint16_t{0x1234});
    BytesUtils::write(bytes, int32_t{-70000});
    BytesUtils::write(bytes, uint32_t{0x89ABCDEF});
    BytesUtils::write(bytes, int64_t{-5000000000LL});
    BytesUtils::write(bytes, uint64_t{0x0102030405060708ULL});
    BytesUtils::write(bytes, std::string("ORVVER"));
    // 37 bytes in all: the string adds just its six characters, with no length or terminator.
    ASSERT_EQ(bytes.size(), 1u + 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 6);
    // The bool and the two one-byte values fill offsets 0 to 2 and the int16 3 and 4, so 0x1234
    // starts at 5.
    EXPECT_EQ(bytes[5], 0x34);  // low byte first
    EXPECT_EQ(bytes[6], 0x12);

    uint64_t pos = 0;
    bool b = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    // The string's size tells the read how many bytes to take, so it is set to six beforehand.
    std::string tag(6, '\0');
    EXPECT_TRUE(BytesUtils::read(bytes, b, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, i8, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, u8, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, i16, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, u16, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, i32, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, u32, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, i64, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, u64, pos));
    EXPECT_TRUE(BytesUtils::read(bytes, tag, pos));
    EXPECT_EQ(pos, bytes.size());
    EXPECT_TRUE(b);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(u32, 0x89ABCDEFu);
    EXPECT_EQ(i64, -5000000000LL);
    EXPECT_EQ(u64, 0x0102030405060708ULL);
    EXPECT_EQ(tag, "ORVVER");
    EXPECT_FALSE(BytesUtils::failed(bytes, pos));
}

TEST(BytesUtils, AnyNonZeroByteReadsAsTrue) {
    std::vector<uint8_t> bytes = {0, 1, 0x80};
    uint64_t pos = 0;
    // Each value starts as the opposite of what is expected, so a read that stored nothing would
    // show.
    bool values[3] = {true, false, false};
    for (bool& value : values)
        BytesUtils::read(bytes, value, pos);
    EXPECT_FALSE(values[0]);
    EXPECT_TRUE(values[1]);
    EXPECT_TRUE(values[2]);
}

TEST(BytesUtils, ReadPastTheEndYieldsZeroAndFailsEveryLaterRead) {
    std::vector<uint8_t> bytes = {1, 2, 3};
    uint64_t pos = 0;
    uint32_t wide = 77;
    EXPECT_FALSE(BytesUtils::read(bytes, wide, pos));
    EXPECT_EQ(wide, 0u);
    EXPECT_TRUE(BytesUtils::failed(bytes, pos));

    // Sticky: even a one-byte read that would have fitted at the old position fails now.
    uint8_t small = 9;
    EXPECT_FALSE(BytesUtils::read(bytes, small, pos));
    EXPECT_EQ(small, 0);
    std::string text(2, 'x');
    EXPECT_FALSE(BytesUtils::read(bytes, text, pos));
    EXPECT_EQ(text, "");
    // Even a skip of zero fails here, though it succeeds at the exact end of the data.
    EXPECT_FALSE(BytesUtils::skip(bytes, 0, pos));
}

TEST(BytesUtils, ReadEndingExactlyAtTheEndSucceeds) {
    std::vector<uint8_t> bytes = {0xFF, 0xFF};
    uint64_t pos = 0;
    int16_t value = 0;
    EXPECT_TRUE(BytesUtils::read(bytes, value, pos));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(BytesUtils::failed(bytes, pos));
    EXPECT_TRUE(BytesUtils::skip(bytes, 0, pos));
    EXPECT_FALSE(BytesUtils::skip(bytes, 1, pos));
}

TEST(BytesUtils, HugeSkipDoesNotWrapAround) {
    std::vector<uint8_t> bytes(16);
    uint64_t pos = 8;
    // 8 + (2^64 - 5) wraps to 3, which would look like a valid position in the 16 bytes.
    EXPECT_FALSE(BytesUtils::skip(bytes, UINT64_MAX - 4, pos));
    EXPECT_TRUE(BytesUtils::failed(bytes, pos));
}
