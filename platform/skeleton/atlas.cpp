/*
 * Turns the text of a texture atlas into pages with loaded textures and regions with ready texture
 * coordinates. load() reads the file and hands its text to parse(), which walks it line by line
 * and sends field lines to readPageField() or readRegionField(), depending on what is open. A
 * page's texture is loaded before its first region opens, since the region's coordinates may need
 * the image's size. A region is finished when the next name line, a blank line or the end of the
 * text closes it. The pages hold the textures; regions only borrow them.
 */
#include "skeleton/atlas.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/media/texture_store.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace skeleton {

// The store is looked up on each call, so the loader keeps no state and follows whichever store is
// current.
engine::Texture* StoreTextureLoader::load(const std::string& path) {
    return engine::TextureStore::current().load(path);
}

void StoreTextureLoader::unload(engine::Texture* texture) {
    engine::TextureStore::current().remove(texture);
}

StoreTextureLoader& defaultTextureLoader() {
    static StoreTextureLoader loader;
    return loader;
}

namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return goes too, so text with CR LF line ends reads the same as text with LF
    // alone.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The comma-separated values of a field, trimmed.
std::vector<std::string_view> values(std::string_view text) {
    std::vector<std::string_view> out;
    while (true) {
        const size_t comma = text.find(',');
        // Without a comma, substr takes the rest, so even an empty text gives one (empty) value: "
        // 10, 20" gives "10" and "20", "" gives "".
        out.push_back(trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

// A decimal integer clamped to the int range; 0 when the text holds none.
int toInt(std::string_view text) {
    // strtoll needs a terminating null, which a view into the middle of the text does not have.
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return 0;
    // strtoll itself stops at the limits of long long, so longer numbers end up clamped here as
    // well: "99999999999" gives INT_MAX. Text after the digits is ignored, so "12.7" gives 12.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A missing value reads as 0, just like an unreadable one: "size: 64" gives 64 and 0.
int valueAt(const std::vector<std::string_view>& v, size_t i) {
    return i < v.size() ? toInt(v[i]) : 0;
}

int nonNegative(int v) {
    return v < 0 ? 0 : v;
}

bool isTrue(std::string_view text) {
    return text == "true";
}

void readPageField(AtlasPage& page, std::string_view key, const std::vector<std::string_view>& v) {
    if (key == "size") {
        page.width = nonNegative(valueAt(v, 0));
        page.height = nonNegative(valueAt(v, 1));
    } else if (key == "format") {
        page.format = std::string(v.empty() ? std::string_view() : v[0]);
    } else if (key == "filter") {
        page.minFilter = std::string(v.empty() ? std::string_view() : v[0]);
        // With a single value, magnification takes the same filter as minification; minFilter must
        // therefore be set first.
        page.magFilter = std::string(v.size() > 1 ? v[1] : page.minFilter);
    } else if (key == "repeat") {
        page.repeat = std::string(v.empty() ? std::string_view() : v[0]);
    } else if (key == "pma") {
        page.premultiplied = !v.empty() && isTrue(v[0]);
    }
}

// Fields are applied in file order and the last one wins: "bounds" writes the same members as "xy"
// and "size", and "offsets" the same as "offset" and "orig".
void readRegionField(AtlasRegion& region, std::string_view key, const std::vector<std::string_view>& v) {
    if (key == "rotate") {
        const std::string_view first = v.empty() ? std::string_view() : v[0];
        if (first == "true") {
            region.degrees = 90;
        } else if (first == "false") {
            region.degrees = 0;
        } else {
            // Brings the turn into 0 to 359. The remainder keeps the sign, so -90 stays -90 and
            // becomes 270, while 450 becomes 90; text without a number gives 0.
            const int degrees = toInt(first) % 360;
            region.degrees = degrees < 0 ? degrees + 360 : degrees;
        }
    } else if (key == "xy") {
        region.x = nonNegative(valueAt(v, 0));
        region.y = nonNegative(valueAt(v, 1));
    } else if (key == "size") {
        region.width = nonNegative(valueAt(v, 0));
        region.height = nonNegative(valueAt(v, 1));
    } else if (key == "bounds") {
        region.x = nonNegative(valueAt(v, 0));
        region.y = nonNegative(valueAt(v, 1));
        region.width = nonNegative(valueAt(v, 2));
        region.height = nonNegative(valueAt(v, 3));
    } else if (key == "orig") {
        region.originalWidth = nonNegative(valueAt(v, 0));
        region.originalHeight = nonNegative(valueAt(v, 1));
    } else if (key == "offset") {
        // Unlike positions and sizes, trim offsets may be negative, so they are not clamped.
        region.offsetX = static_cast<float>(valueAt(v, 0));
        region.offsetY = static_cast<float>(valueAt(v, 1));
    } else if (key == "offsets") {
        region.offsetX = static_cast<float>(valueAt(v, 0));
        region.offsetY = static_cast<float>(valueAt(v, 1));
        region.originalWidth = nonNegative(valueAt(v, 2));
        region.originalHeight = nonNegative(valueAt(v, 3));
    } else if (key == "index") {
        region.index = valueAt(v, 0);
    }
}

// Leaves the page with a texture and its size settled; finishRegion() divides by that size, so
// this has to run first.
void loadTexture(AtlasPage& page, TextureLoader& loader) {
    page.texture = loader.load(page.path);
    if (!page.texture) {
        engine::log::tagged("engine", engine::log::Level::Warn,
                            "skeleton atlas: page \"%s\" has no image; a placeholder stands in",
                            page.path.c_str());
        page.texture = engine::Texture::withRgba({255, 255, 255, 255}, 1, 1, true);
        // Marks the texture as not coming from the loader, so that unloadTextures() passes over
        // it.
        page.placeholder = true;
    }
    // One missing side is enough to take both from the texture. A placeholder whose page gives no
    // size therefore makes a 1 x 1 page, while a declared size is kept.
    if (page.width <= 0 || page.height <= 0) {
        page.width = page.texture->pixelsWide();
        page.height = page.texture->pixelsHigh();
    }
}

void finishRegion(AtlasRegion& region, const AtlasPage& page) {
    // Without an original size the picture counts as untrimmed.
    if (region.originalWidth == 0 && region.originalHeight == 0) {
        region.originalWidth = region.width;
        region.originalHeight = region.height;
    }
    // Guards the divisions below against a page whose texture reports no size.
    const double w = page.width > 0 ? page.width : 1;
    const double h = page.height > 0 ? page.height : 1;
    // A turned region occupies its height across and its width down the page.
    const int across = region.rotated() ? region.height : region.width;
    const int down = region.rotated() ? region.width : region.height;
    // A region at (10, 20), 30 wide and 50 high, turned by 90 on a 100 x 200 page is 50 across and
    // 30 down: u 0.1, v 0.1, u2 0.6, v2 0.25.
    region.u = static_cast<float>(region.x / w);
    region.v = static_cast<float>(region.y / h);
    // The sum is made in double because two values near INT_MAX would overflow an int.
    region.u2 = static_cast<float>((static_cast<double>(region.x) + across) / w);
    region.v2 = static_cast<float>((static_cast<double>(region.y) + down) / h);
}

}  // namespace

AtlasFile::Ptr AtlasFile::load(const std::string& path, TextureLoader& loader) {
    const std::string text = engine::Files::instance().readText(path);
    if (text.empty()) {
        engine::log::tagged("engine", engine::log::Level::Warn, "skeleton atlas: no file \"%s\"",
                            path.c_str());
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    // Images resolve beside the atlas: "EFFECT/hero.atlas" gives the folder "EFFECT", and a path
    // without a slash gives "".
    Ptr atlas = parse(text, slash == std::string::npos ? std::string() : path.substr(0, slash), loader);
    if (atlas) atlas->path_ = path;
    return atlas;
}

// page and region point at the entries being filled, or are null. A page is added only while page
// is null and closeRegion() runs before a region is added, so no pointer is used after its vector
// has grown.
AtlasFile::Ptr AtlasFile::parse(std::string_view text, const std::string& folder, TextureLoader& loader) {
    auto atlas = std::make_unique<AtlasFile>();
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    bool pageHeader = false;  // between a page's name and its first region

    auto closeRegion = [&] {
        if (region && page) finishRegion(*region, *page);
        region = nullptr;
    };
    auto closePage = [&] {
        closeRegion();
        page = nullptr;
        pageHeader = false;
    };

    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // A last line without a newline consumes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) {
            closePage();
            continue;
        }
        const size_t colon = line.find(':');
        // The colon alone decides: a line with one is a field, a line without one is a name.
        if (colon == std::string_view::npos) {
            if (!page) {
                // Page textures load once the header is read (its size may be needed first).
                atlas->pages_.emplace_back();
                page = &atlas->pages_.back();
                page->name = std::string(line);
                page->path = folder.empty() ? page->name : folder + "/" + page->name;
                pageHeader = true;
                region = nullptr;
            } else {
                closeRegion();
                // The first region ends the page header, so the page's size and texture are
                // settled before any region is finished.
                if (pageHeader) {
                    loadTexture(*page, loader);
                    pageHeader = false;
                }
                atlas->regions_.emplace_back();
                region = &atlas->regions_.back();
                region->name = std::string(line);
                region->page = static_cast<int>(atlas->pages_.size()) - 1;
            }
            continue;
        }
        if (!page) continue;  // a field before any page
        const std::string_view key = trim(line.substr(0, colon));
        const std::vector<std::string_view> fields = values(line.substr(colon + 1));
        if (region) {
            readRegionField(*region, key, fields);
        } else if (pageHeader) {
            readPageField(*page, key, fields);
        }
    }
    closeRegion();
    if (page && pageHeader) loadTexture(*page, loader);
    // Pointers into the vectors were only held while reading; finish any page still without texture.
    for (AtlasPage& p : atlas->pages_) {
        if (!p.texture) loadTexture(p, loader);
    }
    // A plain pointer: the page's reference keeps the texture alive, so a copied region must not
    // outlive the atlas unless its holder retains the texture.
    for (AtlasRegion& r : atlas->regions_)
        r.texture = atlas->pages_[static_cast<size_t>(r.page)].texture.get();
    if (atlas->pages_.empty()) {
        engine::log::tagged("engine", engine::log::Level::Warn, "skeleton atlas: no page");
        return nullptr;
    }
    return atlas;
}

// The pointer leads into the atlas's own list and is good only while the atlas lives.
const AtlasRegion* AtlasFile::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

void AtlasFile::setAliased(bool aliased) {
    for (AtlasPage& page : pages_) {
        if (!page.texture) continue;
        if (aliased) {
            page.texture->setAlias();
        } else {
            page.texture->setAntiAlias();
        }
    }
}

// Only the loader forgets the textures. The pages keep their references, so the regions' pointers
// stay valid.
void AtlasFile::unloadTextures(TextureLoader& loader) {
    for (AtlasPage& page : pages_) {
        if (page.texture && !page.placeholder) loader.unload(page.texture.get());
    }
}

}  // namespace skeleton
