// A component: a named piece of behaviour attached to one node. It follows the node's stage
// life (enter, exit), gets the node's update while the node has updates started, and ends with the
// node's cleanup or destruction.
#pragma once

#include <string>

#include "engine/core/counted.h"

namespace engine {

class Node;

class Component : public Counted {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Node* owner() const { return owner_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    virtual void onAdd() {}
    virtual void onRemove() {}
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void update(float dt) {}

private:
    friend class Node;
    std::string name_;
    Node* owner_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
