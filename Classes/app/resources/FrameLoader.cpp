/*
 * Feeds queued resources into the engine's and framework's caches, one per scheduler tick, picking
 * the cache by resource kind. Control runs from load() through the scheduled tick to
 * onLoaderCompleted(), which deletes the loader. In between, a TimerOwner held by the scheduled
 * lambda owns it, so a dropped timer frees it too. Callbacks have to be set before load(), which
 * can already finish and destroy the loader.
 */
#include "app/resources/FrameLoader.h"

#include <map>

#include "engine/core/scheduler.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/services/log.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/particle/ParticleDataManager.h"

namespace {

// The kind-name table: the twelve kind names, and any name looked up since.
std::map<std::string, int>& kindTable() {
    static std::map<std::string, int> table = {
        {"json", FRAME_LOADER_JSON}, {"plist", FRAME_LOADER_PLIST},       {"xml", FRAME_LOADER_XML},
        {"zip", FRAME_LOADER_ZIP},   {"music", FRAME_LOADER_MUSIC},       {"sound", FRAME_LOADER_SOUND},
        {"sfx", FRAME_LOADER_SFX},   {"png", FRAME_LOADER_PNG},           {"jpg", FRAME_LOADER_JPG},
        {"pvr", FRAME_LOADER_PVR},   {"skeleton", FRAME_LOADER_SKELETON}, {"texture", FRAME_LOADER_TEXTURE},
    };
    return table;
}

}  // namespace

kFrameLoaderType frameLoaderKindOf(const std::string& name) {
    // try_emplace leaves a known name's kind alone and inserts only a missing one. After that
    // insertion frameLoaderKnowsKind() is true for the name, so a caller that wants to detect
    // unknown names has to ask first.
    auto [it, added] = kindTable().try_emplace(name, FRAME_LOADER_JSON);
    return static_cast<kFrameLoaderType>(it->second);
}

bool frameLoaderKnowsKind(const std::string& name) {
    return kindTable().count(name) != 0;
}

// Owned by the scheduled tick. While `loader` is set the tick may still run; if the tick is dropped
// before the loader completes, the loader is destroyed with it.
struct FrameLoader::TimerOwner {
    FrameLoader* loader = nullptr;
    explicit TimerOwner(FrameLoader* l) : loader(l) {}
    // Runs when the last copy of the scheduled lambda goes. After a normal completion `loader` is
    // null and nothing happens; otherwise the loader is deleted and its completion callback stays
    // uncalled.
    ~TimerOwner() {
        if (!loader) return;
        engine::log::info("FrameLoader: dropped after %d of %zu resources", loader->position_,
                          loader->queue_.size());
        delete loader;
    }
    TimerOwner(const TimerOwner&) = delete;
    TimerOwner& operator=(const TimerOwner&) = delete;
};

FrameLoader* FrameLoader::create() {
    return new FrameLoader();
}

void FrameLoader::add(const std::string& path, kFrameLoaderType type) {
    queue_.push_back(Resource{path, type});
}

void FrameLoader::load(float interval) {
    if (queue_.empty()) {
        onLoaderCompleted();
        return;  // destroyed
    }
    if (started_) return;
    scheduler_ = engine::Scheduler::current();
    if (!scheduler_) {
        engine::log::error("FrameLoader: no scheduler; %zu resources are not loaded", queue_.size());
        onLoaderCompleted();
        return;  // destroyed
    }
    started_ = true;
    position_ = 0;
    auto owner = std::make_shared<TimerOwner>(this);
    // The loader keeps only a weak reference. A shared one would keep the owner alive from inside
    // the object it has to delete, and a dropped timer would then free neither.
    timerOwner_ = owner;
    // A negative interval is passed on as 0.
    scheduler_->schedule(
        this, kTimerKey,
        [owner](float) {
            if (owner->loader) owner->loader->tick();
        },
        engine::TimerPlan{interval > 0 ? interval : 0, engine::kForever, 0});
    if (startedCallback_) startedCallback_();
}

void FrameLoader::tick() {
    syncLoad();
    ++position_;
    // With three resources the progress callback sees positions 0, 1 and 2, because it runs before
    // the increment; the third tick raises the position to 3 and goes on to completion.
    if (static_cast<size_t>(position_) < queue_.size()) return;
    scheduler_->unschedule(this, kTimerKey);
    onLoaderCompleted();
}

void FrameLoader::syncLoad() {
    if (position_ >= 0 && static_cast<size_t>(position_) < queue_.size()) loadResource(queue_[position_]);
    if (progress_) progress_();
}

void FrameLoader::loadResource(const Resource& resource) {
    const std::string& path = resource.path;
    switch (resource.type) {
        case FRAME_LOADER_PLIST:
            // Only fills the description cache; nothing here uses the answer.
            cc::ParticleDataManager::getInstance()->getParticleValueMapBy(path);
            break;
        case FRAME_LOADER_MUSIC:
            cc::SoundManager::getInstance()->preloadMusic(path);
            break;
        case FRAME_LOADER_SOUND:
            cc::SoundManager::getInstance()->preloadSound(path);
            break;
        case FRAME_LOADER_PNG:
        case FRAME_LOADER_JPG:
            engine::TextureStore::current().load(path);
            break;
        case FRAME_LOADER_SKELETON:
            cc::EditorDataManager::getInstance()->getSpineAnimationDataBy(path, "");
            break;
        case FRAME_LOADER_TEXTURE:
            engine::SheetFrameStore::current().addSheet(path);
            break;
        default:
            break;  // json, xml, zip, sfx, pvr: counted only
    }
}

// Also reached from load() before any timer exists; lock() then gives null and only the callback
// and the delete remain.
void FrameLoader::onLoaderCompleted() {
    // The tick no longer owns the loader: from here it destroys itself.
    if (std::shared_ptr<TimerOwner> owner = timerOwner_.lock()) owner->loader = nullptr;
    if (completed_) completed_();
    delete this;
}
