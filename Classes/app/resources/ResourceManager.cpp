/*
 * Turns the JSON resource config into one path list per loader kind and later copies those lists
 * into a FrameLoader. The lists are indexed by the kFrameLoaderType value, so their number has to
 * match kFrameLoaderTypeCount. Reading only appends, so a second config adds to the first, and the
 * same file read twice lists its paths twice.
 */
#include "app/resources/ResourceManager.h"

#include "engine/services/files.h"
#include "engine/services/log.h"
#include "orvCore/component/base/RapidJson.h"

namespace {
// The iterative flag makes RapidJSON keep its parse state on its own heap stack instead of
// recursing, so deeply nested text cannot exhaust the call stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;
}

void ResourceManager::loadResourceConfig(const std::string& fileName) {
    lists_.resize(kFrameLoaderTypeCount);
    const std::string text = engine::Files::instance().readText(fileName);
    if (text.empty()) {
        engine::log::warn("ResourceManager: %s is missing or empty; no resources are listed",
                          fileName.c_str());
        return;
    }
    readResourceConfig(text, fileName);
}

bool ResourceManager::readResourceConfig(const std::string& text, const std::string& fileName) {
    lists_.resize(kFrameLoaderTypeCount);
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log::warn("ResourceManager: %s is not a JSON object; no resources are listed",
                          fileName.c_str());
        return false;
    }
    // Members in file order (indexed: the library's iterator comparison is ambiguous in C++20).
    const auto first = document.MemberBegin();
    for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i) {
        const auto& member = first[i];
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& paths = member.value;
        if (!paths.IsArray() || paths.Empty()) {
            if (!paths.IsArray())
                engine::log::warn("ResourceManager: \"%s\" is not a list of paths; skipped", name.c_str());
            continue;
        }
        // This question has to come before frameLoaderKindOf(), which adds the name to the table.
        // For the same reason an unknown name is warned about only the first time it gets here.
        if (!frameLoaderKnowsKind(name))
            engine::log::warn("ResourceManager: \"%s\" is not a resource kind; its paths are only counted",
                              name.c_str());
        std::vector<std::string>& list = lists_[static_cast<size_t>(frameLoaderKindOf(name))];
        size_t skipped = 0;
        for (const rapidjson::Value& path : paths.GetArray()) {
            if (!path.IsString()) {
                ++skipped;
                continue;
            }
            // The explicit length keeps a path whole even if it contains a zero character.
            list.emplace_back(path.GetString(), path.GetStringLength());
        }
        if (skipped)
            engine::log::warn("ResourceManager: %zu entries of \"%s\" are not paths; skipped", skipped,
                              name.c_str());
    }
    return true;
}

void ResourceManager::initFrameLoader(FrameLoader* loader) const {
    if (!loader) return;
    for (int kind = 0; kind < kFrameLoaderTypeCount && static_cast<size_t>(kind) < lists_.size(); ++kind) {
        for (const std::string& path : lists_[static_cast<size_t>(kind)])
            loader->add(path, static_cast<kFrameLoaderType>(kind));
    }
}

const std::vector<std::string>& ResourceManager::getList(int kind) const {
    // Static, so that the reference returned for an invalid kind stays valid after the call.
    static const std::vector<std::string> kEmpty;
    if (kind < 0 || static_cast<size_t>(kind) >= lists_.size()) return kEmpty;
    return lists_[static_cast<size_t>(kind)];
}

size_t ResourceManager::totalCount() const {
    size_t n = 0;
    for (const auto& list : lists_)
        n += list.size();
    return n;
}
