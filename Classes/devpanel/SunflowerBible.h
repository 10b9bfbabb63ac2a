// SunflowerBible: the developer cheat panel's shared, static side: the names of the events it sends,
// the two operations that listen for them on a node, and the key hook the scenes call.
//
//   SunflowerBible::registJumpLevel(scene, [](int level) { ... });   // ends with the node
//   SunflowerBible::use(keyCode, nullptr);
//
// An event's data is a pointer to an int. Only the panel sends these events.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

class SunflowerBible {
public:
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
};
