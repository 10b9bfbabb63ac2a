// cc::Tools: the framework's conversions between text and numbers, splitting that keeps empty
// pieces, and the editor's coordinate flip.
//
// Unlike the player data's ::Tools::split, these splits keep every piece: "a,,b" gives a, "", b;
// "a,b," gives a, b, ""; "" gives one empty piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace cc {

class Tools {
public:
    // The number at the start of the text as stream extraction reads it (leading blanks skipped,
    // reading stops at the first character that is not part of the number); 0 when there is none.
    static int32_t toInt(const std::string& text);
    static uint32_t toUInt(const std::string& text);
    static float toFloat(const std::string& text);
    static uint64_t toUInt64(const std::string& text);

    // Stream insertion: floats in the shortest general form with up to six significant digits.
    static std::string toString(int32_t value);
    static std::string toString(uint32_t value);
    static std::string toString(float value);
    static std::string toString(uint64_t value);
    static std::string toString(uint16_t value);

    // Every character of `separators` ends a piece. The pieces are appended to `out`.
    static void split(std::string& text, const std::string& separators, std::vector<std::string>& out);
    static void split(const std::string& text, const std::string& separators, std::vector<std::string>& out);
    static std::vector<std::string> split(const std::string& text, const std::string& separators);

    // Editor coordinates have their origin at the top: (x, design height - y).
    static engine::Vec2 ConvertPointFromGL(const engine::Vec2& point);
};

}  // namespace cc
