/*
 * Translates texts by using the base language's text as the key. The main file lists the languages
 * with their fonts and gives the base texts, from which each kind gets two maps: base text to
 * index, and index to text in the current language. Switching language refills only the second
 * map, so keys and indexes stay the same throughout. The main file must be loaded first, since the
 * language list and the keys come from it.
 */
#include "orvCore/component/service/MultiLanguageManager.h"

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {

namespace {

using Texts = std::array<std::vector<std::string>, MultiLanguageManager::kKindCount>;

// The kind tables of a stream: u8 kind count, then per kind its id, a count and the texts. False when
// the data ends early or names a kind outside 0..3.
bool readKindTables(InputStream& stream, Texts& out) {
    // Both loops also watch the stream's failure flag, so a large count in a cut-off file does not
    // keep them running.
    const int kinds = stream.ReadUInt8();
    for (int k = 0; k < kinds && !stream.failed(); ++k) {
        const int kind = stream.ReadUInt8();
        const int count = stream.ReadJUInt16();
        if (kind >= MultiLanguageManager::kKindCount) return false;
        std::vector<std::string>& texts = out[static_cast<size_t>(kind)];
        // If a kind appears twice, the later table replaces the earlier one; a kind that does not
        // appear keeps its empty list.
        texts.clear();
        for (int i = 0; i < count && !stream.failed(); ++i)
            texts.push_back(stream.ReadStringUTF8());
    }
    return !stream.failed();
}

}  // namespace

// Goes from key to index to text. With base texts "Start", "Quit" and current texts "Los", "Ende",
// the key "Quit" has index 1 and gives "Ende". When nothing is found the key itself is returned,
// so the caller still has a text to show.
std::string MultiLanguageManager::getString(const std::string& key, InterpretDataType kind,
                                            bool searchOtherKinds) const {
    if (loadedTexts_ == 0) return key;
    const auto lookup = [&](int k, std::string& out) {
        if (k < 0 || k >= kKindCount) return false;
        const KindTable& table = tables_[static_cast<size_t>(k)];
        const auto index = table.textToIndex.find(key);
        if (index == table.textToIndex.end()) return false;
        const auto text = table.indexToText.find(index->second);
        // An empty translation counts as missing, which lets the search go on to other kinds or
        // fall back to the key.
        if (text == table.indexToText.end() || text->second.empty()) return false;
        out = text->second;
        return true;
    };
    std::string found;
    if (lookup(kind, found)) return found;
    if (searchOtherKinds) {
        // Kinds are tried in rising number, so the lowest one that has a text wins; the kind
        // already tried is left out.
        for (int k = 0; k < kKindCount; ++k) {
            if (k != kind && lookup(k, found)) return found;
        }
    }
    return key;
}

// Fonts correspond by their position in each language's list. With base fonts a.ttf, b.ttf and the
// current list holding only c.ttf, a.ttf becomes c.ttf while b.ttf stays as it is.
std::string MultiLanguageManager::getCurrentLanguageFontPath(const std::string& name) const {
    const auto base = fonts_.find(baseTag_);
    const auto current = fonts_.find(currentTag_);
    if (base == fonts_.end() || current == fonts_.end()) return name;
    for (size_t i = 0; i < base->second.size(); ++i) {
        if (base->second[i] != name) continue;
        if (i < current->second.size() && !current->second[i].empty()) return current->second[i];
        return name;
    }
    return name;
}

bool MultiLanguageManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    if (stream.invalid()) {
        engine::log::warn("LoadFile :%s Failed!", path.c_str());
        return false;
    }
    return initWithStream(stream, path);
}

// Everything is read into local variables first and the members are assigned only after the whole
// stream has proved readable, so a malformed file leaves the loaded languages as they were.
bool MultiLanguageManager::initWithStream(InputStream& stream, const std::string& path) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> fonts;
    const int languages = stream.ReadJUInt16();
    for (int l = 0; l < languages && !stream.failed(); ++l) {
        std::string tag = stream.ReadStringUTF8();
        std::vector<std::string> names(stream.ReadJUInt16());
        for (std::string& font : names)
            font = stream.ReadStringUTF8();
        // A repeated tag keeps its first place in the order but takes the fonts of its last entry.
        if (fonts.count(tag) == 0) order.push_back(tag);
        fonts[tag] = std::move(names);
    }
    Texts texts;
    // A file without languages is refused too, because front() below needs at least one entry.
    if (!readKindTables(stream, texts) || order.empty()) {
        engine::log::warn("MultiLanguageManager: %s is malformed; no language loaded", path.c_str());
        return false;
    }

    languageOrder_ = std::move(order);
    fonts_ = std::move(fonts);
    // The first language listed is the base, and its texts serve as the keys.
    baseTag_ = currentTag_ = languageOrder_.front();
    loadedTexts_ = 0;
    for (int k = 0; k < kKindCount; ++k) {
        KindTable& table = tables_[static_cast<size_t>(k)];
        table.textToIndex.clear();
        table.indexToText.clear();
        const std::vector<std::string>& list = texts[static_cast<size_t>(k)];
        for (size_t i = 0; i < list.size(); ++i) {
            table.textToIndex.emplace(list[i],
                                      static_cast<int>(i));  // the first of equal texts keeps its index
            table.indexToText[static_cast<int>(i)] = list[i];
        }
        loadedTexts_ += static_cast<int32_t>(list.size());
    }
    return true;
}

bool MultiLanguageManager::initAnotherLanguageDataWithTag(const std::string& tag) {
    // The tag "fr" leads to i18n/fr/data.bin.
    const std::string path = "i18n/" + tag + "/data.bin";
    InputStream stream(path);
    if (stream.invalid()) {
        engine::log::warn("LoadFile :%s Failed!", path.c_str());
        return false;
    }
    return initAnotherLanguageData(stream, tag, path);
}

// The texts must stand in the same order as in the main file, because only their position ties
// them to a key. The tag is not checked against the known languages here; changeLanguageByTag does
// that before it calls.
bool MultiLanguageManager::initAnotherLanguageData(InputStream& stream, const std::string& tag,
                                                   const std::string& path) {
    Texts texts;
    if (!readKindTables(stream, texts)) {
        engine::log::warn("MultiLanguageManager: %s is malformed; language kept", path.c_str());
        return false;
    }
    for (int k = 0; k < kKindCount; ++k) {
        std::map<int, std::string>& byIndex = tables_[static_cast<size_t>(k)].indexToText;
        // Without this a shorter list would leave texts of the previous language at the higher
        // indexes.
        byIndex.clear();
        const std::vector<std::string>& list = texts[static_cast<size_t>(k)];
        for (size_t i = 0; i < list.size(); ++i)
            byIndex[static_cast<int>(i)] = list[i];
    }
    currentTag_ = tag;
    return true;
}

// An unknown tag is refused before anything changes, and the current tag succeeds without reading
// its file again.
bool MultiLanguageManager::changeLanguageByTag(const std::string& tag) {
    if (fonts_.count(tag) == 0) return false;
    if (tag == currentTag_) return true;
    if (tag != baseTag_) return initAnotherLanguageDataWithTag(tag);
    // Back to the base language: its texts are the keys themselves.
    for (KindTable& table : tables_) {
        table.indexToText.clear();
        for (const auto& [text, index] : table.textToIndex)
            table.indexToText[index] = text;
    }
    currentTag_ = baseTag_;
    return true;
}

// Asks about the base texts, so the answer does not change with the current language and says
// nothing about a translation being present.
bool MultiLanguageManager::isStringExists(const std::string& key, InterpretDataType kind) const {
    if (kind < 0 || kind >= kKindCount) return false;
    return tables_[static_cast<size_t>(kind)].textToIndex.count(key) != 0;
}

// Looks up by index in the current language, so the same number can give "Quit" before a switch
// and "Ende" after it. An unknown kind or index gives an empty text.
std::string MultiLanguageManager::getStringBySaveMoment(InterpretDataType kind, int index) const {
    if (kind < 0 || kind >= kKindCount) return {};
    const auto& byIndex = tables_[static_cast<size_t>(kind)].indexToText;
    const auto it = byIndex.find(index);
    return it == byIndex.end() ? std::string() : it->second;
}

// The index is the language's place in the main file; -1 means the current tag is not listed
// there.
int MultiLanguageManager::getCurrentLanguageIndex() const {
    for (size_t i = 0; i < languageOrder_.size(); ++i) {
        if (languageOrder_[i] == currentTag_) return static_cast<int>(i);
    }
    return -1;
}

// Tries the exact tag, then the part before the first "-" or "_", then the base language. With
// "en-US" and "zh-Hans" loaded, "zh-Hant" gives "zh-Hans". Among several candidates the first in
// the file's order wins, and the comparison respects case.
std::string MultiLanguageManager::getExistLanguageTag(const std::string& wanted) const {
    if (fonts_.count(wanted) != 0) return wanted;
    const auto language = [](const std::string& tag) { return tag.substr(0, tag.find_first_of("-_")); };
    for (const std::string& tag : languageOrder_) {
        if (!wanted.empty() && language(tag) == language(wanted)) return tag;
    }
    return baseTag_;
}

}  // namespace cc
