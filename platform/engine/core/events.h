// Input and named events: touch, multi-touch, key and named listeners, and their dispatch.
//
// Order of listeners for every event: fixed negative priorities (ascending); then listeners bound
// to nodes, front-most first (the reverse of visit order; per node in the order added); then fixed
// positive priorities (ascending). Listeners of paused or non-running nodes are skipped; visibility
// is the handler's own test. Multi-touch listeners come after all one-by-one listeners and get the
// touches nobody swallowed.
//
// Touches: returning true from onBegan claims the touch; its later phases go to claimants only. A
// swallowing claimant hides the touch from later listeners. A began answered false gets nothing
// more. stopPropagation() ends the event.
//
// Listeners added during a dispatch join the next one; removed ones are skipped at once. Dispatch is
// synchronous and may nest. Listeners bound to a node end with the node's cleanup or destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/math.h"

namespace engine {

class Node;
class Events;

// Key codes (the back key is 6).
enum KeyCode : int {
    kKeyNone = 0,
    kKeyBack = 6,
    kKeyMenu = 15,
    kKeyEnter = 35,
    kKeySpace = 59,
};

class Event {
public:
    enum class Type { Touch, Key, Named };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type type() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed listeners).
    Node* currentTarget() const { return currentTarget_; }

private:
    friend class Events;
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// One finger. World locations are in design points (y up); view locations in pixels with the
// origin at the top left of the frame.
class Touch {
public:
    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }
    Vec2 locationInView() const { return viewLocation_; }
    Vec2 previousLocationInView() const { return viewPrevious_; }
    Vec2 startLocationInView() const { return viewStart_; }

    // Sets the state of a new touch, or moves an existing one (the previous location follows).
    void begin(int id, Vec2 world, Vec2 view);
    void moveTo(Vec2 world, Vec2 view);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    Vec2 viewLocation_, viewPrevious_, viewStart_;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchEvent : public Event {
public:
    TouchEvent(TouchPhase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {}
    TouchPhase phase() const { return phase_; }
    const std::vector<Touch*>& touches() const { return touches_; }

private:
    TouchPhase phase_;
    std::vector<Touch*> touches_;
};

class KeyEvent : public Event {
public:
    KeyEvent(int code, bool pressed) : Event(Type::Key), code_(code), pressed_(pressed) {}
    int code() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    int code_;
    bool pressed_;
};

class NamedEvent : public Event {
public:
    NamedEvent(std::string name, void* data) : Event(Type::Named), name_(std::move(name)), data_(data) {}
    const std::string& name() const { return name_; }
    // The data given to dispatchNamed; possibly null.
    void* userData() const { return data_; }

private:
    std::string name_;
    void* data_;
};

class Listener : public Counted {
public:
    enum class Kind { Touch, MultiTouch, Key, Named };
    Kind kind() const { return kind_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The node it is bound to (null for fixed listeners and before registration).
    Node* node() const { return node_; }
    int fixedPriority() const { return priority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit Listener(Kind kind) : kind_(kind) {}

private:
    friend class Events;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int priority_ = 0;
    uint64_t order_ = 0;  // registration stamp
};

class TouchListener : public Listener {
public:
    static TouchListener* create();
    bool init() { return true; }
    TouchListener() : Listener(Kind::Touch) {}

    std::function<bool(Touch*, Event*)> onBegan;
    std::function<void(Touch*, Event*)> onMoved;
    std::function<void(Touch*, Event*)> onEnded;
    std::function<void(Touch*, Event*)> onCancelled;

    // May change at any time, also mid-gesture.
    void setSwallow(bool on) { swallow_ = on; }
    bool swallows() const { return swallow_; }
    bool hasClaimed(int touchId) const;

private:
    friend class Events;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class MultiTouchListener : public Listener {
public:
    static MultiTouchListener* create();
    bool init() { return true; }
    MultiTouchListener() : Listener(Kind::MultiTouch) {}

    std::function<void(const std::vector<Touch*>&, Event*)> onBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onCancelled;
};

class KeyListener : public Listener {
public:
    static KeyListener* create();
    bool init() { return true; }
    KeyListener() : Listener(Kind::Key) {}

    std::function<void(int code, Event*)> onPressed;
    std::function<void(int code, Event*)> onReleased;
};

class NamedListener : public Listener {
public:
    static NamedListener* create(const std::string& name, std::function<void(NamedEvent*)> fn);
    bool init(const std::string& name, std::function<void(NamedEvent*)> fn);
    NamedListener() : Listener(Kind::Named) {}

    const std::string& eventName() const { return name_; }
    std::function<void(NamedEvent*)> onEvent;

private:
    std::string name_;
};

class Events {
public:
    Events();
    ~Events();
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    // The dispatcher of the current context (null without one).
    static Events* current();
    static void setCurrent(Events* events);

    // The roots of the scene graph in visit order (the running scene, then the overlay); it decides
    // which node-bound listener is front-most. Without it, each node's top ancestor counts as a root.
    void setRoots(std::function<std::vector<Node*>()> roots) { roots_ = std::move(roots); }

    // Registration; each answers false (logged) for null, already registered or a bad argument.
    bool add(Listener* listener, Node* node);
    bool addFixed(Listener* listener, int priority);  // priority != 0
    // A fixed listener (priority 1) for the named event.
    NamedListener* onNamed(const std::string& name, std::function<void(NamedEvent*)> fn);
    void remove(Listener* listener);
    void removeAllFor(const Node* node, bool recursive = false);
    void removeNamed(const std::string& name);
    void clear();
    size_t listenerCount() const;

    // Dispatch.
    void dispatchNamed(const std::string& name, void* data = nullptr);
    void dispatchKey(int code, bool pressed);
    void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);
    // Forgets which listeners claimed which touches (touches in progress end silently).
    void forgetTouches();

private:
    // The listeners of a kind (and name) in dispatch order, held for the dispatch.
    std::vector<Ptr<Listener>> ordered(Listener::Kind kind, const std::string* name) const;
    bool skip(const Listener* l) const;
    bool registerListener(Listener* listener, Node* node, int priority);
    void unregister(std::vector<Ptr<Listener>>::iterator it);

    // Numbers every node under the roots in visit order (from 1), unless the roots and the shape of
    // the trees (Node::treeVersion) are as they were at the last numbering.
    void numberVisitOrder(const std::vector<Node*>& roots) const;
    // A node's number in that order; 0 for a node under none of the roots.
    size_t visitRank(const Node* node) const;

    std::vector<Ptr<Listener>> listeners_;             // registration order
    std::unordered_map<const Node*, int> boundCount_;  // listeners per node, for fast node cleanup
    std::function<std::vector<Node*>()> roots_;
    uint64_t nextOrder_ = 1;
    mutable uint64_t numbering_ = 0;  // the numbering the nodes' visit numbers belong to
    mutable std::vector<Node*> visitOrderRoots_;
    mutable uint64_t visitOrderVersion_ = 0;
    mutable bool visitOrderMade_ = false;
};

}  // namespace engine
