/*
 * Turns the particle data of the extended system into textured quads and records them for drawing.
 * Creation allocates the quad and index arrays, fills the indices and then makes the GPU buffers,
 * an order that growth of the capacity repeats. In each frame the base update calls
 * updateParticleQuads after the motion, then postStep uploads the quads, and draw later records a
 * command for the living ones. Positions and colours are rewritten in each frame, while texture
 * coordinates stay on a quad until the texture or the animation frame changes.
 */
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "engine/core/events.h"
#include "engine/media/plist.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture.h"
#include "engine/nodes/shader.h"
#include "engine/nodes/shape_node.h"
#include "engine/view/context.h"
#include "engine/view/view.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"

namespace velmrt {
namespace {

using TL = cc::ExtendParticleData;

constexpr float kDegToRad = 0.017453292f;
constexpr const char* kShaderName = "positionTextureColor_noMVP";

// Names start at 1, which leaves 0 to mean that no vertex array is set.
uint32_t nextVertexArrayName() {
    static uint32_t next = 0;
    return ++next;
}

float contentScaleFactor() {
    engine::Context* context = engine::Context::current();
    engine::View* view = context ? context->view() : nullptr;
    return view ? view->contentScale() : 1.0f;
}

void setCorners(engine::Quad& q, float left, float top, float right, float bottom) {
    q.tl.u = left, q.tl.v = top;
    q.bl.u = left, q.bl.v = bottom;
    q.tr.u = right, q.tr.v = top;
    q.br.u = right, q.br.v = bottom;
}

}  // namespace

// Read in the constructor, so a change affects only systems created afterwards.
bool ParticleSystemQuadExtend::IsSyncTexCoordAtCopyParticle = false;

ParticleSystemQuadExtend* ParticleSystemQuadExtend::create() {
    return engine::create<ParticleSystemQuadExtend>();
}

ParticleSystemQuadExtend* ParticleSystemQuadExtend::createWithTotalParticles(int n) {
    auto* system = new (std::nothrow) ParticleSystemQuadExtend();
    if (!system) return nullptr;
    if (!system->initWithTotalParticles(n)) {
        // A failed system still holds the reference from its creation, which is given up here. On
        // success autorelease takes that reference over, so a caller that wants to keep the system
        // must retain it.
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystemQuadExtend* ParticleSystemQuadExtend::createWithExtendParticalDataNamePath(
    const std::string& namePath) {
    ParticleSystemQuadExtend* system = create();
    if (system && !system->initWithExtendParticalDataNamePath(namePath)) return nullptr;
    return system;
}

ParticleSystemQuadExtend* ParticleSystemQuadExtend::createWithFile(const std::string& file) {
    // The folder keeps its slash: "fx/a.plist" gives "fx/".
    const size_t slash = file.find_last_of('/');
    return createWithDictionary(engine::plist::parseFile(file),
                                slash == std::string::npos ? std::string() : file.substr(0, slash + 1));
}

ParticleSystemQuadExtend* ParticleSystemQuadExtend::createWithDictionary(const engine::Value& dictionary,
                                                                         const std::string& folder) {
    auto* system = new (std::nothrow) ParticleSystemQuadExtend();
    if (!system) return nullptr;
    // The engine emitter reads the description; its capacity comes here through initWithCapacity.
    if (!system->initWithMap(dictionary, folder)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystemQuadExtend::ParticleSystemQuadExtend() {
    if (IsSyncTexCoordAtCopyParticle) {
        // When a particle moves to another slot its texture coordinates must go with it, because
        // updateParticleQuads writes them only when an animation entry begins. Positions and
        // colours need no copy, since they are rewritten in each update.
        data_.copyHook = [this](int destination, int source) {
            // The particle data can exist before the quads do, and the slots must lie inside the
            // array.
            if (!quads_ || destination >= capacity_ || source >= capacity_) return;
            engine::Quad& to = quads_[static_cast<size_t>(destination)];
            const engine::Quad& from = quads_[static_cast<size_t>(source)];
            to.tl.u = from.tl.u, to.tl.v = from.tl.v;
            to.bl.u = from.bl.u, to.bl.v = from.bl.v;
            to.tr.u = from.tr.u, to.tr.v = from.tr.v;
            to.br.u = from.br.u, to.br.v = from.br.v;
        };
    }
}

ParticleSystemQuadExtend::~ParticleSystemQuadExtend() = default;

// The base call comes first because it sets the capacity that the allocation uses. The indices are
// filled before the buffers are made, since setupVBO uploads them.
bool ParticleSystemQuadExtend::initWithTotalParticles(int n) {
    if (!ParticleSystemExtend::initWithTotalParticles(n)) return false;
    if (!allocMemory()) return false;
    initIndices();
    setupVBOandVAO();
    setShaderState(engine::ShaderState::create(engine::Shader::builtin(kShaderName)));
    return true;
}

bool ParticleSystemQuadExtend::allocMemory() {
    return growRenderStorage(capacity_);
}

void ParticleSystemQuadExtend::initIndices() {
    if (!indices_) return;
    for (int i = 0; i < capacity_; ++i) {
        // Each quad has four vertices and six indices. Quad 2 has base 8 and gets 8, 9, 10 and 11,
        // 10, 9, two triangles that share the edge from 9 to 10. Sixteen-bit indices cover quads 0
        // to 16383, the last of which ends at 65535.
        const auto base = static_cast<uint16_t>(i * 4);
        uint16_t* six = indices_.get() + static_cast<size_t>(i) * 6;
        six[0] = base;
        six[1] = static_cast<uint16_t>(base + 1);
        six[2] = static_cast<uint16_t>(base + 2);
        six[3] = static_cast<uint16_t>(base + 3);
        six[4] = static_cast<uint16_t>(base + 2);
        six[5] = static_cast<uint16_t>(base + 1);
    }
}

void ParticleSystemQuadExtend::setupVBO() {
    // New buffer names every time; the old ones are let go.
    vertexBuffer_ = engine::gpu::Buffer::create(static_cast<size_t>(totalParticles_) * sizeof(engine::Quad));
    // The index data is sent once here, 1200 bytes for 100 particles. The vertex buffer above only
    // gets its size, and postStep fills it. Both are sized by totalParticles_ while the arrays
    // follow the capacity, so totalParticles_ must not exceed it.
    indexBuffer_ = engine::gpu::Buffer::create(0);
    if (indexBuffer_ && indices_) {
        indexBuffer_->upload(indices_.get(), static_cast<size_t>(totalParticles_) * 6 * sizeof(uint16_t), 0);
    }
}

void ParticleSystemQuadExtend::setupVBOandVAO() {
    setupVBO();
    // The attribute set-up (position 2 floats at 0, colour 4 bytes at 12, texture coordinates 2
    // floats at 16, stride 24) is recorded under a vertex array object name of its own.
    vao_ = nextVertexArrayName();
}

// The old buffers belonged to the lost renderer. The indices are uploaded again from the array
// kept in memory, and the vertices return with the next postStep.
void ParticleSystemQuadExtend::listenRendererRecreated(engine::NamedEvent*) {
    vertexBuffer_ = nullptr;
    indexBuffer_ = nullptr;
    vao_ = 0;
    setupVBOandVAO();
}

// On failure the system keeps its old arrays and the result is false. On success the old quads are
// not copied, so capacityGrown has to restore the indices and texture coordinates.
bool ParticleSystemQuadExtend::growRenderStorage(int capacity) {
    if (capacity <= 0) return false;
    const size_t n = static_cast<size_t>(capacity);
    // Both are made (zeroed) before either replaces what the system has.
    std::unique_ptr<engine::Quad[]> quads(new (std::nothrow) engine::Quad[n]());
    std::unique_ptr<uint16_t[]> indices(new (std::nothrow) uint16_t[n * 6]());
    if (!quads || !indices) return false;
    quads_ = std::move(quads);
    indices_ = std::move(indices);
    return true;
}

// Runs after the arrays have been replaced and capacity_ has its new value, because both set-up
// calls read them. Texture coordinates go back to the whole texture.
void ParticleSystemQuadExtend::capacityGrown() {
    initIndices();
    setupVBOandVAO();
    if (texture()) updateTexCoords();
}

// --- Texture ---

void ParticleSystemQuadExtend::setTextureWithRect(engine::Texture* texture, engine::Rect rect) {
    // The base is called only when the texture really changes. The coordinates are set in either
    // case, and after it, because they depend on the size of the current texture.
    const engine::Texture* current = this->texture();
    if (!current || !texture || current->id() != texture->id())
        ParticleSystemExtend::setTextureWithRect(texture, rect);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuadExtend::setDisplayFrame(engine::SheetFrame* frame) {
    if (!frame) return;
    setTextureWithRect(frame->texture(), frame->rect());
}

void ParticleSystemQuadExtend::initTexCoordsWithRect(engine::Rect rect) {
    if (!quads_) return;
    const float scale = contentScaleFactor();
    // The rectangle is in points and the texture size in pixels. At scale 2, x = 10 and width 50
    // on a texture 200 pixels wide give 0.1 to 0.6.
    const engine::Rect pixels(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                              rect.size.height * scale);
    const engine::Texture* t = texture();
    const float w = t ? static_cast<float>(t->pixelsWide()) : rect.size.width;
    const float h = t ? static_cast<float>(t->pixelsHigh()) : rect.size.height;
    // Written this way round, the test rejects NaN as well as 0, and the quads keep their old
    // coordinates.
    if (!(w > 0) || !(h > 0)) return;
    const float left = pixels.origin.x / w;
    const float right = left + pixels.size.width / w;
    const float top = pixels.origin.y / h;
    const float bottom = top + pixels.size.height / h;
    // Unused slots are set too, because a particle born later without frame animation takes
    // whatever coordinates its slot has.
    for (int i = 0; i < totalParticles_ && i < capacity_; ++i)
        setCorners(quads_[static_cast<size_t>(i)], left, top, right, bottom);
}

void ParticleSystemQuadExtend::updateTexCoords() {
    if (const engine::Texture* t = texture())
        initTexCoordsWithRect(engine::Rect(engine::Vec2{}, t->contentSize()));
}

// --- Quads ---

bool ParticleSystemQuadExtend::setFrameTexCoords(engine::Quad& quad, int frame, int columns, int rows,
                                                 float texWidth, float texHeight, bool packed) const {
    // A false result leaves the quad untouched, so it goes on showing its previous frame.
    if (!(texWidth > 0) || !(texHeight > 0)) return false;
    if (packed) {
        // Packed frames have pixel rectangles of their own, so the grid of columns and rows is
        // ignored for them.
        if (frame < 0 || frame >= static_cast<int>(packedFrames_.size())) return false;
        const cc::PackedInfo::FrameRect& f = packedFrames_[static_cast<size_t>(frame)];
        setCorners(quad, static_cast<float>(f.x) / texWidth, static_cast<float>(f.y) / texHeight,
                   static_cast<float>(f.x + f.width) / texWidth,
                   static_cast<float>(f.y + f.height) / texHeight);
        return true;
    }
    if (columns <= 0 || rows <= 0 || frame < 0) return false;
    // Frames count along the rows from the top. Frame 5 in a grid of 4 columns and 2 rows is row
    // 1, column 1: left 0.25, top 0.5, right 0.5, bottom 1.
    const int row = frame / columns;
    const int column = frame - row * columns;
    const float left = static_cast<float>(column) / static_cast<float>(columns);
    const float top = static_cast<float>(row) / static_cast<float>(rows);
    setCorners(quad, left, top, left + 1.0f / static_cast<float>(columns),
               top + 1.0f / static_cast<float>(rows));
    return true;
}

void ParticleSystemQuadExtend::updateParticleQuads() {
    if (count_ <= 0 || !quads_) return;
    ParticleDataExtend& d = data_;

    // Where particles are drawn relative to where they were born.
    const engine::Mat4 toNode = worldTransform().inverse();
    // In free mode a particle's birth origin is brought from world space into the node's present
    // space. The difference to the node's own origin cancels whatever the node has moved since.
    const engine::Vec2 origin =
        positionType_ == POSITION_FREE ? toNode.transformPoint(toWorld({0, 0})) : engine::Vec2{};
    const engine::Vec2 here = position();

    const bool separate = separateSizeXY_;
    // This covers radius mode alone; in the other mode moveParticles has already put the direction
    // into the rotation.
    const bool followPath = emitterMode_ == MODE_RADIUS && rotationIsDir_[1];
    const uint8_t opacity = displayedOpacity();
    const engine::Color3B tint = displayedColor();
    const bool opacityTints = opacityModifiesColor();

    // Frame animation, when the record's dynamic texture and its clip are in the library.
    const cc::ParticleDynamicTextrueData* dynamic = nullptr;
    const cc::ParticleClipTextureData* clip = nullptr;
    if (record_ && !record_->dynamicTextureName.empty()) {
        cc::ExtendParticleDataManager* library = cc::ExtendParticleDataManager::getInstance();
        dynamic = library->getDynamicTextureData(record_->dynamicTextureName);
        // After these lines dynamic and clip are either both set or both null, so the loop needs
        // to test only dynamic.
        if (dynamic && dynamic->frames.empty()) dynamic = nullptr;
        clip = dynamic ? library->getClipTextureData(dynamic->clipName) : nullptr;
        if (!clip) dynamic = nullptr;
    }
    const bool packed = record_ && !record_->packedAtlasName.empty();
    const engine::Texture* t = texture();
    const float texWidth = t ? static_cast<float>(t->pixelsWide()) : 0.0f;
    const float texHeight = t ? static_cast<float>(t->pixelsHigh()) : 0.0f;

    for (int i = 0; i < count_; ++i) {
        float x = d.posx[i];
        float y = d.posy[i];
        if (positionType_ == POSITION_FREE) {
            const engine::Vec2 start = toNode.transformPoint(engine::Vec2{d.startPosX[i], d.startPosY[i]});
            x -= origin.x - start.x;
            y -= origin.y - start.y;
        } else if (positionType_ == POSITION_RELATIVE) {
            // If the emitter was at 20 when the particle was born and is at 50 now, 30 is taken
            // off, and the particle stays where it was in the parent.
            x -= here.x - d.startPosX[i];
            y -= here.y - d.startPosY[i];
        }

        float hx = 0, hy = 0;
        if (separate) {
            // The scale is a percentage and the result a half-extent: 50 percent of a width of 40
            // gives 10.
            hx = sampleOverLife(TL::TL_WIDTH_SCALE, i) / 100 * d.width[i] / 2;
            hy = sampleOverLife(TL::TL_HEIGHT_SCALE, i) / 100 * d.height[i] / 2;
        } else {
            hx = hy = sampleOverLife(TL::TL_SIZE_SCALE, i) / 100 * d.size[i] / 2;
        }

        float theta = d.rotation[i];
        if (followPath) {
            // The heading from the previous position counts clockwise from straight up, and a
            // quarter turn is then added to it.
            float a = std::atan2(x - d.prevPosx[i], y - d.prevPosy[i]) * 180 / 3.14f;
            if (a < 0) a += 360;
            theta = a + 90;
        }
        // Rotation is clockwise in degrees while sine and cosine take counterclockwise radians,
        // hence the minus.
        const float r = -theta * kDegToRad;
        const float c = std::cos(r);
        const float n = std::sin(r);

        engine::Quad& q = quads_[static_cast<size_t>(i)];
        // Each corner is the half-extent pair rotated about the centre. At rotation 90 the cosine
        // is 0 and the sine -1, so the top right corner moves to x + hy, y - hx.
        q.bl.x = x - hx * c + hy * n, q.bl.y = y - hx * n - hy * c;
        q.br.x = x + hx * c + hy * n, q.br.y = y + hx * n - hy * c;
        q.tl.x = x - hx * c - hy * n, q.tl.y = y - hx * n + hy * c;
        q.tr.x = x + hx * c - hy * n, q.tr.y = y + hx * n + hy * c;
        q.bl.z = q.br.z = q.tl.z = q.tr.z = 0;

        const float a = d.colorA[i];
        uint8_t rgba[4];
        // When opacity changes the colour, the channels are multiplied by alpha beforehand: red 1,
        // alpha 0.5 and opacity 200 give 100. The node's tint takes part only in the other case.
        if (opacityTints) {
            rgba[0] = engine::clampByte(d.colorR[i] * a * opacity);
            rgba[1] = engine::clampByte(d.colorG[i] * a * opacity);
            rgba[2] = engine::clampByte(d.colorB[i] * a * opacity);
        } else {
            rgba[0] = engine::clampByte(d.colorR[i] * tint.r);
            rgba[1] = engine::clampByte(d.colorG[i] * tint.g);
            rgba[2] = engine::clampByte(d.colorB[i] * tint.b);
        }
        rgba[3] = engine::clampByte(a * opacity);
        for (engine::QuadVertex* v : {&q.tl, &q.bl, &q.tr, &q.br})
            v->r = rgba[0], v->g = rgba[1], v->b = rgba[2], v->a = rgba[3];

        if (!dynamic) continue;
        const auto& frames = dynamic->frames;
        const int last = static_cast<int>(frames.size()) - 1;
        // Both are references into the particle data, so the steps below are remembered for the
        // next frame.
        int& entryIndex = d.frameEntry[i];
        int& hold = d.frameHold[i];
        // The index is stored per particle while the sequence is looked up anew in each update, so
        // it is checked before it is used.
        if (entryIndex < 0 || entryIndex > last) entryIndex = 0;
        const cc::ParticleDynamicSequenceData& entry = frames[static_cast<size_t>(entryIndex)];
        // Coordinates are written only in the first update of an entry, before hold is counted
        // down. Later updates leave them on the quad.
        if (hold == entry.hold)
            setFrameTexCoords(q, entry.frameIndex, clip->columns, clip->rows, texWidth, texHeight, packed);
        if (dynamic->playMode == cc::ParticleDynamicTextrueData::ONCE) {
            // An entry with hold 3 is shown for three updates, and the next one starts in the
            // fourth. After the last entry hold becomes -1 and counts on downwards away from 0, so
            // the picture stays.
            if (--hold == 0) {
                if (entryIndex < last) {
                    ++entryIndex;
                    hold = frames[static_cast<size_t>(entryIndex)].hold;
                } else {
                    hold = -1;  // the last frame stays
                }
            }
        } else if (dynamic->playMode == cc::ParticleDynamicTextrueData::LOOP) {
            if (--hold == 0) {
                // After the last entry the sequence returns to 0. The full hold makes the next
                // update write the coordinates again.
                entryIndex = entryIndex < last ? entryIndex + 1 : 0;
                hold = frames[static_cast<size_t>(entryIndex)].hold;
            }
        } else if (hold == entry.hold) {
            // Moving hold off the entry's value keeps the coordinates from being written again.
            --hold;  // the first frame is set once and stays
        }
    }
}

void ParticleSystemQuadExtend::postStep() {
    if (!vertexBuffer_ || !quads_) return;
    // The log keeps this frame's upload only.
    vertexBuffer_->clearUploads();
    // The whole array is sent, unused slots included; draw limits the output to the first count_
    // quads.
    vertexBuffer_->upload(quads_.get(), static_cast<size_t>(totalParticles_) * sizeof(engine::Quad), 0);
}

void ParticleSystemQuadExtend::draw(engine::DrawRecorder& recorder, const engine::Mat4& world, uint32_t) {
    if (count_ <= 0 || !recorder.isRecording()) return;
    engine::DrawCommand c = makeCommand("quads", world);
    c.textureId = texture() ? texture()->id() : 0;
    c.blend = blend();
    c.shader = shaderState() ? shaderState()->shader() : nullptr;
    // The living particles are packed at the front of the array, so a count alone says which quads
    // to draw.
    c.quadCount = count_;
    recorder.add(std::move(c));
}

std::string ParticleSystemQuadExtend::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof text, "<ParticleSystemQuadExtend | Tag = %d, Total Particles = %d>", tag(),
                  totalParticles_);
    return text;
}

}  // namespace velmrt
