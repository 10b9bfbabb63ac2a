/*
 * Checks that xmlEscape replaces &, <, > and the double quote and leaves other bytes alone, and
 * that XmlEvents::parse turns an escaped attribute back into the original text.
 */
#include "engine/media/xml_escape.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/media/xml_events.h"

namespace engine {
namespace {

TEST(XmlEscape, ReplacesTheFourMarkupCharactersAndKeepsEveryOtherByte) {
    EXPECT_EQ(xmlEscape(""), "");
    EXPECT_EQ(xmlEscape("a&b<c>d\"e"), "a&amp;b&lt;c&gt;d&quot;e");
    // The apostrophe stays, so an escaped value belongs between double quotes.
    EXPECT_EQ(xmlEscape("it's \xC3\xA9t\xC3\xA9\n\t"), "it's \xC3\xA9t\xC3\xA9\n\t");
    EXPECT_EQ(xmlEscape("&amp;"), "&amp;amp;");  // escaped again, not taken for an entity
}

TEST(XmlEscape, AnEscapedAttributeReadsBackAsTheText) {
    struct Attribute : XmlDelegate {
        std::string value;
        void startElement(const std::string&, const XmlAttributes& attributes) override {
            value = attributes.get("face");
        }
        void endElement(const std::string&) override {}
        void text(const std::string&) override {}
    };
    // Holds all four escaped characters, so the round trip covers each of them.
    const std::string text = "<b> & \"quoted\" </b>";
    Attribute read;
    ASSERT_TRUE(XmlEvents::parse("<font face=\"" + xmlEscape(text) + "\"/>", read));
    EXPECT_EQ(read.value, text);
}

}  // namespace
}  // namespace engine
