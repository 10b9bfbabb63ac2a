// The nick-name dialog: the name rule, what a confirmed name stores and sends, the error message,
// the random name and leaving without a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "forms/menu/UIFormNickName.h"
#include "orvCore/component/ui/UIEditBox.h"
#include "player/LeaderboardSystem.h"
#include "player/SettingsKeys.h"

namespace {

// Layout text in the fixture's own form language. "or5" starts hidden because it is only the
// template of the error message: the form puts copies of it under "or7", which is why messages()
// can count the children of "or7".
std::string nickForm() {
    return "form edit_name\n"
           "  tb2 UIEditBox rect 100 400 500 80 " +
           menutest::editBoxValues() +
           "\n"
           "  bt1 UIButton  rect 600 200 80 80 values 0 -1 -1\n"
           "  bt2 UIButton  rect 260 800 200 80 values 0 -1 -1\n"
           "  bt3 UIButton  rect 600 400 80 80 values 0 -1 -1\n"
           "  or7 UIAniBox  rect 100 600 500 80 values 0 -1 -1\n"
           "  or5 UIAniBox  rect 100 600 500 80 hidden values 0 -1 -1\n";
}

class NickNameForm : public menutest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The first-name flag is read through this singleton. It is dropped before and after each
        // test, so a flag set by one test cannot make the first name of the next look like a
        // second one.
        LeaderboardSystem::destroyInstance();
        // Names are split at ";" and empty pieces are dropped: "Ann_1;;Bob2;Cy;" gives three
        // names, not five pieces. The file has to exist before the form opens.
        roots().writeResource("name.txt", std::string("Ann_1;;Bob2;Cy;"));
        loadDialogs(nickForm());
        listen({"HideNickNameRed", "RefershNickName"});
    }
    void TearDown() override {
        LeaderboardSystem::destroyInstance();
        DialogFixture::TearDown();
    }
    orv::UIFormNickName* openForm() { return open<orv::UIFormNickName>("edit_name"); }
    // Writes straight into the inner edit box, with no key events. The cast is not checked, so
    // "tb2" has to stay a UIEditBox in nickForm().
    static void type(orv::UIFormNickName* form, const std::string& text) {
        dynamic_cast<cc::UIEditBox*>(child(form, "tb2"))->editBox->setText(text);
    }
    static std::string typed(orv::UIFormNickName* form) {
        return dynamic_cast<cc::UIEditBox*>(child(form, "tb2"))->editBox->text();
    }
    static size_t messages(orv::UIFormNickName* form) { return child(form, "or7")->children().size(); }
};

TEST_F(NickNameForm, TheNameRule) {
    // The accepted names hold 1 to 20 characters out of letters, digits and underscore. Both sides
    // of the upper limit are here, 20 and 21, and the empty name stands for the lower one.
    const std::vector<std::pair<std::string, bool>> names = {
        {"Ann_99", true},
        {"a", true},
        {std::string(20, 'x'), true},
        {"", false},
        {"Ann 99", false},
        {"J\xc3\xb6rg", false},  // a non-ASCII letter
        {std::string(21, 'x'), false},
        {"semi;colon", false},
        {"tab\t", false},
    };
    for (const auto& [name, valid] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(orv::UIFormNickName::isValidName(name), valid);
    }
}

TEST_F(NickNameForm, TheFirstValidNameIsStoredAndHidesTheRedDotsOnce) {
    player().userRef->nickName = "old";
    auto* form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(typed(form), "old");
    type(form, "Ann_99");
    ASSERT_TRUE(click(child(form, "bt2")));
    // A confirmed name switches touch off at once, while the form is still closing, so a second
    // tap cannot confirm again. The form is gone only after the half second below.
    EXPECT_FALSE(form->isTouchEnable());
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("edit_name"));
    EXPECT_EQ(player().userRef->nickName, "Ann_99");
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_UserNickName), "Ann_99");
    EXPECT_TRUE(LeaderboardSystem::getInstance()->getFirstPopNickName());
    EXPECT_TRUE(readSetting(SettingsKeys::FirstPopNickName));
    EXPECT_EQ(heard["HideNickNameRed"], 1);
    EXPECT_EQ(heard["RefershNickName"], 1);

    // On the second change the first-name flag is already set: "HideNickNameRed" stays at 1, while
    // "RefershNickName" is sent for each stored name and reaches 2.
    auto* again = openForm();
    type(again, "Bob2");
    ASSERT_TRUE(click(child(again, "bt2")));
    frames().advance(0.5);
    EXPECT_EQ(player().userRef->nickName, "Bob2");
    EXPECT_EQ(heard["HideNickNameRed"], 1);
    EXPECT_EQ(heard["RefershNickName"], 2);
}

TEST_F(NickNameForm, AnInvalidNameShowsTheMessageAndChangesNothing) {
    player().userRef->nickName = "old";
    auto* form = openForm();
    type(form, "Ann 99");
    // Two clicks in a row show that a refused name leaves the form touchable and that every
    // refusal adds its own message instead of replacing the last one.
    ASSERT_TRUE(click(child(form, "bt2")));
    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_EQ(messages(form), 2u);  // two copies of "or5" in "or7"
    EXPECT_TRUE(logs().contains("NickName = Ann 99, Inappropriate = 0"));
    frames().advance(0.5);  // action 203 ends and the copies remove themselves
    EXPECT_EQ(messages(form), 0u);
    EXPECT_TRUE(isOpen("edit_name"));
    EXPECT_EQ(player().userRef->nickName, "old");
    EXPECT_FALSE(LeaderboardSystem::getInstance()->getFirstPopNickName());
    EXPECT_EQ(heard["HideNickNameRed"], 0);
    EXPECT_EQ(heard["RefershNickName"], 0);
    // The message ran editor action 203.
    bool ran203 = false;
    // Searches all recorded calls rather than the last one, since other elements may have run
    // actions as well.
    for (const ActionCall& call : actionCalls)
        ran203 = ran203 || (call.id == 203 && call.element == "or5");
    EXPECT_TRUE(ran203);
}

TEST_F(NickNameForm, TheRandomNameOnlyFillsTheBoxAndExitStoresNothing) {
    player().userRef->nickName = "old";
    auto* form = openForm();
    EXPECT_EQ(form->getRandomNames(), (std::vector<std::string>{"Ann_1", "Bob2", "Cy"}));
    // The draw is random, so each round checks only that the result is one of the three names. Ten
    // rounds make it likelier that a stray empty piece would be caught.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(click(child(form, "bt3")));
        const std::string drawn = typed(form);
        EXPECT_TRUE(drawn == "Ann_1" || drawn == "Bob2" || drawn == "Cy") << drawn;
    }
    // Ten draws changed the text box alone; the stored name changes only through "bt2".
    EXPECT_EQ(player().userRef->nickName, "old");
    ASSERT_TRUE(click(child(form, "bt1")));
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("edit_name"));
    EXPECT_EQ(player().userRef->nickName, "old");
    EXPECT_EQ(heard["RefershNickName"], 0);
}

TEST_F(NickNameForm, WithoutNamesTheRandomButtonLeavesTheBoxAndTheExitCanBeDisabled) {
    // Replaces the file from SetUp() before the form opens. With nothing but separators the list
    // is empty, and the button must then keep the typed text instead of drawing from an empty
    // list.
    roots().writeResource("name.txt", std::string(";;"));
    auto* form = openForm();
    EXPECT_TRUE(form->getRandomNames().empty());
    type(form, "mine");
    ASSERT_TRUE(click(child(form, "bt3")));
    EXPECT_EQ(typed(form), "mine");
    // Disabling the exit has two effects, checked separately: the button is hidden and it no
    // longer takes touches.
    form->setExitBtnDisable();
    EXPECT_FALSE(shown(form, "bt1"));
    EXPECT_FALSE(child(form, "bt1")->getEnableUserTouch());
}

}  // namespace
