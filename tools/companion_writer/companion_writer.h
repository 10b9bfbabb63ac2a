// Writes ".meta" companions and their piece files from readable lines, for test fixtures, fuzz
// seeds and data sets that ship files split and masked.
//
// Lines (blank lines and lines starting with '#' are skipped; texts take the rest of the line, with
// \n, \t, \\ and \xHH escapes):
//   file  <name> <text>                                       a plain file
//   split <name> <at> <mask> <length> <piece1> <piece2> <text>  name.meta plus two pieces that
//                                                               reassemble into the text
//   meta  <name> <mask> <length> <piece1> <piece2>            only the companion "name" (".meta"
//                                                               included)
//   raw   <name> <hex bytes>                                  bytes as given, e.g. "00 01 ff"
// <mask> is the 16-bit mask value (decimal or 0x hex), <length> the signed mask length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace companion_writer {

using Bytes = std::vector<uint8_t>;

// The bytes of a companion; the names are stored masked with nameMask.
Bytes companion(int16_t maskValue, int8_t maskLength, const std::string& piece1, const std::string& piece2,
                uint8_t nameMask = 0x5A);

struct SplitFiles {
    Bytes companion;
    Bytes piece1;  // its first bytes masked, as the reader unmasks them
    Bytes piece2;
};
// Splits content at `at` (clamped to its size) into pieces that reassemble into it.
SplitFiles split(const Bytes& content, size_t at, int16_t maskValue, int8_t maskLength,
                 const std::string& name1, const std::string& name2);

// Writes the files the lines describe below outDir; false with a message on the first bad line.
bool writeFromLines(const std::string& lines, const std::string& outDir, std::string& error);

// A text with its escapes decoded.
std::string unescape(const std::string& text);

}  // namespace companion_writer
