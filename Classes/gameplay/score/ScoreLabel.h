// ScoreLabel: the small floating number over a bubble that scores at the end of a won level (each
// remaining shot fired off for 300). Its text colour follows the bubble's colour.
//
//   ScoreLabel* label = ScoreLabel::create(ball->getTypeId());
//   label->setString(300);
//   label->show(0, {});                 // plays its editor action, then removes itself
//   label->setPosition(ball->position());
//   layer->add(label, 4);
//
// Built from the label "tb6" of a fresh copy of the control "or42" of the form "battleui".
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace cc {
class UIBase;
class UILabelBase;
}  // namespace cc

class ScoreLabel : public engine::Node {
public:
    static constexpr const char* kFormName = "battleui";
    static constexpr const char* kControlName = "or42";
    static constexpr const char* kLabelName = "tb6";

    // A label coloured for the bubble type; it still exists (showing nothing) when the layout lacks
    // the control.
    static ScoreLabel* create(int type);
    using engine::Node::init;
    bool init(int type);

    void setString(int number);
    void setString(const std::string& text);
    // A new outline colour, the outline width kept.
    void setOutlineColor(engine::Color4B colour);
    // Waits `delay` seconds, runs `done`, plays the label's editor action (a 0.1 s pause when it has
    // none), then leaves its parent.
    void show(float delay, std::function<void()> done);

    // The text colour of a bubble type: the six bubble colours, a warm white for anything else.
    static engine::Color4B getColorbyItemType(int type);

    cc::UILabelBase* getLabel() const { return label_; }

private:
    cc::UIBase* control_ = nullptr;
    cc::UILabelBase* label_ = nullptr;
};
