// cc::UILabelTTF: control type 2, text in a TrueType font (or the system font). Each setString
// first gives the inner label the current language's counterpart of the font file, so that every
// language can bring its own font.
//
// Values (type 2 records): 0 anchor type (and text alignment), 1 enter action, 2 out action, 3 text,
// 4 font file, 5 font size, 6 colour (ARGB), 7 bold, 8 italics, 9-10 glow and its colour, 11-13
// outline, its colour and size, 14-18 shadow, its colour, offset x, offset y and blur, 19
// strike-through (unless 20), 20 underline, 21 wrap at the control's width, 22 kerning, 23 line
// spacing, 24 the system font, 25 shrink to fit the control.
#pragma once

#include <string>

#include "engine/nodes/label.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UILayoutData.h"

namespace cc {

class UILabelTTF : public CreateSimpleT<UILabelTTF, UILabelBase> {
public:
    // Makes every TTF label use the system font (nothing in the game sets it).
    static bool globalUseSystemFont;

    UILabelTTF() = default;
    UILabelTTF(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    // A bare engine label from a type 2 record's values 3 to 24 (the tab bar's titles); null when
    // its font file is missing.
    static engine::Label* CreateLabelTTFWithUISourceControlData(const UISourceControlData& record);

    void setString(const std::string& text) override;
    void setString(int number) override;

    bool isUseSystemFont() const { return useSystemFont_; }
    const engine::TtfConfig& getTtfConfig() const { return ttfConfig_; }

private:
    // The label of values 3 to 24, styled; the control's width for wrapping.
    static engine::Label* buildLabel(const UISourceControlData& record, float width, bool systemFont);

    engine::TtfConfig ttfConfig_;
    bool useSystemFont_ = false;
};

}  // namespace cc
