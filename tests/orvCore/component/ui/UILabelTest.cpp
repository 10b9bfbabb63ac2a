/*
 * Checks the TrueType label, the bitmap-font label and the edit box against one shared layout,
 * loaded before each test. The tests pop up form l, pick controls by name and read back the inner
 * engine label or input field. Language table and sound manager are singletons, so they are
 * destroyed around each test to keep state from leaking. Where translation matters, the languages
 * are loaded before the form pops up, because texts are translated when a control is created.
 * Number rolls advance per frame, and the tests step those frames by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "engine/services/audio.h"
#include "language_writer/LanguageWriter.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/UIEditBox.h"
#include "orvCore/component/ui/UILabelFNT.h"
#include "orvCore/component/ui/UILabelTTF.h"

namespace {

// After the three leading numbers a label record holds text, font, size and ARGB colour, then
// optional style values; short records leave the rest out. In the long TrueType records, the flag
// before the kerning wraps, the second to last picks the system font and the last shrinks the
// text. In the bitmap-font records, 10 is the roll length in frames, followed by the sound and its
// interval. The edit box ends with maximum length, input mode, input flag and return type.
const std::string kLabels = std::string(uitest::kControlTypes) + R"(
type 8 I
type 9 I
type 10 I
type 11 I
type 12 I
type UIEditBox I I I S S S U U I I I I I I
form l
  title  UILabelTTF rect 100 100 300 60 values 0 -1 -1 Play fonts/a.ttf 28 0xFF112233
  styled UILabelTTF rect 100 200 300 60 values 0 -1 -1 Hello fonts/a.ttf 20 0x80FFFFFF 1 1 1 0xFF00FF00 1 0xFFFF0000 3 1 0xFF000000 2 -2 4 1 0 0 1.5 2 0 0
  wrap   UILabelTTF rect 100 300 100 60 values 0 -1 -1 "one two three four five" fonts/a.ttf 20 0xFFFFFFFF 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0
  shrink UILabelTTF rect 100 400 100 30 values 0 -1 -1 "one two three four five" fonts/a.ttf 20 0xFFFFFFFF 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1
  sys    UILabelTTF rect 100 500 300 60 values 0 -1 -1 Shop fonts/missing.ttf 18 0xFFFFFFFF 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0
  nofont UILabelTTF rect 100 500 300 60 values 0 -1 -1 Shop fonts/missing.ttf 18 0xFFFFFFFF
  anch   UILabelTTF rect 100 100 200 50 values 0 -1 -1 Hi fonts/a.ttf 20 0xFFFFFFFF
  score  UILabelFNT rect 100 600 200 60 values 0 -1 -1 100 fonts/num.fnt 32 0x8000FF00 0 0 0 0 0 0 0 0 0 0 0 10 sounds/roll.mp3 -1 0 0
  every  UILabelFNT rect 100 700 200 60 values 0 -1 -1 0 fonts/num.fnt 32 0xFFFFFFFF 0 0 0 0 0 0 0 0 0 0 0 10 sounds/roll.mp3 3 0 0
  silent UILabelFNT rect 100 800 200 60 values 0 -1 -1 0 fonts/num.fnt 32 0xFFFFFFFF 0 0 0 0 0 0 0 0 0 0 0 10 sounds/none.mp3 -1 0 0
  still  UILabelFNT rect 100 900 200 60 values 0 -1 -1 7 fonts/num.fnt 32 0xFFFFFFFF
  code   UIEditBox rect 100 1000 300 60 values 0 -1 -1 ui/field.png abc enter_code 0xFF0000FF 0xFF808080 24 20 8 2 0 1
  bare   UIEditBox rect 100 1100 300 60 values 0 -1 -1 "" "" "" 0xFFFFFFFF 0xFFFFFFFF 24 20 0 0 0 0
)";

class UILabelTest : public uitest::ControlTest {
protected:
    // The base fixture comes first, since the resource roots are used right after it. The font and
    // sound files must exist before a form is popped up; fonts/missing.ttf and sounds/none.mp3 are
    // left out on purpose, as tests depend on their absence.
    void SetUp() override {
        ControlTest::SetUp();
        cc::MultiLanguageManager::destroyInstance();
        cc::SoundManager::destroyInstance();
        roots().writeResource("fonts/a.ttf", std::string("ttf"));
        roots().writeResource("fonts/b.ttf", std::string("ttf"));
        roots().writeResource("fonts/num.fnt", std::string("info face=\"num\" size=32\n"));
        roots().writeResource("fonts/num_fr.fnt", std::string("info face=\"num\" size=24\n"));
        roots().writeResource("sounds/roll.mp3", std::string("mp3"));
        roots().writeResource("ui/field.png", media_writer::solidPng(16, 16, 0xFFFFFFFF));
        loadLayout(kLabels);
        // Cleared last, so that the log holds only what the test itself plays.
        engine::Audio::clearLog();
    }

    // Runs in the reverse order of SetUp: the singletons go while the base fixture still stands.
    void TearDown() override {
        cc::MultiLanguageManager::destroyInstance();
        cc::SoundManager::destroyInstance();
        ControlTest::TearDown();
    }

    // English (the base) and French with their fonts; French is current.
    void loadFrench() {
        std::vector<uint8_t> bytes;
        std::string error;
        // The first file names the languages with their fonts and carries the base texts, which
        // serve as keys for the lookup.
        ASSERT_TRUE(
            languagewriter::writeLanguageFile("language en \"fonts/a.ttf\" \"fonts/num.fnt\"\nlanguage fr "
                                              "\"fonts/b.ttf\" \"fonts/num_fr.fnt\"\n"
                                              "kind 1 \"Play\" \"Shop\" \"enter_code\"\n",
                                              bytes, error))
            << error;
        roots().writeResource("lang.bin", bytes);
        // French texts match the base texts by position: Play is Jouer, Shop is Boutique,
        // enter_code is Code ici. Adding or moving a text in one list means doing the same in the
        // other.
        ASSERT_TRUE(
            languagewriter::writeLanguageFile("kind 1 \"Jouer\" \"Boutique\" \"Code ici\"\n", bytes, error));
        roots().writeResource("i18n/fr/data.bin", bytes);
        auto* texts = cc::MultiLanguageManager::getInstance();
        // The table must be read before the switch, because it is what makes the tag "fr" known.
        ASSERT_TRUE(texts->initWithFile("lang.bin"));
        ASSERT_TRUE(texts->changeLanguageByTag("fr"));
    }

    // Looks up a label and reports its name if it is not there. It uses EXPECT because gtest's
    // ASSERT macros work only in functions that return void.
    template <class T>
    T* label(cc::UIBase* form, const char* name) {
        T* found = child<T>(form, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::string shown(cc::UILabelBase* label) { return label->getString(); }
};

TEST_F(UILabelTest, TextsGoThroughTheLanguageTableAndEachLanguageBringsItsFont) {
    // Must come before popUp: the title is translated while the form is being created.
    loadFrench();
    cc::UIBase* form = popUp("l");
    auto* title = label<cc::UILabelTTF>(form, "title");
    EXPECT_EQ(shown(title), "Jouer");  // value 3 is translated at creation
    // The layout asks for fonts/a.ttf; the current language replaces it with its own font.
    EXPECT_EQ(title->getBaseLabel()->ttfConfig().fontFilePath, "fonts/b.ttf");
    title->setString("Shop");
    EXPECT_EQ(shown(title), "Boutique");
    // A text without an entry in the table is shown as it is.
    title->setString("free text");
    EXPECT_EQ(shown(title), "free text");
    title->setString(1234);
    EXPECT_EQ(shown(title), "1234");

    auto* still = label<cc::UILabelFNT>(form, "still");
    still->setString("Play");
    EXPECT_EQ(shown(still), "Jouer");
    // The French font file states size 24, while the layout record asks for 32.
    EXPECT_EQ(still->getBaseLabel()->bitmapFontPath(), "fonts/num_fr.fnt");
    EXPECT_EQ(still->getBaseLabel()->bitmapFontSize(), 32);  // the record's size stays
    // The system-font label keeps the system font.
    auto* sys = label<cc::UILabelTTF>(form, "sys");
    EXPECT_EQ(sys->getBaseLabel()->kind(), engine::Label::Kind::System);
    EXPECT_EQ(shown(sys), "Boutique");
}

TEST_F(UILabelTest, TrueTypeValuesStyleTheInnerLabel) {
    cc::UIBase* form = popUp("l");
    // The record "styled" gives a value to nearly every style field, so a shifted column in the
    // layout shows up here as a wrong colour, size or flag.
    engine::Label* styled = label<cc::UILabelTTF>(form, "styled")->getBaseLabel();
    ASSERT_NE(styled, nullptr);
    EXPECT_TRUE(styled->isBold());
    EXPECT_TRUE(styled->isItalics());
    EXPECT_EQ(styled->glowColor(), engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(styled->outlineColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(styled->outlineSize(), 3);
    EXPECT_EQ(styled->shadowColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(styled->shadowOffset(), engine::Size(2, -2));
    EXPECT_EQ(styled->shadowBlurRadius(), 4);
    EXPECT_TRUE(styled->isStrikethrough());
    // Layout colours are ARGB while Color4B takes alpha last: 0x80FFFFFF becomes (255, 255, 255,
    // 0x80).
    EXPECT_EQ(styled->textColor(), engine::Color4B(255, 255, 255, 0x80));
    EXPECT_FLOAT_EQ(styled->additionalKerning(), 1.5f);
    EXPECT_FLOAT_EQ(styled->lineSpacing(), 2.0f);
    EXPECT_EQ(styled->ttfConfig().fontSize, 20);

    // Five words at size 20 do not fit into a width of 100, so wrapping has to make more than one
    // line and keep each within that width.
    engine::Label* wrap = label<cc::UILabelTTF>(form, "wrap")->getBaseLabel();
    EXPECT_TRUE(wrap->isWrapEnabled());
    EXPECT_GT(wrap->lineCount(), 1u);
    EXPECT_LE(wrap->contentSize().width, 100);
    // The same text without wrapping in a box of 100 x 30: the font is drawn smaller than the 20
    // that was asked for.
    engine::Label* shrink = label<cc::UILabelTTF>(form, "shrink")->getBaseLabel();
    EXPECT_EQ(shrink->overflow(), engine::Label::Overflow::Shrink);
    EXPECT_LT(shrink->renderedFontSize(), 20);

    // A missing font builds no inner label: every call does nothing.
    auto* nofont = label<cc::UILabelTTF>(form, "nofont");
    // The record "sys" names the same missing file but sets the system-font flag, which is why it
    // gets an inner label and this one does not.
    EXPECT_EQ(nofont->getBaseLabel(), nullptr);
    nofont->setString("x");
    EXPECT_EQ(shown(nofont), "");
    EXPECT_EQ(nofont->getInnerLabelContentSize(), engine::Size());

    // The bare label of a record, as the tab bar makes its titles.
    const cc::UISourceControlData& record = ui()->getUISourceControlData("l", "styled");
    // Builds the engine label straight from the layout record, with no form or control around it;
    // text and style must still arrive.
    engine::Ptr<engine::Label> bare(cc::UILabelTTF::CreateLabelTTFWithUISourceControlData(record));
    ASSERT_NE(bare.get(), nullptr);
    EXPECT_EQ(bare->text(), "Hello");
    EXPECT_TRUE(bare->isBold());
}

TEST_F(UILabelTest, AnchorTypesSetAlignmentAnchorAndPlace) {
    cc::UIBase* form = popUp("l");
    auto* anch = label<cc::UILabelTTF>(form, "anch");  // rect (100, 100, 200, 50)
    using H = engine::TextHAlign;
    using V = engine::TextVAlign;
    struct Case {
        int type;
        H h;
        V v;
        engine::Vec2 anchor;
        engine::Vec2 world;  // in design coordinates, y up
    };
    // The rectangle runs from x 100 to 300 and, counted from the top, from y 100 to 150. With y up
    // that is a top edge of 1280 - 100 = 1180, a bottom of 1130 and a middle of 1155. Each type
    // places the control on the corner, edge or centre that its anchor names.
    const Case cases[] = {
        {0, H::Center, V::Center, {0.5f, 0.5f}, {200, 1155}},
        {1, H::Left, V::Top, {0, 1}, {100, 1180}},
        {2, H::Left, V::Bottom, {0, 0}, {100, 1130}},
        {3, H::Right, V::Top, {1, 1}, {300, 1180}},
        {4, H::Right, V::Bottom, {1, 0}, {300, 1130}},
        {5, H::Center, V::Top, {0.5f, 1}, {200, 1180}},
        {6, H::Center, V::Bottom, {0.5f, 0}, {200, 1130}},
        {7, H::Left, V::Center, {0, 0.5f}, {100, 1155}},
        {8, H::Right, V::Center, {1, 0.5f}, {300, 1155}},
        {9, H::Center, V::Center, {0.5f, 0.5f}, {200, 1155}},
    };
    // One label goes through all types in turn, so each place must be worked out from the layout
    // rectangle and not from the previous place. Type 9 ends up exactly where type 0 did.
    for (const Case& c : cases) {
        anch->setAnchorType(c.type);
        engine::Label* inner = anch->getBaseLabel();
        EXPECT_EQ(inner->horizontalAlignment(), c.h) << c.type;
        EXPECT_EQ(inner->verticalAlignment(), c.v) << c.type;
        EXPECT_EQ(inner->anchor(), c.anchor) << c.type;
        const engine::Vec2 world = anch->toWorld({0, 0});
        EXPECT_FLOAT_EQ(world.x, c.world.x) << c.type;
        EXPECT_FLOAT_EQ(world.y, c.world.y) << c.type;
    }
}

TEST_F(UILabelTest, ARollerCountsToTheNewNumberOverItsFrames) {
    cc::UIBase* form = popUp("l");
    auto* score = label<cc::UILabelFNT>(form, "score");
    // Rolling here means that the label has a roll length, not that a roll is under way: it still
    // shows its first number, 100.
    ASSERT_TRUE(score->isRolling());
    EXPECT_EQ(shown(score), "100");
    EXPECT_EQ(score->getBaseLabel()->color(), (engine::Color3B{0, 255, 0}));
    EXPECT_EQ(score->getBaseLabel()->opacity(), 0x80);

    // 50 more over 10 frames is 5 per frame: 105 after the first, 150 after the tenth. The two
    // extra frames show that it stops there.
    score->setString(150);
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        frames().step();
        seen.push_back(shown(score));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"105", "110", "115", "120", "125", "130", "135", "140", "145",
                                              "150", "150", "150"}));
    // Down again: the same steps the other way.
    score->setString(140);
    EXPECT_EQ(score->getRollDirection(), -1);
    frames().step();
    // From 150 to 140 in 10 frames is one less per frame.
    EXPECT_EQ(shown(score), "149");
    frames().steps(9);
    EXPECT_EQ(shown(score), "140");

    // The number it shows: at once.
    score->setString(140);
    frames().step();
    EXPECT_EQ(shown(score), "140");
    // Not rolling this time; a roll under way stops.
    score->setString(500);
    // Three frames into a roll from 140 to 500, so the next call meets one that is far from
    // finished.
    frames().steps(3);
    score->setString(77, false);
    EXPECT_EQ(shown(score), "77");
    // A full roll length passes, which would bring the dropped roll to light if it were still
    // counting.
    frames().steps(10);
    EXPECT_EQ(shown(score), "77");
    // A text that is not a number rolls from 0.
    score->setString("many");
    score->setString(20);
    frames().step();
    // From 0 to 20 in 10 frames is 2 per frame.
    EXPECT_EQ(shown(score), "2");
    // With a formatter.
    score->setString(0, 10, [](int n) { return "+" + std::to_string(n); });
    frames().step();
    EXPECT_EQ(shown(score), "+1");
    frames().steps(9);
    EXPECT_EQ(shown(score), "+10");

    // A label without a roll length shows every number at once.
    auto* still = label<cc::UILabelFNT>(form, "still");
    EXPECT_FALSE(still->isRolling());
    still->setString(9000);
    EXPECT_EQ(shown(still), "9000");
    // Asking for a roll does not help when the record has no roll length.
    still->setString(42, true);
    EXPECT_EQ(shown(still), "42");
}

TEST_F(UILabelTest, RollSoundPlaysPerIntervalOnlyWhileSoundIsOn) {
    cc::UIBase* form = popUp("l");
    struct Case {
        const char* label;
        bool soundOn;
        size_t plays;
    };
    const Case cases[] = {
        {"score", true, 1},   // interval -1: once per roll
        {"every", true, 3},   // interval 3 over 10 steps: steps 3, 6 and 9
        {"score", false, 0},  // sound switched off
        {"silent", true, 0},  // no such file
    };
    // One form serves all cases, so "score" rolls twice, first with sound and then without. The
    // log is cleared per case to keep the counts apart.
    for (const Case& c : cases) {
        cc::SoundManager::getInstance()->setSoundCanPlay(c.soundOn);
        engine::Audio::clearLog();
        auto* roller = label<cc::UILabelFNT>(form, c.label);
        // The target is taken from the last roll end so that it differs each time; asking for the
        // number already shown would start no roll and play nothing. Twelve frames cover the whole
        // roll of 10.
        roller->setString(roller->getRollEnd() + 100);
        frames().steps(12);
        EXPECT_EQ(engine::Audio::log().playsOf("sounds/roll.mp3"), c.plays) << c.label << " " << c.soundOn;
    }
    // The missing sound file is dropped from the label altogether, leaving an empty name.
    EXPECT_EQ(label<cc::UILabelFNT>(form, "silent")->getRollSoundFile(), "");
}

TEST_F(UILabelTest, EditBoxTakesItsValuesAndTypedText) {
    loadFrench();
    cc::UIBase* form = popUp("l");
    auto* code = child<cc::UIEditBox>(form, "code");
    ASSERT_NE(code, nullptr);
    ASSERT_NE(code->editBox, nullptr);
    engine::ui::TextInput* field = code->editBox;
    // "abc" has no entry in the language table and stays, while the placeholder enter_code is
    // translated.
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->placeholder(), "Code ici");
    EXPECT_EQ(field->fontColor(), engine::Color4B(0, 0, 255, 255));
    EXPECT_EQ(field->placeholderFontColor(), engine::Color4B(128, 128, 128, 255));
    EXPECT_EQ(field->fontSize(), 24);
    EXPECT_EQ(field->placeholderFontSize(), 20);
    // The last four layout values, 8 2 0 1, arrive as maximum length, numeric mode, password flag
    // and the Done key.
    EXPECT_EQ(field->maxLength(), 8);
    EXPECT_EQ(field->inputMode(), engine::ui::InputMode::Numeric);
    EXPECT_EQ(field->inputFlag(), engine::ui::InputFlag::Password);
    EXPECT_EQ(field->returnType(), engine::ui::KeyboardReturnType::Done);
    EXPECT_NE(field->background(), nullptr);
    EXPECT_EQ(field->textHorizontalAlignment(), engine::TextHAlign::Center);
    // The field covers the control's rectangle.
    const engine::Vec2 corner = field->toWorld({0, 0});
    EXPECT_FLOAT_EQ(corner.x, 100);
    EXPECT_FLOAT_EQ(corner.y, 1280 - 1060);

    // Emptied first, since the three letters of "abc" would count towards the limit of 8. Of the
    // eleven typed digits the first eight stay.
    field->setText("");
    field->simulateTyping("12345678901");
    EXPECT_EQ(field->text(), "12345678");
    // A placeholder set later goes through the language table as well.
    code->setPlaceHolder("Play");
    EXPECT_EQ(field->placeholder(), "Jouer");

    // An empty background value: a field without background; maximum length 0 takes any length.
    auto* bare = child<cc::UIEditBox>(form, "bare");
    ASSERT_NE(bare->editBox, nullptr);
    EXPECT_EQ(bare->editBox->background(), nullptr);
    bare->editBox->simulateTyping(std::string(40, 'x'));
    EXPECT_EQ(bare->editBox->text().size(), 40u);
}

}  // namespace
