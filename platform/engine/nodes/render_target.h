// RenderTarget: an offscreen picture with a CPU RGBA buffer (a render texture).
//
//   RenderTarget* rt = RenderTarget::create(720, 1280);
//   rt->begin(Color4F{0, 0, 0, 0});   // fills the buffer with the clear colour
//   rt->capture(scene);               // visits the scene offscreen into rt->commands()
//   rt->end();
//   rt->save("ScreenShot_0001.png", RenderTarget::FileFormat::Png, true,
//            [](RenderTarget* t, const std::string& fullPath) { ... });
//
// Nothing is rasterised: the buffer keeps its clear colour (premultiplied), and capture() records
// what would have been drawn. Saving takes only relative names inside the writable directory
// (others are refused at once: false, no callback); the file is written in phase 6 of the frame,
// after the visit, and the callback then gets the full path ("" when writing failed, logged).
// The target shows its texture through sprite(), a child flipped upside down as render textures
// are, so a target in the scene draws like a sprite.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/image.h"
#include "engine/media/texture.h"
#include "engine/nodes/sprite.h"

namespace engine {

class RenderTarget : public Node {
public:
    enum class FileFormat { Png, Jpeg };
    using SaveCallback = std::function<void(RenderTarget* target, const std::string& fullPath)>;

    // Null (logged) for sides out of range.
    static RenderTarget* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                uint32_t depthStencilFormat = 0);
    bool init(int width, int height, PixelFormat format, uint32_t depthStencilFormat);

    int pixelsWide() const { return texture_ ? texture_->pixelsWide() : 0; }
    int pixelsHigh() const { return texture_ ? texture_->pixelsHigh() : 0; }
    uint32_t depthStencilFormat() const { return depthStencil_; }

    // begin() keeps the pixels; begin(colour) fills them first. Captures between begin and end record
    // into commands(), which begin renews.
    void begin();
    void begin(Color4F clearColor);
    void beginWithClear(float r, float g, float b, float a, float depth = 0, int stencil = 0);
    void clear(Color4F color);
    // Visits a node offscreen (with its own transform, not its parent's); outside begin/end it
    // begins and ends around the one visit.
    void capture(Node* node);
    void end();
    bool isCapturing() const { return capturing_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    Color4F clearColor() const { return clearColor_; }
    void setClearColor(Color4F color) { clearColor_ = color; }

    Texture* texture() const { return texture_.get(); }
    Sprite* sprite() const { return sprite_.get(); }
    // A new image of the current pixels (premultiplied).
    Image* image() const;

    // Queues a save for phase 6; false (no callback) for a refused name or when nothing can be written.
    bool save(const std::string& name, FileFormat format = FileFormat::Png, bool withAlpha = true,
              SaveCallback callback = {});

    // The frame loop's phase-6 hook: writes every queued save, in order. Saves queued by the
    // callbacks wait for the next frame.
    static void runPendingSaves();
    static size_t pendingSaveCount();
    // Forgets queued saves without writing (a context's end).
    static void dropPendingSaves();

private:
    Ptr<Texture> texture_;
    Ptr<Sprite> sprite_;
    uint32_t depthStencil_ = 0;
    Color4F clearColor_{0, 0, 0, 0};
    std::vector<DrawCommand> commands_;
    bool capturing_ = false;
};

}  // namespace engine
