#include "engine/core/counted.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/services/log.h"

namespace engine {
namespace {

std::atomic<long> gLive{0};

// The pool stack. The bottom pool always exists; Scope pushes and pops above it.
std::vector<ReleasePool*>& poolStack() {
    static ReleasePool bottom;
    static std::vector<ReleasePool*> stack{&bottom};
    return stack;
}

}  // namespace

Counted::Counted() {
    gLive.fetch_add(1, std::memory_order_relaxed);
}

Counted::~Counted() {
    gLive.fetch_sub(1, std::memory_order_relaxed);
}

void Counted::retain() {
    ++count_;
}

void Counted::release() {
    if (dying_) {
        --count_;
        return;
    }
    if (count_ <= 0) {
        log::tagged("engine", log::Level::Error, "release of an object whose count is %d", count_);
#ifndef NDEBUG
        std::abort();
#else
        return;
#endif
    }
    if (--count_ == 0) {
        dying_ = true;
        delete this;
    }
}

Counted* Counted::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

long Counted::liveCount() {
    return gLive.load(std::memory_order_relaxed);
}

ReleasePool& ReleasePool::current() {
    return *poolStack().back();
}

ReleasePool& ReleasePool::frame() {
    return *poolStack().front();
}

void ReleasePool::add(Counted* object) {
    if (object) objects_.push_back(object);
}

bool ReleasePool::contains(const Counted* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

void ReleasePool::drain() {
    // Destructors may autorelease more objects into this pool; keep going until it stays empty.
    std::vector<Counted*> batch;
    while (!objects_.empty()) {
        batch.clear();
        batch.swap(objects_);
        for (Counted* object : batch)
            object->release();
    }
    // The pool keeps the room of its largest batch, so a busy frame does not grow it again from
    // nothing.
    batch.clear();
    if (batch.capacity() > objects_.capacity()) objects_.swap(batch);
}

ReleasePool::Scope::Scope() {
    poolStack().push_back(new ReleasePool());
}

ReleasePool::Scope::~Scope() {
    auto& stack = poolStack();
    ReleasePool* pool = stack.back();
    pool->drain();
    stack.pop_back();
    delete pool;
}

}  // namespace engine
