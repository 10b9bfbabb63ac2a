#include "app/resources/LoadResourceProcessor.h"

#include "app/resources/FrameLoader.h"
#include "app/resources/ResourceManager.h"
#include "engine/core/node.h"
#include "engine/services/log.h"

LoadResourceProcessor* LoadResourceProcessor::create() {
    return new LoadResourceProcessor();
}

void LoadResourceProcessor::setOwner(const engine::Node* owner) {
    hasOwner_ = owner != nullptr;
    owner_ = owner ? owner->aliveToken() : std::weak_ptr<void>();
}

void LoadResourceProcessor::start(float interval) {
    if (started_) {
        engine::log::warn("LoadResourceProcessor: already started");
        return;
    }
    started_ = true;
    FrameLoader* loader = FrameLoader::create();
    ResourceManager::getInstance()->initFrameLoader(loader);
    // The loader's completion callback is the processor's one owner: the processor goes when that
    // callback has run, or with the loader should the loader be dropped before completing.
    std::shared_ptr<LoadResourceProcessor> self(this, [](LoadResourceProcessor* p) { delete p; });
    LoadResourceProcessor* processor = this;
    loader->setLoadProgressCallback([processor, loader] { processor->onProgress(*loader); });
    loader->setLoadCompletedCallback([self = std::move(self)]() mutable {
        std::shared_ptr<LoadResourceProcessor> last = std::move(self);
        last->onCompleted();
    });
    // Last: with nothing queued the loader completes in here, and this processor is gone.
    loader->load(interval);
}

void LoadResourceProcessor::onProgress(const FrameLoader& loader) {
    if (!progress_ || ownerGone()) return;
    const float percent =
        static_cast<float>(loader.getPosition()) * 100.0f / static_cast<float>(loader.getCount());
    progress_(percent);
}

void LoadResourceProcessor::onCompleted() {
    if (completed_ && !ownerGone()) completed_();
}
