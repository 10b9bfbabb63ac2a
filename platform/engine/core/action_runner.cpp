/*
 * Keeps actions in one entry per target: order_ owns the entries and fixes the stepping order,
 * while byTarget_ finds the live entry of a node. add() binds an action and puts it in a slot;
 * step() starts it on its first turn, advances it and takes it out once it is done. Removal goes
 * through takeSlot(), which only empties the slot and marks an entry without live actions dead.
 * compact() erases both kinds of leftovers later and does nothing while stepping_ is set, which is
 * what lets actions add and remove others from inside a step.
 */
#include "engine/core/action_runner.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/node.h"
#include "engine/services/log.h"

namespace engine {
namespace {
ActionRunner* gCurrent = nullptr;
}

ActionRunner::ActionRunner() = default;

ActionRunner::~ActionRunner() {
    clear();
    // Only the runner that is still current clears the pointer; a different one set meanwhile
    // stays.
    if (gCurrent == this) gCurrent = nullptr;
}

ActionRunner* ActionRunner::current() {
    return gCurrent;
}

void ActionRunner::setCurrent(ActionRunner* runner) {
    gCurrent = runner;
}

ActionRunner::Entry* ActionRunner::find(const Node* target) const {
    // hadActions_ spares nodes that never ran an action the hash lookup. The flag is read from the
    // node, so the target must still be alive here.
    if (!target || !target->hadActions_) return nullptr;
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

Action* ActionRunner::add(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log::tagged("engine", log::Level::Warn, "run: null action or target");
        return nullptr;
    }
    if (action->target_) {
        log::tagged("engine", log::Level::Warn,
                    "run: the action already runs on a node (tag %d); run a clone instead", action->tag());
        return nullptr;
    }
    // Without this flag find() would miss the entry created below, and the next add() would give
    // the target a second one.
    target->hadActions_ = true;
    Entry* entry = find(target);
    if (!entry) {
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        fresh->paused = paused;
        entry = fresh.get();
        order_.push_back(std::move(fresh));
        byTarget_[target] = entry;
    }
    action->target_ = target;
    action->done_ = false;
    // pass_ is at least 1 during a step, so 0 never matches a running pass. An action added in
    // pass 7 carries 7, is passed over in pass 7 and first steps in pass 8.
    entry->slots.push_back(Slot{Ptr<Action>(action), stepping_ ? pass_ : 0});
    ++entry->live;
    return action;
}

// The slot must still hold an action, or the live count would wrap below zero. The returned
// pointer keeps the action alive while the caller ends it.
Ptr<Action> ActionRunner::takeSlot(Entry& entry, size_t index) {
    Ptr<Action> action = std::move(entry.slots[index].action);
    entry.slots[index].action = nullptr;
    needsCompaction_ = true;
    if (--entry.live == 0) {
        entry.dead = true;
        // With the mapping gone, a later add() for this target builds a new entry at the back of
        // order_ instead of reviving the dead one.
        byTarget_.erase(entry.target);
    }
    return action;
}

void ActionRunner::end(Action& action) {
    if (action.isStarted()) {
        action.stop();
    } else {
        // Never stepped: nothing to undo, just unbind.
        action.target_ = nullptr;
        action.stopped_ = true;
    }
}

void ActionRunner::remove(Action* action) {
    if (!action || !action->target_) return;
    Entry* entry = find(action->target_);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action.get() == action) {
            // The slot is emptied before the action ends, so code run by stop() no longer finds it
            // through tagged() or count().
            Ptr<Action> taken = takeSlot(*entry, i);
            end(*taken);
            break;
        }
    }
    compactSoon();
}

void ActionRunner::removeAllFor(const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Bounded by the count at the start: actions that stop() runs on the target stay.
    const size_t n = entry->slots.size();
    for (size_t i = 0; i < n && !entry->dead; ++i) {
        if (!entry->slots[i].action) continue;
        Ptr<Action> taken = takeSlot(*entry, i);
        end(*taken);
    }
    compactSoon();
}

void ActionRunner::removeTagged(const Node* target, int tag, bool all) {
    if (tag == Action::kNoTag) return;
    Entry* entry = find(target);
    if (!entry) return;
    const size_t n = entry->slots.size();
    for (size_t i = 0; i < n && !entry->dead; ++i) {
        Action* a = entry->slots[i].action.get();
        if (!a || a->tag() != tag) continue;
        Ptr<Action> taken = takeSlot(*entry, i);
        end(*taken);
        if (!all) break;
    }
    compactSoon();
}

void ActionRunner::dropAllFor(const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // All slots are emptied before an action is touched, and the references are released only when
    // this list goes out of scope, after the compaction.
    std::vector<Ptr<Action>> dropped;
    for (size_t i = 0; i < entry->slots.size() && !entry->dead; ++i) {
        if (entry->slots[i].action) dropped.push_back(takeSlot(*entry, i));
    }
    for (auto& a : dropped) {
        // The target is being destroyed: unbind without calling into it.
        a->target_ = nullptr;
        a->started_ = false;
        a->stopped_ = true;
    }
    compactSoon();
}

// Gives the earliest match in run order, as a plain pointer that the caller does not own.
Action* ActionRunner::tagged(const Node* target, int tag) const {
    if (tag == Action::kNoTag) return nullptr;
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const Slot& s : entry->slots) {
        if (s.action && s.action->tag() == tag) return s.action.get();
    }
    return nullptr;
}

size_t ActionRunner::count(const Node* target) const {
    Entry* entry = find(target);
    return entry ? entry->live : 0;
}

size_t ActionRunner::count(const Node* target, int tag) const {
    if (tag == Action::kNoTag) return 0;
    Entry* entry = find(target);
    if (!entry) return 0;
    size_t n = 0;
    for (const Slot& s : entry->slots)
        n += (s.action && s.action->tag() == tag) ? 1 : 0;
    return n;
}

// Pausing a target without a live entry records nothing, which is why add() takes the paused state
// for a new entry.
void ActionRunner::pause(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionRunner::resume(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionRunner::isPaused(const Node* target) const {
    Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionRunner::step(double dt) {
    // A nested call from inside an action returns at once, so one pass never advances the same
    // action twice.
    if (stepping_) return;
    stepping_ = true;
    ++pass_;
    // Entries and slots are only marked during the pass (never erased), so indices stay valid;
    // what is added during the pass carries this pass's number and waits for the next frame.
    const size_t targets = order_.size();
    // Entries appended during the pass lie beyond this count. They are heap objects, so the entry
    // pointer survives a reallocation of order_.
    for (size_t i = 0; i < targets; ++i) {
        Entry* entry = order_[i].get();
        if (entry->dead || entry->paused) continue;
        // An action may drop the last other reference to its node; this one keeps the node alive
        // until its slots are done.
        Ptr<Node> holdTarget(entry->target);
        for (size_t j = 0; j < entry->slots.size(); ++j) {
            if (entry->dead || entry->paused) break;
            if (!entry->slots[j].action || entry->slots[j].addedPass == pass_) continue;
            // A counted copy rather than a reference into the slot: add() may reallocate the
            // vector, and a removal may empty the slot while the action is still executing.
            Ptr<Action> action = entry->slots[j].action;
            if (!action->isStarted()) action->start(entry->target);
            // start() may stop it (or remove the target); then it is no longer in its slot.
            if (entry->slots[j].action != action) continue;
            action->step(dt);
            // The step may have removed this action or cleared the runner. Ending it only while
            // the slot still holds it avoids a second stop().
            if (j < entry->slots.size() && entry->slots[j].action == action && action->isDone()) {
                Ptr<Action> taken = takeSlot(*entry, j);
                taken->stop();
            }
        }
    }
    // The flag must drop first, since compact() returns early while it is set.
    stepping_ = false;
    compact();
}

void ActionRunner::compactSoon() {
    if (stepping_) return;
    // Compacting after every removal would make removing many targets at once quadratic: compact
    // once the removals since the last compaction are a fair share of the entries (and after every
    // step). Emptied slots and dead entries are skipped until then.
    if (++removalsSinceCompaction_ * 2 >= order_.size() + 16) compact();
}

void ActionRunner::compact() {
    if (!needsCompaction_ || stepping_) return;
    needsCompaction_ = false;
    removalsSinceCompaction_ = 0;
    for (auto& entry : order_) {
        if (entry->dead) continue;
        auto& slots = entry->slots;
        // Removing the empty slots keeps the others in run order.
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }),
                    slots.end());
    }
    order_.erase(std::remove_if(order_.begin(), order_.end(), [](const auto& e) { return e->dead; }),
                 order_.end());
}

void ActionRunner::clear() {
    // Actions are moved out and unbound without stop(), and released only after the entries and
    // the map no longer refer to them.
    std::vector<Ptr<Action>> all;
    for (auto& entry : order_) {
        for (auto& s : entry->slots) {
            if (s.action) all.push_back(std::move(s.action));
        }
        entry->slots.clear();
        entry->live = 0;
        entry->dead = true;
    }
    byTarget_.clear();
    needsCompaction_ = true;
    for (auto& a : all) {
        a->target_ = nullptr;
        a->started_ = false;
        a->stopped_ = true;
    }
    all.clear();
    // When clear() is called during a step this does nothing, and the dead entries stay until the
    // step ends.
    compact();
}

size_t ActionRunner::totalCount() const {
    size_t n = 0;
    for (const auto& entry : order_)
        n += entry->dead ? 0 : entry->live;
    return n;
}

size_t ActionRunner::activeFiniteCount() const {
    size_t n = 0;
    for (const auto& entry : order_) {
        if (entry->dead || entry->paused) continue;
        for (const Slot& s : entry->slots)
            n += (s.action && s.action->isFinite()) ? 1 : 0;
    }
    return n;
}

std::vector<std::string> ActionRunner::describeActiveFinite() const {
    std::vector<std::string> lines;
    for (const auto& entry : order_) {
        if (entry->dead || entry->paused) continue;
        for (const Slot& s : entry->slots) {
            if (!s.action || !s.action->isFinite()) continue;
            char buf[200];
            // A long node name is cut off at the buffer size rather than overflowing it.
            std::snprintf(buf, sizeof buf, "action (tag %d, %.3f of %.3f s) on node '%s' (tag %d)",
                          s.action->tag(), s.action->elapsed(), s.action->duration(),
                          entry->target->name().c_str(), entry->target->tag());
            lines.emplace_back(buf);
        }
    }
    return lines;
}

}  // namespace engine
