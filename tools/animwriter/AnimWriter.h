// Writers of the animation data files: the scene configuration "Scene/scene.config" and the clip
// animation ".actor" files, from readable descriptions or from the document structs (tests change
// those to make unusual or broken files).
//
// Scene configuration description (one statement per line, '#' comments):
//
//   header 0 0 0 0                      # the four header values (default 0)
//   actor btn_start                     # actors in class-id order
//   actor star flag type 2 bytes 1 -1   # flagged, resource type 2, the two further bytes
//   scene main.sc "" "" ""              # four texts per scene
//   image glow.png additive             # image records; only additive ones enter the blend set
//   image plain.png
//
// Actor description:
//
//   format 0
//   image btn.png variants btn_red btn_blue   # image ids 0, 1, ... in order; variants without ".png"
//   module 0 0 0 32 32                  # image x y w h (module ids in order)
//   discard 2 1                         # the discarded block of the format: K bytes, K + 1 shorts
//                                       # (none when K < 0), L ints (default 0 0)
//   collision 0 0 32 32                 # boxes as corners x1 y1 x2 y2, indexes in order
//   attack 5 6 15 26
//   effect 30 1.5 0.5 0x80FF0000        # rotation, scale x, scale y, colour ARGB
//   extra 1 2 3 4 5                     # one 5-byte record of the stored block
//   frame collision 0 attack 0          # a frame; its parts follow, indented
//     part 0 10 20 code 4 effect 0      # module, x, y (as in the file: y down), options
//   action flag 0                       # an action; its sequence entries follow, indented
//     seq 0 2 sound 3 base 1 7 custom 4 0 zone 2 0 0 8 8
//                                       # frame, duration, options (repeatable base/custom/zone)
//
// Frame parts and sequence entries are numbered across the file in the order written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace animwriter {

struct SceneActor {
    bool flag = false;
    int resType = 0;
    int value1 = 0;
    int value2 = 0;
    std::string name;
};

struct SceneImage {
    std::string name;
    bool additive = false;
};

struct SceneConfigDoc {
    std::array<int, 4> header{};
    std::vector<SceneActor> actors;
    std::vector<std::array<std::string, 4>> scenes;
    std::vector<SceneImage> images;
};

struct ActorImage {
    std::string name;
    std::vector<std::string> variants;  // without extension
};

struct ActorModule {
    int image = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

struct ActorPart {
    int code = 0;
    int module = 0;
    int x = 0, y = 0;  // as stored: y grows downwards
    int unread1 = 0, unread2 = 0;
    int effect = -1;
    int unread3 = 0;
};

struct ActorFrame {
    int collisionBox = 0;
    int attackBox = 0;
    std::vector<ActorPart> parts;
};

struct ActorZone {
    int id = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

struct ActorEntry {
    std::array<int, 4> base{};  // 0 means none
    int duration = 1;
    int frame = 0;
    int sound = -1;
    int unread1 = 0, unread2 = 0;
    std::vector<std::pair<int, int>> customs;  // (id, value)
    std::vector<ActorZone> zones;
};

struct ActorAction {
    int flag = 0;
    std::vector<ActorEntry> entries;
};

struct ActorBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ActorEffect {
    int rotation = 0;
    double scaleX = 1, scaleY = 1;
    uint32_t argb = 0xFFFFFFFF;
};

struct ActorDoc {
    int format = 0;
    std::vector<ActorImage> images;
    std::vector<ActorModule> modules;
    int discardK = 0;  // K: K bytes, then K + 1 shorts when K >= 0
    int discardL = 0;  // L ints
    std::vector<ActorFrame> frames;
    std::vector<ActorAction> actions;
    std::vector<ActorBox> collisionBoxes;
    std::vector<ActorBox> attackBoxes;
    std::vector<std::array<uint8_t, 5>> extra;
    std::vector<ActorEffect> effects;
};

std::vector<uint8_t> writeSceneConfig(const SceneConfigDoc& doc);
std::vector<uint8_t> writeActor(const ActorDoc& doc);

bool parseSceneConfig(const std::string& text, SceneConfigDoc& doc, std::string& error);
bool parseActor(const std::string& text, ActorDoc& doc, std::string& error);

// Description to bytes in one step; empty bytes (and the message in *error) when the text is wrong.
std::vector<uint8_t> sceneConfigFromText(const std::string& text, std::string* error = nullptr);
std::vector<uint8_t> actorFromText(const std::string& text, std::string* error = nullptr);

// Small sample files of each format for fuzz seeds: kind "scene" or "actor"; (file name, bytes).
std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles(const std::string& kind);

}  // namespace animwriter
