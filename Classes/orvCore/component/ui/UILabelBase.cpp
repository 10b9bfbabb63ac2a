/*
 * Gives the text controls one inner engine label and the steps they share: translating and showing
 * text, measuring it and placing the control. A derived class builds and styles its label, hands
 * it to adoptLabel, then calls placeFromEditorRect and after it setAnchorType, which replaces the
 * centred position with the anchored one. The methods look the label up through label_ at each
 * call and cope with its absence.
 */
#include "orvCore/component/ui/UILabelBase.h"

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

std::string UILabelBase::translate(const std::string& text) {
    return MultiLanguageManager::getInstance()->getString(text, MultiLanguageManager::InterpretUI, true);
}

void UILabelBase::setString(const std::string& text) {
    if (engine::Label* label = label_.get()) label->setText(translate(text));
}

// Goes through the virtual text form, so a derived class that switches fonts there does so for
// numbers too.
void UILabelBase::setString(int number) {
    setString(Tools::toString(number));
}

std::string UILabelBase::getString() {
    engine::Label* label = label_.get();
    return label ? label->text() : std::string();
}

void UILabelBase::updateContent() {
    if (engine::Label* label = label_.get()) label->layoutNow();
}

engine::Size UILabelBase::getInnerLabelContentSize() {
    engine::Label* label = label_.get();
    return label ? label->contentSize() : engine::Size();
}

void UILabelBase::updateContentSize() {
    if (label_.get()) setContentSize(getInnerLabelContentSize());
}

engine::Label* UILabelBase::getBaseLabel() {
    return label_.get();
}

void UILabelBase::adoptLabel(engine::Label* label) {
    // The child list keeps the label alive; label_ only refers to it weakly, which is why the
    // other methods test label_.get() before use.
    add(label);
    label_ = label;
}

void UILabelBase::placeFromEditorRect(const std::string& formName, const std::string& elementName) {
    const UIManager* ui = UIManager::getInstance();
    setUIZOrder(ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_ZORDER));
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    setContentSize(rect.size);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    // Converts from editor y, which grows downwards: with a design height of 640, a rectangle at y
    // 100 and 50 high has its middle at 125 and puts the control at 515.
    setPosition({rect.midX(), designHeight - rect.midY()});
    setHomePosition(position());
}

void UILabelBase::setAnchorType(int type) {
    UIBase::setAnchorType(type);
    // Centre is the starting value on both axes, so the cases below set only the axis that
    // differs, and an unknown type stays centred.
    engine::TextHAlign h = engine::TextHAlign::Center;
    engine::TextVAlign v = engine::TextVAlign::Center;
    engine::Vec2 anchor{0.5f, 0.5f};
    switch (type) {
        case UIAT_TOP_LEFT:
            h = engine::TextHAlign::Left, v = engine::TextVAlign::Top, anchor = {0, 1};
            break;
        case UIAT_BOTTOM_LEFT:
            h = engine::TextHAlign::Left, v = engine::TextVAlign::Bottom, anchor = {0, 0};
            break;
        case UIAT_TOP_RIGHT:
            h = engine::TextHAlign::Right, v = engine::TextVAlign::Top, anchor = {1, 1};
            break;
        case UIAT_BOTTOM_RIGHT:
            h = engine::TextHAlign::Right, v = engine::TextVAlign::Bottom, anchor = {1, 0};
            break;
        case UIAT_TOP_CENTER:
            v = engine::TextVAlign::Top, anchor = {0.5f, 1};
            break;
        case UIAT_BOTTOM_CENTER:
            v = engine::TextVAlign::Bottom, anchor = {0.5f, 0};
            break;
        case UIAT_LEFT_CENTER:
            h = engine::TextHAlign::Left, anchor = {0, 0.5f};
            break;
        case UIAT_RIGHT_CENTER:
            h = engine::TextHAlign::Right, anchor = {1, 0.5f};
            break;
        default:
            break;
    }
    if (engine::Label* label = label_.get()) {
        label->setAlignment(h, v);
        label->setAnchor(anchor);
        // The label's anchor point sits on the control's origin. With the top left type the text
        // therefore grows right and down from the control's position.
        label->setPosition({0, 0});
    }
    // Runs without a label as well: the control itself still moves, and its home position follows
    // so that the two agree.
    const engine::Vec2 position = anchorPositionInParent(this, type);
    setPosition(position);
    setHomePosition(position);
}

void UILabelBase::onFormReadyLogic() {
    // The base class goes first because its form-ready step may move the control; applying the
    // anchor type again afterwards puts it back on its anchor point.
    UIBase::onFormReadyLogic();
    if (UIManager::getInstance()->getBlockDataByType(getFormIndex(), getElementIndex(),
                                                     UILayoutData::FDT_PLACEMENT) == 1)
        setAnchorType(getAnchorType());
}

}  // namespace cc
