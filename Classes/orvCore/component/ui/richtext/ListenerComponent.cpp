/*
 * Calls a function with a url when a touch both begins and ends inside the owner node. The touch
 * listener exists only while the node is running: listen() registers it and stopListening()
 * removes it on exit, removal or destruction.
 */
#include "orvCore/component/ui/richtext/ListenerComponent.h"

#include <new>
#include <utility>

#include "engine/core/node.h"

namespace cc {

ListenerComponent* ListenerComponent::create(engine::Node* owner, const std::string& url, Callback callback) {
    if (!owner) return nullptr;
    auto* component = new (std::nothrow) ListenerComponent();
    if (!component) return nullptr;
    component->url_ = url;
    component->callback_ = std::move(callback);
    component->setName(kComponentName);
    // Done before the component is offered to the node, so a refused one is released by the pool.
    component->autorelease();
    // A second listener on one node is refused by name; the first stays.
    if (!owner->addComponent(component)) return nullptr;
    // A node already running has had its onEnter(), so listening starts here; otherwise onEnter()
    // starts it.
    if (owner->isRunning()) component->listen();
    return component;
}

ListenerComponent::~ListenerComponent() {
    stopListening();
}

// Tests in the node's own coordinates: with a 100 x 20 node, local (50, 10) is inside and (50, 25)
// is not.
bool ListenerComponent::inside(const engine::Touch* touch) const {
    const engine::Node* node = owner();
    if (!node) return false;
    const engine::Vec2 local = node->toLocal(touch->location());
    const engine::Size size = node->contentSize();
    return engine::Rect(0, 0, size.width, size.height).contains(local);
}

void ListenerComponent::listen() {
    // Keeps a second call from registering twice.
    if (listener_) return;
    engine::Events* events = engine::Events::current();
    if (!events) return;
    engine::TouchListener* listener = engine::TouchListener::create();
    // Lets the same touch reach other listeners, such as those of a surrounding view.
    listener->setSwallow(false);
    std::weak_ptr<void> alive = alive_.weak();
    listener->onBegan = [this, alive](engine::Touch* touch, engine::Event*) {
        return !alive.expired() && inside(touch);
    };
    listener->onEnded = [this, alive](engine::Touch* touch, engine::Event*) {
        if (alive.expired() || !inside(touch) || !callback_) return;
        // Copies: the callback may remove this component.
        const Callback callback = callback_;
        const std::string url = url_;
        callback(url);
    };
    // Kept only if accepted, so a later listen() can try again.
    if (events->addFixed(listener, kPriority)) listener_ = listener;
}

void ListenerComponent::stopListening() {
    if (!listener_) return;
    if (engine::Events* events = engine::Events::current()) events->remove(listener_.get());
    listener_.reset();
}

void ListenerComponent::onEnter() {
    listen();
}

void ListenerComponent::onExit() {
    stopListening();
}

void ListenerComponent::onRemove() {
    stopListening();
}

}  // namespace cc
