// SkeletonModel: the shared, read-only-while-playing description of a skeleton — bones, slots,
// skins with their attachments, event definitions and motions (animations) — as ModelReader reads it.
//
// Angles are in degrees, counter-clockwise, with y up. Everything is looked up by name; indexes are
// positions in the model's lists. Motions, their channels and durations may be changed at run time
// (the game builds animations on the fly); pointers to motions stay valid for the model's life.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/math.h"
#include "engine/media/texture.h"

namespace skeleton {

struct AtlasRegion;
class AtlasFile;

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always an earlier bone
    float length = 0;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float shearX = 0;
    float shearY = 0;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    engine::Color4F color;
    std::string attachment;  // the setup attachment's name ("" for none)
    BlendMode blend = BlendMode::Normal;
};

// Vertex lists as the file stores them: plain (x, y) pairs, or weighted runs of
// (bone count, then per bone: bone index, x, y, weight).
struct Vertices {
    std::vector<float> values;
    int count = 0;  // vertices described
    bool weighted = false;
};

enum class AttachmentKind { Region, Mesh, BoundingBox, Path, Point, Clipping };

struct Attachment {
    std::string name;
    AttachmentKind kind = AttachmentKind::Region;
    std::string path;  // the atlas region name (the attachment name unless given)
    engine::Color4F color;
    // The atlas region the picture comes from (region and mesh); null without an atlas. It may be
    // replaced at run time (an image swapped in); the pointer then refers to `ownRegion`, whose
    // texture `ownTexture` holds.
    const AtlasRegion* region = nullptr;
    std::shared_ptr<AtlasRegion> ownRegion;
    engine::Ptr<engine::Texture> ownTexture;

    // Region: placement relative to the bone.
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float width = 0;
    float height = 0;

    // Mesh, bounding box, path and clipping: the vertices.
    Vertices vertices;
    // Mesh.
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    // Path.
    bool closed = false;
    bool constantSpeed = true;
    std::vector<float> lengths;
    // Clipping: the slot where clipping ends (-1: at the last slot).
    int endSlot = -1;
};

// slot index -> attachment name -> attachment.
struct Skin {
    std::string name;
    std::map<int, std::map<std::string, Attachment>> attachments;

    const Attachment* find(int slot, const std::string& name) const;
    Attachment* find(int slot, const std::string& name);
};

struct EventDef {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1;
    float balance = 0;
};

// One event key of a motion: its time and the values it carries (defaults from its definition).
struct EventKey {
    float time = 0;
    const EventDef* data = nullptr;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1;
    float balance = 0;
};

enum class ChannelKind {
    Rotate,
    Translate,
    Scale,
    Shear,
    Attachment,
    Color,
    Deform,
    Event,
    DrawOrder,
    IkConstraint,
    TransformConstraint,
    PathPosition,
    PathSpacing,
    PathMix,
    TwoColor,
};

// A channel's keys: times in ascending order, with up to four numbers, a name, a draw order or an
// event each, depending on the kind.
struct Key {
    float time = 0;
    float values[4] = {0, 0, 0, 0};
    std::string name;        // attachment keys ("" for none)
    std::vector<int> order;  // draw-order keys: slot index per draw position (empty: setup order)
    EventKey event;
};

struct Channel {
    ChannelKind kind = ChannelKind::Rotate;
    int target = 0;  // bone, slot or constraint index; unused for event and draw-order channels
    std::vector<Key> keys;

    float lastTime() const { return keys.empty() ? 0 : keys.back().time; }
    // The id of what the channel drives: two channels of one id compete for the same property.
    uint32_t id() const {
        return (static_cast<uint32_t>(kind) << 24) | (static_cast<uint32_t>(target) & 0xFFFFFF);
    }
};

struct Motion {
    std::string name;
    float duration = 0;
    std::vector<Channel> channels;
    std::set<uint32_t> channelIds;

    // Keeps channelIds in step; the duration is left as it is.
    void addChannel(Channel channel);
    // Removes the channel at that position (nothing when out of range).
    void removeChannel(size_t index);
    // The latest key time of any channel.
    float latestKeyTime() const;
};

class SkeletonModel {
public:
    std::string name;
    float width = 0;
    float height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;  // the skin named "default", or null
    std::vector<std::unique_ptr<EventDef>> events;
    std::vector<std::unique_ptr<Motion>> motions;
    // Names of the constraints the motions refer to (kept for timing only).
    std::vector<std::string> ikConstraints;
    std::vector<std::string> transformConstraints;
    std::vector<std::string> pathConstraints;

    int findBone(const std::string& boneName) const;
    int findSlot(const std::string& slotName) const;
    Skin* findSkin(const std::string& skinName) const;
    EventDef* findEvent(const std::string& eventName) const;
    Motion* findMotion(const std::string& motionName) const;
    // Appends a new, empty motion of that name and answers it.
    Motion* addMotion(const std::string& motionName);
};

}  // namespace skeleton
