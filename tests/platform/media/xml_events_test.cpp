/*
 * Parses XML with XmlEvents and compares the callbacks it makes with the expected ones. The Trace
 * delegate turns each callback into a line of text, so order, names, attributes and text runs can
 * be checked in one comparison. Good input has to be reported in document order, while malformed
 * input has to fail before the delegate hears anything. Further tests cover input given by length,
 * very deep nesting and reading from a resource file.
 */
#include "engine/media/xml_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/harness.h"

namespace engine::test {
namespace {

// Records every callback as one line: "<name a=1>", "</name>", "'text'".
struct Trace : XmlDelegate {
    std::vector<std::string> lines;
    void startElement(const std::string& name, const XmlAttributes& attributes) override {
        std::string line = "<" + name;
        // Attributes are written in the order in which they are iterated, which makes a changed
        // order show up in the comparison.
        for (const auto& [key, value] : attributes)
            line += " " + key + "=" + value;
        lines.push_back(line + ">");
    }
    void endElement(const std::string& name) override { lines.push_back("</" + name + ">"); }
    void text(const std::string& text) override { lines.push_back("'" + text + "'"); }
};

using Lines = std::vector<std::string>;

struct TraceCase {
    const char* xml;
    Lines expected;
};

class XmlEventsTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(XmlEventsTrace, WalksInDocumentOrder) {
    Trace trace;
    ASSERT_TRUE(XmlEvents::parse(GetParam().xml, trace));
    EXPECT_EQ(trace.lines, GetParam().expected);
}

// A comment produces no callback but text doesn't run on into the CDATA section after it, so the
// entity case expects two text lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlEventsTrace,
    ::testing::Values(
        // Runs keep their spaces, also a run that is only a space.
        TraceCase{"<font face=\"Verdana\" size=\"12\">a <b>bold</b> <i>word</i></font>",
                  {"<font face=Verdana size=12>", "'a '", "<b>", "'bold'", "</b>", "' '", "<i>", "'word'",
                   "</i>", "</font>"}},
        // Empty elements start and end; attributes keep their order.
        TraceCase{"<r><br/><img src=\"a.png\" width=\"3\"/></r>",
                  {"<r>", "<br>", "</br>", "<img src=a.png width=3>", "</img>", "</r>"}},
        // Entities are resolved; CDATA is text; comments are skipped.
        TraceCase{"<r>&lt;1&amp;2&gt;<!-- no --><![CDATA[<raw>]]></r>",
                  {"<r>", "'<1&2>'", "'<raw>'", "</r>"}},
        // Deep ends close in order.
        TraceCase{"<a><b><c>x</c></b>y</a>", {"<a>", "<b>", "<c>", "'x'", "</c>", "</b>", "'y'", "</a>"}},
        // UTF-8 passes through untouched.
        TraceCase{"<t>\xE4\xB8\xAD\xF0\x9F\x98\x80</t>", {"<t>", "'\xE4\xB8\xAD\xF0\x9F\x98\x80'", "</t>"}}));

class XmlEventsMalformed : public ::testing::TestWithParam<const char*> {};

TEST_P(XmlEventsMalformed, AnswersFalseBeforeAnyCallback) {
    Trace trace;
    EXPECT_FALSE(XmlEvents::parse(GetParam(), trace));
    // Some of these texts start well: in the first, two elements open before the wrong end tag. An
    // empty trace shows that the whole text is checked before the walk begins.
    EXPECT_TRUE(trace.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlEventsMalformed,
                         ::testing::Values("", "<a><b>text</a>", "<a>unclosed", "<a x=1/>", "plain text",
                                           "<a b=\"1\""));

TEST(XmlEventsBuffer, StopsAtTheGivenLengthAndRefusesNulBytes) {
    // The NUL is added as a char, because a string literal passed as a C string would end there.
    // The text is 8 characters of valid XML, the NUL and 3 more.
    const std::string text = std::string("<a>x</a>") + '\0' + "<b>";
    Trace trace;
    // The view ends after 8 characters, so the parser must respect the length and not look for a
    // terminator.
    EXPECT_TRUE(XmlEvents::parse(std::string_view(text.data(), 8), trace));
    EXPECT_EQ(trace.lines, (Lines{"<a>", "'x'", "</a>"}));
    EXPECT_FALSE(XmlEvents::parse(text, trace));
}

TEST(XmlEventsDepth, DeepNestingIsWalkedWithoutRecursion) {
    // A walk that called itself for each level would use 20000 nested stack frames here.
    const int depth = 20000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    struct Count : XmlDelegate {
        int starts = 0, ends = 0;
        void startElement(const std::string&, const XmlAttributes&) override { ++starts; }
        void endElement(const std::string&) override { ++ends; }
        void text(const std::string&) override {}
    } count;
    ASSERT_TRUE(XmlEvents::parse(text, count));
    EXPECT_EQ(count.starts, depth);
    EXPECT_EQ(count.ends, depth);
}

// Uses EngineTest, unlike the other suites here, because it needs the resource roots and the
// captured log.
class XmlEventsFile : public EngineTest {};

TEST_F(XmlEventsFile, ReadsThroughFilesAndLogsAMissingOne) {
    roots().writeResource("ui/markup.xml", "<p>hi</p>");
    Trace trace;
    EXPECT_TRUE(XmlEvents::parseFile("ui/markup.xml", trace));
    EXPECT_EQ(trace.lines, (Lines{"<p>", "'hi'", "</p>"}));
    EXPECT_FALSE(XmlEvents::parseFile("ui/none.xml", trace));
    EXPECT_TRUE(logs().contains("xml: no file ui/none.xml"));
}

}  // namespace
}  // namespace engine::test
