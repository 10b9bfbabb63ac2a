/*
 * Wraps one editor-built text control as a floating number that animates and then removes itself.
 * init() builds the control and colours its text; the setters then write through label_, and
 * show() chains the timing, the callback and the removal on that label. If the control or its text
 * is missing, label_ stays null and the node still works as an empty one, so the methods test
 * label_ before using it.
 */
#include "gameplay/score/ScoreLabel.h"

#include "engine/core/actions/act.h"
#include "orvCore/component/effect/ActionData.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace act = engine::act;

ScoreLabel* ScoreLabel::create(int type) {
    return engine::create<ScoreLabel>(type);
}

bool ScoreLabel::init(int type) {
    if (!engine::Node::init()) return false;
    control_ = cc::UIManager::getInstance()->createUIControlByName(kFormName, kControlName, true);
    // A missing control still counts as success, so the caller gets a node it can add and show.
    if (!control_) return true;
    control_->setPosition(0, 0);
    add(control_);
    label_ = dynamic_cast<cc::UILabelBase*>(control_->findChildByName(kFormName, kLabelName));
    if (label_ && label_->getBaseLabel()) label_->getBaseLabel()->setTextColor(getColorbyItemType(type));
    return true;
}

void ScoreLabel::setString(int number) {
    if (label_) label_->setString(number);
}

void ScoreLabel::setString(const std::string& text) {
    if (label_) label_->setString(text);
}

void ScoreLabel::setOutlineColor(engine::Color4B colour) {
    engine::Label* inner = label_ ? label_->getBaseLabel() : nullptr;
    // The width is read back from the label because enableOutline sets colour and width together.
    if (inner) inner->enableOutline(colour, inner->outlineSize());
}

// The steps run one after another on a single target: with a delay of 0.5 and the fallback pause,
// done runs at 0.5 s and the node leaves at about 0.6 s.
void ScoreLabel::show(float delay, std::function<void()> done) {
    const int id = label_ ? label_->getEnterActionId() : -1;
    engine::Action* editor =
        cc::VelmActionDataManager::getInstance()->getGameActionBy(static_cast<cc::GameActionID>(id));
    if (!editor) editor = act::delay(0.1);
    // Without a label the node itself runs the sequence, so done and the removal still happen.
    engine::Node* target = label_ ? static_cast<engine::Node*>(label_) : this;
    engine::Node* self = this;
    // The label plays; the whole node leaves at the end.
    target->run(act::sequence({act::delay(delay), act::call([done] {
                                   if (done) done();
                               }),
                               editor, act::call([self] { self->detach(true); })}));
}

engine::Color4B ScoreLabel::getColorbyItemType(int type) {
    switch (type) {
        case 1:
            return {28, 77, 220, 255};
        case 2:
            return {166, 13, 208, 255};
        case 3:
            return {45, 229, 234, 255};
        case 4:
            return {233, 233, 55, 255};
        case 5:
            return {40, 214, 49, 255};
        case 6:
            return {216, 37, 49, 255};
        default:
            return {238, 207, 133, 255};
    }
}
