/*
 * Builds a text input control from an editor record and keeps it in step with the engine field
 * inside it. init creates the field, copies the record's values into it, adds it as a child and
 * registers the control as its delegate. Placement is left to setAnchorType, which init calls once
 * the field and the rectangle are set. The field may be null, so the methods test it before use.
 */
#include "orvCore/component/ui/UIEditBox.h"

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

std::string translated(const std::string& text) {
    return MultiLanguageManager::getInstance()->getString(text, MultiLanguageManager::InterpretUI, true);
}

}  // namespace

UIEditBox::~UIEditBox() {
    // Clears the pointer back to this control, so a field that is still alive cannot call a
    // destroyed delegate.
    if (editBox) editBox->setDelegate(nullptr);
}

bool UIEditBox::init(const std::string& formName, const std::string& elementName,
                     const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    const UIManager* ui = UIManager::getInstance();
    const UIControlValues values(record);
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setUIZOrder(ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_ZORDER));

    // Without a background image the field is made without one.
    editBox = engine::ui::TextInput::create(rect.size, values.getString(3));
    if (editBox) {
        // The initial text is shown as stored; only the placeholder goes through translation.
        editBox->setText(values.getString(4));
        editBox->setPlaceholder(translated(values.getString(5)));
        editBox->setFontColor(argbColor4B(values.getUInt(6)));
        editBox->setPlaceholderFontColor(argbColor4B(values.getUInt(7)));
        editBox->setFontSize(static_cast<float>(values.getInt(8)));
        editBox->setPlaceholderFontSize(static_cast<float>(values.getInt(9)));
        if (values.getInt(10) > 0) editBox->setMaxLength(values.getInt(10));
        const int mode = values.getInt(11);
        // The range is tested before the cast, so a value such as -1 leaves the default and never
        // becomes an invalid enumerator.
        if (mode >= 0 && mode <= static_cast<int>(engine::ui::InputMode::SingleLine))
            editBox->setInputMode(static_cast<engine::ui::InputMode>(mode));
        const int flag = values.getInt(12);
        if (flag >= 0 && flag <= static_cast<int>(engine::ui::InputFlag::LowercaseAllCharacters))
            editBox->setInputFlag(static_cast<engine::ui::InputFlag>(flag));
        const int returnType = values.getInt(13);
        if (returnType >= 0 && returnType <= static_cast<int>(engine::ui::KeyboardReturnType::Next))
            editBox->setReturnType(static_cast<engine::ui::KeyboardReturnType>(returnType));
        add(editBox);
        editBox->setDelegate(this);
    }

    setEditorRect(rect);
    setContentSize(rect.size);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    // Mirrors y, which the editor measures from the top: with a design height of 640 and a midY of
    // 100, y becomes 540.
    setPosition({rect.midX(), designHeight - rect.midY()});
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    setUIElementName(formName, elementName);
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

void UIEditBox::setPlaceHolder(const std::string& text) {
    if (editBox) editBox->setPlaceholder(translated(text));
}

void UIEditBox::setAnchorType(int type) {
    UIBase::setAnchorType(type);
    if (editBox) {
        // With the anchor at the lower-left corner, the position below can be the rectangle's
        // origin itself.
        editBox->setAnchor({0, 0});
        editBox->setPosition(getTouchRect().origin);
        editBox->setTextHorizontalAlignment(type == UIAT_CENTER ? engine::TextHAlign::Center
                                                                : engine::TextHAlign::Left);
    }
    const engine::Vec2 position = anchorPositionInParent(this, type);
    setPosition(position);
    // The home position must match the position just set.
    setHomePosition(position);
}

void UIEditBox::textChanged(engine::ui::TextInput*, const std::string& text) {
    if (editBox) editBox->setText(text);
}

}  // namespace cc
