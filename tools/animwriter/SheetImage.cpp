/*
 * Paints a PNG from a short text: `size` allocates a transparent RGBA sheet and each `fill` sets a
 * rectangle in it. Lines are applied in order, so `size` must come first and a later fill replaces
 * the pixels of an earlier one without blending. The first bad line ends the work with an empty
 * result and a message.
 */
#include "animwriter/SheetImage.h"

#include <algorithm>

#include "editorwriter/Description.h"
#include "media_writer.h"

namespace animwriter {

using editorwriter::isWord;
using editorwriter::Line;
using editorwriter::lineError;

std::vector<uint8_t> sheetImageFromText(const std::string& text, std::string* error) {
    std::string message;
    std::vector<Line> lines;
    // Returns the empty result so that each error exit is a single statement; the caller may pass
    // a null `error`.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::vector<uint8_t>();
    };
    if (!editorwriter::splitLines(text, lines, message)) return fail(message);

    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    for (const Line& line : lines) {
        std::vector<int64_t> v;
        // Arguments are read before the statement word is checked, so a non-number is reported
        // first even on an unknown statement.
        for (size_t i = 1; i < line.tokens.size(); ++i) {
            int64_t value;
            if (!editorwriter::parseInteger(line.tokens[i], 0, UINT32_MAX, value)) {
                return fail(lineError(line, "'" + line.tokens[i].text + "' is not a whole number"));
            }
            v.push_back(value);
        }
        if (isWord(line.tokens[0], "size")) {
            // A nonzero width marks that `size` was seen, which rejects a second one. The limits
            // keep the buffer at 4096 * 4096 * 4 bytes, or 64 MiB, at most.
            if (v.size() != 2 || v[0] < 1 || v[1] < 1 || v[0] > 4096 || v[1] > 4096 || width) {
                return fail(lineError(line, "write once, first: size <w 1..4096> <h 1..4096>"));
            }
            width = static_cast<int>(v[0]);
            height = static_cast<int>(v[1]);
            rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        } else if (isWord(line.tokens[0], "fill")) {
            if (!width) return fail(lineError(line, "'size' comes first"));
            if (v.size() != 5) return fail(lineError(line, "write: fill <x> <y> <w> <h> <0xRRGGBBAA>"));
            // Clipping to the sheet keeps the writes in bounds. On a 32-wide sheet, x 30 with w 8
            // covers columns 30 and 31; a rectangle fully outside gives empty loops. The sums
            // cannot overflow, as both terms fit in 32 bits and are added in 64.
            const int64_t x1 = std::min<int64_t>(v[0], width), y1 = std::min<int64_t>(v[1], height);
            const int64_t x2 = std::min<int64_t>(v[0] + v[2], width),
                          y2 = std::min<int64_t>(v[1] + v[3], height);
            const uint32_t colour = static_cast<uint32_t>(v[4]);
            for (int64_t y = y1; y < y2; ++y) {
                for (int64_t x = x1; x < x2; ++x) {
                    uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
                    // The highest byte is red, so 0xFF800040 is stored as FF 80 00 40 on any byte
                    // order.
                    p[0] = static_cast<uint8_t>(colour >> 24);
                    p[1] = static_cast<uint8_t>(colour >> 16);
                    p[2] = static_cast<uint8_t>(colour >> 8);
                    p[3] = static_cast<uint8_t>(colour);
                }
            }
        } else {
            return fail(lineError(line, "unknown statement '" + line.tokens[0].text + "'"));
        }
    }
    if (!width) return fail("no 'size' line");
    return media_writer::png(width, height, rgba);
}

}  // namespace animwriter
