// cc::UILabelBase: the base of the text controls. It holds the inner engine label and passes every
// text through the language table before showing it:
//
//   if (auto* gold = dynamic_cast<cc::UILabelBase*>(form->findChildByName("shop", "tb1")))
//       gold->setString(coins);                     // the decimal digits
//   title->setString("shop_title");                 // the current language's text, or the text itself
//
// The anchor type sets both the text alignment and the inner label's anchor point and places the
// control at that point of its editor rectangle: 1 left/top, 2 left/bottom, 3 right/top,
// 4 right/bottom, 5 centre/top, 6 centre/bottom, 7 left/middle, 8 right/middle, other values
// centre/middle. Calls made before the inner label exists do nothing.
#pragma once

#include <string>

#include "engine/nodes/label.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UILabelBase : public CreateSimpleT<UILabelBase, UIBase> {
public:
    UILabelBase() = default;

    // Translates the text (table kind 1, the other kinds searched too) and shows it.
    virtual void setString(const std::string& text);
    // The decimal digits of the number, through the text form.
    virtual void setString(int number);
    // The inner label's text; empty without one.
    virtual std::string getString();
    virtual void setFormatString(const std::string& format) { formatString_ = format; }
    // Lays the inner label's text out now.
    virtual void updateContent();
    virtual engine::Size getInnerLabelContentSize();
    // The control takes the inner label's size.
    virtual void updateContentSize();
    virtual engine::Label* getBaseLabel();

    void setAnchorType(int type) override;
    // A form-ready placement keeps the control on its anchor point.
    void onFormReadyLogic() override;

    const std::string& getFormatString() const { return formatString_; }
    // The current language's text of a key (table kind 1, the other kinds searched too).
    static std::string translate(const std::string& text);

protected:
    // Adds the inner label as the control's child.
    void adoptLabel(engine::Label* label);
    // The shared steps of the text controls: z-order, editor rectangle, content size and centre.
    void placeFromEditorRect(const std::string& formName, const std::string& elementName);

    WeakNodeRef<engine::Label> label_;
    std::string formatString_;
};

}  // namespace cc
