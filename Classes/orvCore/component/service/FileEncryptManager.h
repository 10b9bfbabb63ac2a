// cc::FileEncryptManager: the file-access hook for data files shipped split and masked.
//
// Next to a file P may lie a companion "P.meta" naming two piece files; P's content is piece 1
// (its first bytes masked by exclusive-or) followed by piece 2. Once active() has installed
// cc::FileUtilsExtendAndroid, every whole-file read prefers the companion.
//
// Companion layout: mask value (16-bit big-endian; its low byte is the mask), mask length (signed
// byte; 0 or less: nothing masked), then the two piece names as masked texts (big-endian 16-bit
// length, one skipped byte, a mask byte, then the name's bytes each exclusive-or'ed with it).
//
// A piece may have a companion of its own, up to kMaxNesting companions deep. A read fails (empty
// result, one log line) when a piece is missing, a piece name is absolute or contains "..", the
// companions form a cycle or nest too deeply, or the companion is malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvCore/component/base/SingletonT.h"

namespace cc {

struct CompanionRecord {
    int16_t maskValue = 0;
    int8_t maskLength = 0;
    std::string piece1;
    std::string piece2;
};

class FileEncryptManager : public SingletonT<FileEncryptManager> {
    friend class SingletonT<FileEncryptManager>;

public:
    static constexpr int kMaxNesting = 4;
    static constexpr const char* kCompanionSuffix = ".meta";

    // Installs the hook once; later calls do nothing, whether or not the first succeeded.
    void active();
    bool isActive() const { return active_; }

    // The file described by a companion (its own path, ".meta" included); empty on failure.
    std::string getUnencryptString(const std::string& companionPath);
    std::vector<uint8_t> getUnencryptData(const std::string& companionPath);

    // The fields of a companion's bytes; nothing when they are truncated or malformed.
    static std::optional<CompanionRecord> parseCompanion(const std::vector<uint8_t>& bytes);
    // Whether a piece name may be read: relative, non-empty, no ".." component.
    static bool isSafePieceName(const std::string& name);

private:
    FileEncryptManager() = default;

    std::optional<std::vector<uint8_t>> assemble(const std::string& companionPath);
    std::optional<std::vector<uint8_t>> readPiece(const std::string& name);

    bool active_ = false;
    // Resolved paths of the companions being assembled, outermost first.
    std::vector<std::string> chain_;
};

}  // namespace cc
