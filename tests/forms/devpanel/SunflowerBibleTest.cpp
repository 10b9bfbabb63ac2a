// The developer cheat panel: numbers typed into its fields fill the cheat table when the keyboard
// leaves them and are applied when the panel goes (coins, props, the top level, the jump, add-shot and
// remove-shot events); the flow layout; switches and buttons.
#include "devpanel/SunflowerBible.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/nodes/label.h"
#include "engine/services/settings.h"
#include "engine/widgets/ime.h"
#include "gameplay/level/GameData.h"
#include "player/UserManager.h"
#include "testing/harness.h"

namespace {

// Runs each test against a 720 by 600 panel on the stage. The listener node turns jump and custom
// events into strings such as "jump 120", so a test can compare names, numbers and order in a
// single vector.
class SunflowerBibleTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cheat table is static and outlives any panel, so it is emptied here and again in
        // TearDown. Otherwise an entry typed in one test would be applied by the next test's
        // panel. The two singletons are dropped for the same reason.
        SunflowerBible::CONFIG.clear();
        UserManager::destroyInstance();
        GameData::destroyInstance();
        // Every event the panel can send, with its int.
        listener = engine::Node::create();
        stage()->add(listener);
        SunflowerBible::registJumpLevel(
            listener, [this](int level) { events.push_back("jump " + std::to_string(level)); });
        SunflowerBible::registCustomEvent(listener, [this](const std::string& name, int n) {
            events.push_back(name + " " + std::to_string(n));
        });
    }
    void TearDown() override {
        SunflowerBible::CONFIG.clear();
        UserManager::destroyInstance();
        GameData::destroyInstance();
        EngineTest::TearDown();
    }

    SunflowerBible* openPanel() {
        SunflowerBible* panel = SunflowerBible::create({40, 40, 40, 255}, 720, 600);
        if (panel) stage()->add(panel);
        return panel;
    }
    // Ends a panel as the engine does when it lets it go.
    void closePanel(SunflowerBible* panel) {
        // Detaching runs the panel's destructor, which applies the table, so the pointer must not
        // be used afterwards. The extra frame delivers what the destructor only posted, such as
        // the add-shot and remove-shot events.
        panel->detach();
        frames().step();
    }
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->toWorld({size.width / 2, size.height / 2});
    }
    // Taps the field, types the text and taps beside it, as a developer would.
    void type(engine::ui::TextField* field, const std::string& text) {
        // The tap gives the field the keyboard. Its text is then emptied, because insert() adds to
        // what is there, and the tap at (700, 20) takes the keyboard away, which is the moment the
        // number reaches the table. A failed ASSERT leaves only this helper, not the calling test.
        input().tap(centre(field));
        ASSERT_TRUE(field->isAttachedWithIme());
        field->setText("");
        engine::ui::Ime::shared().insert(text);
        input().tap({700, 20});
        ASSERT_FALSE(field->isAttachedWithIme());
    }

    UserManager& player() { return *UserManager::getInstance(); }

    engine::Node* listener = nullptr;
    std::vector<std::string> events;
};

TEST_F(SunflowerBibleTest, TypedNumbersAreAppliedWhenThePanelGoes) {
    SunflowerBible* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const int coins = player().getGolds();
    type(panel->addTextField(SunflowerBible::TAG_ADD_GOLDS, "coins", nullptr), "120");
    type(panel->addTextField(SunflowerBible::TAG_PRE_LEVEL_PROPS, "pre", nullptr), "2");
    type(panel->addTextField(SunflowerBible::TAG_IN_LEVEL_PROPS, "in", nullptr), "3");
    type(panel->addTextField(SunflowerBible::TAG_TOP_LEVEL, "top", nullptr), "57");
    type(panel->addTextField(SunflowerBible::TAG_ADD_STEP, "add", nullptr), "5");
    type(panel->addTextField(SunflowerBible::TAG_SUB_STEP, "sub", nullptr), "4");
    // The keys are the tags, so the map's order differs from the typing order: the top level 57
    // was typed fourth but sits second, under key 3.
    EXPECT_EQ(SunflowerBible::CONFIG,
              (std::map<int, int>{{1, 120}, {3, 57}, {4, 2}, {5, 3}, {6, 5}, {7, 4}}));
    // Nothing happens before the panel goes.
    EXPECT_EQ(player().getGolds(), coins);
    EXPECT_TRUE(events.empty());

    closePanel(panel);
    EXPECT_EQ(player().getGolds(), coins + 120);
    // The pre-level number goes to props 4 and 6, the in-level number to props 1, 2 and 3. One
    // typed value thus sets several props.
    for (int id : {4, 6})
        EXPECT_EQ(player().getUserPropNumber(id), 2) << id;
    for (int id : {1, 2, 3})
        EXPECT_EQ(player().getUserPropNumber(id), 3) << id;
    // The top level must change both in the live user record and in the stored settings; checking
    // one alone would miss a value lost at the next start.
    EXPECT_EQ(player().userRef->topLevelId, 57);
    EXPECT_EQ(engine::Settings::instance().getInt("UserDefault_TopLevelId"), 57);
    EXPECT_EQ(events, (std::vector<std::string>{"EVENT_ADD_STEP 5", "EVENT_SUB_STEP 4"}));
}

TEST_F(SunflowerBibleTest, TheJumpIsSentOnTheNextFrameOnlyWithinTheLevelCount) {
    struct Case {
        const char* typed;
        std::vector<std::string> sent;
    };
    // 7000 is the highest level sent and 7001 is dropped. Zero and text without a number send
    // nothing.
    const Case cases[] = {
        {"120", {"jump 120"}}, {"7000", {"jump 7000"}}, {"7001", {}}, {"0", {}}, {"-3", {"jump -3"}},
        {"abc", {}},
    };
    for (const Case& c : cases) {
        // Without this the previous case's jump entry would still be in the table when the next
        // panel goes, and "abc" could send an old level.
        SunflowerBible::CONFIG.clear();
        events.clear();
        SunflowerBible* panel = openPanel();
        type(panel->addTextField(SunflowerBible::TAG_JUMP_LEVEL, "", nullptr), c.typed);
        panel->detach();
        EXPECT_TRUE(events.empty()) << c.typed;  // posted, not sent in the destructor
        // The events are read only after these frames, since the jump waits in the queue when
        // detach() returns.
        frames().steps(2);
        EXPECT_EQ(events, c.sent) << c.typed;
    }
}

TEST_F(SunflowerBibleTest, AClearedFieldDropsItsEntryAndEntriesOutliveThePanel) {
    SunflowerBible* first = openPanel();
    engine::ui::TextField* coinsField = first->addTextField(SunflowerBible::TAG_ADD_GOLDS, "", nullptr);
    engine::ui::TextField* shotsField = first->addTextField(SunflowerBible::TAG_ADD_STEP, "", nullptr);
    type(coinsField, "10");
    type(shotsField, "2");
    // Leaving the field empty erases key 6 instead of storing 0, so the table keeps only the coins
    // and no add-shot event follows.
    type(shotsField, "");
    EXPECT_EQ(SunflowerBible::CONFIG, (std::map<int, int>{{1, 10}}));
    const int coins = player().getGolds();
    closePanel(first);
    EXPECT_EQ(player().getGolds(), coins + 10);
    EXPECT_TRUE(events.empty());

    // A second panel applies the first one's entry again, even with nothing typed.
    SunflowerBible* second = openPanel();
    // The int behind the pointer only supplies the text shown at first. The coins paid below come
    // from the table entry left by the first panel, giving 10 + 10 = 20 over the starting sum.
    int shown = 10;
    engine::ui::TextField* again = second->addTextField(SunflowerBible::TAG_ADD_GOLDS, "", &shown);
    EXPECT_EQ(again->text(), "10");
    closePanel(second);
    EXPECT_EQ(player().getGolds(), coins + 20);
}

TEST_F(SunflowerBibleTest, FieldsWithoutATagOnlyReportTheirText) {
    SunflowerBible* panel = openPanel();
    std::vector<std::string> reported;
    // This overload takes a name and a callback in place of a tag, so the text goes to the
    // callback when the keyboard leaves and no table entry is made.
    engine::ui::TextField* name =
        panel->addTextField("name", "Ann", [&](const std::string& text) { reported.push_back(text); });
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_EQ(name->tag(), SunflowerBible::TAG_NONE);
    type(name, "Bob");
    EXPECT_EQ(reported, (std::vector<std::string>{"Bob"}));
    input().tap({700, 20});  // not attached: nothing to report
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_TRUE(SunflowerBible::CONFIG.empty());

    // An int shows unless the placeholder is set and the int is 0.
    int zero = 0;
    int seven = 7;
    // The same zero gives an empty field when "coins" can show as placeholder, but "0" when the
    // placeholder is empty, so that a field is never left blank without a hint.
    EXPECT_EQ(panel->addTextField(SunflowerBible::TAG_ADD_GOLDS, "coins", &zero)->text(), "");
    EXPECT_EQ(panel->addTextField(SunflowerBible::TAG_ADD_GOLDS, "", &zero)->text(), "0");
    EXPECT_EQ(panel->addTextField(SunflowerBible::TAG_ADD_GOLDS, "coins", &seven)->text(), "7");
    closePanel(panel);
}

TEST_F(SunflowerBibleTest, TheFlowLayoutFillsRowsFromTheTopLeft) {
    SunflowerBible* panel = openPanel();
    // The cursor is the top left corner of the next node, with y growing upwards: it starts at the
    // panel's height, 600, and falls as rows are added.
    EXPECT_EQ(panel->getCursor(), engine::Vec2(0, 600));
    auto box = [](float w, float h) {
        engine::Node* node = engine::Node::create();
        node->setContentSize({w, h});
        return node;
    };
    engine::Node* a = panel->addChild(box(300, 50), 9, 20);
    EXPECT_EQ(a->tag(), 9);
    EXPECT_EQ(a->anchor(), engine::Vec2(0, 1));
    EXPECT_EQ(a->position(), engine::Vec2(0, 600));
    // The first box moved the cursor by its width plus the gap, 300 + 20 = 320. This one moves it
    // to 640, and the row height becomes the larger of 50 and 80.
    engine::Node* b = panel->addChild(box(300, 80), 0, 20);
    EXPECT_EQ(b->position(), engine::Vec2(320, 600));
    EXPECT_FLOAT_EQ(panel->getRowHeight(), 80);
    // 80 units left: a node 100 wide starts a row, which drops by its own height.
    engine::Node* c = panel->addChild(box(100, 30), 0, 20);
    EXPECT_EQ(c->position(), engine::Vec2(0, 570));
    EXPECT_FLOAT_EQ(panel->getRowHeight(), 30);
    // Ending the row by hand lowers the cursor by the current row height, 570 - 30 = 540, and
    // returns x to 0.
    panel->addLine();
    EXPECT_EQ(panel->getCursor(), engine::Vec2(0, 540));
    panel->addSpace(700);
    EXPECT_EQ(panel->getCursor(), engine::Vec2(700, 540));
    panel->addSpace(20);  // reaching the width ends the row
    EXPECT_EQ(panel->getCursor(), engine::Vec2(0, 540));
    // The box itself fits in 720, so it stays at 540. Width plus gap is 730, so the cursor then
    // goes to the next row at 540 - 40 = 500.
    engine::Node* d = panel->addChild(box(700, 40), 0, 30);  // past the width: the cursor wraps
    EXPECT_EQ(d->position(), engine::Vec2(0, 540));
    EXPECT_EQ(panel->getCursor(), engine::Vec2(0, 500));
    engine::Node* e = panel->addChild(box(100, 40), 0, 0);
    // Widening the last node must move the cursor by the same 50, from 100 to 150, or the next
    // node would overlap it.
    panel->extendSpace(e, 50);
    EXPECT_FLOAT_EQ(e->contentSize().width, 150);
    EXPECT_EQ(panel->getCursor(), engine::Vec2(150, 500));
    closePanel(panel);
}

TEST_F(SunflowerBibleTest, SwitchesAndButtonsAnswerTapsOnTheirLabels) {
    SunflowerBible* panel = openPanel();
    bool sound = false;
    std::vector<bool> flips;
    // The switch keeps a reference to the bool and flips it itself, so the variable must outlive
    // the panel. The callback receives the value after the flip.
    engine::Label* onOff = panel->addSwitch("sound", sound, [&](bool on) { flips.push_back(on); });
    ASSERT_NE(onOff, nullptr);
    EXPECT_EQ(onOff->text(), "OFF");
    input().tap(centre(onOff));
    EXPECT_TRUE(sound);
    EXPECT_EQ(onOff->text(), "ON");
    input().tap(centre(onOff));
    EXPECT_EQ(flips, (std::vector<bool>{true, false}));

    int mode = 1;
    std::vector<int> picked;
    engine::Label* list =
        panel->addSwitch("mode", {"a", "b", "c"}, mode, [&](int i) { picked.push_back(i); });
    EXPECT_EQ(list->text(), "b");
    // Starting at index 1, the two taps pick 2 and then wrap to 0, so the label ends on "a".
    input().tap(centre(list));
    input().tap(centre(list));
    EXPECT_EQ(list->text(), "a");
    EXPECT_EQ(picked, (std::vector<int>{2, 0}));
    EXPECT_EQ(panel->addSwitch("none", std::vector<std::string>{}, mode, nullptr), nullptr);

    int pressed = 0;
    engine::Label* button = panel->addButton("go", [&] { ++pressed; });
    // The resting height is taken before the tap. The action fires at once, while the press
    // animation lowers the label by 0.1 s and has it back in place by 0.25 s.
    const float y = button->y();
    input().tap(centre(button));
    EXPECT_EQ(pressed, 1);
    frames().advance(0.1);
    EXPECT_LT(button->y(), y);
    frames().advance(0.15);
    EXPECT_FLOAT_EQ(button->y(), y);
    closePanel(panel);
}

}  // namespace
