/*
 * Rebuilds files that are stored as two pieces described by a companion record. The record names
 * both pieces and tells how many leading bytes of the first are masked; the result is the unmasked
 * first piece followed by the second. A piece may have a companion of its own, so assemble and
 * readPiece call each other, with chain_ holding the companions currently open. A failure at any
 * depth fails the whole file.
 */
#include "orvCore/component/service/FileEncryptManager.h"

#include <algorithm>
#include <memory>

#include "engine/services/files.h"
#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/service/FileUtilsExtendAndroid.h"

namespace cc {

void FileEncryptManager::active() {
    if (active_) return;
    active_ = true;             // never a second attempt, whatever happens below
    engine::Files::instance();  // the engine's default instance exists before it is replaced
    if (!engine::Files::replace(std::make_unique<FileUtilsExtendAndroid>())) {
        engine::log::warn("FileEncryptManager: the file-access hook could not be installed");
    }
}

// The order of the reads is the record's layout. The stream's failure state is checked once, after
// the last read, before the record is handed out.
std::optional<CompanionRecord> FileEncryptManager::parseCompanion(const std::vector<uint8_t>& bytes) {
    InputStream stream(bytes.data(), bytes.size());
    CompanionRecord record;
    record.maskValue = stream.ReadJInt16();
    record.maskLength = stream.ReadInt8();
    record.piece1 = stream.ReadEncryptStringUTF8();
    record.piece2 = stream.ReadEncryptStringUTF8();
    if (stream.failed()) return std::nullopt;
    return record;
}

bool FileEncryptManager::isSafePieceName(const std::string& name) {
    return Tools::isRelativeName(name);
}

// A failure and a file with no content both give an empty string; only the log tells them apart.
std::string FileEncryptManager::getUnencryptString(const std::string& companionPath) {
    const std::optional<std::vector<uint8_t>> bytes = assemble(companionPath);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<uint8_t> FileEncryptManager::getUnencryptData(const std::string& companionPath) {
    std::optional<std::vector<uint8_t>> bytes = assemble(companionPath);
    return bytes ? std::move(*bytes) : std::vector<uint8_t>();
}

std::optional<std::vector<uint8_t>> FileEncryptManager::assemble(const std::string& companionPath) {
    engine::Files& files = engine::Files::instance();
    const std::string resolved = files.fullPath(companionPath);
    if (resolved.empty()) {
        engine::log::warn("FileEncryptManager: companion %s not found", companionPath.c_str());
        return std::nullopt;
    }
    // Only companions still being assembled are in the chain, so two pieces may share a companion
    // one after the other without counting as a loop.
    if (std::find(chain_.begin(), chain_.end(), resolved) != chain_.end()) {
        engine::log::warn("FileEncryptManager: companion %s refers back to itself", companionPath.c_str());
        return std::nullopt;
    }
    if (static_cast<int>(chain_.size()) >= kMaxNesting) {
        engine::log::warn("FileEncryptManager: companion %s nests deeper than %d", companionPath.c_str(),
                          kMaxNesting);
        return std::nullopt;
    }

    // The companion itself is read plainly: the engine's read, not the hook's.
    const std::optional<CompanionRecord> record =
        parseCompanion(files.engine::Files::readBytes(companionPath));
    if (!record) {
        engine::log::warn("FileEncryptManager: companion %s is malformed", companionPath.c_str());
        return std::nullopt;
    }
    // Both names are checked before either piece is read.
    for (const std::string* piece : {&record->piece1, &record->piece2}) {
        if (!isSafePieceName(*piece)) {
            engine::log::warn("FileEncryptManager: companion %s names an unsafe piece",
                              companionPath.c_str());
            return std::nullopt;
        }
    }

    // Pushed after the early returns above, so the single pop below balances it whether or not the
    // pieces can be read.
    chain_.push_back(resolved);
    std::optional<std::vector<uint8_t>> first = readPiece(record->piece1);
    std::optional<std::vector<uint8_t>> second = first ? readPiece(record->piece2) : std::nullopt;
    chain_.pop_back();
    if (!first || !second) return std::nullopt;

    // A zero or negative length masks nothing, and a length past the piece is cut to it: 10 on a
    // 4-byte piece gives 4.
    const size_t masked =
        std::min(record->maskLength > 0 ? static_cast<size_t>(record->maskLength) : 0, first->size());
    // Only the low byte of the 16-bit value is used: 0x1234 masks with 0x34.
    const uint8_t mask = static_cast<uint8_t>(record->maskValue & 0xFF);
    for (size_t i = 0; i < masked; ++i)
        (*first)[i] ^= mask;
    first->insert(first->end(), second->begin(), second->end());
    return first;
}

std::optional<std::vector<uint8_t>> FileEncryptManager::readPiece(const std::string& name) {
    engine::Files& files = engine::Files::instance();
    const std::string companion = name + kCompanionSuffix;
    // A companion takes precedence over a plain file of the same name, which is then not read
    // here.
    if (files.exists(companion)) return assemble(companion);
    if (!files.exists(name)) {
        engine::log::warn("FileEncryptManager: piece %s is missing", name.c_str());
        return std::nullopt;
    }
    // The qualified name makes the call non-virtual, so an override in the installed files object
    // is not entered.
    return files.engine::Files::readBytes(name);
}

}  // namespace cc
