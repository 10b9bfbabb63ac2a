/*
 * Keeps a CPU pixel buffer in a texture and a list of draw commands next to it. Clearing writes
 * the pixels, while capturing visits a node with a temporary recorder that fills the command list,
 * so the two never mix. Saves go through one queue shared by the targets: save() checks the name
 * and queues, and runPendingSaves() later encodes the pixels, writes the file and calls back.
 */
#include "engine/nodes/render_target.h"

#include <algorithm>
#include <cmath>

#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine {
namespace {

// The Ptr keeps the target alive while its save waits in the queue.
struct PendingSave {
    Ptr<RenderTarget> target;
    std::string name;
    RenderTarget::FileFormat format;
    bool withAlpha;
    RenderTarget::SaveCallback callback;
};

// The vector is created on first use and never deleted, so the queue stays usable while other
// statics are destroyed at exit.
std::vector<PendingSave>& pendingSaves() {
    static std::vector<PendingSave>* saves = new std::vector<PendingSave>();
    return *saves;
}

// The negated test also sends NaN to 0. Values in between are rounded: 0.5 gives 127.5, stored as
// 128.
uint8_t unitToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(std::lround(v * 255));
}

}  // namespace

RenderTarget* RenderTarget::create(int width, int height, PixelFormat format, uint32_t depthStencilFormat) {
    return engine::create<RenderTarget>(width, height, format, depthStencilFormat);
}

bool RenderTarget::init(int width, int height, PixelFormat format, uint32_t depthStencilFormat) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        log::tagged("engine", log::Level::Warn, "render target: bad size %d x %d", width, height);
        return false;
    }
    // size_t(width) makes the whole product size_t, so it is not computed in int.
    texture_ =
        Texture::withRgba(std::vector<uint8_t>(size_t(width) * height * 4, 0), width, height, true, format);
    if (!texture_) return false;
    depthStencil_ = depthStencilFormat;
    setContentSize(texture_->contentSize());
    sprite_ = Sprite::withTexture(texture_.get());
    if (!sprite_) return false;
    sprite_->setFlippedY(true);
    sprite_->setAnchor({0, 0});
    add(sprite_.get());
    return true;
}

void RenderTarget::begin() {
    commands_.clear();
    capturing_ = true;
}

void RenderTarget::begin(Color4F clearColor) {
    begin();
    clear(clearColor);
}

void RenderTarget::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    begin(Color4F{r, g, b, a});
}

void RenderTarget::clear(Color4F color) {
    clearColor_ = color;
    if (!texture_) return;
    // Stored premultiplied, as render textures hold their pixels.
    const float a = std::clamp(std::isfinite(color.a) ? color.a : 0.f, 0.f, 1.f);
    // Colour (1, 0.5, 0) with alpha 0.5 is stored as 128, 64, 0, 128.
    const uint8_t px[4] = {unitToByte(color.r * a), unitToByte(color.g * a), unitToByte(color.b * a),
                           unitToByte(a)};
    std::vector<uint8_t>& pixels = texture_->pixels();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        std::copy(px, px + 4, pixels.begin() + static_cast<long>(i));
}

void RenderTarget::capture(Node* node) {
    if (!node) return;
    // Only a capture that opened the session closes it; inside an open one the earlier commands
    // are not cleared.
    const bool own = !capturing_;
    if (own) begin();
    Ptr<Node> keep(node);
    DrawRecorder recorder;
    recorder.setRecording(true);
    recorder.beginCapture(&commands_);
    node->visit(recorder, Mat4::identity(), kOffscreen);
    recorder.endCapture();
    if (own) end();
}

void RenderTarget::end() {
    capturing_ = false;
}

Image* RenderTarget::image() const {
    if (!texture_) return nullptr;
    return Image::fromRgba(texture_->pixels(), texture_->pixelsWide(), texture_->pixelsHigh(), true);
}

bool RenderTarget::save(const std::string& name, FileFormat format, bool withAlpha, SaveCallback callback) {
    Files& files = Files::instance();
    if (name.empty() || name[0] == '/' || files.writablePath(name).empty()) {
        log::tagged("engine", log::Level::Warn, "render target: refused to save as \"%s\"", name.c_str());
        return false;
    }
    // No pixels are copied here, so changes made before the queue runs still reach the file.
    pendingSaves().push_back({this, name, format, withAlpha, std::move(callback)});
    return true;
}

void RenderTarget::runPendingSaves() {
    // The queue is emptied into a local list first, because a callback may call save() and grow
    // the queue during the loop.
    std::vector<PendingSave> saves = std::move(pendingSaves());
    pendingSaves().clear();
    for (PendingSave& s : saves) {
        std::string fullPath;
        Ptr<Image> image = s.target->image();
        std::vector<uint8_t> bytes;
        if (image) bytes = s.format == FileFormat::Png ? image->encodePng(s.withAlpha) : image->encodeJpeg();
        if (!bytes.empty() && Files::instance().writeBytes(s.name, bytes)) {
            fullPath = Files::instance().writablePath(s.name);
        } else {
            log::tagged("engine", log::Level::Warn, "render target: cannot save \"%s\"", s.name.c_str());
        }
        // The callback runs after a failure too, with the path still empty.
        if (s.callback) s.callback(s.target.get(), fullPath);
    }
}

size_t RenderTarget::pendingSaveCount() {
    return pendingSaves().size();
}

void RenderTarget::dropPendingSaves() {
    // Targets and callbacks are released with the local list, when the queue is already empty.
    std::vector<PendingSave> saves = std::move(pendingSaves());
    pendingSaves().clear();
}

}  // namespace engine
