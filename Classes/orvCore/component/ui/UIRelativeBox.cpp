/*
 * Pins a box to a named point of its parent control, of the visible screen area, or of the design
 * area when there is no view. initWith only stores the type and uses the editor's place; the
 * pinning happens in reLocate, called by setType and before each enter action. reLocate finds the
 * point in world coordinates, converts it for the parent, and then walks the controls below to
 * refresh their editor rectangles. Those are derived from world positions, so the box has to be
 * moved first.
 */
#include "orvCore/component/ui/UIRelativeBox.h"

#include <vector>

#include "engine/view/context.h"
#include "engine/view/view.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"

namespace cc {
namespace {

// The point of the area (y up) that the position type names, for a box of the size.
engine::Vec2 pinPoint(int type, const engine::Rect& area, engine::Size box) {
    // Insetting by half the box makes its edges flush with the area: for an area from 0 to 1000
    // and a box 200 wide, left is 100 and right 900. A box wider than the area still lines up on
    // the named side and sticks out on the other.
    const float left = area.minX() + box.width / 2;
    const float right = area.maxX() - box.width / 2;
    const float bottom = area.minY() + box.height / 2;
    const float top = area.maxY() - box.height / 2;
    const float midX = area.midX();
    const float midY = area.midY();
    switch (type) {
        case UIRelativeBox::PT_TOP_LEFT:
            return {left, top};
        case UIRelativeBox::PT_BOTTOM_LEFT:
            return {left, bottom};
        case UIRelativeBox::PT_TOP_RIGHT:
            return {right, top};
        case UIRelativeBox::PT_BOTTOM_RIGHT:
            return {right, bottom};
        case UIRelativeBox::PT_TOP_CENTER:
            return {midX, top};
        case UIRelativeBox::PT_BOTTOM_CENTER:
            return {midX, bottom};
        case UIRelativeBox::PT_LEFT_CENTER:
            return {left, midY};
        case UIRelativeBox::PT_RIGHT_CENTER:
            return {right, midY};
        // The type comes unchecked from the record, so an unknown number falls back to the centre.
        default:
            return {midX, midY};
    }
}

// The editor rectangle of a control from its touch rectangle's place in the world.
void remeasure(UIBase* control) {
    // Only the place changes; the size is kept, so repeated calls do not drift. With a design
    // height of 640, a world centre of (300, 200) and a size of 100 x 40 give the origin (250,
    // 420), y counted downwards.
    const engine::Rect world = control->getTouchRectInWorldTransform();
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    const engine::Size size = control->getEditorRect().size;
    control->setEditorRect(engine::Rect(world.midX() - size.width / 2,
                                        designHeight - world.midY() - size.height / 2, size.width,
                                        size.height));
}

}  // namespace

UIRelativeBox::UIRelativeBox(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool UIRelativeBox::initWith(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    UIBase::init();
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    placeAtEditorRect(this, formName, elementName);
    setAnchorType(UIAT_CENTER);
    setEnterActionId(values.getInt(0, -1));
    setOutActionId(values.getInt(1, -1));
    type_ = values.getInt(2);
    // Shorter records leave the number at 0; a stored 50 becomes 0.5.
    if (values.size() >= 4) extra_ = values.getFloat(3) / 100.0f;
    applyEditorHidden(this, formName, elementName);
    return true;
}

void UIRelativeBox::setType(PositionType type) {
    type_ = type;
    reLocate();
}

void UIRelativeBox::reLocate() {
    engine::Context* context = engine::Context::current();
    engine::View* view = context ? context->view() : nullptr;
    const engine::Size size = getEditorRect().size;
    engine::Vec2 world;
    auto* owner = dynamic_cast<UIBase*>(parent());
    // A parent whose element name equals its form name is the form itself, and it does not count
    // as a parent control, nor does one without a name. Boxes directly under these pin to the
    // screen.
    const bool inParent =
        owner && owner->getFormName() != owner->getElementName() && !owner->getElementName().empty();
    if (inParent) {
        world = pinPoint(type_, owner->getTouchRectInWorldTransform(), size);
    } else if (view) {
        // The visible area in pixels from the viewport's origin (y up): show-all fitting uses the
        // viewport's size, the other fits the whole frame.
        const engine::Rect viewport = view->viewport();
        const engine::Rect area({0, 0},
                                view->fit() == engine::Fit::Whole ? viewport.size : view->frameSize());
        // The area is in pixels, so the box must be too. With a scale of 2 and an area 2000 wide,
        // a box of 100 units takes 200 pixels, its right-hand centre is at 1900, and dividing by
        // the scale gives 950 units.
        const engine::Size pixels{size.width * view->scaleX(), size.height * view->scaleY()};
        const engine::Vec2 point = pinPoint(type_, area, pixels);
        world = {point.x / view->scaleX(), point.y / view->scaleY()};
    } else {
        const engine::Size design = GlobleConfig::getInstance()->designSize;
        world = pinPoint(type_, engine::Rect({0, 0}, design), size);
    }
    // The pinned point is in world coordinates while a position is relative to the parent; without
    // a parent the two are the same.
    const engine::Vec2 position = parent() ? parent()->toLocal(world) : world;
    setPosition(position);
    setHomePosition(position);

    // Everything below follows its new place.
    std::vector<UIBase*> pending{this};
    // An explicit stack visits this box and all its descendants. The order does not matter, since
    // each rectangle is computed from the control's own world transform and not from its parent's
    // rectangle.
    while (!pending.empty()) {
        UIBase* control = pending.back();
        pending.pop_back();
        remeasure(control);
        for (UIBase* child : control->getChildElements())
            pending.push_back(child);
    }
}

void UIRelativeBox::beforeRunEnterAction() {
    // Pinning comes first, so that the base class prepares the enter action from the new place.
    reLocate();
    UIBase::beforeRunEnterAction();
}

}  // namespace cc
