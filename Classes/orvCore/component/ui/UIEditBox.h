// cc::UIEditBox: control type 13, a text input field (the redeem-code and nick-name dialogs). Forms
// read and write the typed text through the public field:
//
//   auto* code = dynamic_cast<cc::UIEditBox*>(form->findChildByName("cdkey", "or3"));
//   if (code && code->editBox) send(code->editBox->text());
//
// Values (type 13 records): 0 anchor type, 1 enter action, 2 out action, 3 background image of the
// field (empty: a field without background), 4 initial text, 5 placeholder (a language key or
// plain text), 6 text colour and 7 placeholder colour (ARGB), 8 font size, 9 placeholder font size,
// 10 maximum length (applied when above 0), 11 input mode, 12 input flag, 13 return key type (the
// engine's edit-box numbering; values outside it leave the field's default).
#pragma once

#include <string>

#include "engine/widgets/text_input.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"

namespace cc {

class UIEditBox : public CreateT<UIEditBox, UIBase>, public engine::ui::TextInputDelegate {
public:
    UIEditBox() = default;
    ~UIEditBox() override;

    // The editor initialisation (control type 13).
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    using UIBase::init;

    // Shows the translated text (table kind 1, the other kinds searched too) as the placeholder.
    void setPlaceHolder(const std::string& text);
    // Places the control at its anchor point and the field over its rectangle.
    void setAnchorType(int type) override;

    // The field's delegate: a change of text is written back to the field; the rest does nothing.
    void editingDidBegin(engine::ui::TextInput* box) override {}
    void textChanged(engine::ui::TextInput* box, const std::string& text) override;
    void editingDidEnd(engine::ui::TextInput* box) override {}
    void editingDidEndWithAction(engine::ui::TextInput* box, engine::ui::EditEndAction action) override {}
    void editingReturn(engine::ui::TextInput* box) override {}

    // The engine edit field (a child of the control).
    engine::ui::TextInput* editBox = nullptr;
};

}  // namespace cc
