/*
 * Checks two ways of entering text: a boxed input that reports to a delegate, and a bare field
 * whose delegate can refuse what the keyboard does. Both go through the one shared Ime object,
 * which serves a single client at a time, so opening one input ends the editing of another. The
 * delegates append their calls to vectors, and the tests compare whole sequences because the order
 * of the callbacks is part of the contract. Text is given as UTF-8 bytes, while length limits
 * count code points.
 */
#include "engine/widgets/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/text_field.h"
#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

using ui::EditEndAction;
using ui::Ime;
using ui::InputFlag;
using ui::InputMode;
using ui::TextField;
using ui::TextFieldDelegate;
using ui::TextInput;
using ui::TextInputDelegate;

struct Recorder : TextInputDelegate {
    std::vector<std::string> calls;
    void editingDidBegin(TextInput*) override { calls.push_back("begin"); }
    void textChanged(TextInput*, const std::string& text) override { calls.push_back("changed " + text); }
    void editingDidEnd(TextInput*) override { calls.push_back("end"); }
    void editingDidEndWithAction(TextInput*, EditEndAction a) override {
        // Any action other than Return is logged as "unknown", so that word stands for all other
        // ways of ending.
        calls.push_back(a == EditEndAction::Return ? "end-with return" : "end-with unknown");
    }
    void editingReturn(TextInput*) override { calls.push_back("return"); }
};

class TextInputs : public EngineTest {
protected:
    void TearDown() override {
        // The shared keyboard outlives a single test, so a client still attached here is dropped
        // before the base fixture tears down; otherwise the next test would start with a stale
        // one.
        Ime::shared().forget(Ime::shared().client());
        EngineTest::TearDown();
    }
    // The box covers x 100..400 and y 100..160 on the stage. Its delegate is the fixture's
    // recorder, so two boxes made here would write to the same list.
    TextInput* box(const std::string& background = "") {
        TextInput* b = TextInput::create({300, 60}, background);
        b->setAnchor({0, 0});
        b->setPosition({100, 100});
        b->setDelegate(&recorder);
        stage()->add(b);
        return b;
    }
    Recorder recorder;
};

TEST_F(TextInputs, TypingAndReturnCallTheDelegateInOrder) {
    TextInput* b = box();
    // The first typing also opens the editing, which is why "begin" is expected without an
    // explicit call to open the keyboard.
    b->simulateTyping("ab");
    b->simulateTyping("c");
    b->simulateDeleteBackward();
    b->simulateReturn();
    // One typed string gives one "changed" with the whole text, not one for each character. A
    // return ends the editing first and is itself reported last.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "changed ab", "changed abc", "changed ab",
                                                        "end", "end-with return", "return"}));
    EXPECT_EQ(b->text(), "ab");
    EXPECT_FALSE(b->isEditing());
}

TEST_F(TextInputs, ATapOpensTheKeyboardAndClosingItEndsWithoutReturn) {
    TextInput* b = box();
    input().tap({150, 130});
    EXPECT_TRUE(b->isEditing());
    Ime::shared().insert("hi");
    Ime::shared().detach();
    // Closing the keyboard from outside still gives both end calls, but the action is not Return
    // and no "return" follows.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "changed hi", "end", "end-with unknown"}));
}

TEST_F(TextInputs, MaxLengthCountsCodePoints) {
    TextInput* b = box();
    b->setMaxLength(3);
    b->simulateTyping("\xE4\xB8\xAD\xE6\x96\x87");  // two CJK characters, six bytes
    b->simulateTyping("\xF0\x9F\x98\x80xyz");       // an emoji fills the third place
    // The emoji is one code point of four bytes, so the text now holds 3 code points in 6 + 4 = 10
    // bytes, and "xyz" is cut off.
    EXPECT_EQ(b->text(), "\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80");
    b->simulateTyping("more");  // full: nothing changes, no call
    // One "begin" and two "changed" calls; the refused typing adds none.
    EXPECT_EQ(recorder.calls.size(), 3u);
    b->setMaxLength(0);  // no limit
    b->simulateTyping("more");
    // The 10 bytes from before plus the 4 of "more".
    EXPECT_EQ(b->text().size(), 14u);
}

// One row of the filter table. An empty flag leaves the box's own default flag in place, so such a
// row tests the mode without a chosen flag.
struct FilterCase {
    InputMode mode;
    std::optional<InputFlag> flag;
    const char* typed;
    const char* text;
};

// Deriving from TextInputs gives the table rows the same box, recorder and keyboard cleanup as the
// plain tests.
class TextInputFilters : public TextInputs, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TextInputFilters, ModeAndFlagShapeWhatIsTyped) {
    TextInput* b = box();
    b->setInputMode(GetParam().mode);
    if (GetParam().flag) b->setInputFlag(*GetParam().flag);
    b->simulateTyping(GetParam().typed);
    EXPECT_EQ(b->text(), GetParam().text);
}

// Unwanted characters are dropped and the rest closes up: in "-1.5e3" the "e" goes, so the 3 lands
// behind the 5 and gives "-1.53". Numeric drops the minus as well, while Any keeps the line break.
// In the last row the byte FF is not valid UTF-8 and becomes the replacement character U+FFFD,
// which is EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Table, TextInputFilters,
    ::testing::Values(
        FilterCase{InputMode::Numeric, {}, "a1b2-3", "123"},
        FilterCase{InputMode::Decimal, {}, "-1.5e3", "-1.53"},
        FilterCase{InputMode::PhoneNumber, {}, "+1 (555) x12", "+1 (555) 12"},
        FilterCase{InputMode::Any, {}, "two\nlines", "two\nlines"},
        FilterCase{InputMode::SingleLine, InputFlag::InitialCapsAllCharacters, "abc", "ABC"},
        FilterCase{InputMode::SingleLine, InputFlag::LowercaseAllCharacters, "AbC", "abc"},
        FilterCase{InputMode::SingleLine, InputFlag::InitialCapsWord, "new york city", "New York City"},
        FilterCase{InputMode::SingleLine, InputFlag::InitialCapsSentence, "hi. there! ok", "Hi. There! Ok"},
        FilterCase{InputMode::SingleLine, {}, "bad\xFF", "bad\xEF\xBF\xBD"}));

TEST_F(TextInputs, ReturnInASingleLineModeEndsTheEditing) {
    TextInput* b = box();
    // No mode is set, so the default one applies. The line break acts as the return key: the text
    // before it is kept, editing ends, and what follows is dropped.
    b->simulateTyping("code\nignored");
    EXPECT_EQ(b->text(), "code");
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(recorder.calls.back(), "return");
}

TEST_F(TextInputs, ShowsPlaceholderTextOrBullets) {
    roots().writeResource("ui/field.png", media_writer::solidPng(40, 20, 0xffffffff));
    TextInput* b = box("ui/field.png");
    b->setPlaceholder("nick name");
    EXPECT_EQ(b->displayedText(), "nick name");
    EXPECT_TRUE(b->placeholderLabel()->isVisible());
    EXPECT_FALSE(b->textLabel()->isVisible());
    b->setText("abc");
    EXPECT_EQ(b->textLabel()->text(), "abc");
    b->setInputFlag(InputFlag::Password);
    // One bullet, U+2022 in three bytes, stands for each of the three characters.
    EXPECT_EQ(b->displayedText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    ASSERT_NE(b->background(), nullptr);
    // The 40 x 20 picture is stretched to the size of the box instead of keeping its own.
    EXPECT_EQ(b->background()->preferredSize(), Size(300, 60));
    // The label is 10 narrower than the 300 wide box but uses its full height.
    EXPECT_EQ(b->textLabel()->dimensions(), Size(290, 60));
}

TEST_F(TextInputs, WithoutABackgroundTheBoxStillWorks) {
    TextInput* b = box();
    EXPECT_EQ(b->background(), nullptr);
    // A picture that cannot be found is logged and the box is created without a background;
    // creation itself does not fail.
    TextInput* missing = TextInput::create({100, 40}, "ui/none.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->background(), nullptr);
    EXPECT_TRUE(logs().contains("widget: no picture ui/none.png"));
    b->simulateTyping("x");
    EXPECT_EQ(b->text(), "x");
}

TEST_F(TextInputs, OpeningAnotherBoxEndsTheFirst) {
    TextInput* a = box();
    Recorder other;
    TextInput* b = TextInput::create({100, 40}, "");
    b->setDelegate(&other);
    a->openKeyboard();
    // Typing into the second box opens it, which takes the keyboard from the first. The first
    // therefore ends with an unknown action, and none of the typed text reaches it.
    b->simulateTyping("q");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "end", "end-with unknown"}));
    EXPECT_EQ(other.calls, (std::vector<std::string>{"begin", "changed q"}));
    EXPECT_EQ(a->text(), "");
}

// --- The IME field ---

struct Vetoes : TextFieldDelegate {
    // A true answer from a delegate call refuses the action and false lets it go on. Calls are
    // logged before the answer is given, so refused ones appear in the list too.
    bool vetoDetach = false;
    bool vetoInsert = false;
    std::vector<std::string> calls;
    bool onAttachWithIme(TextField*) override {
        calls.push_back("attach");
        return false;
    }
    bool onDetachWithIme(TextField* f) override {
        calls.push_back("detach " + f->text());
        return vetoDetach;
    }
    bool onInsertText(TextField*, const std::string& text) override {
        // The return key arrives as a line break and is logged as a word to keep the expected
        // lists readable.
        calls.push_back("insert " + (text == "\n" ? std::string("return") : text));
        return vetoInsert;
    }
    bool onDeleteBackward(TextField*, const std::string& deleted) override {
        calls.push_back("delete " + deleted);
        return false;
    }
};

TEST_F(TextInputs, FieldTypingWithVetoes) {
    TextField* field = TextField::create("level", "", 32);
    Vetoes delegate;
    field->setDelegate(&delegate);
    field->setCursorEnabled(true);
    stage()->add(field);
    EXPECT_EQ(field->displayedText(), "level");
    ASSERT_TRUE(field->attachWithIme());
    // Attaching hides the placeholder even though the text is still empty, leaving just the
    // cursor.
    EXPECT_EQ(field->displayedText(), "|");
    Ime::shared().insert("12");
    Ime::shared().insert("0");
    EXPECT_EQ(field->displayedText(), "120|");
    Ime::shared().deleteBackward();
    delegate.vetoInsert = true;
    Ime::shared().insert("9");
    // "120" lost its last character to the delete, and the refused "9" was not added.
    EXPECT_EQ(field->text(), "12");
    delegate.vetoInsert = false;

    delegate.vetoDetach = true;  // the keyboard stays
    EXPECT_FALSE(field->detachWithIme());
    EXPECT_TRUE(field->isAttachedWithIme());
    delegate.vetoDetach = false;
    Ime::shared().sendReturn();  // return: offered, then the keyboard goes
    EXPECT_FALSE(field->isAttachedWithIme());
    // "insert 9" and the first "detach 12" are the refused calls. The second "detach 12" comes
    // from the return, which is offered as an insert before the field lets go of the keyboard.
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"attach", "insert 12", "insert 0", "delete 0", "insert 9",
                                        "detach 12", "insert return", "detach 12"}));
    EXPECT_EQ(field->displayedText(), "12");
    EXPECT_EQ(field->contentSize(), field->label()->contentSize());
}

TEST_F(TextInputs, FieldLimitsAndSecureEntry) {
    TextField* field = TextField::create("", "", 20);
    field->setMaxLength(2);
    field->setSecureTextEntry(true);
    field->attachWithIme();
    // Three two-byte characters against a limit of 2: two are kept, so the count is in code
    // points, not bytes.
    Ime::shared().insert("\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->charCount(), 2u);
    EXPECT_EQ(field->displayedText(), "\xE2\x80\xA2\xE2\x80\xA2");
    field->detachWithIme();
    Ime::shared().insert("z");  // no client: nothing happens
    EXPECT_EQ(field->charCount(), 2u);
}

TEST_F(TextInputs, ADyingFieldReleasesTheKeyboard) {
    {
        // The field is not put on the stage, so the pool holds it, and leaving this scope destroys
        // it while it is still attached.
        ReleasePool::Scope pool;
        TextField* field = TextField::create("", "", 20);
        field->attachWithIme();
        EXPECT_TRUE(Ime::shared().isOpen());
    }
    EXPECT_FALSE(Ime::shared().isOpen());
    // With the client gone, this insert must do nothing rather than reach the destroyed field.
    Ime::shared().insert("safe");
}

}  // namespace
}  // namespace engine::test
