// The effect library's editor records (the tree of groups, layers and emitters) and the shared
// resources that extended particle records name: custom emission zones, clip textures, dynamic
// (frame-animated) textures and packed atlases.
//
// Name paths join names with one backslash: a layer's is "group\layer", an emitter's is its parent's
// name path, "\" and its own name. Children are kept in ordered maps, so walks go in name order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace velmrt {
class ParticleSystemQuadExtend;
}

namespace cc {

class ParticleGroup;
class ParticleLayer;

inline constexpr char kNamePathSeparator = '\\';

// One emitter of a layer, or a child emitter (a per-particle sub-system of its parent).
struct ParticleEmitterEditorData {
    std::string name;
    std::string namePath;
    std::string pathName;  // motion path run on the system; empty for none
    int zOrder = 0;
    engine::Vec2 position;
    std::map<std::string, ParticleEmitterEditorData> children;

    // Name path -> z-order of every descendant of an emitter.
    using ChildTable = std::map<std::string, int>;

    // Top level: builds the emitter's quad-rendered system (autoreleased; null when it cannot be
    // made), then enters every descendant into `children` without building anything for them. Below
    // the top level only the entries are made and null is returned.
    static velmrt::ParticleSystemQuadExtend* createParticleEmitter(const ParticleEmitterEditorData& emitter,
                                                                   ChildTable& children, ParticleGroup* group,
                                                                   bool isTopLevel);
};

struct ParticleLayerEditorData {
    std::string name;
    std::string namePath;
    std::string pathName;
    engine::Vec2 position;
    int zOrder = 0;
    std::map<std::string, ParticleEmitterEditorData> emitters;

    // The layer node with one system per top-level emitter, in name order (autoreleased; null when
    // it cannot be made).
    static ParticleLayer* createParticleLayer(const ParticleLayerEditorData& layer,
                                              const std::string& groupName, ParticleGroup* group);
};

struct ParticleGroupEditorData {
    std::string name;
    std::string pathName;
    engine::Vec2 position;
    int zOrder = 0;
    std::map<std::string, ParticleLayerEditorData> layers;

    // The group node with its layers in name order (autoreleased; null when it cannot be made).
    ParticleGroup* createParticleGroup() const;
};

// A pixel zone of an image: particles are born on its points.
struct ParticleCustomCreateZoneData {
    std::string name;
    float anchorX = 0;
    float anchorY = 0;
    // Each point packs an image pixel as (x << 16) | y, both unsigned 16-bit.
    std::vector<int32_t> points;

    static int pointX(int32_t packed) { return static_cast<int>(static_cast<uint32_t>(packed) >> 16); }
    static int pointY(int32_t packed) { return static_cast<int>(static_cast<uint32_t>(packed) & 0xFFFF); }
};

// A texture cut into a grid of frames.
struct ParticleClipTextureData {
    std::string name;
    std::string textureFile;
    int columns = 0;
    int rows = 0;
};

struct ParticleDynamicSequenceData {
    int frameIndex = 0;
    int hold = 1;  // frame updates the frame stays
};

// A frame animation of particles over a clip texture (or over a packed atlas's frames).
struct ParticleDynamicTextrueData {
    enum PlayMode : int { LOOP = 0, ONCE = 1 };  // any other value shows the first frame only

    std::string name;
    int playMode = LOOP;
    bool randomStart = false;
    std::string clipName;  // a key of the clip texture table, or a frame key of a packed atlas
    std::vector<ParticleDynamicSequenceData> frames;
};

// An image with named lists of rectangles (pixels of the image).
struct PackedInfo {
    struct FrameRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::string name;
    std::string imageFile;
    std::map<std::string, std::vector<FrameRect>> frames;
};

}  // namespace cc
