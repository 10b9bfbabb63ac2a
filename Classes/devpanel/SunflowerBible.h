// SunflowerBible: the developer cheat panel, a colour layer on which a development build lays out,
// row by row, labels, number fields, switches and buttons:
//
//   SunflowerBible* panel = SunflowerBible::create({40, 40, 40, 200}, 720, 600);
//   panel->addLabel("coins");
//   panel->addTextField(SunflowerBible::TAG_ADD_GOLDS, "0", nullptr);
//   panel->addLine();
//   panel->addButton("close", [panel] { panel->detach(); });
//
// Numbers typed into fields that carry a cheat kind (a Tag) are kept in the process-wide table CONFIG
// when the field lets the keyboard go, and applied when the panel is destroyed: coins and props are
// added, the top level is set, the map is told to jump to a level (on the next main-thread turn) and
// a level in play is told to add or remove shots. The table is never cleared, so a later panel
// applies the same entries again unless their fields were emptied. No release code creates a panel.
//
// The shared, static side lives here as well: the names of the events, the two operations that
// listen for them on a node, and the key hook the scenes call.
//
//   SunflowerBible::registJumpLevel(scene, [](int level) { ... });   // ends with the node
//   SunflowerBible::use(keyCode, nullptr);
//
// An event's data is a pointer to an int. Only the panel sends these events.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/view/scene.h"
#include "engine/widgets/text_field.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class SunflowerBible : public engine::ColorLayer, public engine::ui::TextFieldDelegate {
public:
    // The cheat kinds of number fields: what the typed number n does when the panel is destroyed.
    enum Tag : int {
        TAG_NONE = 0,
        TAG_ADD_GOLDS = 1,        // n coins added
        TAG_JUMP_LEVEL = 2,       // "EVENT_JUMP_LEVEL" with n, next turn (n not 0, at most the level count)
        TAG_TOP_LEVEL = 3,        // top level := n and saved (n not 0)
        TAG_PRE_LEVEL_PROPS = 4,  // n of items 4 and 6
        TAG_IN_LEVEL_PROPS = 5,   // n of items 2, 1 and 3
        TAG_ADD_STEP = 6,         // "EVENT_ADD_STEP" with n (n not 0)
        TAG_SUB_STEP = 7,         // "EVENT_SUB_STEP" with n (n not 0)
    };

    // Kept for a search feature that nothing fills or reads.
    struct Finder {
        std::vector<std::string> list;
        bool flag = false;
    };

    static constexpr float kFontSize = 32;
    static constexpr float kGap = 20;
    static constexpr float kButtonPress = 2;
    static constexpr double kButtonPressSeconds = 0.1;

    static std::string EVENT_JUMP_LEVEL;
    static std::string EVENT_NEXT_LEVEL;
    static std::string EVENT_LAST_LEVEL;
    static std::string EVENT_ADD_STEP;
    static std::string EVENT_SUB_STEP;
    static std::string EVENT_SUB_TARGET;
    static std::string EVENT_LEVEL_ONE_TARGET;
    static std::string EVENT_LEVEL_ONE_STEP;
    static std::string EVENT_RETREAT;
    static std::string EVENT_REPLAY;
    static std::string EVENT_FULL_BOMB_ENERGY;
    static std::string EVENT_FULL_FIRE_ENERGY;

    // Tag -> the number typed last, in ascending tag order; lives for the process.
    static std::map<int, int> CONFIG;
    // Cleared by the destructor; nothing sets it.
    static SunflowerBible* BIBLE;

    // A layer of that colour and size with the cursor at its top-left corner; null when the layer
    // cannot be initialised.
    static SunflowerBible* create(engine::Color4B color, float width, float height);
    bool init(engine::Color4B color, float width, float height);
    using engine::ColorLayer::init;
    // Applies CONFIG (see Tag), then ends the layer.
    ~SunflowerBible() override;

    // ---- Builders (every text in the system font at size 32) ----
    engine::Label* addLabel(const std::string& text);
    // A number field for a cheat kind; shows *value when it is given and the placeholder is empty or
    // the value is not 0.
    engine::ui::TextField* addTextField(Tag tag, const std::string& placeholder, int* value);
    // A text field that hands its text to the callback when the keyboard leaves it.
    engine::ui::TextField* addTextField(const std::string& placeholder, const std::string& text,
                                        std::function<void(const std::string&)> callback);
    // An on/off switch showing "OFF" and "ON"; a tap flips the bool and tells the callback. The bool
    // must outlive the panel. Answers the value label.
    engine::Label* addSwitch(const std::string& name, bool& value, std::function<void(bool)> callback);
    engine::Label* addSwitch(const std::string& name, const std::string& offText, const std::string& onText,
                             bool& value, std::function<void(bool)> callback);
    // A switch stepping through the texts (wrapping to the first); null for an empty list. The index
    // must outlive the panel.
    engine::Label* addSwitch(const std::string& name, const std::vector<std::string>& texts, int& index,
                             std::function<void(int)> callback);
    // A button label; a tap presses it down and up by 2 over 0.2 s and calls the callback at once.
    engine::Label* addButton(const std::string& text, std::function<void(engine::Label*)> callback);
    engine::Label* addButton(const std::string& text, std::function<void()> callback);

    // ---- Flow layout ----
    // Adds the node with the tag, anchored at its top-left corner, at the cursor (on a new row when
    // it does not fit), and moves the cursor past it by its width and the gap.
    engine::Node* addChild(engine::Node* node, int tag, float gap);
    void addLine();
    void addSpace(float width);
    // The node grows by `width`, and so does the cursor.
    void extendSpace(engine::Node* node, float width);

    // ---- Text-field delegate ----
    // A number field's text goes into CONFIG (an empty text removes its entry); never vetoes.
    bool onDetachWithIme(engine::ui::TextField* sender) override;

    // Reads the table once: what destruction applies.
    static void applyConfig();

    engine::Vec2 getCursor() const { return {cursorX_, cursorY_}; }
    float getRowHeight() const { return rowHeight_; }

    // ---- Shared, static side ----
    // A listener for "EVENT_JUMP_LEVEL" bound to the node: the callback gets the event's int, when the
    // event carries one.
    static void registJumpLevel(engine::Node* node, std::function<void(int)> callback);
    // Listeners for the eleven other events bound to the node: the callback gets the event's name and
    // its int (0 without data).
    static void registCustomEvent(engine::Node* node, std::function<void(const std::string&, int)> callback);
    // The panel's key hook; does nothing.
    static void use(int keyCode, engine::Node* node);
    // Do nothing.
    static void registTouchListenerForUse(engine::Node* node);
    static void find(const std::string& first, const std::string& second);

private:
    void newRow();
    engine::Label* makeLabel(const std::string& text, engine::Color4B color);
    // A swallowing one-by-one listener on the node that claims touches beginning inside it.
    void onTapInside(engine::Node* node, std::function<void()> ended);

    float cursorX_ = 0;
    float cursorY_ = 0;
    float rowWidth_ = 0;
    float rowHeight_ = 0;
    Finder finder_;
};
