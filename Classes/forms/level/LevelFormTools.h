// Small jobs the level-flow forms share: null-tolerant element switches and texts, the colours of a
// level's difficulty on a title and a label, the challenge badge copied from the pre-level layout,
// and the row of collected items that the win, continue, restart and quit forms lay out.
//
//   levelform::show(levelform::child(this, "or24"), !challenge);
//   levelform::setText(levelform::child(this, "tb4"), "Score: " + std::to_string(score));
//   levelform::layoutItemRow(holder, note, true, cells, badge);
#pragma once

#include <string>
#include <vector>

#include "forms/level/LevelFlowRules.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
namespace cc {
class UIBase;
}  // namespace cc

namespace orv {
class UIFormItemlist;
}

namespace orv::levelform {

// The form's element of that name (under the form's own name), or null.
cc::UIBase* child(cc::UIBase* form, const std::string& element);
// Null is ignored.
void show(cc::UIBase* element, bool visible);
// The text of a label control; anything else (or null) is ignored.
void setText(cc::UIBase* label, const std::string& text);
void setNumber(cc::UIBase* label, int number);
// The outline colour of a label, its width kept; the text colour of a label (both opaque).
void setOutlineColour(cc::UIBase* label, const levelflow::Rgb& colour);
void setTextColour(cc::UIBase* label, const levelflow::Rgb& colour);

// The text every level form shows as its title: "Level " and the number.
std::string levelTitle(int level);

// A copy of the challenge badge "or" + (34 + stars) of the layout "standby" in the holder, at its
// origin; false when either is missing.
bool addChallengeBadge(cc::UIBase* holder, int difficultyStars);

// The collected-items row: the note is shown exactly when `noteWhenEmpty` holds and there is neither
// a badge nor a cell; the badge (first) and the cells are taken from their parents and placed in the
// holder 130 units apart, centred. A null holder leaves the cells and the badge where they are.
void layoutItemRow(cc::UIBase* holder, cc::UIBase* note, bool noteWhenEmpty,
                   const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge);

// Moves a node under a new parent at z-order `z`, keeping it alive across the move.
void reparent(engine::Node* node, engine::Node* parent, int z = 0);

}  // namespace orv::levelform
