/*
 * Gives a context its own texture store, frame store and text metrics, and ties render-target
 * saves to its frame loop. Creating the service makes its stores current and remembers the earlier
 * ones; destroying it puts them back, so nested contexts must end in the reverse order of their
 * creation.
 */
#include "engine/view/media_services.h"

#include "engine/media/sheet_frame.h"
#include "engine/media/text_metrics.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/render_target.h"
#include "engine/view/context.h"

namespace engine {
namespace {

class MediaServices : public ContextService {
public:
    MediaServices() {
        previousTextures_ = TextureStore::setCurrent(&textures_);
        previousFrames_ = SheetFrameStore::setCurrent(&frames_);
        previousMetrics_ = TextMetrics::setCurrent(&metrics_);
    }
    // The stores are emptied while they are still the current ones; the members themselves are
    // destroyed only after this body.
    ~MediaServices() override {
        RenderTarget::dropPendingSaves();
        // Frames hold textures: empty the frame store first.
        frames_.clear();
        textures_.clear();
        TextMetrics::setCurrent(previousMetrics_);
        SheetFrameStore::setCurrent(previousFrames_);
        TextureStore::setCurrent(previousTextures_);
    }

private:
    TextureStore textures_;
    SheetFrameStore frames_;
    TextMetrics metrics_;
    TextureStore* previousTextures_ = nullptr;
    SheetFrameStore* previousFrames_ = nullptr;
    TextMetrics* previousMetrics_ = nullptr;
};

}  // namespace

void installMediaServices(Context& context) {
    context.add(std::make_unique<MediaServices>());
    // Render-target saves are written after the visit.
    context.loop().addAfterVisit([](double) { RenderTarget::runPendingSaves(); });
    // No waitForActivity is set: the saves finish by running a frame, not by waiting for outside
    // events.
    Context::PendingSource saves;
    saves.name = "render targets";
    saves.describe = [] {
        std::vector<std::string> lines;
        if (size_t n = RenderTarget::pendingSaveCount())
            lines.push_back(std::to_string(n) + " pending save(s)");
        return lines;
    };
    context.addPendingSource(std::move(saves));
}

}  // namespace engine
