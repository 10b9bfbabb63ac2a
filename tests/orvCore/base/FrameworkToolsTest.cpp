// The framework's configuration record and conversion tools.
#include <gtest/gtest.h>

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/Tools.h"

namespace {

using Pieces = std::vector<std::string>;

// The configuration is a shared singleton, so it is destroyed before and after each test. A
// changed designSize therefore cannot leak into the next test, and each one sees the initial
// values.
class GlobleConfigTest : public ::testing::Test {
protected:
    GlobleConfigTest() { cc::GlobleConfig::destroyInstance(); }
    ~GlobleConfigTest() override { cc::GlobleConfig::destroyInstance(); }
    cc::GlobleConfig& config() { return *cc::GlobleConfig::getInstance(); }
};

TEST_F(GlobleConfigTest, InitialValues) {
    EXPECT_EQ(config().referenceSize, engine::Size(854, 480));
    EXPECT_EQ(config().designSize, engine::Size(854, 480));
    // The centre is half the design size: 854 / 2 = 427 and 480 / 2 = 240.
    EXPECT_EQ(config().designCenter, engine::Vec2(427, 240));
    EXPECT_EQ(config().atlasMapFile, "EFFECT/atlas.map");
    EXPECT_EQ(config().clipAnimationTimeFactor, 1.0f);
    EXPECT_FALSE(config().usePackedClipImages);
}

TEST_F(GlobleConfigTest, PathsPutTheNameInTheirTemplate) {
    EXPECT_EQ(config().getAnimationImagePath("a.png"), "vfs/a.png");
    EXPECT_EQ(config().getAnimationDataPath("hero"), "ANIMATION/hero.actor");
    EXPECT_EQ(config().getSpineAnimationDataPath("hero"), "ANIMATION/hero.sp");
    EXPECT_EQ(config().getSceneDataPath("map"), "Scene/map.sc");
    EXPECT_EQ(config().getSpineAtlasDataPath("fx"), "EFFECT/fx.atlas");
    EXPECT_EQ(config().getSpineAnimationTextPath("fx"), "EFFECT/fx.json");
    // No length limit, and a '%' in the name is only a character.
    const std::string longName(2000, 'n');
    // The template adds 16 characters to the name: 10 for "ANIMATION/" and 6 for ".actor".
    EXPECT_EQ(config().getAnimationDataPath(longName).size(), 2000u + 16u);
    EXPECT_EQ(config().getAnimationImagePath("%s%d%n"), "vfs/%s%d%n");
}

TEST_F(GlobleConfigTest, EditorPointsFlipAgainstTheDesignHeight) {
    // The conversion reads the height from the shared configuration: y becomes 1280 - y, so 0
    // gives 1280, and 1300, above the top edge, gives -20 without clamping. x is unchanged.
    config().designSize = {720, 1280};
    EXPECT_EQ(cc::Tools::ConvertPointFromGL({10, 0}), engine::Vec2(10, 1280));
    EXPECT_EQ(cc::Tools::ConvertPointFromGL({5, 1300}), engine::Vec2(5, -20));
}

// Each character of the separators cuts on its own, so ";," splits at either one. The pieces
// number one more than the cuts, empty ones included: "x|y||" has three cuts and gives four
// pieces. Empty text gives one empty piece, and without separators the text stays whole.
TEST(FrameworkToolsSplit, KeepsEveryPiece) {
    struct Case {
        std::string text;
        std::string separators;
        Pieces expected;
    } cases[] = {
        {"a,,b", ",", {"a", "", "b"}},      {"a,b,", ",", {"a", "b", ""}}, {"", ",", {""}},
        {"a;b,c", ";,", {"a", "b", "c"}},   {"a,b", "", {"a,b"}},          {",", ",", {"", ""}},
        {"x|y||", "|", {"x", "y", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cc::Tools::split(c.text, c.separators), c.expected) << c.text;
}

TEST(FrameworkToolsSplit, TheListFormsAppend) {
    // The output list is not cleared first, so "kept" stays in front. The calls pass a mutable
    // string and then a const one.
    Pieces out{"kept"};
    std::string text = "1|2";
    cc::Tools::split(text, "|", out);
    const std::string constant = "3";
    cc::Tools::split(constant, "|", out);
    EXPECT_EQ(out, (Pieces{"kept", "1", "2", "3"}));
}

TEST(FrameworkToolsNumbers, TheNumberAtTheStartOfTheText) {
    // Leading space is skipped and reading ends at the first character that cannot belong to the
    // number. Text that does not start with a number gives 0.
    EXPECT_EQ(cc::Tools::toInt(" 42abc"), 42);
    EXPECT_EQ(cc::Tools::toInt("abc"), 0);
    EXPECT_EQ(cc::Tools::toInt(""), 0);
    EXPECT_EQ(cc::Tools::toInt("-17"), -17);
    EXPECT_EQ(cc::Tools::toFloat("1.5e2"), 150.0f);
    EXPECT_EQ(cc::Tools::toFloat("x1.5"), 0.0f);
    // 4000000000 is above the signed 32-bit limit of 2147483647 but fits the unsigned type.
    EXPECT_EQ(cc::Tools::toUInt("4000000000"), 4000000000u);
    EXPECT_EQ(cc::Tools::toUInt64("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(cc::Tools::toInt("99999999999"), INT32_MAX);  // the stream stops at its limit
}

TEST(FrameworkToolsNumbers, NumbersAsText) {
    EXPECT_EQ(cc::Tools::toString(0.5f), "0.5");
    // Floats keep six significant digits, so 1234567 is rounded and switches to exponent form.
    EXPECT_EQ(cc::Tools::toString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(cc::Tools::toString(-3), "-3");
    EXPECT_EQ(cc::Tools::toString(4000000000u), "4000000000");
    // The cast comes before the shift because 2^40 does not fit in 32 bits.
    EXPECT_EQ(cc::Tools::toString(static_cast<uint64_t>(1) << 40), "1099511627776");
    EXPECT_EQ(cc::Tools::toString(static_cast<uint16_t>(65535)), "65535");
}

}  // namespace
