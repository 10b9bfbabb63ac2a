// cc::Delegate: an ordered list of callbacks, called together.
//
//   cc::Delegate<void, cc::UIBase*> onExit;
//   onExit += [](cc::UIBase* control) { ... };
//   if (!onExit.empty()) onExit(control);
//
// A call runs every callback in the order added, on a copy of the list taken when the call starts,
// so callbacks added during a call run from the next call on. Callbacks are never removed; an empty
// function is not added. Instances in use: no argument (cc::Delegate<void>), one int and one
// cc::UIBase*.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace cc {

template <class R, class... Args>
class Delegate {
public:
    using Callback = std::function<R(Args...)>;

    Delegate& operator+=(Callback callback) {
        if (callback) callbacks_.push_back(std::move(callback));
        return *this;
    }

    void operator()(Args... args) const {
        if (callbacks_.empty()) return;
        const std::vector<Callback> snapshot = callbacks_;
        for (const Callback& callback : snapshot)
            callback(args...);
    }

    bool empty() const { return callbacks_.empty(); }
    size_t size() const { return callbacks_.size(); }

private:
    std::vector<Callback> callbacks_;
};

}  // namespace cc
