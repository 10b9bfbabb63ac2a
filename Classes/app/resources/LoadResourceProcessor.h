// LoadResourceProcessor: loads the resource lists of ResourceManager one per tick, reporting a
// percentage, for the title screen's progress bar.
//
//   LoadResourceProcessor* processor = LoadResourceProcessor::create();   // owns itself
//   processor->setOwner(coverForm);        // no callbacks once the form is gone
//   processor->setProgressCallback([bar](float percent) { bar->setPercent(percent, false); });
//   processor->setCompletedCallback([form] { form->showStartButton(); });
//   processor->start(0);                   // one resource per frame
//
// With N resources the progress callback gets 0, 100/N, ..., (N-1) x 100/N (position x 100 / N in
// single precision, the position being the resource just loaded); the completion follows the last
// one, in the same tick. With nothing listed it completes inside start(). The processor destroys
// itself right after its completion callback returns (or, without a call, once it is no longer
// needed), so nothing may use it after start().
#pragma once

#include <functional>
#include <memory>

namespace engine {
class Node;
}

class FrameLoader;

class LoadResourceProcessor {
public:
    using CompletedCallback = std::function<void()>;
    using ProgressCallback = std::function<void(float percent)>;

    static LoadResourceProcessor* create();

    void setCompletedCallback(CompletedCallback callback) { completed_ = std::move(callback); }
    void setProgressCallback(ProgressCallback callback) { progress_ = std::move(callback); }
    // The node whose callbacks these are: once it is destroyed, neither callback runs any more (the
    // loading itself goes on, filling the caches for later scenes).
    void setOwner(const engine::Node* owner);

    // Queues the lists into a new FrameLoader and starts it; a second call does nothing.
    void start(float interval);

    LoadResourceProcessor(const LoadResourceProcessor&) = delete;
    LoadResourceProcessor& operator=(const LoadResourceProcessor&) = delete;

private:
    LoadResourceProcessor() = default;
    ~LoadResourceProcessor() = default;

    bool ownerGone() const { return hasOwner_ && owner_.expired(); }
    void onProgress(const FrameLoader& loader);
    void onCompleted();

    CompletedCallback completed_;
    ProgressCallback progress_;
    std::weak_ptr<void> owner_;
    bool hasOwner_ = false;
    bool started_ = false;
};
