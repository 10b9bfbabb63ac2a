/*
 * Registers listeners and delivers touch, key and named events to them. Registration stamps a
 * listener with its node, priority and order and stores a counted reference in one list. A
 * dispatch builds one event, takes a sorted snapshot of the matching listeners from ordered(), and
 * asks skip() again before calling a handler, because earlier handlers may have removed, disabled
 * or paused it. Touches also go through a claim list kept in each one-by-one listener, which links
 * a began phase to the later phases of the same id.
 */
#include "engine/core/events.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/services/log.h"

namespace engine {
namespace {
// Not owned; the destructor resets it when it points at the dying dispatcher.
Events* gCurrent = nullptr;

template <class... Args>
void warn(const char* fmt, const Args&... args) {
    log::tagged("engine", log::Level::Warn, fmt, args...);
}

// Numberings of all dispatchers are told apart: each takes the next.
uint64_t nextNumbering() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

// --- Touch ---

void Touch::begin(int id, Vec2 world, Vec2 view) {
    id_ = id;
    // All three start equal, so delta() is zero until the first move.
    location_ = previous_ = start_ = world;
    viewLocation_ = viewPrevious_ = viewStart_ = view;
}

void Touch::moveTo(Vec2 world, Vec2 view) {
    // Must run before location_ is overwritten, or delta() would be zero. A move from (10, 10) to
    // (13, 10) gives a delta of (3, 0); the start location stays.
    previous_ = location_;
    viewPrevious_ = viewLocation_;
    location_ = world;
    viewLocation_ = view;
}

// --- Listeners ---

TouchListener* TouchListener::create() {
    return engine::create<TouchListener>();
}

bool TouchListener::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

MultiTouchListener* MultiTouchListener::create() {
    return engine::create<MultiTouchListener>();
}

KeyListener* KeyListener::create() {
    return engine::create<KeyListener>();
}

NamedListener* NamedListener::create(const std::string& name, std::function<void(NamedEvent*)> fn) {
    return engine::create<NamedListener>(name, std::move(fn));
}

bool NamedListener::init(const std::string& name, std::function<void(NamedEvent*)> fn) {
    if (name.empty()) {
        warn("named listener without a name");
        return false;
    }
    name_ = name;
    // An empty function is accepted here; dispatchNamed passes over it.
    onEvent = std::move(fn);
    return true;
}

// --- Events ---

Events::Events() = default;

Events::~Events() {
    // Marks the listeners as unregistered, so those still held elsewhere can be registered again.
    clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Events* Events::current() {
    return gCurrent;
}

void Events::setCurrent(Events* events) {
    gCurrent = events;
}

bool Events::registerListener(Listener* listener, Node* node, int priority) {
    if (!listener) {
        warn("events: null listener");
        return false;
    }
    // The flag lives in the listener, so it can belong to one dispatcher at a time, and to one
    // node or priority there.
    if (listener->registered_) {
        warn("events: the listener is already registered");
        return false;
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->priority_ = priority;
    // Stamps rise with registration and settle ties between equal priorities and between listeners
    // of the same node.
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
    if (node) ++boundCount_[node];
    return true;
}

bool Events::add(Listener* listener, Node* node) {
    if (!node) {
        warn("events: a scene-graph listener needs a node");
        return false;
    }
    return registerListener(listener, node, 0);
}

bool Events::addFixed(Listener* listener, int priority) {
    // ordered() places a listener without a node by the sign of its priority, and the middle group
    // is for bound ones.
    if (priority == 0) {
        warn("events: fixed priority 0 is reserved for scene-graph listeners");
        return false;
    }
    return registerListener(listener, nullptr, priority);
}

NamedListener* Events::onNamed(const std::string& name, std::function<void(NamedEvent*)> fn) {
    NamedListener* listener = NamedListener::create(name, std::move(fn));
    // The result is a plain pointer. listeners_ holds a reference to it while it is registered;
    // keep a Ptr to use it after removal.
    if (!listener || !addFixed(listener, 1)) return nullptr;
    return listener;
}

// Resets the listener but leaves the vector alone: the caller erases the element. That lets
// clear() use it on a list already moved out of listeners_.
void Events::unregister(std::vector<Ptr<Listener>>::iterator it) {
    Listener* l = it->get();
    l->registered_ = false;
    if (l->node_) {
        auto bound = boundCount_.find(l->node_);
        // Entries vanish at zero, so a key in boundCount_ means that the node has at least one
        // listener.
        if (bound != boundCount_.end() && --bound->second == 0) boundCount_.erase(bound);
    }
    l->node_ = nullptr;
    // Without this, a listener registered again could receive the later phases of a touch claimed
    // before its removal.
    if (l->kind() == Listener::Kind::Touch) static_cast<TouchListener*>(l)->claimed_.clear();
}

void Events::remove(Listener* listener) {
    if (!listener || !listener->registered_) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& p) { return p.get() == listener; });
    if (it == listeners_.end()) return;
    // Keeps the listener alive until the list is consistent again, since erase may drop the last
    // other reference.
    Ptr<Listener> hold = *it;
    unregister(it);
    listeners_.erase(it);
}

void Events::removeAllFor(const Node* node, bool recursive) {
    if (!node) return;
    if (recursive) {
        for (const Node* child : node->children())
            removeAllFor(child, true);
    }
    // Comes after the recursion, because a node without listeners may still have children with
    // some. For the node itself it saves a scan of the whole list.
    if (boundCount_.find(node) == boundCount_.end()) return;
    // Holds the removed listeners until return, so none is destroyed, with whatever its handlers
    // captured, while listeners_ is being walked.
    std::vector<Ptr<Listener>> removed;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if ((*it)->node_ == node) {
            removed.push_back(*it);
            unregister(it);
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
}

void Events::removeNamed(const std::string& name) {
    std::vector<Ptr<Listener>> removed;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        Listener* l = it->get();
        if (l->kind() == Listener::Kind::Named && static_cast<NamedListener*>(l)->eventName() == name) {
            removed.push_back(*it);
            unregister(it);
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
}

void Events::clear() {
    // The list is emptied first and the references die with this local, so a destructor that calls
    // back finds no half-cleared list.
    auto all = std::move(listeners_);
    listeners_.clear();
    for (auto it = all.begin(); it != all.end(); ++it)
        unregister(it);
    boundCount_.clear();
}

size_t Events::listenerCount() const {
    return listeners_.size();
}

bool Events::skip(const Listener* l) const {
    if (!l->registered_ || !l->enabled_) return true;
    // Fixed listeners have no node, so pausing a scene does not silence them.
    if (l->node_ && (!l->node_->isRunning() || l->node_->isPaused())) return true;
    return false;
}

void Events::numberVisitOrder(const std::vector<Node*>& roots) const {
    const uint64_t version = Node::treeVersion();
    if (visitOrderMade_ && version == visitOrderVersion_ && roots == visitOrderRoots_) return;
    // Visit order: children below z 0, the node, the other children.
    const uint64_t numbering = nextNumbering();
    size_t next = 1;  // 0 = not under any root: behind everything
    // Relies on children_ having its negative z entries first, since the first loop stops at the
    // first z of 0 or more. For a node with children at z -1 and z 2, the numbers are 1 for the
    // first child, 2 for the node and 3 for the second child.
    const auto number = [&](const auto& self, Node* node) -> void {
        const auto& children = node->children_;
        size_t i = 0;
        for (; i < children.size() && children[i]->z() < 0; ++i)
            self(self, children[i]);
        node->visitNumbering_ = numbering;
        node->visitNumber_ = next++;
        for (; i < children.size(); ++i)
            self(self, children[i]);
    };
    for (Node* root : roots) {
        if (root) number(number, root);
    }
    numbering_ = numbering;
    visitOrderRoots_ = roots;
    visitOrderVersion_ = version;
    visitOrderMade_ = true;
}

size_t Events::visitRank(const Node* node) const {
    return node->visitNumbering_ == numbering_ ? node->visitNumber_ : 0;
}

std::vector<Ptr<Listener>> Events::ordered(Listener::Kind kind, const std::string* name) const {
    std::vector<Listener*> negative, bound, positive;
    for (const auto& p : listeners_) {
        Listener* l = p.get();
        if (l->kind() != kind) continue;
        if (name && static_cast<NamedListener*>(l)->eventName() != *name) continue;
        if (l->node_) {
            bound.push_back(l);
        } else if (l->priority_ < 0) {
            negative.push_back(l);
        } else {
            positive.push_back(l);
        }
    }
    // std::sort is not stable, so the registration stamp is needed to keep equal priorities in the
    // order added.
    auto byPriority = [](const Listener* a, const Listener* b) {
        return a->priority_ != b->priority_ ? a->priority_ < b->priority_ : a->order_ < b->order_;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    // One bound listener needs no sorting, which spares the root lookup and the tree walk.
    if (bound.size() > 1) {
        std::vector<Node*> roots;
        if (roots_) roots = roots_();
        if (roots.empty()) {
            // Roots are collected in the order their listeners were registered, each once; a tree
            // found later gets higher numbers and so counts as being in front.
            for (Listener* l : bound) {
                Node* top = l->node_;
                while (top->parent())
                    top = top->parent();
                if (std::find(roots.begin(), roots.end(), top) == roots.end()) roots.push_back(top);
            }
        }
        numberVisitOrder(roots);
        std::stable_sort(bound.begin(), bound.end(), [&](const Listener* a, const Listener* b) {
            const size_t ra = visitRank(a->node_), rb = visitRank(b->node_);
            // The higher number is visited later and so is called first: ranks 3, 1 and 2 are
            // served as 3, 2, 1.
            return ra != rb ? ra > rb : a->order_ < b->order_;
        });
    }
    // Counted references let a handler remove any listener, itself included, without destroying it
    // during the dispatch.
    std::vector<Ptr<Listener>> out;
    out.reserve(negative.size() + bound.size() + positive.size());
    for (auto* l : negative)
        out.emplace_back(l);
    for (auto* l : bound)
        out.emplace_back(l);
    for (auto* l : positive)
        out.emplace_back(l);
    return out;
}

void Events::dispatchNamed(const std::string& name, void* data) {
    NamedEvent event(name, data);
    for (auto& p : ordered(Listener::Kind::Named, &name)) {
        if (skip(p.get())) continue;
        auto* l = static_cast<NamedListener*>(p.get());
        if (!l->onEvent) continue;
        // The one event object is reused for all listeners, so the target is set before each call.
        event.currentTarget_ = l->node_;
        l->onEvent(&event);
        if (event.isStopped()) break;
    }
}

void Events::dispatchKey(int code, bool pressed) {
    KeyEvent event(code, pressed);
    for (auto& p : ordered(Listener::Kind::Key, nullptr)) {
        if (skip(p.get())) continue;
        auto* l = static_cast<KeyListener*>(p.get());
        auto& fn = pressed ? l->onPressed : l->onReleased;
        if (!fn) continue;
        event.currentTarget_ = l->node_;
        fn(code, &event);
        if (event.isStopped()) break;
    }
}

void Events::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    TouchEvent event(phase, touches);
    std::vector<Touch*> unswallowed;
    // One snapshot serves all touches of this call; skip() and the claim lists keep removed
    // listeners out of it.
    const auto oneByOne = ordered(Listener::Kind::Touch, nullptr);
    if (phase == TouchPhase::Began) {
        // A new touch with a reused id starts with no claimant.
        for (auto& p : oneByOne) {
            auto& claimed = static_cast<TouchListener*>(p.get())->claimed_;
            for (Touch* t : touches)
                claimed.erase(std::remove(claimed.begin(), claimed.end(), t->id()), claimed.end());
        }
    }
    for (Touch* touch : touches) {
        bool swallowed = false;
        for (auto& p : oneByOne) {
            auto* l = static_cast<TouchListener*>(p.get());
            if (phase == TouchPhase::Began) {
                if (skip(l) || !l->onBegan) continue;
                event.currentTarget_ = l->node_;
                const bool claims = l->onBegan(touch, &event);
                // A listener that removed itself in onBegan neither claims nor swallows; storing
                // the id would bring back the claim list that unregister() has just cleared.
                if (claims && l->registered_) {
                    l->claimed_.push_back(touch->id());
                    // Read after the handler, so onBegan can still decide whether to swallow this
                    // touch.
                    swallowed = l->swallow_;
                }
            } else {
                if (!l->hasClaimed(touch->id())) continue;
                if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                    // The claim goes before the skip test, so a listener paused at the end of a
                    // touch does not keep a stale id. Inside onEnded, hasClaimed() is already
                    // false.
                    l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), touch->id()),
                                      l->claimed_.end());
                }
                if (skip(l)) continue;
                event.currentTarget_ = l->node_;
                auto& fn = phase == TouchPhase::Moved   ? l->onMoved
                           : phase == TouchPhase::Ended ? l->onEnded
                                                        : l->onCancelled;
                if (fn) fn(touch, &event);
                // A claimant without a handler for this phase still swallows, but a skipped one
                // does not, and the touch passes on.
                swallowed = l->swallow_;
            }
            // Stopping ends the whole call: the remaining touches and the multi-touch listeners
            // get nothing.
            if (event.isStopped()) return;
            if (swallowed) break;
        }
        // Claimed touches land here too unless they are swallowed. With touches 1 and 2, and 1
        // swallowed, the multi-touch listeners receive only 2.
        if (!swallowed) unswallowed.push_back(touch);
    }
    if (unswallowed.empty()) return;
    for (auto& p : ordered(Listener::Kind::MultiTouch, nullptr)) {
        if (skip(p.get())) continue;
        auto* l = static_cast<MultiTouchListener*>(p.get());
        auto& fn = phase == TouchPhase::Began   ? l->onBegan
                   : phase == TouchPhase::Moved ? l->onMoved
                   : phase == TouchPhase::Ended ? l->onEnded
                                                : l->onCancelled;
        if (!fn) continue;
        event.currentTarget_ = l->node_;
        // The event's own touches() still lists every touch of the call, swallowed ones included.
        fn(unswallowed, &event);
        if (event.isStopped()) return;
    }
}

void Events::forgetTouches() {
    for (auto& p : listeners_) {
        // Multi-touch listeners keep no claims, so they go on receiving later phases of these
        // touches.
        if (p->kind() == Listener::Kind::Touch) static_cast<TouchListener*>(p.get())->claimed_.clear();
    }
}

}  // namespace engine
