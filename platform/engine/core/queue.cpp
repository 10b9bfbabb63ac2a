#include "engine/core/queue.h"

#include <utility>

namespace engine {

MainQueue& MainQueue::shared() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(fn));
}

void MainQueue::postFor(std::weak_ptr<void> token, std::function<void()> fn) {
    if (!fn) return;
    post([token = std::move(token), fn = std::move(fn)] {
        if (!token.expired()) fn();
    });
}

size_t MainQueue::drain() {
    // A snapshot: what is posted while these run waits for the next drain.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(items_);
    }
    size_t ran = 0;
    for (auto& fn : batch) {
        fn();
        ++ran;
    }
    return ran;
}

size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

void MainQueue::clear() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(items_);
    }
    // Destroyed outside the lock: a closure's destructor may post.
}

}  // namespace engine
