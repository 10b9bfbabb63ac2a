/*
 * Turns readable lines into files on disk, one line at a time: each line's first word picks how
 * its bytes are made, and writeFile puts them below the output folder. The split and meta kinds
 * both build their companion through companion(), so the two share one byte layout, while split()
 * also cuts and masks the content. Work stops at the first line that fails, and files written for
 * earlier lines stay where they are.
 */
#include "companion_writer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace companion_writer {

namespace {

void putJInt16(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Writes the size of the text as a big-endian 16-bit count, a zero byte, the mask, then each byte
// XOR the mask. With mask 0x5A the text "p1" becomes 00 02 00 5A 2A 6B.
void putMaskedText(Bytes& out, const std::string& text, uint8_t mask) {
    putJInt16(out, static_cast<int>(text.size()));
    out.push_back(0);  // the skipped byte
    out.push_back(mask);
    for (char c : text)
        out.push_back(static_cast<uint8_t>(c) ^ mask);
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes, std::string& error) {
    std::error_code ec;
    // The error code overload keeps a failure here from throwing. If the folder is missing, the
    // stream below cannot open, and the one check after the write reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

bool parseNumber(const std::string& word, long& out) {
    // strtol would leave end at the terminating zero of an empty word, so a missing word would
    // pass as 0 without this test.
    if (word.empty()) return false;
    char* end = nullptr;
    // Base 0 picks the base from the prefix: 0x10 is 16, 10 is ten, and 010 is octal, so 8.
    out = std::strtol(word.c_str(), &end, 0);
    return *end == '\0';
}

// The rest of the line after `words` words and their blanks.
std::string restAfter(const std::string& line, int words) {
    // After each round pos stands on the blank that ends the word. Only that one blank is dropped
    // at the end, so further blanks belong to the text: "file a  hi" with two words gives " hi".
    // Too few words, or no blank after the last one, gives an empty text.
    size_t pos = 0;
    for (int i = 0; i < words; ++i) {
        pos = line.find_first_not_of(' ', pos);
        if (pos == std::string::npos) return {};
        pos = line.find(' ', pos);
        if (pos == std::string::npos) return {};
    }
    return pos + 1 <= line.size() ? line.substr(pos + 1) : std::string();
}

}  // namespace

// The layout is the mask value in two big-endian bytes, the mask length in one, then both names in
// order. The names use nameMask, which is independent of maskValue, the mask for the content.
Bytes companion(int16_t maskValue, int8_t maskLength, const std::string& piece1, const std::string& piece2,
                uint8_t nameMask) {
    Bytes out;
    putJInt16(out, maskValue);
    out.push_back(static_cast<uint8_t>(maskLength));
    putMaskedText(out, piece1, nameMask);
    putMaskedText(out, piece2, nameMask);
    return out;
}

SplitFiles split(const Bytes& content, size_t at, int16_t maskValue, int8_t maskLength,
                 const std::string& name1, const std::string& name2) {
    // The clamp keeps the iterators below in range. An offset past the end leaves piece2 empty and
    // puts the whole content into piece1.
    at = std::min(at, content.size());
    SplitFiles files;
    files.companion = companion(maskValue, maskLength, name1, name2);
    files.piece1.assign(content.begin(), content.begin() + static_cast<long>(at));
    files.piece2.assign(content.begin() + static_cast<long>(at), content.end());
    // A zero or negative length masks nothing, and a length beyond piece1 stops at its end, so
    // piece2 is never masked.
    const size_t masked = maskLength > 0 ? std::min(static_cast<size_t>(maskLength), files.piece1.size()) : 0;
    // Only the low byte of the mask value is used: 0x1234 masks with 0x34. XOR with the same byte
    // again restores the content.
    for (size_t i = 0; i < masked; ++i)
        files.piece1[i] ^= static_cast<uint8_t>(maskValue & 0xFF);
    return files;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 't') {
            // Both hex digits must be present, so \x41 gives "A", while a text ending in \x4 falls
            // through to the last branch and gives "x4".
            out += '\t';
        } else if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            // Any other escaped character stands for itself, which is also how a double backslash
            // becomes a single one.
            out += c;
        }
    }
    return out;
}

bool writeFromLines(const std::string& lines, const std::string& outDir, std::string& error) {
    std::istringstream in(lines);
    std::string line;
    int number = 0;
    const std::filesystem::path root(outDir);
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind, name;
        words >> kind >> name;
        // Returns false so that a caller can set the message and leave in one statement. Messages
        // from writeFile carry no line number.
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (name.empty()) return fail("no file name");
        if (kind == "file") {
            if (!writeFile(root / name, bytesOf(unescape(restAfter(line, 2))), error)) return false;
        } else if (kind == "split") {
            std::string at, mask, length, piece1, piece2;
            words >> at >> mask >> length >> piece1 >> piece2;
            long atValue = 0, maskValue = 0, lengthValue = 0;
            // The words are read in order, so a non-empty piece2 proves that the ones before it
            // were there too. The text may be missing and then counts as empty.
            if (!parseNumber(at, atValue) || !parseNumber(mask, maskValue) ||
                !parseNumber(length, lengthValue) || piece2.empty()) {
                return fail("split needs <at> <mask> <length> <piece1> <piece2> <text>");
            }
            // Seven words come before the text: the kind, the name and the five values. A negative
            // offset turns into a huge size_t, which split() clamps to the content size.
            const SplitFiles files =
                split(bytesOf(unescape(restAfter(line, 7))), static_cast<size_t>(atValue),
                      static_cast<int16_t>(maskValue), static_cast<int8_t>(lengthValue), piece1, piece2);
            if (!writeFile(root / (name + ".meta"), files.companion, error) ||
                !writeFile(root / piece1, files.piece1, error) ||
                !writeFile(root / piece2, files.piece2, error)) {
                return false;
            }
        } else if (kind == "meta") {
            std::string mask, length, piece1, piece2;
            words >> mask >> length >> piece1 >> piece2;
            long maskValue = 0, lengthValue = 0;
            if (!parseNumber(mask, maskValue) || !parseNumber(length, lengthValue) || piece2.empty()) {
                return fail("meta needs <mask> <length> <piece1> <piece2>");
            }
            // The names are unescaped here, unlike in a split line, where they also serve as paths
            // on disk. A companion can thus hold names with blanks or control characters, written
            // as \x20 and the like.
            if (!writeFile(root / name,
                           companion(static_cast<int16_t>(maskValue), static_cast<int8_t>(lengthValue),
                                     unescape(piece1), unescape(piece2)),
                           error)) {
                return false;
            }
        } else if (kind == "raw") {
            Bytes bytes;
            std::string hex;
            // Each word gives one byte, the low eight bits of its hex value. With no words the
            // file is written empty.
            while (words >> hex)
                bytes.push_back(static_cast<uint8_t>(std::strtol(hex.c_str(), nullptr, 16)));
            if (!writeFile(root / name, bytes, error)) return false;
        } else {
            return fail("unknown kind " + kind);
        }
    }
    return true;
}

}  // namespace companion_writer
