// cc::ExtendParticleData: the extended particle record of one emitter of the effect library, and the
// timelines (curves over a percentage of time) that drive nearly every particle parameter.
//
//   const cc::ExtendParticleData* record = library->getParticleDataByNamePath("boom\\main\\sparks");
//   cc::ExtendParticleData::TimeLineChecker life;
//   life.timeLine = record->getTimeLineByType(cc::ExtendParticleData::TL_LIFE);
//   float seconds = life.getTimeLineValue(elapsed, record->duration);   // 0 without a timeline
//
// A timeline is sampled either over the system's emission cycle (seconds elapsed, duration) or over a
// particle's life (age, total life). Values between points are interpolated linearly; past the last
// point the last segment goes on. Timelines that the record lacks read as 0.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace cc {

// An event of a system's cycle, of a particle's life or of a motion path step.
struct EventData {
    // An integer held as a float: 0 plays a sound, 1 spawns an effect group; other values go to
    // whatever handler is registered under them.
    float type = 0;
    float percent = 0;  // 0 to 100 of the cycle or the life; 0 for path steps
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;

    // The type as an integer (truncated); false when the value is no number in the int range.
    bool typeId(int& out) const {
        if (!(type > -2147483648.0f && type < 2147483648.0f)) return false;
        out = static_cast<int>(type);
        return true;
    }
    bool isSound() const {
        int id = 0;
        return typeId(id) && id == 0;
    }

    EventData() = default;
    EventData(const EventData&) = default;
    EventData& operator=(const EventData&) = default;
    EventData(EventData&&) noexcept = default;
    EventData& operator=(EventData&&) noexcept = default;
};

class ExtendParticleData {
public:
    // The timeline types. S: sampled at system time when particles are born; F: at system time every
    // frame; L: over each particle's life every frame; Q: over life when the quads are built.
    enum TimeLineType : int {
        TL_COUNT_LIMIT = 0,             // F: particles alive at once (rate mode) or per burst
        TL_LIFE = 1,                    // S: seconds; also the base of the emission rate
        TL_LIFE_VAR = 2,                // S
        TL_ANGLE = 3,                   // S: degrees
        TL_ANGLE_VAR = 4,               // S
        TL_GRAVITY_X = 5,               // F
        TL_GRAVITY_Y = 6,               // F
        TL_SPEED = 7,                   // S
        TL_SPEED_VAR = 8,               // S
        TL_SPEED_SCALE = 9,             // L: percent applied to each frame's movement
        TL_ZONE_WIDTH = 10,             // S
        TL_ZONE_HEIGHT = 11,            // S
        TL_RADIAL_ACCEL = 12,           // S
        TL_RADIAL_ACCEL_VAR = 13,       // S
        TL_TANGENT_ACCEL = 14,          // S
        TL_TANGENT_ACCEL_VAR = 15,      // S
        TL_RADIAL_ACCEL_SCALE = 16,     // F: percent
        TL_TANGENT_ACCEL_SCALE = 17,    // F: percent
        TL_START_RADIUS = 18,           // S
        TL_START_RADIUS_VAR = 19,       // S
        TL_END_RADIUS = 20,             // S: -1 keeps the radius
        TL_END_RADIUS_VAR = 21,         // S
        TL_ROTATE_PER_SECOND = 22,      // S: degrees per second of the orbit
        TL_ROTATE_PER_SECOND_VAR = 23,  // S
        TL_START_SIZE = 24,             // S
        TL_START_SIZE_VAR = 25,         // S
        TL_END_SIZE = 26,               // S: -1 keeps the size
        TL_END_SIZE_VAR = 27,           // S
        TL_SIZE_SCALE = 28,             // Q: percent over life
        TL_START_WIDTH = 29,            // S
        TL_START_WIDTH_VAR = 30,        // S
        TL_END_WIDTH = 31,              // S
        TL_END_WIDTH_VAR = 32,          // S
        TL_WIDTH_SCALE = 33,            // Q
        TL_START_HEIGHT = 34,           // S
        TL_START_HEIGHT_VAR = 35,       // S
        TL_END_HEIGHT = 36,             // S
        TL_END_HEIGHT_VAR = 37,         // S
        TL_HEIGHT_SCALE = 38,           // Q
        TL_START_SPIN = 39,             // S
        TL_START_SPIN_VAR = 40,         // S
        TL_END_SPIN = 41,               // S
        TL_END_SPIN_VAR = 42,           // S
        TL_START_RED = 43,              // S: 43 to 46 start colour (0 to 255)
        TL_START_GREEN = 44,
        TL_START_BLUE = 45,
        TL_START_ALPHA = 46,
        TL_START_RED_VAR = 47,  // S: 47 to 50 start colour variance
        TL_START_GREEN_VAR = 48,
        TL_START_BLUE_VAR = 49,
        TL_START_ALPHA_VAR = 50,
        TL_END_RED = 51,  // S: 51 to 54 end colour
        TL_END_GREEN = 52,
        TL_END_BLUE = 53,
        TL_END_ALPHA = 54,
        TL_END_RED_VAR = 55,  // S: 55 to 58 end colour variance
        TL_END_GREEN_VAR = 56,
        TL_END_BLUE_VAR = 57,
        TL_END_ALPHA_VAR = 58,
        TL_BASE_ROTATION = 59,      // S: added to start and end spin
        TL_BASE_ROTATION_VAR = 60,  // S
        TL_ALPHA_OVER_LIFE = 61,    // L: 0 to 255; negative leaves alpha alone
        TL_SPREAD_HALF_ANGLE = 62,  // S: even spread
        TL_SPREAD_JITTER = 63,      // S
        TL_TURN = 64,               // L: degrees clockwise per frame
        TL_BURST_INTERVAL = 65,     // F: seconds between bursts
        TL_TYPE_COUNT = 66,
    };

    struct TimeLinePropertyData {
        float percent = 0;  // 0 to 100, ascending along the timeline
        float value = 0;
    };

    struct TimeLine {
        std::vector<TimeLinePropertyData> points;
        // Two numbers the editor stores with every timeline; the system does not use them.
        float extra1 = 0;
        float extra2 = 0;
    };

    // A cursor over one timeline, owned by a particle system; the cached segment makes time moving
    // forward within one segment a constant-time lookup.
    struct TimeLineChecker {
        int lastIndex = -1;
        const TimeLine* timeLine = nullptr;

        // The value at time / total (as a percentage); 0 without a timeline. A timeline of exactly two
        // equal values is constant. Before the first point the first value holds, a single point is
        // constant, and a total of 0 or less (or any percentage that is not a number) samples at 0 %.
        float getTimeLineValue(float time, float total);
        bool has() const { return timeLine != nullptr; }
    };

    ExtendParticleData() = default;
    ExtendParticleData(const ExtendParticleData&) = default;
    ExtendParticleData& operator=(const ExtendParticleData&) = default;
    ExtendParticleData(ExtendParticleData&&) noexcept = default;
    ExtendParticleData& operator=(ExtendParticleData&&) noexcept = default;

    // The record's timeline of that type, or null.
    const TimeLine* getTimeLineByType(int type) const;
    bool hasTimeLine(int type) const { return getTimeLineByType(type) != nullptr; }

    int emitterMode = 0;   // 0 gravity, 1 radius
    int emitZoneType = 0;  // 0 rectangle, 1 ellipse, 2 custom zone
    int positionType = 0;  // 0 free, 1 relative, 2 grouped
    int colorMode = 0;     // 0 all channels, 1 constant, 2 alpha only, 3 colour only
    bool emitOnZoneEdge = false;
    bool oneStartColorPerBurst = false;
    bool oneStartSizePerBurst = false;
    bool keepStartSize = false;
    bool childInheritDirection = false;
    bool childInheritSpeed = false;
    bool childInheritColor = false;
    bool evenAngleSpread = false;
    float duration = 1.0f;
    bool loopForever = true;
    bool rotationIsDir = false;
    bool separateSizeXY = false;
    bool autoRemoveOnFinish = false;
    bool emitByRate = true;
    int loopCount = 1;
    int totalParticles = 20;
    std::string name;
    std::string namePath;
    int blendSrc = 0;  // graphics-API blend factors
    int blendDst = 0;
    std::string textureFile;
    std::string packedAtlasName;
    std::string deathGroupName;
    std::string customZoneName;
    std::string dynamicTextureName;
    std::string pathName;
    std::map<int, TimeLine> timeLines;
    std::vector<EventData> systemEvents;    // ascending percent
    std::vector<EventData> particleEvents;  // ascending percent
};

}  // namespace cc
