// UTF-8 <-> UTF-16 without a VM: the conversions every string crossing into or out of Java goes through.
#include "engine/jni/utf.h"

#include <gtest/gtest.h>

using engine::jni::utf16ToUtf8;
using engine::jni::utf8ToUtf16;

TEST(Utf, WellFormedTextRoundTrips) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"h\xC3\xA9llo", u"h\u00E9llo"},
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"x\xF0\x90\x80\x80y", u"x\U00010000y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf, IllFormedUtf8BecomesReplacementCharacters) {
    // One U+FFFD per maximal ill-formed subsequence; the byte that breaks a sequence starts the next.
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\x80", u"\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                            // truncated at the end
        {"\xE2\x82"
         "A",
         u"\uFFFDA"},  // truncated before ASCII
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", u"\uFFFD\U0001F600"},
        {"\xC3", u"\uFFFD"},
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementCharacters) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {std::u16string(1, u'\xD800'), "\xEF\xBF\xBD"},
        {std::u16string(1, u'\xDC00'), "\xEF\xBF\xBD"},
        {std::u16string{u'\xD83D', u'A'},
         "\xEF\xBF\xBD"
         "A"},
        {std::u16string{u'\xDE00', u'\xD83D'}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::u16string{u'\xD83D', u'\xD83D', u'\xDE00'}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
}
