// Reads arbitrary bytes as an atlas and walks what comes out: every region lies on one of the pages
// and every page has a texture.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/counted.h"
#include "engine/services/log.h"
#include "skeleton/atlas.h"

namespace {

// Stands in for image loading, so a run touches no files and needs only the atlas text. It returns
// null for every page, which means the page check below holds only if the parser supplies a
// texture of its own.
class NoImages : public skeleton::TextureLoader {
public:
    engine::Texture* load(const std::string&) override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;
    // Declared first so that it is destroyed last: the atlas and the loader go before the pool
    // releases what it collected during the run.
    engine::ReleasePool::Scope pool;
    NoImages images;
    skeleton::AtlasFile::Ptr atlas = skeleton::AtlasFile::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", images);
    if (!atlas) return 0;
    size_t seen = 0;
    for (const skeleton::AtlasPage& page : atlas->pages()) {
        if (!page.texture) __builtin_trap();
        seen += static_cast<size_t>(page.width);
    }
    for (const skeleton::AtlasRegion& region : atlas->regions()) {
        if (region.page < 0 || static_cast<size_t>(region.page) >= atlas->pages().size()) __builtin_trap();
        // Asks only that the name is found, not that the same region comes back, so regions
        // sharing a name pass.
        if (atlas->findRegion(region.name) == nullptr) __builtin_trap();
        seen += static_cast<size_t>(region.width);
    }
    atlas->setAliased(true);
    atlas->unloadTextures(images);
    // Returning a result that depends on the sum gives the width reads above a use.
    return seen == SIZE_MAX ? 1 : 0;
}
