// cc::PathData: a motion path of the effect library, a list of timed steps (straight moves or Bezier
// curves, with optional rotation, scaling and skewing in parallel) run on an effect group, a layer or
// a particle system. cc::ExtendParticleDataManager builds and runs them (runPathToNode).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "orvCore/component/effect/particle/ExtendParticleData.h"

namespace cc {

// The ease ids of motion paths (independent of the editor action creator's eases). 0 is "none".
enum EaseType : int {
    EASE_NONE = 0,
    EASE_BACK_IN = 1,
    EASE_BACK_IN_OUT = 2,
    EASE_BACK_OUT = 3,
    EASE_BOUNCE_IN = 4,
    EASE_BOUNCE_IN_OUT = 5,
    EASE_BOUNCE_OUT = 6,
    EASE_CIRCLE_IN = 7,
    EASE_CIRCLE_IN_OUT = 8,
    EASE_CIRCLE_OUT = 9,
    EASE_CUBIC_IN = 10,
    EASE_CUBIC_IN_OUT = 11,
    EASE_CUBIC_OUT = 12,
    EASE_ELASTIC_IN = 13,
    EASE_ELASTIC_IN_OUT = 14,
    EASE_ELASTIC_OUT = 15,
    EASE_EXPONENTIAL_IN = 16,
    EASE_EXPONENTIAL_IN_OUT = 17,
    EASE_EXPONENTIAL_OUT = 18,
    EASE_QUADRATIC_IN = 19,
    EASE_QUADRATIC_IN_OUT = 20,
    EASE_QUADRATIC_OUT = 21,
    EASE_QUARTIC_IN = 22,
    EASE_QUARTIC_IN_OUT = 23,
    EASE_QUARTIC_OUT = 24,
    EASE_QUINTIC_IN = 25,
    EASE_QUINTIC_IN_OUT = 26,
    EASE_QUINTIC_OUT = 27,
    EASE_SINE_IN = 28,
    EASE_SINE_IN_OUT = 29,
    EASE_SINE_OUT = 30,
};

// One step of a path.
struct PathPointData {
    enum MoveType : int { MOVE_STRAIGHT = 0, MOVE_BEZIER = 1 };  // other values: no movement

    int moveType = MOVE_STRAIGHT;
    float duration = 0;
    float durationRange = 0;
    int moveEase = EASE_NONE;
    engine::Vec3 endPosition, endPositionRange;  // relative to where the node is
    engine::Vec3 control1, control1Range, control2, control2Range;
    bool rotateRelative = false;
    bool rotateEnabled = false;
    int rotateEase = EASE_NONE;
    engine::Vec3 rotation, rotationRange;  // degrees about x, y and z
    bool scaleRelative = false;
    bool scaleEnabled = false;
    int scaleEase = EASE_NONE;
    engine::Vec3 scale, scaleRange;
    bool skewRelative = false;
    bool skewEnabled = false;
    int skewEase = EASE_NONE;
    engine::Vec2 skew, skewRange;   // degrees
    std::vector<EventData> events;  // fired when the step starts

    PathPointData() = default;
    PathPointData(const PathPointData&) = default;
    PathPointData& operator=(const PathPointData&) = default;
    PathPointData(PathPointData&&) noexcept = default;
    PathPointData& operator=(PathPointData&&) noexcept = default;
};

struct PathData {
    std::string name;
    engine::Vec3 startOffset;       // added to the node's base position
    engine::Vec3 startOffsetRange;  // random spread per axis
    bool loopForever = false;
    int repeatCount = 1;
    bool regenerate = false;  // a new random variant for every run
    int easeType = EASE_NONE;
    std::vector<PathPointData> points;

    PathData() = default;
    PathData(const PathData&) = default;
    PathData& operator=(const PathData&) = default;
    PathData(PathData&&) noexcept = default;
    PathData& operator=(PathData&&) noexcept = default;

    // The editor's text form of the steps: steps split at "|", fields at "&". A step of exactly 48
    // fields becomes one step (fields 1 to 47 in the order of the library file, numbers and flags as
    // 1 or 0; field 48 the events, split at "#" into groups of type, name, int, float and string
    // value). Steps with another field count are skipped; the old steps are cleared first.
    void parseStringToPathPointData(const std::string& text);
};

}  // namespace cc
