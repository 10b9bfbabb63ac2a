// The main-thread function queue. post() is safe from any thread; the frame loop runs a snapshot of
// what was posted so far, first in first out, in phase 4. Posts made while the queue drains wait for
// the next frame. Nothing ever runs inside post().
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class MainQueue {
public:
    static MainQueue& shared();

    void post(std::function<void()> fn);
    // Runs fn only while the token is alive (nodes hand out weak references to their alive token).
    void postFor(std::weak_ptr<void> token, std::function<void()> fn);
    // Runs fn only while `owner` (a node, or anything with aliveToken()) still exists. The token is
    // taken here, so from another thread pass the token itself, taken on the main thread.
    template <class Owner>
    requires requires(const Owner* o) { o->aliveToken(); }
    void postFor(const Owner* owner, std::function<void()> fn) {
        if (owner) postFor(std::weak_ptr<void>(owner->aliveToken()), std::move(fn));
    }

    // Runs the functions posted before this call, in order. Answers how many ran.
    size_t drain();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> items_;
};

}  // namespace engine
