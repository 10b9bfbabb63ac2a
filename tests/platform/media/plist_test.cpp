/*
 * Runs plist text through plist::parse and plist::parseFile and checks the Value tree that comes
 * back. Good input is read by key and index, then through typed getters that convert or fall back
 * to a default. Bad input has to give a null Value as a whole and leave a line in the "engine"
 * log, so several tests check the result and the log together.
 */
#include <gtest/gtest.h>

#include "engine/media/plist.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

class Plists : public EngineTest {};

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

TEST_F(Plists, EveryElementKindParses) {
    const Value v = plist::parse(wrap(R"(<dict>
        <key>name</key><string>a &amp; b</string>
        <key>blank</key><string> </string>
        <key>n</key><integer>-42</integer>
        <key>big</key><integer>9000000000</integer>
        <key>x</key><real>2.5e1</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>when</key><date>2024-01-01T00:00:00Z</date>
        <key>raw</key><data>
            aGVs
            bG8=
        </data>
        <key>list</key><array><integer>1</integer><dict/><array/></array>
        <key>empty</key><string></string>
    </dict>)"));
    ASSERT_TRUE(v.isMap());
    EXPECT_EQ(v["name"].asString(), "a & b");
    EXPECT_EQ(v["blank"].asString(), " ");
    EXPECT_EQ(v["n"].asInt(), -42);
    // 9000000000 is above the 32-bit limit of 2147483647, so it is read with asInt64.
    EXPECT_EQ(v["big"].asInt64(), 9000000000);
    EXPECT_DOUBLE_EQ(v["x"].asDouble(), 25);
    EXPECT_TRUE(v["yes"].isBool() && v["yes"].asBool());
    // The default passed here is true, so a false answer can only come from the parsed element and
    // not from the fallback.
    EXPECT_FALSE(v["no"].asBool(true));
    EXPECT_EQ(v["when"].asString(), "2024-01-01T00:00:00Z");
    // The base64 text is split over two indented lines, so the parser has to skip whitespace
    // inside the data before it can join the five bytes.
    EXPECT_EQ(v["raw"].bytes(), (Value::Bytes{'h', 'e', 'l', 'l', 'o'}));
    ASSERT_EQ(v["list"].size(), 3u);
    EXPECT_TRUE(v["list"].at(1).isMap());
    EXPECT_TRUE(v["list"].at(2).isArray());
    // The array holds three items, so index 3 is one past the end and gives null, as a missing key
    // does.
    EXPECT_TRUE(v["list"].at(3).isNull());
    EXPECT_EQ(v["empty"].asString(), "");
    EXPECT_TRUE(v["missing"].isNull());
}

TEST_F(Plists, ABareDictOrArrayIsARoot) {
    EXPECT_EQ(plist::parse(std::string("<array><string>a</string></array>")).at(0).asString(), "a");
    EXPECT_EQ(plist::parse(std::string("<dict><key>k</key><integer>3</integer></dict>"))["k"].asInt(), 3);
}

TEST_F(Plists, MalformedInputGivesNullNeverPart) {
    const char* cases[] = {
        "",
        "<plist>",
        "<plist></plist>",
        "<plist><dict><key>a</key></dict></plist>",                                  // key without a value
        "<plist><dict><string>x</string></dict></plist>",                            // value without a key
        "<plist><dict><key>a</key><integer>1</integer><key>b</key></dict></plist>",  // the second is bad
        "<plist><integer>12abc</integer></plist>",
        "<plist><real>x</real></plist>",
        "<plist><data>!!!</data></plist>",
        "<plist><data>aGVs=bG8</data></plist>",
        "<plist><thing/></plist>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Cleared on each round so that a line logged for an earlier case can't satisfy the check
        // for this one.
        logs().clear();
        EXPECT_TRUE(plist::parse(std::string(text)).isNull());
        EXPECT_FALSE(logs().lines("engine").empty());
    }
}

TEST_F(Plists, DeepNestingIsRefused) {
    std::string deep;
    // The arrays are balanced and well formed, so only the depth, two levels past kMaxDepth, can
    // make the parse fail.
    for (int i = 0; i < plist::kMaxDepth + 2; ++i)
        deep += "<array>";
    for (int i = 0; i < plist::kMaxDepth + 2; ++i)
        deep += "</array>";
    EXPECT_TRUE(plist::parse(wrap(deep)).isNull());
    EXPECT_TRUE(logs().contains("nested too deeply", "engine"));
}

TEST_F(Plists, ValuesConvertLeniently) {
    const Value map =
        plist::parse(wrap("<dict><key>s</key><string>12</string><key>r</key><real>3.9</real><key>t</"
                          "key><string>true</string></dict>"));
    EXPECT_EQ(map["s"].asInt(), 12);
    // Conversion to int drops the fraction: 3.9 gives 3, not 4.
    EXPECT_EQ(map["r"].asInt(), 3);
    EXPECT_TRUE(map["t"].asBool());
    EXPECT_EQ(map["missing"].asInt(7), 7);
    EXPECT_EQ(map["s"].asString(), "12");
    // Text that isn't a number gives the caller's default, here 5, just as a missing key gives 7
    // above.
    EXPECT_EQ(Value("abc").asInt(5), 5);
}

TEST_F(Plists, FilesAreReadThroughTheRoots) {
    roots().writeResource("p/a.plist", wrap("<dict><key>k</key><string>v</string></dict>"));
    EXPECT_EQ(plist::parseFile("p/a.plist")["k"].asString(), "v");
    EXPECT_TRUE(plist::parseFile("p/none.plist").isNull());
}

}  // namespace
}  // namespace engine::test
