// The action runner: every running action of every node, stepped in frame phase 3.
//
// Order: targets in the order of their first current action (a target whose actions all ended
// goes to the back when it gets a new one); each target's actions in run order. Only actions that
// exist when the phase starts step; one run during the phase steps in the next frame. Paused
// targets (nodes that are not running, or paused) are skipped and their actions keep their time.
//
// The runner owns (retains) its actions but not their targets; it holds both during a step, so a
// step may stop its own action or remove its target. A running action has one target: running it
// on another node is refused (clone it instead).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/action.h"

namespace engine {

class ActionRunner {
public:
    ActionRunner();
    ~ActionRunner();
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    // The runner of the current context (null without one).
    static ActionRunner* current();
    static void setCurrent(ActionRunner* runner);

    // Binds and queues the action; null (logged) when it is null or already bound. `paused` applies
    // when the target has no current action.
    Action* add(Action* action, Node* target, bool paused);
    // Stops the action (no final step) and removes it.
    void remove(Action* action);
    void removeAllFor(const Node* target);
    // Stops the first (or every) action of the target with the tag; tag -1 matches nothing.
    void removeTagged(const Node* target, int tag, bool all);
    // Unbinds every action of a dying target without calling stop().
    void dropAllFor(const Node* target);

    Action* tagged(const Node* target, int tag) const;
    // Pending, paused and stepping actions of the target (optionally only those with the tag).
    size_t count(const Node* target) const;
    size_t count(const Node* target, int tag) const;

    void pause(const Node* target);
    void resume(const Node* target);
    bool isPaused(const Node* target) const;

    // Frame phase 3.
    void step(double dt);
    void clear();

    size_t totalCount() const;
    // Finite actions on targets that are not paused: what settling waits for.
    size_t activeFiniteCount() const;
    std::vector<std::string> describeActiveFinite() const;

private:
    struct Slot {
        Ptr<Action> action;
        uint64_t addedPass = 0;
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Slot> slots;
        size_t live = 0;
        bool paused = false;
        bool dead = false;
    };

    Entry* find(const Node* target) const;
    // Ends an action taken out of the runner: stop() if it started, else it is just unbound.
    static void end(Action& action);
    // Takes the action out of its slot; the entry dies when its last action goes.
    Ptr<Action> takeSlot(Entry& entry, size_t index);
    void compact();
    void compactSoon();

    std::vector<std::unique_ptr<Entry>> order_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    uint64_t pass_ = 0;
    bool stepping_ = false;
    bool needsCompaction_ = false;
    size_t removalsSinceCompaction_ = 0;
};

}  // namespace engine
