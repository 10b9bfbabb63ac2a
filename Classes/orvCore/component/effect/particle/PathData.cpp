/*
 * Turns the editor's text form of a motion path into step records. The text is cut into steps,
 * each step into fields, and a cursor hands the fields out strictly in sequence, so the order of
 * the assignments is the format. The last field is cut once more into the events of the step.
 */
#include "orvCore/component/effect/particle/PathData.h"

#include <cstddef>

#include "orvCore/component/base/Tools.h"

namespace cc {
namespace {

constexpr size_t kStepFields = 48;
constexpr size_t kEventFields = 5;

// Reads the fields of one step in the order of the library file.
class FieldCursor {
public:
    explicit FieldCursor(const std::vector<std::string>& fields) : fields_(fields) {}

    // Has no bounds check: the caller checks the field count before it makes a cursor.
    const std::string& text() { return fields_[next_++]; }
    int integer() { return Tools::toInt(text()); }
    float number() { return Tools::toFloat(text()); }
    bool flag() { return integer() == 1; }
    engine::Vec3 vec3() {
        const float x = number();
        const float y = number();
        return {x, y, number()};
    }

private:
    const std::vector<std::string>& fields_;
    size_t next_ = 0;
};

std::vector<EventData> parseEvents(const std::string& text) {
    std::vector<EventData> events;
    const std::vector<std::string> pieces = Tools::split(text, "#");
    // A count that is no multiple of five drops all events of the step, but the step itself is
    // kept. Ten pieces give two events, starting at pieces 0 and 5.
    if (pieces.empty() || pieces.size() % kEventFields != 0) return events;
    for (size_t i = 0; i < pieces.size(); i += kEventFields) {
        EventData e;
        e.type = static_cast<float>(Tools::toInt(pieces[i]));
        e.name = pieces[i + 1];
        e.intValue = Tools::toInt(pieces[i + 2]);
        e.floatValue = Tools::toFloat(pieces[i + 3]);
        e.stringValue = pieces[i + 4];
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace

void PathData::parseStringToPathPointData(const std::string& text) {
    points.clear();
    for (const std::string& step : Tools::split(text, "|")) {
        const std::vector<std::string> fields = Tools::split(step, "&");
        // The reads below must add up to this count: 4 for the move, 18 for its six vectors, 9 for
        // rotation, 9 for scale, 7 for skew and 1 for the events make 48.
        if (fields.size() != kStepFields) continue;
        FieldCursor f(fields);
        PathPointData p;
        p.moveType = f.integer();
        p.duration = f.number();
        p.durationRange = f.number();
        p.moveEase = f.integer();
        p.endPosition = f.vec3();
        p.endPositionRange = f.vec3();
        p.control1 = f.vec3();
        p.control1Range = f.vec3();
        p.control2 = f.vec3();
        p.control2Range = f.vec3();
        p.rotateRelative = f.flag();
        p.rotateEnabled = f.flag();
        p.rotateEase = f.integer();
        p.rotation = f.vec3();
        p.rotationRange = f.vec3();
        p.scaleRelative = f.flag();
        p.scaleEnabled = f.flag();
        p.scaleEase = f.integer();
        p.scale = f.vec3();
        p.scaleRange = f.vec3();
        p.skewRelative = f.flag();
        p.skewEnabled = f.flag();
        p.skewEase = f.integer();
        p.skew.x = f.number();
        p.skew.y = f.number();
        p.skewRange.x = f.number();
        p.skewRange.y = f.number();
        p.events = parseEvents(f.text());
        points.push_back(std::move(p));
    }
}

}  // namespace cc
