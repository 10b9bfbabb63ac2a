/*
 * Gives the level forms stateless helpers that tolerate missing elements, so a form can address
 * parts its layout may not have. Labels are reached through a checked cast, and colours go to the
 * engine label inside the control. For an item row, layoutItemRow gathers the nodes, reparent
 * moves them, and levelflow::itemRowPlace says where each one stands.
 */
#include "forms/level/LevelFormTools.h"

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "forms/level/UIFormItemlist.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv::levelform {

namespace {

engine::Color4B opaque(const levelflow::Rgb& c) {
    return engine::Color4B(c.r, c.g, c.b, 255);
}

// Null for a missing element as well as for a control that is no label, which lets both colour
// setters do without their own checks.
engine::Label* innerLabel(cc::UIBase* label) {
    auto* text = dynamic_cast<cc::UILabelBase*>(label);
    return text ? text->getBaseLabel() : nullptr;
}

}  // namespace

cc::UIBase* child(cc::UIBase* form, const std::string& element) {
    // The lookup needs the form's own name as well as the element's, so it is asked of the form
    // instead of being passed in.
    return form ? form->findChildByName(form->getFormName(), element) : nullptr;
}

void show(cc::UIBase* element, bool visible) {
    if (element) element->setVisible(visible);
}

void setText(cc::UIBase* label, const std::string& text) {
    if (auto* target = dynamic_cast<cc::UILabelBase*>(label)) target->setString(text);
}

void setNumber(cc::UIBase* label, int number) {
    if (auto* target = dynamic_cast<cc::UILabelBase*>(label)) target->setString(number);
}

void setOutlineColour(cc::UIBase* label, const levelflow::Rgb& colour) {
    if (engine::Label* inner = innerLabel(label)) inner->enableOutline(opaque(colour), -1);
}

void setTextColour(cc::UIBase* label, const levelflow::Rgb& colour) {
    if (engine::Label* inner = innerLabel(label)) inner->setTextColor(opaque(colour));
}

std::string levelTitle(int level) {
    return "Level " + std::to_string(level);
}

bool addChallengeBadge(cc::UIBase* holder, int difficultyStars) {
    if (!holder) return false;
    // One star gives "or35", three give "or37".
    const std::string name = "or" + std::to_string(34 + difficultyStars);
    cc::UIBase* badge = cc::UIManager::getInstance()->createUIControlByName("standby", name, true);
    // Tested before the holder is changed, so a false result leaves the holder as it was.
    if (!badge) return false;
    holder->addChild(badge);
    badge->setPosition(0, 0);
    return true;
}

void layoutItemRow(cc::UIBase* holder, cc::UIBase* note, bool noteWhenEmpty,
                   const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge) {
    show(note, noteWhenEmpty && !badge && cells.empty());
    if (!holder) return;
    std::vector<engine::Node*> places;
    if (badge) places.push_back(badge);
    for (UIFormItemlist* cell : cells)
        if (cell) places.push_back(cell);
    const int count = static_cast<int>(places.size());
    for (int i = 0; i < count; ++i) {
        // The position is relative to the parent, so the node goes into the holder first and is
        // placed after that.
        reparent(places[static_cast<size_t>(i)], holder);
        places[static_cast<size_t>(i)]->setPosition(levelflow::itemRowPlace(i, count));
    }
}

void reparent(engine::Node* node, engine::Node* parent, int z) {
    if (!node || !parent) return;
    // The old parent may hold the last reference; this one keeps the node alive between detach and
    // add.
    engine::Ptr<engine::Node> keep(node);
    // A freshly made node has no parent yet and goes straight to the new one.
    if (node->parent()) node->detach(false);
    parent->add(node, z);
}

}  // namespace orv::levelform
