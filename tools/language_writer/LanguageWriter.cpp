/*
 * Turns "language" and "kind" lines into the bytes of one binary file in a single pass. The text
 * is split into tokens first, then each line is appended to the buffer of its sort, and at the end
 * the buffers are joined behind their counts.
 */
#include "language_writer/LanguageWriter.h"

#include "editorwriter/ByteWriter.h"
#include "editorwriter/Description.h"

namespace languagewriter {

// A bad line returns false with its message in error. out is assigned only at the very end, so it
// keeps its old content on failure.
bool writeLanguageFile(const std::string& description, std::vector<uint8_t>& out, std::string& error) {
    using editorwriter::isWord;
    std::vector<editorwriter::Line> lines;
    if (!editorwriter::splitLines(description, lines, error)) return false;

    // The counts stand before the entries but are known only after the last line, hence one buffer
    // per sort. Mixed language and kind lines come out grouped.
    editorwriter::ByteWriter languages;
    editorwriter::ByteWriter kinds;
    int languageCount = 0;
    int kindCount = 0;
    for (const editorwriter::Line& line : lines) {
        const auto& tokens = line.tokens;
        if (tokens.empty()) continue;
        if (isWord(tokens[0], "language")) {
            if (tokens.size() < 2) {
                error = editorwriter::lineError(line, "language needs a tag");
                return false;
            }
            ++languageCount;
            languages.text(tokens[1].text);
            languages.i16(static_cast<int>(tokens.size() - 2));
            for (size_t i = 2; i < tokens.size(); ++i)
                languages.text(tokens[i].text);
        } else if (isWord(tokens[0], "kind")) {
            int64_t kind = 0;
            if (tokens.size() < 2 || !editorwriter::parseInteger(tokens[1], 0, 255, kind)) {
                error = editorwriter::lineError(line, "kind needs a number 0..255");
                return false;
            }
            ++kindCount;
            kinds.i8(static_cast<int>(kind));
            kinds.i16(static_cast<int>(tokens.size() - 2));
            for (size_t i = 2; i < tokens.size(); ++i)
                kinds.text(tokens[i].text);
        } else {
            error = editorwriter::lineError(line, "unknown line " + tokens[0].text);
            return false;
        }
    }

    editorwriter::ByteWriter file;
    // Without language lines their count is left out too, so the file starts directly with the
    // kind count byte.
    if (languageCount > 0) {
        file.i16(languageCount);
        file.raw(languages.bytes());
    }
    file.i8(kindCount);
    file.raw(kinds.bytes());
    out = file.take();
    return true;
}

}  // namespace languagewriter
