// Writers of the effect library "ParticleEx/particle.bin" and the flyer unit file "Scene/flyer.bin",
// from readable descriptions or from the document structs (tests change those to make odd or broken
// files). The description formats are in data/effects/README.md; in short:
//
//   version 106
//   group dead_red at 0 0 z 0                # a group, its layers and emitters by indentation
//     layer main
//       emitter burst
//         emitter trail                      # a child emitter: a per-particle sub-system
//   record dead_red/main/burst               # the record of an emitter ("/" stands for "\")
//     texture ParticleEx/dot.png
//     total 30
//     loop-forever 0
//     auto-remove 1
//     const count 30                         # timeline at one value: points (0, v) and (100, v)
//     tl size-scale 0 100 100 0              # timeline points: percent value percent value ...
//   group dead_blue like dead_red tint 80 140 255   # a copy of a group and its records, recoloured
//
//   list                                     # flyer: one unit list
//     unit star 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace particlewriter {

struct Event {
    int type = 0;
    double percent = 0;  // not written for path step events
    std::string name;
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue;
};

struct TimeLine {
    int type = 0;
    double extra1 = 0;
    double extra2 = 0;
    std::vector<std::pair<double, double>> points;  // (percent, value)
};

struct Record {
    std::string name;
    std::string namePath;  // with "\" separators
    std::string pathName;
    std::string textureFile;
    std::string packedAtlasName;
    std::string deathGroupName;
    std::string customZoneName;
    bool rotationIsDir = false;
    bool loopForever = true;
    int emitterMode = 0;
    int positionType = 0;
    int totalParticles = 20;
    double duration = 1;
    int loopCount = 1;
    int emitZoneType = 0;
    bool emitOnZoneEdge = false;
    bool autoRemoveOnFinish = false;
    bool separateSizeXY = false;
    int blendSrc = 0x302;
    int blendDst = 1;
    bool emitByRate = true;
    int colorMode = 0;
    bool oneStartColorPerBurst = false;
    bool oneStartSizePerBurst = false;
    bool keepStartSize = false;
    bool evenAngleSpread = false;
    bool childInheritDirection = false;
    bool childInheritSpeed = false;
    bool childInheritColor = false;
    std::string dynamicTextureName;
    std::vector<Event> systemEvents;
    std::vector<Event> particleEvents;
    std::vector<TimeLine> timeLines;
};

struct Emitter {
    std::string name;
    double x = 0, y = 0;
    int z = 0;
    std::string pathName;
    std::vector<Emitter> children;
};

struct Layer {
    std::string name;
    std::string extra;  // the string the reader skips
    double x = 0, y = 0;
    int z = 0;
    std::string pathName;
    std::vector<Emitter> emitters;
};

struct Group {
    std::string name;
    std::string extra;
    double x = 0, y = 0;
    int z = 0;
    std::string pathName;
    std::vector<Layer> layers;
};

struct Zone {
    std::string name;
    int anchorX = 0;
    int anchorY = 0;
    std::vector<uint32_t> points;  // (x << 16) | y
};

struct Clip {
    std::string name;
    std::string textureFile;
    int columns = 1;
    int rows = 1;
};

struct DynamicTexture {
    std::string name;
    std::string clipName;
    int playMode = 0;
    bool randomStart = false;
    std::vector<std::pair<int, int>> frames;  // (frame index, hold)
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct PathStep {
    int moveType = 0;
    double duration = 0;
    double durationRange = 0;
    int moveEase = 0;
    Vec3 end, endRange, control1, control1Range, control2, control2Range;
    bool rotateRelative = false, rotateEnabled = false;
    int rotateEase = 0;
    Vec3 rotation, rotationRange;
    bool scaleRelative = false, scaleEnabled = false;
    int scaleEase = 0;
    Vec3 scale{1, 1, 1}, scaleRange;
    bool skewRelative = false, skewEnabled = false;
    int skewEase = 0;
    double skewX = 0, skewY = 0, skewXRange = 0, skewYRange = 0;
    std::vector<Event> events;
};

struct Path {
    std::string name;
    Vec3 startOffset, startOffsetRange;
    bool loopForever = false;
    int repeatCount = 1;
    int easeType = 0;
    bool regenerate = false;
    std::vector<PathStep> steps;
};

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Atlas {
    std::string name;
    std::string imageFile;
    std::vector<std::pair<std::string, std::vector<AtlasRect>>> frames;
};

struct Library {
    int version = 106;
    std::string label;
    std::vector<Atlas> atlases;
    std::vector<Group> groups;
    std::vector<Record> records;
    std::vector<Zone> zones;
    std::vector<Clip> clips;
    std::vector<DynamicTexture> dynamicTextures;
    std::vector<Path> paths;
};

struct FlyerUnit {
    std::string name;
    std::vector<int> values;  // 17: field 0, then fields 2 to 17
};

struct Flyer {
    std::vector<std::vector<int>> leading;  // each entry: k triples (3k numbers)
    std::vector<std::vector<FlyerUnit>> lists;
};

// The number as the file's decimal: the fewest places (up to 6) that hold it.
std::pair<uint8_t, int32_t> toDecimal(double value);

// The timeline type of a readable name ("life", "size-scale", ...) or of a number; -1 when unknown.
int timeLineType(const std::string& name);

std::vector<uint8_t> writeLibrary(const Library& library);
std::vector<uint8_t> writeFlyer(const Flyer& flyer);

bool parseLibrary(const std::string& text, Library& library, std::string& error);
bool parseFlyer(const std::string& text, Flyer& flyer, std::string& error);

// Description to bytes in one step; empty bytes (and the message in *error) when the text is wrong.
std::vector<uint8_t> libraryFromText(const std::string& text, std::string* error = nullptr);
std::vector<uint8_t> flyerFromText(const std::string& text, std::string* error = nullptr);

// Textures for sample effects, as PNG bytes: a round soft dot of the colour (0xRRGGBB), and a grid
// of frames whose cells are lit in turn (a frame-animation strip).
std::vector<uint8_t> dotPng(int size, uint32_t rgb);
std::vector<uint8_t> gridPng(int columns, int rows, int cell);

// Small sample files for fuzz seeds: kind "library" or "flyer"; unknown kinds give none.
std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles(const std::string& kind);

}  // namespace particlewriter
