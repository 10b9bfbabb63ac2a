/*
 * Checks how text is split into lines, how wide and high text is taken to be, and how UTF-8 is
 * converted. The helper wrapped() decodes a string to code points, passes it to layoutText with
 * the given settings and encodes the resulting lines again, so the expected lines can be written
 * as plain strings. Widths come from the TextMetrics of the current context, which one test
 * changes and resets.
 */
#include <gtest/gtest.h>

#include "engine/media/text_metrics.h"
#include "engine/media/utf8.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class TextLayout : public EngineTest {};

std::vector<std::string> wrapped(const std::string& text, float width, float size, bool wrap = true,
                                 float kerning = 0, bool anywhere = false) {
    TextLayoutInput in;
    in.text = utf8::decode(text);
    in.fontSize = size;
    in.maxWidth = width;
    in.wrap = wrap;
    in.kerning = kerning;
    in.breakAnywhere = anywhere;
    std::vector<std::string> out;
    for (const TextLine& line : layoutText(in))
        out.push_back(utf8::encode(line.text));
    return out;
}

using Lines = std::vector<std::string>;

TEST_F(TextLayout, WrapTable) {
    // Size 20 at the default 0.5 em: every code point is 10 wide.
    struct Case {
        const char* text;
        float width;
        float size;
        Lines lines;
    };
    // At 10 per code point "aaa bbb" is 70 wide and the whole text 110, so it splits at width 100
    // but fits at exactly 110. A long word after a short one starts on a new line before it is
    // broken: "ab", then "cdefg" at 50. Line breaks in the text give empty lines too, and empty
    // text still gives one line.
    const Case cases[] = {
        {"aaa bbb ccc", 100, 20, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 110, 20, {"aaa bbb ccc"}},
        {"aaa bbb ccc", 0, 20, {"aaa bbb ccc"}},         // no width: no wrapping
        {"aaa  bbb", 50, 20, {"aaa", "bbb"}},            // every space at the break goes
        {"abcdefghij", 40, 20, {"abcd", "efgh", "ij"}},  // a long word breaks between characters
        {"a\nb\n\nc", 100, 20, {"a", "b", "", "c"}},
        {"ab cdefghijk", 50, 20, {"ab", "cdefg", "hijk"}},
        {"中文字符测试", 30, 20, {"中文字", "符测试"}},  // CJK breaks anywhere
        {"ok 中文", 40, 20, {"ok 中", "文"}},
        {" lead", 100, 20, {" lead"}},
        {"aaa bbb", 60, 40, {"aaa", "bbb"}},  // size 40: 20 per code point
        {"", 100, 20, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrapped(c.text, c.width, c.size), c.lines);
    }
    EXPECT_EQ(wrapped("aaa bbb ccc", 100, 20, false), (Lines{"aaa bbb ccc"}));
    // Kerning of 5 makes each advance 15, so the five code points no longer fit in 60. Without it
    // they would take 50.
    EXPECT_EQ(wrapped("ab cd", 60, 20, true, 5), (Lines{"ab", "cd"}));  // kerning widens every letter
    // With breakAnywhere the line is filled to 40 with "ab c", although that splits the word "cd".
    EXPECT_EQ(wrapped("ab cd", 40, 20, true, 0, true), (Lines{"ab c", "d"}));
}

TEST_F(TextLayout, MetricsAreSettingsOfTheContext) {
    TextMetrics& m = TextMetrics::current();
    EXPECT_FLOAT_EQ(m.advance('x', 20), 10);
    EXPECT_FLOAT_EQ(m.lineHeight(20), 25);
    m.setAdvanceEm(1);
    m.setLineHeightEm(2);
    EXPECT_FLOAT_EQ(m.advance('x', 20), 20);
    EXPECT_FLOAT_EQ(m.lineHeight(20), 40);

    // Ignores the font size: a letter is 13.33 wide and a space 10. "aaa bbb" is then 6 * 13.33 +
    // 10 = 90 and fits in 100, while all three words need 140.
    struct Wide : TextMeasurer {
        float advance(char32_t c, float) const override { return c == ' ' ? 10 : 40 / 3.f; }
        float lineHeight(float) const override { return 30; }
    };
    m.setMeasurer(std::make_shared<Wide>());
    EXPECT_EQ(wrapped("aaa bbb ccc", 100, 12), (Lines{"aaa bbb", "ccc"}));
    {
        // A new Context is current until the end of its block and starts with default metrics,
        // whatever the outer one was set to.
        Context other;
        EXPECT_FLOAT_EQ(TextMetrics::current().advance('x', 20), 10);
    }
    m.reset();
    EXPECT_FLOAT_EQ(m.advance('x', 20), 10);
}

TEST_F(TextLayout, Utf8DecodesAnyBytes) {
    EXPECT_EQ(utf8::decode("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"),
              (std::u32string{U'a', 0xE9, 0x4E2D, 0x1F600}));
    EXPECT_EQ(utf8::decode("\xC3"), (std::u32string{0xFFFD}));
    EXPECT_EQ(utf8::decode("\xC0\x80z"), (std::u32string{0xFFFD, U'z'}));  // overlong
    EXPECT_EQ(utf8::decode("\xED\xA0\x80"), (std::u32string{0xFFFD}));     // a surrogate
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xB8 escape.
    EXPECT_EQ(utf8::decode("\xE4\xB8"
                           "a"),
              (std::u32string{0xFFFD, U'a'}));  // cut short
    EXPECT_EQ(utf8::encode(U"é中😀"), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8::length("中文"), 2u);
}

}  // namespace
}  // namespace engine::test
