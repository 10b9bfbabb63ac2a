// Recording of the visit pass: a matrix stack and, when recording is on, the draw commands of the
// frame. Nothing is rasterised; tests query what would have been drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Node;
class Shader;

// Visit flags.
inline constexpr uint32_t kOffscreen = 1u << 0;  // an offscreen capture: visit-driven players skip advancing
// The only camera (node camera masks default to it).
inline constexpr uint16_t kDefaultCamera = 1;

// A blend function as a pair of GL enums.
struct Blend {
    uint32_t src = 1;      // GL_ONE
    uint32_t dst = 0x303;  // GL_ONE_MINUS_SRC_ALPHA

    static constexpr Blend premultiplied() { return {1, 0x303}; }
    static constexpr Blend additive() { return {0x302, 1}; }  // GL_SRC_ALPHA, GL_ONE
    static constexpr Blend nonPremultiplied() {
        return {0x302, 0x303};
    }                                                     // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    static constexpr Blend disabled() { return {1, 0}; }  // GL_ONE, GL_ZERO
    constexpr bool operator==(const Blend&) const = default;
};

struct DrawCommand {
    std::string_view kind;       // a literal: "color", "sprite", "label", "quads", "overlay", ...
    const Node* node = nullptr;  // identity only; not held
    std::string name;            // the node's name when recorded
    Mat4 transform;              // world transform
    float globalZ = 0;
    uint32_t textureId = 0;
    Blend blend;
    const Shader* shader = nullptr;  // identity only; not held
    Color4B color;
    std::string text;
    int quadCount = 0;
};

class DrawRecorder {
public:
    DrawRecorder();

    // The matrix stack; it always holds at least the identity.
    void push(const Mat4& m);
    void load(const Mat4& m);
    void pop();
    const Mat4& top() const { return stack_.back(); }
    size_t depth() const { return stack_.size(); }

    void setRecording(bool on) { recording_ = on; }
    bool isRecording() const { return recording_; }

    // Keeps the command when recording (into the current capture, if any).
    void add(DrawCommand command);

    // The commands of the current frame (renewed by beginFrame).
    const std::vector<DrawCommand>& frameCommands() const { return frame_; }
    void beginFrame();

    // Offscreen captures record into their own list while they are open; they nest.
    void beginCapture(std::vector<DrawCommand>* into);
    void endCapture();

private:
    std::vector<Mat4> stack_;
    std::vector<DrawCommand> frame_;
    std::vector<std::vector<DrawCommand>*> captures_;
    bool recording_ = false;
};

}  // namespace engine
