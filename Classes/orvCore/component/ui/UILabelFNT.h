// cc::UILabelFNT: control type 3, text in a bitmap font, and a number roller: with a roll length
// (value 18) a number set through setString(int) counts from the number shown to the new one over
// that many frames, optionally with a sound.
//
//   score->setString(150);              // rolls 100 -> 150 when the label rolls, else shows 150
//   score->setString(150, false);       // at once, this time
//   score->setString(0, 5000, [](int n) { return "+" + std::to_string(n); });
//
// Values (type 3 records): 0 anchor type (and text alignment), 1 enter action, 2 out action, 3 text,
// 4 bitmap font file, 5 font size, 6 colour (ARGB: colour and opacity), 7 italics, 8-12 shadow, its
// colour, offset x, offset y and blur, 13 strike-through (unless 14), 14 underline, 15 wrap at the
// control's width, 16 kerning, 17 line spacing, 18 roll length in frames, 19 roll sound file, 20
// sound interval (-1 once per roll, n > 0 every n frames), 21-22 kept, without effect.
//
// The roll sound plays only while sound is switched on (cc::SoundManager).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UILayoutData.h"

namespace cc {

class UILabelFNT : public CreateSimpleT<UILabelFNT, UILabelBase> {
public:
    using Formatter = std::function<std::string(int)>;

    UILabelFNT() = default;
    UILabelFNT(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    // Translates the text and shows it in the current language's counterpart of the font.
    void setString(const std::string& text) override;
    // Rolls from the number shown (0 when it is not a number) to this one while the label rolls;
    // otherwise shows it at once.
    void setString(int number) override;
    // The same, rolling or not for this one call.
    void setString(int number, bool roll);
    // Rolls from start to end, showing each value through the formatter (decimal digits when empty).
    virtual void setString(int start, int end, Formatter formatter);

    // The per-frame step of a roll.
    void update(float dt) override;

    bool isRolling() const { return rolling_; }
    // Whether a roll is under way.
    bool isRollActive() const { return rollLength_ > 0 && step_ < rollLength_; }
    void setRollPaused(bool paused) { paused_ = paused; }
    bool isRollPaused() const { return paused_; }
    int getRollLength() const { return rollLength_; }
    int getRollEnd() const { return end_; }
    int8_t getRollDirection() const { return direction_; }
    const std::string& getRollSoundFile() const { return soundFile_; }
    int getSoundInterval() const { return soundInterval_; }
    const std::string& getFontFile() const { return fontFile_; }
    int getFontSize() const { return fontSize_; }

private:
    void startRoll(int start, int end);
    void show(int value);
    void playRollSound();

    Formatter formatter_;
    bool rolling_ = false;
    int start_ = 0;
    float current_ = 0;
    int end_ = 0;
    int step_ = 0;
    int rollLength_ = 0;
    bool paused_ = false;
    std::string soundFile_;
    int soundInterval_ = -1;
    float keptValue1_ = 0;
    float keptValue2_ = 0;
    int8_t direction_ = 1;
    std::string fontFile_;
    int fontSize_ = 12;
};

}  // namespace cc
