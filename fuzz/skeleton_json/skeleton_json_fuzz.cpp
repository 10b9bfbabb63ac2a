// Reads arbitrary bytes as skeleton JSON, against a small atlas and against none, and plays every
// motion of a model that comes out: each on a track, stepped forwards and backwards, applied to a
// pose. No input may crash, read outside what was parsed, or spin without end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/counted.h"
#include "engine/services/log.h"
#include "skeleton/atlas.h"
#include "skeleton/model_reader.h"
#include "skeleton/pose.h"
#include "skeleton/tracks.h"

namespace {

// Page images never load: every page gets the placeholder.
class NoImages : public skeleton::TextureLoader {
public:
    engine::Texture* load(const std::string&) override { return nullptr; }
};

size_t play(const std::shared_ptr<skeleton::SkeletonModel>& model) {
    skeleton::Pose pose(model);
    skeleton::Tracks tracks(model);
    size_t notes = 0;
    tracks.setListener([&](skeleton::TrackItem*, skeleton::Note, const skeleton::EventKey*) { ++notes; });
    int track = 0;
    for (const auto& motion : model->motions) {
        skeleton::TrackItem* item = tracks.set(track % 3, motion.get(), track % 2 == 0);
        tracks.add(track % 3, motion.get(), false, -0.1f);
        if (item && track % 4 == 1) item->timeScale = -1.5f;
        for (float dt : {0.0f, 0.016f, 0.5f, 3.0f}) {
            tracks.update(dt);
            tracks.apply(pose);
            pose.updateWorldTransform();
        }
        ++track;
    }
    for (const auto& skin : model->skins)
        pose.setSkin(skin->name);
    pose.setSlotsToSetupPose();
    tracks.clearAll();
    return notes + pose.drawOrder().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;
    engine::ReleasePool::Scope pool;
    static NoImages images;
    static const skeleton::AtlasFile::Ptr atlas = skeleton::AtlasFile::parse(
        "\npage.png\nsize: 64, 32\nbody\n  xy: 0, 0\n  size: 20, 30\narm\n  bounds: 20, 0, 8, 4\n", "",
        images);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t seen = 0;
    for (const skeleton::AtlasFile* with : {static_cast<const skeleton::AtlasFile*>(atlas.get()),
                                            static_cast<const skeleton::AtlasFile*>(nullptr)}) {
        skeleton::ModelReader reader(with, 0.5f);
        std::shared_ptr<skeleton::SkeletonModel> model = reader.readText(text, "fuzz");
        if (!model) {
            if (reader.error().empty()) __builtin_trap();  // a failure always says why
            continue;
        }
        seen += play(model);
    }
    return seen == SIZE_MAX ? 1 : 0;
}
