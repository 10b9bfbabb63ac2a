// Text lookup: with no language data every text and font comes back as given; with data, texts and
// fonts follow the current language.
#include "orvCore/component/service/MultiLanguageManager.h"

#include <gtest/gtest.h>

#include "language_writer/LanguageWriter.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using cc::MultiLanguageManager;

// The manager is a singleton, so it is dropped before and after each test; otherwise the languages
// one test loaded would still answer in the next. The destructor body runs while roots still
// exists.
class TextLookupTest : public ::testing::Test {
protected:
    TextLookupTest() { MultiLanguageManager::destroyInstance(); }
    ~TextLookupTest() override { MultiLanguageManager::destroyInstance(); }

    MultiLanguageManager& texts() { return *MultiLanguageManager::getInstance(); }
    // Turns the readable description into the binary form the manager loads and stores it as a
    // resource. The function returns void because ASSERT_TRUE needs that, and a failure here ends
    // only this helper, not the calling test.
    void write(const std::string& name, const std::string& description) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(languagewriter::writeLanguageFile(description, bytes, error)) << error;
        roots.writeResource(name, bytes);
    }
    void loadSample() {
        // The first language listed is the base, and its texts serve as the lookup keys. Fonts and
        // translations pair up by position: Arial.ttf with Serif.ttf, "Play" with "Jouer". An
        // empty entry means no replacement. The pt-BR language is listed but gets no data file,
        // which a later test relies on.
        write("lang.bin",
              "language en \"Arial.ttf\" \"Bold.ttf\"\n"
              "language fr \"Serif.ttf\" \"\"\n"
              "language pt-BR \"Sans.ttf\"\n"
              "kind 1 \"Play\" \"Shop\"\n"
              "kind 2 \"Coins\"\n");
        write("i18n/fr/data.bin", "kind 1 \"Jouer\" \"\"\nkind 2 \"Pièces\"\n");
        ASSERT_TRUE(texts().initWithFile("lang.bin"));
    }

    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
};

TEST_F(TextLookupTest, WithoutLanguageDataEverythingComesBackUnchanged) {
    // The last text holds a NUL, so the lookup has to hand back the whole string and not a C
    // string cut at that byte.
    for (const std::string& text : std::vector<std::string>{"", "Play", "多语言", std::string("a\0b", 3)}) {
        EXPECT_EQ(texts().getString(text, MultiLanguageManager::InterpretUI, true), text);
    }
    EXPECT_EQ(texts().getCurrentLanguageFontPath("fonts/Arial.ttf"), "fonts/Arial.ttf");
    EXPECT_EQ(texts().getCurrentLanguageFontPath(""), "");
    EXPECT_EQ(texts().loadedTextCount(), 0);
    EXPECT_EQ(texts().getCurrentLanguageIndex(), -1);
    EXPECT_EQ(texts().currentLanguageTag(), "");
}

TEST_F(TextLookupTest, TheBaseLanguageShowsTheKeys) {
    loadSample();
    // Two texts of kind 1 and one of kind 2; the count runs over the kinds together.
    EXPECT_EQ(texts().loadedTextCount(), 3);
    EXPECT_EQ(texts().baseLanguageTag(), "en");
    EXPECT_EQ(texts().getString("Play", MultiLanguageManager::InterpretUI, true), "Play");
    EXPECT_TRUE(texts().isStringExists("Coins", MultiLanguageManager::InterpretData));
    EXPECT_FALSE(texts().isStringExists("Coins", MultiLanguageManager::InterpretUI));
    EXPECT_EQ(texts().getCurrentLanguageIndex(), 0);
}

TEST_F(TextLookupTest, AnotherLanguagesTextsAndFonts) {
    loadSample();
    ASSERT_TRUE(texts().changeLanguageByTag("fr"));
    EXPECT_EQ(texts().currentLanguageTag(), "fr");
    EXPECT_EQ(texts().getCurrentLanguageIndex(), 1);
    EXPECT_EQ(texts().getString("Play", MultiLanguageManager::InterpretUI, false), "Jouer");
    EXPECT_EQ(texts().getString("Shop", MultiLanguageManager::InterpretUI, true),
              "Shop");  // empty translation
    // Found only in another kind's table: with the flag, without it the key itself.
    EXPECT_EQ(texts().getString("Coins", MultiLanguageManager::InterpretUI, true), "Pièces");
    EXPECT_EQ(texts().getString("Coins", MultiLanguageManager::InterpretUI, false), "Coins");
    EXPECT_EQ(texts().getString("Unknown", MultiLanguageManager::InterpretUI, true), "Unknown");
    // This looks up by position within a kind instead of by key. Kind 1 has positions 0 and 1, so
    // 9 is out of range and gives an empty text.
    EXPECT_EQ(texts().getStringBySaveMoment(MultiLanguageManager::InterpretUI, 0), "Jouer");
    EXPECT_EQ(texts().getStringBySaveMoment(MultiLanguageManager::InterpretUI, 9), "");

    EXPECT_EQ(texts().getCurrentLanguageFontPath("Arial.ttf"), "Serif.ttf");
    EXPECT_EQ(texts().getCurrentLanguageFontPath("Bold.ttf"), "Bold.ttf");  // empty entry
    EXPECT_EQ(texts().getCurrentLanguageFontPath("Other.ttf"), "Other.ttf");

    // No i18n/en/data.bin was written: going back to the base language works without a data file.
    ASSERT_TRUE(texts().changeLanguageByTag("en"));
    EXPECT_EQ(texts().getString("Play", MultiLanguageManager::InterpretUI, false), "Play");
}

TEST_F(TextLookupTest, LanguageTagsThatServeAWantedOne) {
    loadSample();
    EXPECT_EQ(texts().getExistLanguageTag("fr"), "fr");
    // An underscore is accepted as separator, and another region of the same language serves
    // before the base language does.
    EXPECT_EQ(texts().getExistLanguageTag("pt_PT"), "pt-BR");
    EXPECT_EQ(texts().getExistLanguageTag("de"), "en");
    // Changing does not fall back by itself: getExistLanguageTag answers "en" for "de", but the
    // switch is refused. Callers have to resolve the tag first.
    EXPECT_FALSE(texts().changeLanguageByTag("de"));
    // A listed language whose data file is missing: the current language stays.
    EXPECT_FALSE(texts().changeLanguageByTag("pt-BR"));
    EXPECT_EQ(texts().currentLanguageTag(), "en");
    EXPECT_TRUE(logs.contains("i18n/pt-BR/data.bin"));
}

TEST_F(TextLookupTest, BrokenLanguageFilesLoadNothing) {
    roots.writeResource("empty.bin", std::string());
    EXPECT_FALSE(texts().initWithFile("empty.bin"));
    EXPECT_FALSE(texts().initWithFile("missing.bin"));
    write("full.bin", "language en \"A.ttf\"\nkind 1 \"Play\" \"Shop\"\n");
    const std::string full = engine::test::TempRoots::readFile(roots.resourcePath("full.bin"));
    // Tries each proper prefix of a valid file, so a cut within a length, a text or a table must
    // be noticed, and no shorter part may pass as a whole file.
    for (size_t cut = 1; cut < full.size(); ++cut) {
        roots.writeResource("cut.bin", full.substr(0, cut));
        EXPECT_FALSE(texts().initWithFile("cut.bin")) << cut;
    }
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
    // and the e of "en" is one. The length is given because the data begins with a NUL.
    roots.writeResource("badkind.bin", std::string("\x00\x01\x00\x02"
                                                   "en\x00\x00\x01\x07\x00\x00",
                                                   12));
    EXPECT_FALSE(texts().initWithFile("badkind.bin"));
    EXPECT_EQ(texts().loadedTextCount(), 0);
    EXPECT_EQ(texts().getString("Play", MultiLanguageManager::InterpretUI, true), "Play");
    // The failed loads leave the manager usable: the same instance still accepts a good file.
    EXPECT_TRUE(texts().initWithFile("full.bin"));
}

}  // namespace
