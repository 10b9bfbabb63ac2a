// cc::UIRelativeBox: control type 21, a box that pins itself to an edge or corner of the real screen
// (or of its parent control), whatever the screen's aspect ratio. Before its enter action runs it
// takes the visible area, its own editor size in screen pixels, and stands at the point of the area
// its position type names; then the editor rectangles of everything below it follow their new world
// places, so that their enter actions start from there.
//
// Values (type 21 records): 0 enter action, 1 out action, 2 position type (0 centre, 1 top-left,
// 2 bottom-left, 3 top-right, 4 bottom-right, 5 top-centre, 6 bottom-centre, 7 left-centre,
// 8 right-centre), 3 a number kept divided by 100 (records of 4 values).
#pragma once

#include <string>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"

namespace cc {

class UIRelativeBox : public CreateSimpleT<UIRelativeBox, UIBase> {
public:
    enum PositionType : int {
        PT_CENTER = 0,
        PT_TOP_LEFT = 1,
        PT_BOTTOM_LEFT = 2,
        PT_TOP_RIGHT = 3,
        PT_BOTTOM_RIGHT = 4,
        PT_TOP_CENTER = 5,
        PT_BOTTOM_CENTER = 6,
        PT_LEFT_CENTER = 7,
        PT_RIGHT_CENTER = 8,
    };

    UIRelativeBox() = default;
    UIRelativeBox(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    // Sets the type and re-pins the box.
    virtual void setType(PositionType type);
    int getType() const { return type_; }
    float getExtra() const { return extra_; }
    // Re-pins the box and re-measures the editor rectangles below it.
    void reLocate();

    void onChildCreateComplete() override {}
    void beforeRunEnterAction() override;

private:
    int type_ = PT_CENTER;
    float extra_ = 0;
};

}  // namespace cc
