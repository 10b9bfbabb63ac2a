// What the control classes share when they read their editor data and place themselves:
//
//   cc::UIControlValues values(record);
//   int anchor = values.getInt(0);                        // 0 when the record is shorter
//   const std::string& image = values.getString(3);
//   uint32_t argb = values.getUInt(5);
//   sprite->setColor(cc::argbColor(argb));
//   sprite->setOpacity(cc::argbAlpha(argb));
//
//   control->setPosition(cc::anchorPositionInParent(control, type));   // the anchor's point of the rect
//
// Value k of a record is its k-th pool index read through the form manager's pools; a record too
// short for k reads 0 (or an empty text), as an index the pool lacks does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "orvCore/component/ui/UILayoutData.h"

namespace engine {
class Node;
}

namespace cc {

class UIBase;

class UIControlValues {
public:
    explicit UIControlValues(const UISourceControlData& record) : record_(record) {}

    size_t size() const { return record_.dataIndexes.size(); }
    bool has(size_t k) const { return k < size(); }
    int getInt(size_t k) const;
    // `fallback` when the record is too short for k (the class keeps its default).
    int getInt(size_t k, int fallback) const { return has(k) ? getInt(k) : fallback; }
    uint32_t getUInt(size_t k) const;
    float getFloat(size_t k) const;
    const std::string& getString(size_t k) const;

private:
    const UISourceControlData& record_;
};

// Block field of an element (0 for an unknown element).
int blockField(const std::string& formName, const std::string& elementName, int field);

// ARGB stored in one unsigned value: alpha in bits 24-31, then red, green, blue.
inline engine::Color3B argbColor(uint32_t argb) {
    return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
}
inline uint8_t argbAlpha(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 24);
}
inline engine::Color4B argbColor4B(uint32_t argb) {
    return engine::Color4B(argbColor(argb), argbAlpha(argb));
}
inline engine::Color4F argbColor4F(uint32_t argb) {
    return engine::Color4F::from(argbColor4B(argb));
}

// Where the anchor type puts the control's origin, measured from its rectangle's centre (y up):
// 1 top-left (-w/2, h/2), 2 bottom-left (-w/2, -h/2), 3 top-right, 4 bottom-right, 5 top edge,
// 6 bottom edge, 7 left edge, 8 right edge; any other type the centre.
engine::Vec2 anchorOffsetFromCentre(int anchorType, engine::Size size);

// The point of the control's editor rectangle that its anchor type names, in its parent's space:
// measured from the parent's rectangle when the parent is a control with a non-empty one (so that
// a parent in the middle of an action does not carry its children off), otherwise in design
// coordinates (engine orientation, y up).
engine::Vec2 anchorPositionInParent(const UIBase* control, int anchorType);

// The node and every ancestor are visible: what the touch-handling controls require ("visible"),
// so that a control inside a hidden page or form takes no touch.
bool isShownInTree(const engine::Node* node);

}  // namespace cc
