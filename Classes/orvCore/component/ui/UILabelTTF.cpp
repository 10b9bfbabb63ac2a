/*
 * Shows text in a TrueType or system font styled from a control record. buildLabel makes and
 * styles the engine label, both for whole controls and for the bare labels of
 * CreateLabelTTFWithUISourceControlData. initWith adopts that label, remembers its font
 * configuration in ttfConfig_, places the control and sets the text. setString then derives the
 * language's font from that remembered configuration at each call.
 */
#include "orvCore/component/ui/UILabelTTF.h"

#include "orvCore/component/base/Tools.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

// Read when a label is created; a control keeps its choice in useSystemFont_, so a later change
// affects new labels only.
bool UILabelTTF::globalUseSystemFont = false;

UILabelTTF::UILabelTTF(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

engine::Label* UILabelTTF::buildLabel(const UISourceControlData& record, float width, bool systemFont) {
    const UIControlValues values(record);
    engine::Label* label = nullptr;
    if (systemFont) {
        label = engine::Label::system("", static_cast<float>(values.getInt(5)), values.getString(3));
    } else {
        engine::TtfConfig config;
        config.fontFilePath = values.getString(4);
        config.fontSize = static_cast<float>(values.getInt(5));
        label = engine::Label::ttf(config, values.getString(3), engine::TextHAlign::Left, 0);
    }
    // Callers must expect null here; initWith then still places the control, without text.
    if (!label) return nullptr;
    if (values.getInt(7) == 1) label->enableBold();
    if (values.getInt(8) == 1) label->enableItalics();
    if (values.getInt(9) == 1) label->enableGlow(argbColor4B(values.getUInt(10)));
    if (values.getInt(11) == 1) label->enableOutline(argbColor4B(values.getUInt(12)), values.getInt(13));
    if (values.getInt(14) == 1)
        label->enableShadow(
            argbColor4B(values.getUInt(15)),
            engine::Size(static_cast<float>(values.getInt(16)), static_cast<float>(values.getInt(17))),
            values.getInt(18));
    // Underline takes precedence over strike-through.
    if (values.getInt(20) == 1)
        label->enableUnderline();
    else if (values.getInt(19) == 1)
        label->enableStrikethrough();
    label->setTextColor(argbColor4B(values.getUInt(6)));
    if (values.getInt(21) == 1) {
        label->enableWrap(true);
        label->setDimensions(width, 0);
    }
    label->setAdditionalKerning(values.getFloat(22));
    label->setLineSpacing(values.getFloat(23));
    return label;
}

engine::Label* UILabelTTF::CreateLabelTTFWithUISourceControlData(const UISourceControlData& record) {
    const UIControlValues values(record);
    // Passes a width of 0, since a bare label has no control rectangle to wrap in. Value 25 is not
    // applied on this path.
    return buildLabel(record, 0, globalUseSystemFont || values.getInt(24) == 1);
}

bool UILabelTTF::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    UIBase::init();
    const UIControlValues values(record);
    const engine::Rect rect = UIManager::getInstance()->getBlockRect(formName, elementName);
    // Must be settled before setString below, which uses it to decide whether a font file is to be
    // switched.
    useSystemFont_ = globalUseSystemFont || values.getInt(24) == 1;
    if (engine::Label* label = buildLabel(record, rect.size.width, useSystemFont_)) {
        if (values.getInt(25) == 1) {
            // Shrinking needs both bounds, so this replaces the width-only dimensions that
            // wrapping may have set in buildLabel.
            label->setDimensions(rect.size.width, rect.size.height);
            label->setOverflow(engine::Label::Overflow::Shrink);
        }
        adoptLabel(label);
        // Keeps the configuration with the record's own font file as the starting point for later
        // language changes; with the system font ttfConfig_ stays at its default.
        if (!useSystemFont_) ttfConfig_ = label->ttfConfig();
    }
    placeFromEditorRect(formName, elementName);
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    setUIElementName(formName, elementName);
    setString(values.getString(3));
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

void UILabelTTF::setString(const std::string& text) {
    engine::Label* label = label_.get();
    if (!label) return;
    const std::string shown = translate(text);
    if (!useSystemFont_) {
        // Works on a copy, so ttfConfig_ keeps the original path and a second language change maps
        // from it, not from the previous language's font.
        engine::TtfConfig config = ttfConfig_;
        config.fontFilePath =
            MultiLanguageManager::getInstance()->getCurrentLanguageFontPath(ttfConfig_.fontFilePath);
        label->setTtfConfig(config);
    }
    // The text follows the font, so it is laid out in the font meant for the current language.
    label->setText(shown);
}

// Declaring the text form in this class hides the base overloads of setString; without this
// override a number could not be passed through a UILabelTTF.
void UILabelTTF::setString(int number) {
    setString(Tools::toString(number));
}

}  // namespace cc
