/*
 * Builds atlas page descriptions in memory and writes skeletons, atlases and companions as text
 * below the resource root of a TempRoots. The writers pass on the path that writeResource answers,
 * so an empty string means failure throughout.
 */
#include "testing/skeleton_files.h"

#include "media_writer.h"

namespace engine::test {

skeleton_writer::AtlasPage atlasPage(const std::string& file, const std::vector<std::string>& regions,
                                     int side) {
    skeleton_writer::AtlasPage page;
    page.file = file;
    // Three names with side 16 give a page of 48 x 16 with regions at x 0, 16 and 32. Without
    // names the page is still one side wide.
    page.width = side * static_cast<int>(regions.empty() ? 1 : regions.size());
    page.height = side;
    int x = 0;
    for (const std::string& name : regions) {
        skeleton_writer::AtlasRegion region;
        region.name = name;
        region.x = x;
        region.width = side;
        region.height = side;
        page.regions.push_back(region);
        x += side;
    }
    return page;
}

std::string writeSkeleton(const TempRoots& roots, const std::string& name,
                          const skeleton_writer::SkeletonJson& json) {
    return roots.writeResource(name, json.text());
}

std::string writeAtlas(const TempRoots& roots, const std::string& name,
                       const std::vector<skeleton_writer::AtlasPage>& pages, bool writeImages) {
    if (writeImages) {
        const size_t slash = name.find_last_of('/');
        // Keeps the slash: "EFFECT/hero.atlas" gives "EFFECT/", and a name without a folder gives
        // "".
        const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
        for (const skeleton_writer::AtlasPage& page : pages) {
            const auto png = media_writer::solidPng(page.width > 0 ? page.width : 1,
                                                    page.height > 0 ? page.height : 1, 0x8080FFFFu);
            // The first failed image ends the call before the atlas text is written; images
            // already written stay.
            if (roots.writeResource(folder + page.file, png).empty()) return {};
        }
    }
    return roots.writeResource(name, skeleton_writer::atlasText(pages));
}

std::string writeCompanion(const TempRoots& roots, const std::string& name,
                           const std::vector<skeleton_writer::Action>& actions) {
    return roots.writeResource(name, skeleton_writer::companionFile(actions));
}

}  // namespace engine::test
