/*
 * Reads typed values out of a control record and turns editor rectangles into node positions. A
 * record holds only indexes: a getter checks the position, takes the index stored there and asks
 * the form manager for the value in the pool of that type. The placement functions convert from
 * the editor's downward y to the engine's upward y.
 */
#include "orvCore/component/ui/UIControlData.h"

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

int poolIndex(const UISourceControlData& record, size_t k) {
    return k < record.dataIndexes.size() ? record.dataIndexes[k] : -1;
}

}  // namespace

// With three indexes in the record, getInt(3) gives 0 here, while the overload with a fallback of
// -1 gives -1.
int UIControlValues::getInt(size_t k) const {
    if (!has(k)) return 0;
    return UIManager::getInstance()->getControlIntDataByFindIndex(poolIndex(record_, k));
}

uint32_t UIControlValues::getUInt(size_t k) const {
    if (!has(k)) return 0;
    return UIManager::getInstance()->getControlUIntDataByFindIndex(poolIndex(record_, k));
}

float UIControlValues::getFloat(size_t k) const {
    if (!has(k)) return 0;
    return UIManager::getInstance()->getControlFloatDataByFindIndex(poolIndex(record_, k));
}

const std::string& UIControlValues::getString(size_t k) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    if (!has(k)) return empty;
    return UIManager::getInstance()->getControlStringDataByFindIndex(poolIndex(record_, k));
}

int blockField(const std::string& formName, const std::string& elementName, int field) {
    return UIManager::getInstance()->getBlockDataByType(formName, elementName, field);
}

engine::Vec2 anchorOffsetFromCentre(int anchorType, engine::Size size) {
    const float w = size.width / 2;
    const float h = size.height / 2;
    switch (anchorType) {
        case UIBase::UIAT_TOP_LEFT:
            return {-w, h};
        case UIBase::UIAT_BOTTOM_LEFT:
            return {-w, -h};
        case UIBase::UIAT_TOP_RIGHT:
            return {w, h};
        case UIBase::UIAT_BOTTOM_RIGHT:
            return {w, -h};
        case UIBase::UIAT_TOP_CENTER:
            return {0, h};
        case UIBase::UIAT_BOTTOM_CENTER:
            return {0, -h};
        case UIBase::UIAT_LEFT_CENTER:
            return {-w, 0};
        case UIBase::UIAT_RIGHT_CENTER:
            return {w, 0};
        default:
            return {0, 0};
    }
}

// With a design height of 720, a 40 by 20 rectangle centred at (100, 200) has its centre at (100,
// 520) with y up, and its top-left anchor at (80, 530). If the parent's rectangle is centred at
// (300, 300), that is (300, 420), the result is (-220, 110) plus the centre of the parent's touch
// rectangle.
engine::Vec2 anchorPositionInParent(const UIBase* control, int anchorType) {
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    const engine::Rect& rect = control->getEditorRect();
    const engine::Vec2 point =
        engine::Vec2{rect.midX(), designHeight - rect.midY()} + anchorOffsetFromCentre(anchorType, rect.size);
    const auto* owner = dynamic_cast<const UIBase*>(control->parent());
    if (!owner) return point;
    const engine::Rect& frame = owner->getEditorRect();
    // Both sides must be 0 to count as empty; a frame with only one zero side is still used.
    if (frame.size.width == 0 && frame.size.height == 0) return point;
    // The parent's rectangle centre, in design coordinates and in the parent's own space.
    const engine::Vec2 frameCentre{frame.midX(), designHeight - frame.midY()};
    const engine::Rect& touch = owner->getTouchRect();
    return point - frameCentre + engine::Vec2{touch.midX(), touch.midY()};
}

// The walk ends at the first hidden node; a null node counts as shown.
bool isShownInTree(const engine::Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace cc
