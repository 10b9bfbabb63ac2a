// The form manager: refresh broadcasts (named, unnamed and per element).
#include "orvCore/component/ui/UIManager.h"

#include <utility>

#include "engine/core/queue.h"
#include "engine/services/log.h"

namespace cc {
namespace {

// Compares the control blocks and not the pointers, so it still works once the owners have
// expired. It tells an owner from a new object that was created at the same address.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

// Callbacks are stored under the owner's address, together with its alive token. The address alone
// proves nothing once the owner is gone, so delivery checks the token before it calls.
void UIManager::registerUIRefreshFunctionWithName(const std::string& name, UIBase* owner,
                                                  UIRefreshFunc callback) {
    if (!owner || !callback) {
        engine::log::debug("UIManager: refresh callback for %s without owner or function", name.c_str());
        return;
    }
    OwnerCallbacks& owners = namedRefresh_[name];
    // The owner's first callback stays.
    owners.emplace(owner, RefreshEntry{owner->aliveToken(), std::move(callback)});
}

// Calls each callback of the snapshot after checking it against the live table. If A's callback
// removes B, B is still in the snapshot but is not called; an owner registered during the round
// waits for the next one.
void UIManager::deliverNamed(const std::string& name) {
    auto entry = namedRefresh_.find(name);
    if (entry == namedRefresh_.end()) return;
    // A snapshot: callbacks may register, unregister or destroy owners while the name is delivered.
    const std::vector<std::pair<UIBase*, RefreshEntry>> snapshot(entry->second.begin(), entry->second.end());
    for (const auto& [owner, registered] : snapshot) {
        if (registered.alive.expired()) continue;
        // Looked up again in each round, because the previous callback may have erased the name
        // and left an older iterator dangling.
        auto names = namedRefresh_.find(name);
        if (names == namedRefresh_.end()) return;
        auto current = names->second.find(owner);
        if (current == names->second.end() || !sameOwner(current->second.alive, registered.alive)) continue;
        // Copied out of the table, so a callback that unregisters itself does not destroy the
        // function while it is running.
        const UIRefreshFunc callback = current->second.callback;
        callback();
    }
}

void UIManager::callUIRefreshFunctionsWithName(const std::string& name, bool deferred) {
    if (!deferred) {
        deliverNamed(name);
        return;
    }
    // Deferred requests for a name are merged: three calls before the queue runs give one
    // delivery.
    if (!pendingNamed_.insert(name).second) return;
    engine::MainQueue::shared().postFor(alive_.weak(), [this, name] {
        deliverNamed(name);
        // The name stays pending until the delivery is over, so a callback that asks for the same
        // deferred refresh does not queue another round.
        pendingNamed_.erase(name);
    });
}

// Takes the owner out of every name it registered under, and drops names left without owners.
void UIManager::removeUIRefreshByNameFunction(UIBase* owner) {
    for (auto it = namedRefresh_.begin(); it != namedRefresh_.end();) {
        it->second.erase(owner);
        it = it->second.empty() ? namedRefresh_.erase(it) : std::next(it);
    }
}

void UIManager::removeUIRefreshByNameFunction(const std::string& name) {
    namedRefresh_.erase(name);
}

// Owners that have been destroyed but are still in the table are not counted.
size_t UIManager::getUIRefreshFunctionCount(const std::string& name) const {
    auto entry = namedRefresh_.find(name);
    if (entry == namedRefresh_.end()) return 0;
    size_t count = 0;
    for (const auto& [owner, registered] : entry->second)
        count += registered.alive.expired() ? 0 : 1;
    return count;
}

// ---- Unnamed callbacks ----

void UIManager::registerUIRefreshFunction(UIBase* owner, UIRefreshFunc callback) {
    if (!owner || !callback) {
        engine::log::debug("UIManager: refresh callback without owner or function");
        return;
    }
    // The latest callback wins here, whereas the named registration keeps the owner's first.
    unnamedRefresh_[owner] = RefreshEntry{owner->aliveToken(), std::move(callback)};
}

void UIManager::callUIRefreshFunctions(bool deferred) {
    // Shared by the immediate and the deferred path. It follows the same rules as deliverNamed:
    // work from a snapshot, skip expired or replaced owners, and call a copy of the function.
    auto deliver = [this] {
        const std::vector<std::pair<UIBase*, RefreshEntry>> snapshot(unnamedRefresh_.begin(),
                                                                     unnamedRefresh_.end());
        for (const auto& [owner, registered] : snapshot) {
            if (registered.alive.expired()) continue;
            auto current = unnamedRefresh_.find(owner);
            if (current == unnamedRefresh_.end() || !sameOwner(current->second.alive, registered.alive))
                continue;
            const UIRefreshFunc callback = current->second.callback;
            callback();
        }
    };
    if (!deferred) {
        deliver();
        return;
    }
    // One flag is enough, as there is a single unnamed broadcast. It is cleared after the
    // delivery, so requests made by the callbacks are absorbed too.
    if (unnamedPending_) return;
    unnamedPending_ = true;
    engine::MainQueue::shared().postFor(alive_.weak(), [this, deliver] {
        deliver();
        unnamedPending_ = false;
    });
}

void UIManager::removeUIRefreshFunction(UIBase* owner) {
    unnamedRefresh_.erase(owner);
}

// ---- Per-element callbacks ----

void UIManager::registerSpecialUIRefreshFunction(const std::string& formName, const std::string& elementName,
                                                 UIRefreshFunc callback) {
    if (!callback) return;
    // No owner is recorded, so nothing here notices when objects the callback captured are gone;
    // whoever registers it must remove it in time. Registering the same element again replaces its
    // callback.
    specialRefresh_[formName][elementName] = std::move(callback);
}

void UIManager::callSpecialUIRefreshFunctions(const std::string& formName) {
    auto form = specialRefresh_.find(formName);
    if (form == specialRefresh_.end()) return;
    // Callbacks may register or remove elements while the copy is walked. Such changes show from
    // the next call on.
    const std::map<std::string, UIRefreshFunc> snapshot = form->second;
    for (const auto& [element, callback] : snapshot)
        callback();
}

void UIManager::removeSpecialUIRefreshFunction(const std::string& formName, const std::string& elementName) {
    auto form = specialRefresh_.find(formName);
    if (form == specialRefresh_.end()) return;
    form->second.erase(elementName);
    if (form->second.empty()) specialRefresh_.erase(form);
}

void UIManager::removeAllSpecialUIRefreshFunction() {
    specialRefresh_.clear();
}

}  // namespace cc
