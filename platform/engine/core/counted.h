// Reference-counted objects, the per-frame release pool and two-phase creation.
//
// A Counted starts with a count of 1. autorelease() queues one release for the end of the current
// frame (phase 7 of the frame loop), so `engine::create<T>(...)` hands back an object that lives for
// the frame unless something retains it. Counts are not atomic: main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Counted {
public:
    Counted();
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted();

    void retain();
    // At 0 the object is deleted; going below 0 aborts in debug builds.
    void release();
    Counted* autorelease();
    int useCount() const { return count_; }

    // Debug tally of live Counted objects, for leak checks.
    static long liveCount();

private:
    int count_ = 1;
    bool dying_ = false;  // set once the count reached 0; retain/release pairs in destructors are inert
};

// A token an object owns for its whole life. Weak references to it tell whether the owner still
// exists, also from other threads (MainQueue::postFor). Nodes own one; any class may embed one.
class AliveToken {
public:
    AliveToken() : token_(std::make_shared<char>(0)) {}
    AliveToken(const AliveToken&) : AliveToken() {}  // a copy is a different owner
    // Assignment keeps this owner's own token.
    AliveToken& operator=(const AliveToken&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    std::weak_ptr<void> weak() const { return token_; }

private:
    std::shared_ptr<void> token_;
};

// An intrusive pointer: retains what it holds.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
    ~Ptr() { reset(); }

    Ptr& operator=(const Ptr& o) {  // NOLINT(bugprone-unhandled-self-assignment): copy and swap
        Ptr(o).swap(*this);
        return *this;
    }
    Ptr& operator=(Ptr&& o) noexcept {
        Ptr(std::move(o)).swap(*this);
        return *this;
    }
    Ptr& operator=(T* p) {
        Ptr(p).swap(*this);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// A stack of pools; the frame loop drains the bottom pool in phase 7. Scope pushes a pool for test
// code and drains it when it ends.
class ReleasePool {
public:
    // The top of the stack: where autorelease() puts objects.
    static ReleasePool& current();
    // The bottom pool, drained by the frame loop.
    static ReleasePool& frame();
    void add(Counted* object);
    // Releases everything queued, including objects queued by destructors during the drain.
    void drain();
    size_t size() const { return objects_.size(); }
    // Whether the object is queued here (a debug aid; linear).
    bool contains(const Counted* object) const;

    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    std::vector<Counted*> objects_;
};

// Two-phase creation: new (nothrow), then init(args...). On true the object is autoreleased and
// returned; on false it is deleted and null is returned.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
