// cc::WeakNodeRef: a pointer to a node that answers null once the node is destroyed.
//
//   cc::WeakNodeRef<cc::UIBase> form(popUp);
//   if (cc::UIBase* live = form.get()) live->runOutAction();
//
// It holds the node's alive token weakly, so it neither owns nor keeps the node.
#pragma once

#include <memory>

namespace cc {

template <class T>
class WeakNodeRef {
public:
    WeakNodeRef() = default;
    WeakNodeRef(T* node) : node_(node) {
        if (node) alive_ = node->aliveToken();
    }

    T* get() const { return alive_.expired() ? nullptr : node_; }
    explicit operator bool() const { return get() != nullptr; }
    // Whether this refers to that (live) node.
    bool is(const T* node) const { return node && get() == node; }
    void reset() { *this = WeakNodeRef(); }

private:
    T* node_ = nullptr;
    std::weak_ptr<void> alive_;
};

}  // namespace cc
