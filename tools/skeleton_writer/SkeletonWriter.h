// Skeletal animation fixtures: the skeleton JSON, atlas text, ".sp" companion files and atlas maps,
// written from a few readable values. Plain C++ (no engine, no JSON library), so fixtures stay
// independent of the readers under test.
//
//   skeleton_writer::SkeletonJson json;
//   json.bone("root").bone("arm", "root", 10, 0)
//       .slot("arm", "arm", "arm_pic")
//       .region("arm", "arm_pic", {.width = 20, .height = 8})
//       .event("hit", {.audio = "sounds/hit.mp3"})
//       .rotate("wave", "arm", {{0, 0}, {0.5f, 45}, {1, 0}})
//       .eventKey("wave", 0.5f, "hit");
//   std::string text = json.text();
//
//   std::string atlas = skeleton_writer::atlasText({{"hero.png", 64, 64, {{"arm_pic", 0, 0, 20, 8}}}});
//   std::vector<uint8_t> sp = skeleton_writer::companionFile({{"wave", {0, 0, 10, 10}, {-5, -5, 5, 5}}});
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skeleton_writer {

// --- JSON, kept in insertion order ---
class Json {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Json() = default;
    static Json number(double v);
    static Json string(std::string s);
    static Json boolean(bool b);
    static Json array();
    static Json object();

    // Object member (added when missing); arrays append.
    Json& operator[](const std::string& key);
    Json& push(Json value);
    bool has(const std::string& key) const;
    Type type() const { return type_; }
    size_t size() const;

    std::string text() const;

private:
    void write(std::string& out) const;

    Type type_ = Type::Null;
    double number_ = 0;
    bool bool_ = false;
    std::string string_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
};

// --- Skeleton JSON ---
struct Bone {
    std::string name;
    std::string parent;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float length = 0;
};

struct Slot {
    std::string name;
    std::string bone;
    std::string attachment;
    std::string color;  // "RRGGBBAA", "" for white
    std::string blend;  // "", "additive", "multiply", "screen"
};

struct Region {
    std::string path;  // "" for the attachment's name
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float width = 32;
    float height = 32;
    std::string color;
};

struct Event {
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audio;
    float volume = 1;
};

struct Key1 {
    float time;
    float value;
};
struct Key2 {
    float time;
    float x;
    float y;
};
struct NameKey {
    float time;
    std::string name;  // "" for none
};
struct Offset {
    std::string slot;
    int offset;
};

class SkeletonJson {
public:
    SkeletonJson();

    SkeletonJson& bone(const Bone& bone);
    SkeletonJson& bone(const std::string& name, const std::string& parent = {}, float x = 0, float y = 0,
                       float rotation = 0);
    SkeletonJson& slot(const Slot& slot);
    SkeletonJson& slot(const std::string& name, const std::string& bone, const std::string& attachment = {});

    // Attachments, in the skin given (created when missing).
    SkeletonJson& region(const std::string& slot, const std::string& name, const Region& region = {},
                         const std::string& skin = "default");
    SkeletonJson& mesh(const std::string& slot, const std::string& name, const std::vector<float>& uvs,
                       const std::vector<int>& triangles, const std::vector<float>& vertices,
                       const std::string& skin = "default");
    // Vertices as x, y pairs; `endSlot` "" lets clipping run to the last slot.
    SkeletonJson& clipping(const std::string& slot, const std::string& name, const std::string& endSlot,
                           const std::vector<float>& vertices, const std::string& skin = "default");
    SkeletonJson& boundingBox(const std::string& slot, const std::string& name,
                              const std::vector<float>& vertices, const std::string& skin = "default");
    SkeletonJson& point(const std::string& slot, const std::string& name, float x, float y, float rotation,
                        const std::string& skin = "default");
    // Any attachment as raw JSON members (for bad-input tests).
    SkeletonJson& attachment(const std::string& slot, const std::string& name, Json value,
                             const std::string& skin = "default");
    // Skins as one object ({"default": {...}}) instead of the list of named skins.
    SkeletonJson& skinsAsObject(bool on = true);

    SkeletonJson& event(const std::string& name, const Event& event = {});

    // Animations (declared on first mention; `animation` declares an empty one).
    SkeletonJson& animation(const std::string& name);
    SkeletonJson& rotate(const std::string& animation, const std::string& bone,
                         const std::vector<Key1>& keys);
    SkeletonJson& translate(const std::string& animation, const std::string& bone,
                            const std::vector<Key2>& keys);
    SkeletonJson& scale(const std::string& animation, const std::string& bone, const std::vector<Key2>& keys);
    SkeletonJson& shear(const std::string& animation, const std::string& bone, const std::vector<Key2>& keys);
    SkeletonJson& attachmentKeys(const std::string& animation, const std::string& slot,
                                 const std::vector<NameKey>& keys);
    // Colour keys: name = "RRGGBBAA".
    SkeletonJson& colorKeys(const std::string& animation, const std::string& slot,
                            const std::vector<NameKey>& keys);
    SkeletonJson& eventKey(const std::string& animation, float time, const std::string& event);
    SkeletonJson& eventKey(const std::string& animation, float time, const std::string& event, float volume);
    SkeletonJson& drawOrderKey(const std::string& animation, float time, const std::vector<Offset>& offsets);
    // A channel kept for its timing: kind "ik", "transform", "path" or "deform"; one key per time.
    SkeletonJson& timingKeys(const std::string& animation, const std::string& kind, const std::string& target,
                             const std::vector<float>& times);

    // The whole document, to change by hand before writing.
    Json& root() { return root_; }
    std::string text() const;

private:
    Json& skinSlot(const std::string& skin, const std::string& slot);
    Json& animationOf(const std::string& name);
    Json& boneChannel(const std::string& animation, const std::string& bone, const char* kind);
    Json& slotChannel(const std::string& animation, const std::string& slot, const char* kind);
    Json& eventJson(const std::string& animation, float time, const std::string& event);

    Json root_;
    bool skinsAsObject_ = false;
    std::vector<std::pair<std::string, Json>> skins_;  // name -> slot -> attachment -> value
};

// --- Atlas text ---
struct AtlasRegion {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool rotate = false;
    int index = -1;
    int originalWidth = 0;  // 0: the region's own size
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
};

struct AtlasPage {
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<AtlasRegion> regions;
};

// The atlas text; with `boundsForm` the newer "bounds" / "offsets" fields instead of "xy", "size",
// "orig" and "offset".
std::string atlasText(const std::vector<AtlasPage>& pages, bool boundsForm = false);

// --- ".sp" companion files ---
struct Action {
    std::string name;
    int attack[4] = {0, 0, 0, 0};     // x1, y1, x2, y2
    int collision[4] = {0, 0, 0, 0};  // x1, y1, x2, y2
};

// An entry of the first section (read and skipped by the game).
struct FirstEntry {
    std::string name;
    std::vector<std::pair<std::string, int>> pairs;
};

std::vector<uint8_t> companionFile(const std::vector<Action>& actions,
                                   const std::vector<FirstEntry>& first = {});

// --- Atlas map ---
// One line per atlas: "<atlas>:<skeleton>,<skeleton>..." ending in `lineEnd`.
std::string atlasMap(const std::vector<std::pair<std::string, std::vector<std::string>>>& lines,
                     const std::string& lineEnd = "\n");

// --- Seeds of the fuzz targets: (file name, bytes) ---
using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
Seeds jsonSeeds();
Seeds atlasSeeds();
// ".sp" files and atlas maps, told apart by the first byte (0: ".sp", else map text).
Seeds companionSeeds();

}  // namespace skeleton_writer
