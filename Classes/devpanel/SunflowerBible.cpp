#include "devpanel/SunflowerBible.h"

#include <utility>

#include "engine/core/events.h"
#include "engine/core/node.h"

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

namespace {

void listen(engine::Node* node, const std::string& name, std::function<void(engine::NamedEvent*)> handler) {
    engine::Events* events = engine::Events::current();
    if (!node || !events) return;
    if (engine::NamedListener* listener = engine::NamedListener::create(name, std::move(handler)))
        events->add(listener, node);
}

}  // namespace

void SunflowerBible::registJumpLevel(engine::Node* node, std::function<void(int)> callback) {
    if (!callback) return;
    listen(node, EVENT_JUMP_LEVEL, [callback = std::move(callback)](engine::NamedEvent* event) {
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
        listen(node, *name, [callback, eventName = *name](engine::NamedEvent* event) {
            const auto* value = static_cast<const int*>(event->userData());
            callback(eventName, value ? *value : 0);
        });
    }
}

void SunflowerBible::use(int, engine::Node*) {}

void SunflowerBible::registTouchListenerForUse(engine::Node*) {}

void SunflowerBible::find(const std::string&, const std::string&) {}
