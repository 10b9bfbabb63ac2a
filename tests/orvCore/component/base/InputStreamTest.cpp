/*
 * Checks the byte reader from single numbers up to whole files. Three parameterised suites run
 * tables of byte strings through one read each and compare the value, the failure flag and, for
 * integers and texts, the cursor. The remaining tests chain several reads on one stream, because a
 * failed read moves the cursor to the end and affects what follows until reset. The last one opens
 * files by name in temporary resource roots.
 */
#include "orvCore/component/base/InputStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testing/temp_roots.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct IntegerCase {
    const char* name;
    Bytes bytes;
    // Every reader's result is widened to int64_t, so one table holds signed, unsigned and bool
    // reads: 4294967294 stays positive while the bytes FF FE read as a signed short give -2.
    std::function<int64_t(cc::InputStream&)> read;
    int64_t expected;
    // After a failure this is the full length, not the start of the failed read: four bytes asked
    // of three leave the cursor at 3.
    uint64_t consumed;
    bool failed;
};

class IntegerReads : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerReads, YieldTheValueAndMoveTheCursor) {
    const IntegerCase& c = GetParam();
    cc::InputStream stream(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(c.read(stream), c.expected);
    EXPECT_EQ(stream.position(), c.consumed);
    EXPECT_EQ(stream.failed(), c.failed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(InputStream, IntegerReads, testing::Values(
    IntegerCase{"JInt16", {0x12, 0x34}, [](cc::InputStream& s) { return s.ReadJInt16(); }, 0x1234, 2, false},
    IntegerCase{"JInt16Negative", {0xFF, 0xFE}, [](cc::InputStream& s) { return s.ReadJInt16(); }, -2, 2, false},
    IntegerCase{"JUInt16", {0xFF, 0xFE}, [](cc::InputStream& s) { return s.ReadJUInt16(); }, 65534, 2, false},
    IntegerCase{"JInt32", {0x01, 0x00, 0x00, 0x00}, [](cc::InputStream& s) { return s.ReadJInt32(); }, 16777216, 4, false},
    IntegerCase{"Int32", {0x01, 0x00, 0x00, 0x00}, [](cc::InputStream& s) { return s.ReadInt32(); }, 1, 4, false},
    IntegerCase{"JUInt32", {0xFF, 0xFF, 0xFF, 0xFE}, [](cc::InputStream& s) { return s.ReadJUInt32(); }, 4294967294, 4, false},
    IntegerCase{"Int16", {0x34, 0x12}, [](cc::InputStream& s) { return s.ReadInt16(); }, 0x1234, 2, false},
    IntegerCase{"JInt64", {0, 0, 0, 1, 0, 0, 0, 2}, [](cc::InputStream& s) { return s.ReadJInt64(); }, 0x100000002, 8, false},
    IntegerCase{"Int64", {2, 0, 0, 0, 1, 0, 0, 0}, [](cc::InputStream& s) { return s.ReadInt64(); }, 0x100000002, 8, false},
    IntegerCase{"Int8", {0x80}, [](cc::InputStream& s) { return s.ReadInt8(); }, -128, 1, false},
    IntegerCase{"UInt8", {0x80}, [](cc::InputStream& s) { return s.ReadUInt8(); }, 128, 1, false},
    IntegerCase{"BoolOne", {0x01}, [](cc::InputStream& s) { return s.ReadBool(); }, 1, 1, false},
    IntegerCase{"BoolTwoIsFalse", {0x02}, [](cc::InputStream& s) { return s.ReadBool(); }, 0, 1, false},
    IntegerCase{"JInt32PastTheEnd", {0x01, 0x02, 0x03}, [](cc::InputStream& s) { return s.ReadJInt32(); }, 0, 3, true},
    IntegerCase{"JInt16OnNothing", {}, [](cc::InputStream& s) { return s.ReadJInt16(); }, 0, 0, true},
    IntegerCase{"SkipPastTheEnd", {0x01, 0x02}, [](cc::InputStream& s) { s.Skip(3); return s.ReadUInt8(); }, 0, 2, true}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return std::string(info.param.name); });
// clang-format on

struct FloatCase {
    const char* name;
    Bytes bytes;
    float expected;
    bool failed;
};

class DecimalReads : public testing::TestWithParam<FloatCase> {};

// One byte of decimal places comes before a big-endian 32-bit mantissa: 02 then 000004D2 is 1234 /
// 100 = 12.34, and 03 then FFFFFA24 is -1500 / 1000 = -1.5.
TEST_P(DecimalReads, ScaleTheMantissaByThePlaces) {
    const FloatCase& c = GetParam();
    cc::InputStream stream(c.bytes.data(), c.bytes.size());
    EXPECT_FLOAT_EQ(stream.ReadJFloat(), c.expected);
    EXPECT_EQ(stream.failed(), c.failed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(InputStream, DecimalReads, testing::Values(
    FloatCase{"TwoPlaces", {0x02, 0x00, 0x00, 0x04, 0xD2}, 12.34f, false},
    FloatCase{"NoPlaces", {0x00, 0x00, 0x00, 0x00, 0x07}, 7.0f, false},
    FloatCase{"NegativeMantissa", {0x03, 0xFF, 0xFF, 0xFA, 0x24}, -1.5f, false},
    FloatCase{"HugePlacesGiveZero", {0xFF, 0x00, 0x00, 0x00, 0x01}, 0.0f, false},
    FloatCase{"Truncated", {0x02, 0x00, 0x00}, 0.0f, true}),
    [](const testing::TestParamInfo<FloatCase>& info) { return std::string(info.param.name); });
// clang-format on

struct TextCase {
    const char* name;
    Bytes bytes;
    // Picks the reader. The masked form has two more bytes between the length and the text, and
    // the second of them is XORed with each character.
    bool masked;
    std::string expected;
    // For the masked "hi" this is 2 length bytes, 2 extra bytes and 2 characters, 6 in all; the
    // byte after them stays unread.
    uint64_t consumed;
    bool failed;
};

class TextReads : public testing::TestWithParam<TextCase> {};

TEST_P(TextReads, YieldTheTextOrNothing) {
    const TextCase& c = GetParam();
    cc::InputStream stream(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(c.masked ? stream.ReadEncryptStringUTF8() : stream.ReadStringUTF8(), c.expected);
    EXPECT_EQ(stream.position(), c.consumed);
    EXPECT_EQ(stream.failed(), c.failed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(InputStream, TextReads, testing::Values(
    TextCase{"Empty", {0x00, 0x00, 0x41}, false, "", 2, false},
    TextCase{"Utf8AsItStands", {0x00, 0x04, 'a', 0xC3, 0xA9, 'b', 'z'}, false, "a\xC3\xA9" "b", 6, false},
    TextCase{"LongerThanTheData", {0x00, 0x05, 'a', 'b'}, false, "", 4, true},
    // Lengths of 32768 and above are read failures, even when the bytes would be there.
    TextCase{"LengthAtSignBit", {0x80, 0x00, 'a', 'b'}, false, "", 4, true},
    TextCase{"LengthAllOnes", {0xFF, 0xFF}, false, "", 2, true},
    TextCase{"Masked", {0x00, 0x02, 0x99, 0x21, 'h' ^ 0x21, 'i' ^ 0x21, 0x00}, true, "hi", 6, false},
    TextCase{"MaskedZeroMask", {0x00, 0x01, 0x00, 0x00, 'q'}, true, "q", 5, false},
    TextCase{"MaskedTruncated", {0x00, 0x03, 0x00, 0x21, 'h'}, true, "", 5, true},
    TextCase{"MaskedLengthAtSignBit", {0x80, 0x01, 0x00, 0x21, 'h'}, true, "", 5, true}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(InputStream, FailureIsStickyForEveryLaterRead) {
    // The first two bytes are a text length of 32768, which fails. The four bytes behind it would
    // read as 7 and 1, so the zeros below show that they are no longer reachable.
    const Bytes bytes = {0x80, 0x00, 0x00, 0x07, 0x00, 0x01};
    cc::InputStream stream(bytes.data(), bytes.size());
    EXPECT_EQ(stream.ReadStringUTF8(), "");
    EXPECT_TRUE(stream.failed());
    EXPECT_EQ(stream.ReadJInt16(), 0);
    EXPECT_EQ(stream.ReadJInt16(), 0);
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_TRUE(stream.failed());
}

TEST(InputStream, ResetStartsAFreshPass) {
    const Bytes bytes = {0x00, 0x07};
    cc::InputStream stream(bytes.data(), bytes.size());
    // Four bytes are asked of two. After the reset the same two bytes serve a shorter read, which
    // shows that both the cursor and the flag went back.
    EXPECT_EQ(stream.ReadJInt32(), 0);
    ASSERT_TRUE(stream.failed());
    stream.reset();
    EXPECT_FALSE(stream.failed());
    EXPECT_EQ(stream.ReadJInt16(), 7);
}

TEST(InputStream, RawReadsCopyOrZeroFill) {
    const Bytes bytes = {1, 2, 3, 4, 5};
    cc::InputStream stream(bytes.data(), bytes.size());

    uint8_t two[2] = {9, 9};
    EXPECT_TRUE(stream.read(two, 2));
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 2);

    // The vector's size sets how many bytes are read, so it must be sized before the call.
    std::vector<int8_t> one(1);
    stream.ReadInt8Array(one);
    EXPECT_EQ(one[0], 3);

    // Filled with 9 so that zeros can only come from the read: a short read clears the whole
    // target and does not leave 4 and 5 in front.
    std::vector<uint8_t> three(3, 9);
    stream.ReadUInt8Array(three);  // only two bytes are left
    EXPECT_EQ(three, (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_TRUE(stream.failed());
}

TEST(InputStream, ListReadsKeepCompleteValues) {
    {
        // A big-endian 16-bit count comes first, then that many values: 2, then 1 and -1.
        const Bytes bytes = {0x00, 0x02, 0x00, 0x01, 0xFF, 0xFF};
        cc::InputStream stream(bytes.data(), bytes.size());
        EXPECT_EQ(stream.ReadArray1Int16(), (std::vector<int16_t>{1, -1}));
        EXPECT_FALSE(stream.failed());
    }
    {
        // Only the two count bytes are consumed, so the next read starts at the 5.
        const Bytes bytes = {0xFF, 0xFF, 0x00, 0x05};  // a negative count reads none
        cc::InputStream stream(bytes.data(), bytes.size());
        EXPECT_TRUE(stream.ReadArray1Int32().empty());
        EXPECT_EQ(stream.ReadJInt16(), 5);
    }
    {
        // Two lists are announced. The first holds one value, 7; the second claims three values
        // with one byte left, so it is dropped whole and does not appear as an empty list.
        const Bytes bytes = {0x00, 0x02, 0x00, 0x01, 0x00, 0x07, 0x00, 0x03, 0x00};
        cc::InputStream stream(bytes.data(), bytes.size());
        EXPECT_EQ(stream.ReadArray2Int16(), (std::vector<std::vector<int16_t>>{{7}}));
        EXPECT_TRUE(stream.failed());
    }
    {
        // Counts stay 16 bits wide even when the values have 32: one list of two values takes 2 +
        // 2 + 8 = 12 bytes.
        const Bytes bytes = {0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0xFF, 0xFF, 0xFF, 0xFF};
        cc::InputStream stream(bytes.data(), bytes.size());
        EXPECT_EQ(stream.ReadArray2Int32(), (std::vector<std::vector<int32_t>>{{8, -1}}));
        EXPECT_FALSE(stream.failed());
    }
}

TEST(InputStream, ReadsWholeFilesThroughTheFileService) {
    engine::test::TempRoots roots;
    // The length 4 is passed because the data starts with a zero byte, which would otherwise end
    // the string at once.
    roots.writeResource("Scene/data.bin", std::string("\x00\x02hi", 4));
    roots.writeResource("empty.bin", std::string());

    cc::InputStream file("Scene/data.bin");
    EXPECT_FALSE(file.invalid());
    EXPECT_EQ(file.size(), 4u);
    EXPECT_EQ(file.ReadStringUTF8(), "hi");

    // An empty file counts as invalid just like a missing one, so a caller cannot tell the two
    // apart by this flag.
    EXPECT_TRUE(cc::InputStream("empty.bin").invalid());
    EXPECT_TRUE(cc::InputStream("missing.bin").invalid());
    EXPECT_TRUE(cc::InputStream(static_cast<const char*>(nullptr)).invalid());
}

}  // namespace
