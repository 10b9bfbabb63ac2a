/*
 * Shows bitmap font text and can count from one number to another, one step per frame. initWith
 * styles the label from the record, places the control and, with a positive roll length, starts
 * the frame updates. Number setters either show the value at once or call startRoll, after which
 * update advances step_ until it reaches rollLength_. Shown values all end in the text form of
 * setString, which translates them and picks the language's font.
 */
#include "orvCore/component/ui/UILabelFNT.h"

#include <cmath>
#include <utility>

#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

UILabelFNT::UILabelFNT(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    // Virtual calls made during construction stop at this class, so an override in a further
    // derived class does not take part in this initialisation.
    initWith(formName, elementName, record);
}

bool UILabelFNT::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    UIBase::init();
    const UIControlValues values(record);
    const engine::Rect rect = UIManager::getInstance()->getBlockRect(formName, elementName);
    fontFile_ = values.getString(4);
    fontSize_ = values.getInt(5);
    // Without a label the styling is skipped, but the control is still placed and named; its
    // setString calls then return early.
    if (engine::Label* label = engine::Label::bitmap(fontFile_, values.getString(3))) {
        label->setDimensions(rect.size.width, rect.size.height);
        if (values.getInt(7) == 1) label->enableItalics();
        if (values.getInt(8) == 1)
            label->enableShadow(
                argbColor4B(values.getUInt(9)),
                engine::Size(static_cast<float>(values.getInt(10)), static_cast<float>(values.getInt(11))),
                values.getInt(12));
        // Underline wins when both flags are set.
        if (values.getInt(14) == 1)
            label->enableUnderline();
        else if (values.getInt(13) == 1)
            label->enableStrikethrough();
        // One ARGB value feeds two setters: the colour part goes to the label's colour and the
        // alpha part to its opacity.
        const uint32_t colour = values.getUInt(6);
        label->setColor(argbColor(colour));
        label->setOpacity(argbAlpha(colour));
        if (values.getInt(15) == 1) {
            label->enableWrap(true);
            label->setMaxLineWidth(rect.size.width);
        }
        label->setAdditionalKerning(values.getFloat(16));
        label->setLineSpacing(values.getFloat(17));
        label->setBitmapFontSize(static_cast<float>(fontSize_));
        adoptLabel(label);
    }
    placeFromEditorRect(formName, elementName);
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    setUIElementName(formName, elementName);

    const int rollLength = values.getInt(18);
    if (rollLength > 0) {
        rollLength_ = rollLength;
        step_ = rollLength;  // idle until a number comes
        rolling_ = true;
        startUpdates();
        soundFile_ = values.getString(19);
        // A missing file silences the roll.
        if (!soundFile_.empty() && !engine::Files::instance().exists(soundFile_)) soundFile_.clear();
        soundInterval_ = values.getInt(20);
        keptValue1_ = values.getFloat(21);
        keptValue2_ = values.getFloat(22);
    }
    // Replaces the raw text the label was built with by its translation, in the current language's
    // font. The text form leaves the roll idle, even for digits.
    setString(values.getString(3));
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

void UILabelFNT::setString(const std::string& text) {
    engine::Label* label = label_.get();
    if (!label) return;
    const std::string shown = translate(text);
    // Always derived from the record's font file, not from the label's present one, so repeated
    // language changes do not build on each other. show() comes through here during a roll, so
    // this method must leave the roll state alone.
    label->setBitmapFontPath(MultiLanguageManager::getInstance()->getCurrentLanguageFontPath(fontFile_));
    label->setBitmapFontSize(static_cast<float>(fontSize_));
    label->setText(shown);
}

void UILabelFNT::setString(int number) {
    setString(number, rolling_);
}

void UILabelFNT::setString(int number, bool roll) {
    engine::Label* label = label_.get();
    if (!label) return;
    // A formatter from an earlier ranged roll must not shape this number.
    formatter_ = nullptr;
    if (!roll || rollLength_ <= 0) {
        step_ = rollLength_;  // ends a roll under way
        setString(Tools::toString(number));
        return;
    }
    // Starts from the text on screen, so a number set in mid-roll carries on from there: with 120
    // showing on the way to 150, setting 200 rolls from 120 to 200.
    startRoll(Tools::toInt(label->text()), number);
}

void UILabelFNT::setString(int start, int end, Formatter formatter) {
    if (!label_.get()) return;
    formatter_ = std::move(formatter);
    if (rollLength_ <= 0) {
        show(end);
        return;
    }
    // The start value itself is not shown: the old text stays until the next update, which shows
    // the value one step on.
    startRoll(start, end);
}

void UILabelFNT::startRoll(int start, int end) {
    start_ = start;
    end_ = end;
    current_ = static_cast<float>(start);
    // A step below rollLength_ is what marks a roll as under way, so resetting it starts the count
    // and also restarts one already running.
    step_ = 0;
    direction_ = end < start ? -1 : 1;
}

void UILabelFNT::show(int value) {
    if (formatter_) {
        setString(formatter_(value));
    } else {
        setString(Tools::toString(value));
    }
}

void UILabelFNT::playRollSound() {
    if (soundFile_.empty() || !SoundManager::getInstance()->isSoundCanPlay()) return;
    engine::Audio::play(soundFile_, false, 1.0f);
}

void UILabelFNT::update(float) {
    if (!label_.get() || paused_ || rollLength_ <= 0 || step_ >= rollLength_) return;
    // Subtracting as double keeps far apart ends from overflowing int. Rolling 100 to 150 in 20
    // frames gives 2.5 a frame.
    const float increment = static_cast<float>(static_cast<double>(end_) - start_) / rollLength_;
    ++step_;
    // An interval of -1 sounds on the first step only, 5 sounds on steps 5, 10, 15 and so on, and
    // 0 stays silent.
    if (soundInterval_ == -1 ? step_ == 1 : (soundInterval_ > 0 && step_ % soundInterval_ == 0))
        playRollSound();
    if (step_ < rollLength_) {
        // Equal ends have nothing to count, so the roll finishes on its first step.
        if (increment == 0) {
            step_ = rollLength_;
        } else {
            current_ += increment;
            // The cast drops the fraction: 102.5 shows as 102.
            show(static_cast<int>(current_));
            return;
        }
    }
    // The last step shows end_ itself, so rounding gathered in current_ cannot leave the label off
    // its target.
    show(end_);
}

}  // namespace cc
