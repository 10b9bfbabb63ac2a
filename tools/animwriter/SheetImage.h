// Images for clip animations: a PNG of filled rectangles, from readable lines, so the sample data
// set's sheets are made at build time rather than checked in.
//
//   size 192 112                        # the image, in pixels (transparent to start)
//   fill 0 0 96 48 0x3080F0FF           # a rectangle x y w h in 0xRRGGBBAA; later fills cover earlier
//   fill 4 4 88 40 0x60A0FFFF
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace animwriter {

// The PNG bytes; empty (and the message in *error) when the text is wrong.
std::vector<uint8_t> sheetImageFromText(const std::string& text, std::string* error = nullptr);

}  // namespace animwriter
