// TextureStore: the texture cache, by key (a file's resolved full path, a URL or any name).
//
//   Texture* t = TextureStore::current().load("img/ball.png");   // decoded once, then cached
//   TextureStore::current().addRaw("/white_4x4", pixels, 4, 4, true);
//
// Keys. load(name) keys a file by its resolved full path (and remembers the name it was asked by);
// get(name) tries the name as a key, then the path it resolves to (or, when it no longer resolves,
// the path it resolved to when loaded). A hit never rereads the file; failures cache nothing.
//
// Each context owns one store (installed while it lives); without a context a process-wide store
// serves.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/counted.h"
#include "engine/media/texture.h"

namespace engine {

class Image;

class TextureStore {
public:
    TextureStore() = default;
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The store of the current context (a process-wide one when there is none).
    static TextureStore& current();
    // Installs a store as the current one (null: back to the process-wide one); answers the previous.
    static TextureStore* setCurrent(TextureStore* store);

    // The texture of an image file, loading and decoding it on a miss; null (logged) when the file is
    // missing or not an image.
    Texture* load(const std::string& name);
    // Adds a decoded image under a key (replacing what the key held); null for a null image or key.
    Texture* add(const Image* image, const std::string& key);
    // Adds a texture made elsewhere under a key.
    Texture* add(Texture* texture, const std::string& key);
    // A texture of raw RGBA8 pixels under a key; null on a size mismatch.
    Texture* addRaw(const std::string& key, std::vector<uint8_t> rgba, int width, int height,
                    bool premultiplied);

    // Null when absent (not logged).
    Texture* get(const std::string& name) const;
    bool contains(const std::string& name) const { return get(name) != nullptr; }
    // The key a stored texture is kept under, or "".
    std::string keyOf(const Texture* texture) const;

    void remove(const std::string& name);
    void remove(Texture* texture);
    // Drops the textures only the store still holds.
    void removeUnused();
    void clear();
    size_t size() const { return byKey_.size(); }
    std::vector<std::string> keys() const;

private:
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, Ptr<Texture>> byKey_;
    // Names load() was asked by -> the key they resolved to.
    std::unordered_map<std::string, std::string> aliases_;
};

}  // namespace engine
