// cc::Tools: the framework's conversions between text and numbers, splitting that keeps empty
// pieces, the editor's coordinate flip and screenshots.
//
// Unlike the player data's ::Tools::split, these splits keep every piece: "a,,b" gives a, "", b;
// "a,b," gives a, b, ""; "" gives one empty piece.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/media/texture.h"

namespace engine {
class Node;
class RenderTarget;
}  // namespace engine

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

    // Whether a file name from data or markup may be opened: not empty, not absolute, no NUL byte
    // and no ".." component.
    static bool isRelativeName(const std::string& name);

    // Editor coordinates have their origin at the top: (x, design height - y).
    static engine::Vec2 ConvertPointFromGL(const engine::Vec2& point);

    // Gets the render texture and the saved file's path ("" when not saved).
    using ScreenShotCallback = std::function<void(engine::RenderTarget* texture, const std::string& path)>;
    // Draws the node (the running scene when null) into a new render texture of the window size,
    // cleared to transparent black. With save, the texture is written as "ScreenShot_%04d.png" (serial
    // numbers from 1, never reset) and the callback comes once the file is written; without, the
    // callback comes at once. Answers the texture (autoreleased), or null when none can be made.
    static engine::RenderTarget* screenShot(bool save, const ScreenShotCallback& callback,
                                            engine::Node* node = nullptr,
                                            engine::PixelFormat format = engine::PixelFormat::RGBA8888);
    // The same into a given render texture, with a serial number of its own.
    static engine::RenderTarget* screenShot(engine::RenderTarget* target, bool save,
                                            const ScreenShotCallback& callback, engine::Node* node = nullptr);
};

}  // namespace cc
