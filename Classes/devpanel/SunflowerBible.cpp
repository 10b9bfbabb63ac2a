/*
 * Builds a panel of labels, fields, switches and buttons by moving a cursor from the top left, and
 * turns typed numbers into cheats when the panel ends. A number travels from a field through
 * onDetachWithIme into the static table CONFIG, and from there through applyConfig, which the
 * destructor calls. Coins, props and the top level go straight to UserManager, while level jumps
 * and step changes go out as named events. Scenes receive those through the static regist
 * functions, so they need no pointer to the panel. Switches and buttons bypass the table: they act
 * at the tap, on the caller's variable or callback.
 */
#include "devpanel/SunflowerBible.h"

#include <algorithm>
#include <utility>

#include "engine/core/actions/act.h"
#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/core/queue.h"
#include "engine/nodes/label.h"
#include "engine/services/log.h"
#include "gameplay/level/GameData.h"
#include "player/Tools.h"
#include "player/UserManager.h"

std::string SunflowerBible::EVENT_JUMP_LEVEL = "EVENT_JUMP_LEVEL";
std::string SunflowerBible::EVENT_NEXT_LEVEL = "EVENT_NEXT_LEVEL";
std::string SunflowerBible::EVENT_LAST_LEVEL = "EVENT_LAST_LEVEL";
std::string SunflowerBible::EVENT_ADD_STEP = "EVENT_ADD_STEP";
std::string SunflowerBible::EVENT_SUB_STEP = "EVENT_SUB_STEP";
std::string SunflowerBible::EVENT_SUB_TARGET = "EVENT_SUB_TARGET";
std::string SunflowerBible::EVENT_LEVEL_ONE_TARGET = "EVENT_LEVEL_ONE_TARGET";
std::string SunflowerBible::EVENT_LEVEL_ONE_STEP = "EVENT_LEVEL_ONE_STEP";
std::string SunflowerBible::EVENT_RETREAT = "EVENT_RETREAT";
std::string SunflowerBible::EVENT_REPLAY = "EVENT_REPLAY";
std::string SunflowerBible::EVENT_FULL_BOMB_ENERGY = "EVENT_FULL_BOMB_ENERGY";
std::string SunflowerBible::EVENT_FULL_FIRE_ENERGY = "EVENT_FULL_FIRE_ENERGY";

std::map<int, int> SunflowerBible::CONFIG;
SunflowerBible* SunflowerBible::BIBLE = nullptr;

namespace act = engine::act;

namespace {

constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};
constexpr const char* kSystemFont = "";

// Without a node or a current event system nothing is registered, and the caller is not told.
void listen(engine::Node* node, const std::string& name, std::function<void(engine::NamedEvent*)> handler) {
    engine::Events* events = engine::Events::current();
    if (!node || !events) return;
    if (engine::NamedListener* listener = engine::NamedListener::create(name, std::move(handler)))
        events->add(listener, node);
}

// Listeners get the raw pointer as the event's user data, so one that needs the number later must
// copy the int, not keep the pointer.
void send(const std::string& name, int* value) {
    if (engine::Events* events = engine::Events::current()) events->dispatchNamed(name, value);
}

// Whether a touch lies on the node's content rectangle.
bool inside(const engine::Node* node, const engine::Touch* touch) {
    // In the node's own space the rectangle starts at 0,0 whatever its anchor or position. The
    // size is read at each touch, so a node widened by extendSpace is also tappable over the added
    // width.
    const engine::Vec2 local = node->toLocal(touch->location());
    const engine::Size size = node->contentSize();
    return engine::Rect{0, 0, size.width, size.height}.contains(local);
}

// A swallowing one-by-one listener bound to the node.
engine::TouchListener* touchListenerOn(engine::Node* node) {
    // The listener is registered before it has any handlers; the caller fills them in afterwards.
    // Null means that the node stays visible but does not react, so callers must check.
    engine::Events* events = engine::Events::current();
    engine::TouchListener* listener = engine::TouchListener::create();
    if (!events || !listener) return nullptr;
    listener->setSwallow(true);
    if (!events->add(listener, node)) return nullptr;
    return listener;
}

}  // namespace

// ---- Creation and destruction ----

SunflowerBible* SunflowerBible::create(engine::Color4B color, float width, float height) {
    return engine::create<SunflowerBible>(color, width, height);
}

bool SunflowerBible::init(engine::Color4B color, float width, float height) {
    if (!engine::ColorLayer::init(color, width, height)) return false;
    cursorX_ = 0;
    // Y grows upwards, so the first row hangs from the top edge and later rows subtract from this.
    // A panel 720 by 600 starts at (0, 600).
    cursorY_ = height;
    rowWidth_ = 0;
    rowHeight_ = 0;
    return true;
}

SunflowerBible::~SunflowerBible() {
    // The fields must not ask a panel that is going away.
    for (engine::Node* child : children()) {
        if (auto* field = dynamic_cast<engine::ui::TextField*>(child)) field->setDelegate(nullptr);
    }
    // Runs after the delegates are cut, so a number whose field still holds the keyboard at this
    // point has not reached the table and is not applied.
    applyConfig();
    BIBLE = nullptr;
    finder_.list.clear();
}

void SunflowerBible::applyConfig() {
    UserManager* user = UserManager::getInstance();
    for (const auto& [tag, value] : CONFIG) {
        // Events take a pointer to a writable int; the copy keeps a listener from changing the
        // table entry through it.
        int n = value;
        switch (tag) {
            case TAG_ADD_GOLDS:
                user->addItem(0, n);
                break;
            case TAG_JUMP_LEVEL:
                // The limit is checked now, but the number is sent later. The task therefore
                // points at the table entry, which outlives the panel, and not at n, which is gone
                // when the loop moves on.
                if (n != 0 && n <= GameData::getInstance()->maxLevel) {
                    // Runs after the panel is gone; the entry is read (or made) then.
                    engine::MainQueue::shared().post([] { send(EVENT_JUMP_LEVEL, &CONFIG[TAG_JUMP_LEVEL]); });
                }
                break;
            case TAG_TOP_LEVEL:
                if (n != 0) user->setTopLevelId(n);
                break;
            case TAG_PRE_LEVEL_PROPS:
                // Each item gets the full n: an entry of 3 adds three of item 4 and three of item
                // 6.
                user->addItem(4, n);
                user->addItem(6, n);
                break;
            case TAG_IN_LEVEL_PROPS:
                user->addItem(2, n);
                user->addItem(1, n);
                user->addItem(3, n);
                break;
            case TAG_ADD_STEP:
                // Adding and removing are separate entries and do not cancel out here. With 5
                // under tag 6 and 2 under tag 7, listeners are sent EVENT_ADD_STEP with 5 and then
                // EVENT_SUB_STEP with 2.
                if (n != 0) send(EVENT_ADD_STEP, &n);
                break;
            case TAG_SUB_STEP:
                if (n != 0) send(EVENT_SUB_STEP, &n);
                break;
            default:
                break;
        }
    }
}

// ---- Flow layout ----

void SunflowerBible::newRow() {
    // Resets the horizontal state alone; the caller must already have lowered cursorY_, or the
    // next node lands on the current row again.
    cursorX_ = 0;
    rowWidth_ = 0;
    rowHeight_ = 0;
}

// Places a node and advances the cursor. In a panel 720 wide with gap 20, a first node 300 wide
// leaves the cursor at 320 and a second at 640. A third finds just 80 left, so it moves to x 0 on
// a new row. A null node is ignored, which lets builders pass on a label that could not be made.
engine::Node* SunflowerBible::addChild(engine::Node* node, int tag, float gap) {
    if (!node) return nullptr;
    const float panelWidth = contentSize().width;
    // For number fields the tag is also the key under which onDetachWithIme stores the text.
    node->setTag(tag);
    node->setAnchor({0, 1});
    add(node);
    const engine::Size size = node->contentSize();
    if (panelWidth - cursorX_ < size.width) {
        // The new row drops by the new node's own height.
        cursorY_ -= size.height;
        newRow();
    }
    rowHeight_ = std::max(rowHeight_, size.height);
    node->setPosition(cursorX_, cursorY_);
    cursorX_ += size.width + gap;
    // The gap can push the cursor past the edge even though the node fitted: 710 plus 20 gives 730
    // in a panel of 720. The row then ends here, and an addLine straight after lowers nothing
    // because rowHeight_ is 0 again.
    if (cursorX_ > panelWidth) {
        cursorY_ -= size.height;
        newRow();
    }
    return node;
}

// Drops by the tallest node of the row, so heights 32 and 48 lower the cursor by 48. On a row
// without nodes the drop is 0, so calling this twice in succession does not leave a blank line.
void SunflowerBible::addLine() {
    cursorY_ -= rowHeight_;
    newRow();
}

void SunflowerBible::addSpace(float width) {
    cursorX_ += width;
    if (cursorX_ >= contentSize().width) addLine();
}

void SunflowerBible::extendSpace(engine::Node* node, float width) {
    if (node) {
        const engine::Size size = node->contentSize();
        node->setContentSize({size.width + width, size.height});
    }
    // The cursor moves even for a null node, and regardless of where the node stands, so this
    // suits the node placed last.
    addSpace(width);
}

// ---- Builders ----

engine::Label* SunflowerBible::makeLabel(const std::string& text, engine::Color4B color) {
    engine::Label* label = engine::Label::system(kSystemFont, kFontSize, text);
    if (label) label->setTextColor(color);
    return label;
}

void SunflowerBible::onTapInside(engine::Node* node, std::function<void()> ended) {
    engine::TouchListener* listener = touchListenerOn(node);
    if (!listener) return;
    // The listener ends with the node, so the node outlives every call.
    listener->onBegan = [node](engine::Touch* touch, engine::Event*) { return inside(node, touch); };
    // The touch must also end inside, so sliding off the node before lifting cancels the tap.
    listener->onEnded = [node, ended = std::move(ended)](engine::Touch* touch, engine::Event*) {
        if (inside(node, touch) && ended) ended();
    };
}

engine::Label* SunflowerBible::addLabel(const std::string& text) {
    engine::Label* label = makeLabel(text, kBlack);
    addChild(label, TAG_NONE, kGap);
    return label;
}

engine::ui::TextField* SunflowerBible::addTextField(Tag tag, const std::string& placeholder, int* value) {
    engine::ui::TextField* field = engine::ui::TextField::create(placeholder, kSystemFont, kFontSize);
    if (!field) return nullptr;
    field->setCursorEnabled(true);
    field->setDelegate(this);
    // With placeholder "0" and a value of 0 the placeholder stays visible; with an empty
    // placeholder the field shows "0". The value is read once and never written back.
    if (value && (placeholder.empty() || *value != 0)) field->setText(std::to_string(*value));
    addChild(field, tag, kGap);
    if (engine::TouchListener* listener = touchListenerOn(field)) {
        listener->onBegan = [field](engine::Touch* touch, engine::Event*) {
            if (inside(field, touch)) {
                field->attachWithIme();
                return true;
            }
            // Touching elsewhere makes the field give up the keyboard, which leads to
            // onDetachWithIme and the table. Answering false leaves the touch unclaimed for other
            // listeners.
            field->detachWithIme();
            return false;
        };
    }
    return field;
}

engine::ui::TextField* SunflowerBible::addTextField(const std::string& placeholder, const std::string& text,
                                                    std::function<void(const std::string&)> callback) {
    engine::ui::TextField* field = engine::ui::TextField::create(placeholder, kSystemFont, kFontSize);
    if (!field) return nullptr;
    field->setCursorEnabled(true);
    field->setDelegate(this);
    if (!text.empty()) field->setText(text);
    // TAG_NONE makes onDetachWithIme pass this field over, so its text stays out of CONFIG.
    addChild(field, TAG_NONE, kGap);
    if (engine::TouchListener* listener = touchListenerOn(field)) {
        listener->onBegan = [field, callback = std::move(callback)](engine::Touch* touch, engine::Event*) {
            if (inside(field, touch)) {
                field->attachWithIme();
                return true;
            }
            // This branch also runs for outside touches while the field is not being edited; the
            // answer of detachWithIme decides whether the callback hears of it.
            if (field->detachWithIme() && callback) callback(field->text());
            return false;
        };
    }
    return field;
}

engine::Label* SunflowerBible::addSwitch(const std::string& name, bool& value,
                                         std::function<void(bool)> callback) {
    return addSwitch(name, "OFF", "ON", value, std::move(callback));
}

engine::Label* SunflowerBible::addSwitch(const std::string& name, const std::string& offText,
                                         const std::string& onText, bool& value,
                                         std::function<void(bool)> callback) {
    // Gap 0 keeps the name directly against its value label.
    addChild(makeLabel(name.empty() ? name : name + ":", kRed), TAG_NONE, 0);
    engine::Label* shown = makeLabel(value ? onText : offText, kWhite);
    if (!shown) return nullptr;
    addChild(shown, TAG_NONE, kGap);
    bool* flag = &value;
    // A tap flips whatever the variable holds at that moment. The label is refreshed by taps
    // alone, not when other code changes the variable.
    onTapInside(shown, [shown, flag, offText, onText, callback = std::move(callback)] {
        *flag = !*flag;
        shown->setText(*flag ? onText : offText);
        if (callback) callback(*flag);
    });
    return shown;
}

engine::Label* SunflowerBible::addSwitch(const std::string& name, const std::vector<std::string>& texts,
                                         int& index, std::function<void(int)> callback) {
    if (texts.empty()) return nullptr;
    // An index outside the list shows the first text.
    if (index < 0 || static_cast<size_t>(index) >= texts.size()) index = 0;
    addChild(makeLabel(name.empty() ? name : name + ":", kBlack), TAG_NONE, 0);
    engine::Label* shown = makeLabel(texts[static_cast<size_t>(index)], kWhite);
    if (!shown) return nullptr;
    addChild(shown, TAG_NONE, kGap);
    int* at = &index;
    // The texts are copied, so the caller's list may go away, but the index stays the caller's.
    // With three texts, index 2 steps to 3, fails the range check and becomes 0.
    onTapInside(shown, [shown, at, texts, callback = std::move(callback)] {
        *at = *at + 1;
        if (*at < 0 || static_cast<size_t>(*at) >= texts.size()) *at = 0;
        shown->setText(texts[static_cast<size_t>(*at)]);
        if (callback) callback(*at);
    });
    return shown;
}

engine::Label* SunflowerBible::addButton(const std::string& text,
                                         std::function<void(engine::Label*)> callback) {
    engine::Label* label = makeLabel(text, kBlue);
    if (!label) return nullptr;
    addChild(label, TAG_NONE, kGap);
    onTapInside(label, [label, callback = std::move(callback)] {
        label->run(act::sequence({act::moveBy(kButtonPressSeconds, {0, -kButtonPress}),
                                  act::moveBy(kButtonPressSeconds, {0, kButtonPress})}));
        // Comes last because the callback may detach the panel, and the label with it; nothing
        // here touches the label afterwards.
        if (callback) callback(label);
    });
    return label;
}

engine::Label* SunflowerBible::addButton(const std::string& text, std::function<void()> callback) {
    // The Label parameter selects the other overload. Without it the lambda would match this one,
    // and the call would recurse without end.
    return addButton(text, [callback = std::move(callback)](engine::Label*) {
        if (callback) callback();
    });
}

// ---- Text-field delegate ----

bool SunflowerBible::onDetachWithIme(engine::ui::TextField* sender) {
    if (!sender || sender->tag() == TAG_NONE) return false;
    if (sender->text().empty()) {
        // Removing the entry, rather than storing 0, makes applyConfig skip this kind altogether.
        CONFIG.erase(sender->tag());
    } else {
        // Fields with the same tag share one entry, so the last one to lose the keyboard wins.
        CONFIG[sender->tag()] = Tools::readField(sender->text());
    }
    return false;
}

// ---- Shared, static side ----

void SunflowerBible::registJumpLevel(engine::Node* node, std::function<void(int)> callback) {
    if (!callback) return;
    listen(node, EVENT_JUMP_LEVEL, [callback = std::move(callback)](engine::NamedEvent* event) {
        // The cast relies on senders passing a pointer to an int; any other data would be misread.
        if (const auto* level = static_cast<const int*>(event->userData())) callback(*level);
    });
}

void SunflowerBible::registCustomEvent(engine::Node* node,
                                       std::function<void(const std::string&, int)> callback) {
    if (!callback) return;
    const std::string* names[] = {&EVENT_NEXT_LEVEL,       &EVENT_LAST_LEVEL,      &EVENT_ADD_STEP,
                                  &EVENT_SUB_STEP,         &EVENT_SUB_TARGET,      &EVENT_LEVEL_ONE_TARGET,
                                  &EVENT_LEVEL_ONE_STEP,   &EVENT_RETREAT,         &EVENT_REPLAY,
                                  &EVENT_FULL_BOMB_ENERGY, &EVENT_FULL_FIRE_ENERGY};
    for (const std::string* name : names) {
        // The callback is copied, not moved, because each listener needs its own; state captured
        // by value is therefore not shared between events.
        listen(node, *name, [callback, eventName = *name](engine::NamedEvent* event) {
            const auto* value = static_cast<const int*>(event->userData());
            callback(eventName, value ? *value : 0);
        });
    }
}

void SunflowerBible::use(int, engine::Node*) {}

void SunflowerBible::registTouchListenerForUse(engine::Node*) {}

void SunflowerBible::find(const std::string&, const std::string&) {}
