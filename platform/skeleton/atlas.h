// AtlasFile: the texture atlas of a skeleton — page images and the named regions packed on them.
//
//   skeleton::AtlasFile::Ptr atlas = skeleton::AtlasFile::load("EFFECT/hero.atlas",
//                                                              skeleton::defaultTextureLoader());
//   if (!atlas) return;                                  // missing file, or no page in it
//   const skeleton::AtlasRegion* arm = atlas->findRegion("arm");
//
// The text format: pages separated by blank lines. A page starts with its image file name (relative to
// the atlas file), followed by "key: value" lines ("size: w, h", "format", "filter: min, mag",
// "repeat", "pma"); then its regions, each a name line followed by field lines ("rotate: true | false
// | degrees", "xy: x, y", "size: w, h", "bounds: x, y, w, h", "orig: w, h", "offset: x, y",
// "offsets: x, y, w, h", "index: n"). Unknown keys are skipped; numbers that do not read take 0.
//
// Page textures load at once through the loader; an image that does not load gives a 1 x 1 white
// placeholder and one log line, so the atlas stays usable.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/counted.h"
#include "engine/media/texture.h"

namespace skeleton {

// Where page images come from.
class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    // The texture of a page image (the caller retains it), or null when it cannot be loaded.
    virtual engine::Texture* load(const std::string& path) = 0;
    // Forgets a page texture the loader cached.
    virtual void unload(engine::Texture* texture) {}
};

// Loads page images into the current texture store (engine::TextureStore::current()).
class StoreTextureLoader : public TextureLoader {
public:
    engine::Texture* load(const std::string& path) override;
    void unload(engine::Texture* texture) override;
};

// The loader every atlas of the game uses, made on first use and kept for the process.
StoreTextureLoader& defaultTextureLoader();

struct AtlasPage {
    std::string name;  // the image file name as written
    std::string path;  // resolved against the atlas file's folder
    int width = 0;     // from "size", else the texture's
    int height = 0;
    std::string format;
    std::string minFilter;
    std::string magFilter;
    std::string repeat;
    bool premultiplied = false;
    engine::Ptr<engine::Texture> texture;  // never null once loaded (placeholder for a missing image)
    bool placeholder = false;
};

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into pages()
    // The packed rectangle on the page, in pixels; width and height are the unrotated sizes.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int degrees = 0;  // 0, or the packing turn (90 for "rotate: true")
    // Trim: where the packed picture sits inside the original image.
    float offsetX = 0;
    float offsetY = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    int index = -1;
    // Texture coordinates of the packed rectangle (0 to 1).
    float u = 0;
    float v = 0;
    float u2 = 0;
    float v2 = 0;
    // The page's texture (held by the atlas, or by whoever made the region).
    engine::Texture* texture = nullptr;

    bool rotated() const { return degrees == 90 || degrees == 270; }
};

class AtlasFile {
public:
    using Ptr = std::unique_ptr<AtlasFile>;

    // Null (logged) for a missing or empty file, or text with no page.
    static Ptr load(const std::string& path, TextureLoader& loader);
    // The same over text already read; page images resolve against `folder` ("" for the search paths).
    static Ptr parse(std::string_view text, const std::string& folder, TextureLoader& loader);

    const std::string& path() const { return path_; }
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // The first region of that name, or null.
    const AtlasRegion* findRegion(const std::string& name) const;
    // Nearest (aliased) filtering on every page texture when true, linear otherwise.
    void setAliased(bool aliased);
    // Asks the loader to forget every page texture (placeholders were never cached).
    void unloadTextures(TextureLoader& loader);

private:
    std::string path_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace skeleton
