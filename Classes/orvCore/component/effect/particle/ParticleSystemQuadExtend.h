// velmrt::ParticleSystemQuadExtend: the one concrete extended particle system. Every update it turns
// the living particles into textured quads (size, width and height scaled over life by timelines,
// turned by their rotation or, in radius mode, along their path, tinted by the node's displayed
// colour and opacity, frame-animated from a clip grid or packed atlas rectangles) and draws them as
// one quad command: one command per system per frame, none when no particle lives.
//
// Quad memory is the vertex buffer's layout: 96 bytes a quad, vertices top-left, bottom-left,
// top-right, bottom-right; indices 4i, 4i + 1, 4i + 2, 4i + 3, 4i + 2, 4i + 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/counted.h"
#include "engine/core/value.h"
#include "engine/nodes/gpu.h"
#include "orvCore/component/effect/particle/ParticleSystemExtend.h"

namespace engine {
class SheetFrame;
class NamedEvent;
}  // namespace engine

namespace velmrt {

class ParticleSystemQuadExtend : public ParticleSystemExtend {
public:
    // When set before systems are made, a particle moved into another slot takes its texture
    // coordinates along (off in the game).
    static bool IsSyncTexCoordAtCopyParticle;
    static void OpenSyncTexCoordAtCopyParticle() { IsSyncTexCoordAtCopyParticle = true; }

    // A new system of capacity 1 (autoreleased); null when it cannot be made. A record's total
    // particles enlarge it (initWithExtendParticalDataNamePath).
    static ParticleSystemQuadExtend* create();
    static ParticleSystemQuadExtend* createWithTotalParticles(int n);
    // A new system already bound to the record of the name path; null without one.
    static ParticleSystemQuadExtend* createWithExtendParticalDataNamePath(const std::string& namePath);
    // From a property-list particle description (a file, or one already parsed). Such a system has
    // no record, so it never updates; the editor uses it to preview descriptions.
    static ParticleSystemQuadExtend* createWithFile(const std::string& file);
    static ParticleSystemQuadExtend* createWithDictionary(const engine::Value& dictionary,
                                                          const std::string& folder);

    ParticleSystemQuadExtend();
    ~ParticleSystemQuadExtend() override;

    bool initWithTotalParticles(int n) override;
    void setTextureWithRect(engine::Texture* texture, engine::Rect rect) override;
    void setDisplayFrame(engine::SheetFrame* frame);
    // Texture coordinates of the first total-particles quads for a rectangle of the texture (points).
    void initTexCoordsWithRect(engine::Rect rect);
    void updateTexCoords();
    void updateParticleQuads() override;
    void postStep() override;
    void draw(engine::DrawRecorder& recorder, const engine::Mat4& world, uint32_t flags) override;
    std::string getDescription() const;
    // Forgets the buffers and makes them again (after the graphics context was recreated). Systems
    // do not listen for the recreation themselves; whoever restores the context calls this.
    void listenRendererRecreated(engine::NamedEvent* event);

    const engine::Quad* getQuads() const { return quads_.get(); }
    const uint16_t* getIndices() const { return indices_.get(); }
    engine::gpu::Buffer* getVertexBuffer() const { return vertexBuffer_.get(); }
    engine::gpu::Buffer* getIndexBuffer() const { return indexBuffer_.get(); }
    uint32_t getVertexArrayObject() const { return vao_; }

protected:
    bool growRenderStorage(int capacity) override;
    void capacityGrown() override;

private:
    bool allocMemory();
    void initIndices();
    void setupVBO();
    void setupVBOandVAO();
    // Texture coordinates of quad i for frame f of the dynamic texture; false leaves them as they are.
    bool setFrameTexCoords(engine::Quad& quad, int frame, int columns, int rows, float texWidth,
                           float texHeight, bool packed) const;

    std::unique_ptr<engine::Quad[]> quads_;
    std::unique_ptr<uint16_t[]> indices_;
    engine::Ptr<engine::gpu::Buffer> vertexBuffer_;
    engine::Ptr<engine::gpu::Buffer> indexBuffer_;
    uint32_t vao_ = 0;
};

}  // namespace velmrt
