// cc::ListenerComponent: makes a node of a rich text react to a tap, as links and linked images do.
//
//   cc::ListenerComponent::create(label, "https://example.org", [](const std::string& url) { ... });
//
// It attaches itself to the owner and, while the owner is on the stage, listens to touches at the
// fixed priority -1 (ahead of the scene's ordinary listeners) without swallowing them. A touch that
// begins inside the owner's bounds (0, 0, width, height in the owner's space) is claimed; when it
// ends inside them too the callback runs with the URL.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/counted.h"
#include "engine/core/events.h"

namespace engine {
class Node;
}

namespace cc {

class ListenerComponent : public engine::Component {
public:
    using Callback = std::function<void(const std::string& url)>;
    static constexpr const char* kComponentName = "listener";
    static constexpr int kPriority = -1;

    // Attached to the owner; null (nothing attached) without an owner.
    static ListenerComponent* create(engine::Node* owner, const std::string& url, Callback callback);
    ~ListenerComponent() override;

    const std::string& getUrl() const { return url_; }

    void onEnter() override;
    void onExit() override;
    void onRemove() override;

private:
    ListenerComponent() = default;
    bool inside(const engine::Touch* touch) const;
    void listen();
    void stopListening();

    std::string url_;
    Callback callback_;
    engine::Ptr<engine::TouchListener> listener_;
    engine::AliveToken alive_;
};

}  // namespace cc
