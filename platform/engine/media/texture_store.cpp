/*
 * Caches textures by key and reads image files on a miss. keyFor() turns a name into a key for
 * lookups and removals, and new textures enter through add(Texture*, key), which also writes the
 * key into the texture. Replacing, removing and clearing reset that key, since other holders may
 * keep the texture alive afterwards. aliases_ remembers the names files were loaded by, for when
 * such a name no longer resolves.
 */
#include "engine/media/texture_store.h"

#include <algorithm>

#include "engine/media/image.h"
#include "engine/media/png_info.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine {
namespace {
// Borrowed, not owned: whoever installs a store must put the previous one back before destroying
// it.
TextureStore* gCurrent = nullptr;

// Whether a name may be a file the resource roots hold. URLs and absolute keys outside the roots
// (such as "/white_4x4") are plain keys: asking Files about them would only log a rejection.
bool mayBeFile(const std::string& name) {
    if (name.find("://") != std::string::npos) return false;
    if (name.empty() || name[0] != '/') return true;
    const Files& files = Files::instance();
    auto within = [&](const std::string& root) {
        // The length test comes first so that name[root.size()] exists. The separator test keeps
        // "/data2/a.png" out of the root "/data"; a root that already ends in "/" needs no further
        // separator.
        return !root.empty() && name.size() > root.size() && name.compare(0, root.size(), root) == 0 &&
               (root.back() == '/' || name[root.size()] == '/');
    };
    if (within(files.writableDir())) return true;
    for (const std::string& root : files.searchPaths()) {
        if (within(root)) return true;
    }
    return false;
}

TextureStore& processStore() {
    // Never destroyed: textures may outlive static destruction order.
    static TextureStore* store = new TextureStore();
    return *store;
}
}  // namespace

TextureStore::~TextureStore() {
    clear();
}

TextureStore& TextureStore::current() {
    return gCurrent ? *gCurrent : processStore();
}

TextureStore* TextureStore::setCurrent(TextureStore* store) {
    TextureStore* previous = gCurrent;
    gCurrent = store;
    return previous;
}

std::string TextureStore::keyFor(const std::string& name) const {
    // An exact key wins without asking Files. Otherwise a path that resolves is answered even if
    // nothing is stored under it, and the alias counts only when no path is found. The result ""
    // is a sure miss, as add() refuses empty keys.
    if (byKey_.count(name)) return name;
    std::string path = mayBeFile(name) ? Files::instance().fullPath(name) : std::string();
    if (!path.empty()) return path;
    auto alias = aliases_.find(name);
    return alias == aliases_.end() ? std::string() : alias->second;
}

Texture* TextureStore::get(const std::string& name) const {
    if (name.empty()) return nullptr;
    const std::string key = keyFor(name);
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second.get();
}

Texture* TextureStore::load(const std::string& name) {
    if (name.empty()) {
        log::tagged("engine", log::Level::Warn, "texture store: empty file name");
        return nullptr;
    }
    if (Texture* hit = get(name)) return hit;
    const std::string path = mayBeFile(name) ? Files::instance().fullPath(name) : std::string();
    if (path.empty()) {
        log::tagged("engine", log::Level::Warn, "texture store: no file \"%s\"", name.c_str());
        return nullptr;
    }
    // A well-formed PNG keeps its file and decodes when its pixels are first read; anything else is
    // decoded now, which also says what is wrong with it.
    std::vector<uint8_t> bytes = Files::instance().readBytes(path);
    PngInfo png;
    Texture* texture = nullptr;
    if (readPngInfo(bytes.data(), bytes.size(), png)) {
        texture = add(Texture::withPngFile(std::move(bytes), png), path);
    } else {
        Image* image = Image::fromFileBytes(bytes, path);
        if (!image) {
            log::tagged("engine", log::Level::Warn, "texture store: \"%s\" is not an image", name.c_str());
            return nullptr;
        }
        texture = add(image, path);
    }
    // Recorded only after the texture is stored, so a failed load leaves no alias behind. A name
    // equal to its path is a key already and needs none.
    if (texture && name != path) aliases_[name] = path;
    return texture;
}

Texture* TextureStore::add(const Image* image, const std::string& key) {
    if (!image || key.empty()) {
        log::tagged("engine", log::Level::Warn, "texture store: add without %s",
                    image ? "a key" : "an image");
        return nullptr;
    }
    return add(Texture::withImage(image), key);
}

Texture* TextureStore::add(Texture* texture, const std::string& key) {
    if (!texture || key.empty()) return nullptr;
    auto it = byKey_.find(key);
    // Must run before the assignment below, which drops the store's reference to the old texture
    // and may destroy it. Adding the same texture again under its key skips this.
    if (it != byKey_.end() && it->second.get() != texture) it->second->key_.clear();
    texture->key_ = key;
    byKey_[key] = texture;
    return texture;
}

Texture* TextureStore::addRaw(const std::string& key, std::vector<uint8_t> rgba, int width, int height,
                              bool premultiplied) {
    if (key.empty()) {
        log::tagged("engine", log::Level::Warn, "texture store: raw pixels without a key");
        return nullptr;
    }
    return add(Texture::withRgba(std::move(rgba), width, height, premultiplied), key);
}

std::string TextureStore::keyOf(const Texture* texture) const {
    // Searches by identity through the whole map, so the cost grows with the store. A texture kept
    // under several keys gives whichever is met first.
    for (const auto& [key, t] : byKey_) {
        if (t.get() == texture) return key;
    }
    return {};
}

void TextureStore::remove(const std::string& name) {
    auto it = byKey_.find(keyFor(name));
    if (it == byKey_.end()) return;
    // A copy, because erasing the entry destroys it->first while the alias sweep below still
    // compares with it.
    const std::string key = it->first;
    it->second->key_.clear();
    byKey_.erase(it);
    // Drops each alias of the removed key, however many names led to it. erase() answers the next
    // iterator, so the loop header does not advance.
    for (auto a = aliases_.begin(); a != aliases_.end();)
        a = a->second == key ? aliases_.erase(a) : std::next(a);
}

void TextureStore::remove(Texture* texture) {
    if (!texture) return;
    const std::string key = keyOf(texture);
    if (!key.empty()) remove(key);
}

void TextureStore::removeUnused() {
    std::vector<std::string> unused;
    for (const auto& [key, t] : byKey_) {
        // A count of 1 is the store's own reference. Keys are gathered first because remove()
        // erases from byKey_, which would invalidate the iterator of this loop.
        if (t->useCount() == 1) unused.push_back(key);
    }
    for (const auto& key : unused)
        remove(key);
}

void TextureStore::clear() {
    // Move out first: releasing may run destructors that look at the store.
    auto textures = std::move(byKey_);
    // A moved-from map has unspecified contents, hence the explicit clear. The textures are
    // released when the local map goes out of scope, by which time both members are empty.
    byKey_.clear();
    aliases_.clear();
    for (auto& [key, t] : textures)
        t->key_.clear();
}

std::vector<std::string> TextureStore::keys() const {
    std::vector<std::string> out;
    out.reserve(byKey_.size());
    for (const auto& [key, t] : byKey_)
        out.push_back(key);
    // The map's order is unspecified; sorting makes the list reproducible.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
