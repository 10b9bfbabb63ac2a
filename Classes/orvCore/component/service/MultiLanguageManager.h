// cc::MultiLanguageManager: translated texts and per-language fonts. Every label, rich text and
// edit box passes its text through getString and every label its font through
// getCurrentLanguageFontPath. While no language data is loaded both hand back what they were given.
//
// Language file (initWithFile), read with cc::InputStream, big-endian:
//   u16 language count; per language: tag (text), u16 font count, that many font names (texts).
//   The first language is the base language.
//   u8 kind count; per kind: u8 kind (0..3), u16 text count, that many texts of the base language
//   (a text's position is its index).
// Language data "i18n/<tag>/data.bin" (initAnotherLanguageDataWithTag):
//   u8 kind count; per kind: u8 kind (0..3), u16 text count, that many texts, by index.
// Texts are a big-endian 16-bit byte count and that many bytes of UTF-8. A truncated file loads
// nothing and leaves the manager as it was.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvCore/component/base/SingletonT.h"

namespace cc {

class InputStream;

class MultiLanguageManager : public SingletonT<MultiLanguageManager> {
    friend class SingletonT<MultiLanguageManager>;

public:
    enum InterpretDataType : int {
        InterpretCommon = 0,
        InterpretUI = 1,  // what every caller passes
        InterpretData = 2,
        InterpretOther = 3,
    };
    static constexpr int kKindCount = 4;

    // The current language's text stored under the key in the table of that kind; when absent and
    // searchOtherKinds is set, the other kinds' tables in turn; the key itself when nothing is
    // found or no language data is loaded.
    std::string getString(const std::string& key, InterpretDataType kind, bool searchOtherKinds) const;
    // The current language's font at the position the name holds in the base language's list;
    // the name itself when the lists lack it or the entry is empty.
    std::string getCurrentLanguageFontPath(const std::string& name) const;

    // Loading side.
    bool initWithFile(const std::string& path);
    bool initAnotherLanguageDataWithTag(const std::string& tag);
    // The same reads over a stream already open; `path` names it in log lines.
    bool initWithStream(InputStream& stream, const std::string& path);
    bool initAnotherLanguageData(InputStream& stream, const std::string& tag, const std::string& path);
    // Switches to a listed language (the base language needs no file). False for an unknown tag
    // or a language whose data does not load.
    bool changeLanguageByTag(const std::string& tag);
    bool isStringExists(const std::string& key, InterpretDataType kind) const;
    // The current language's text at an index of a kind's table; "" when there is none.
    std::string getStringBySaveMoment(InterpretDataType kind, int index) const;
    // The position of the current language in the language list; -1 before loading.
    int getCurrentLanguageIndex() const;
    // The listed tag that serves a wanted one: the tag itself, else one with the same language part
    // (before '-' or '_'), else the base language's tag.
    std::string getExistLanguageTag(const std::string& wanted) const;

    const std::string& currentLanguageTag() const { return currentTag_; }
    const std::string& baseLanguageTag() const { return baseTag_; }
    int32_t loadedTextCount() const { return loadedTexts_; }

private:
    MultiLanguageManager() = default;

    struct KindTable {
        std::unordered_map<std::string, int> textToIndex;  // base language text -> index
        std::map<int, std::string> indexToText;            // current language, by index
    };

    std::string currentTag_;
    std::string baseTag_;
    std::vector<std::string> languageOrder_;
    std::map<std::string, std::vector<std::string>> fonts_;  // tag -> font names
    std::array<KindTable, kKindCount> tables_;
    int32_t loadedTexts_ = 0;
};

}  // namespace cc
