// What the forms of a level's start and end share: the level they are about and its title, the
// board parts and colours of its difficulty, the random layout choice of the forms with two video
// layouts, the rewarded-video request, and the row of collected items.
//
//   const int d = orv::levelsteps::difficulty();
//   orv::levelsteps::showBoard(this, d, {5, 15});                  // "or5"+d and "or15"+d
//   orv::levelsteps::colourLabels(this, d, "tb3", {"tb8"}, {"tb9"});
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/ads/ADsLogic.h"
#include "engine/core/math.h"

namespace engine {
class Sprite;
}
namespace cc {
class UIBase;
}

namespace orv {

class UIFormItemlist;

namespace levelsteps {

// The colours of one difficulty: the title's outline, the dark and the light texts.
struct DifficultyColours {
    engine::Color3B titleOutline;
    engine::Color3B darkText;
    engine::Color3B lightText;
};

// A daily-challenge level is being played (the challenge system's flag).
bool isChallenge();
// The level the forms show: in a daily challenge the current challenge level C mapped into the
// challenge set, ((C - 1) mod N) + 1 (C when the set is empty); otherwise the game data's level.
int shownLevel();
// The difficulty 0..3 of the shown level (0 for a level the set lacks).
int difficulty();
// The title: the challenge date of the current challenge level, or "Level " and the game data's level.
std::string levelTitle();
// The colours of a difficulty; null outside 0..3.
const DifficultyColours* coloursOf(int difficulty);

// Shows or hides an element; nothing for null.
void setShown(cc::UIBase* element, bool visible);
// The element of the form by name (the form's own form name), or null.
cc::UIBase* child(cc::UIBase* form, const std::string& element);
// Makes "or" + (d + first) visible for each first number.
void showBoard(cc::UIBase* form, int difficulty, std::initializer_list<int> firstNumbers);
// By difficulty: the outline of the title label (its width kept) and the text colours of the dark
// and light labels, all opaque. Any other difficulty leaves the colours.
void colourLabels(cc::UIBase* form, int difficulty, const std::string& title,
                  std::initializer_list<const char*> dark, std::initializer_list<const char*> light);
// A copy of the challenge badge "or" + (34 + stars) of the layout "standby" in the holder, at its
// origin; false when either is missing.
bool addChallengeBadge(cc::UIBase* holder, int difficultyStars);
// Writes a text or a number into a label element; nothing when it is no label.
void setText(cc::UIBase* element, const std::string& text);
void setText(cc::UIBase* element, int number);

// The layout choice of a form with two video layouts: the C random generator seeded with the
// current time in seconds, its next number modulo 2.
int drawLayoutChoice();
// A rewarded video for "passlevel": the click of the tracked kind, one more video started in the
// user dimensions, the video of the reward kind, and the time of the request.
void requestRewardVideo(ADsLogic::VideoTrackType tracked, int rewardKind);

// The row of collected items in a result form: the empty note (when given) is visible exactly when
// noteWhenEmpty is set and there is neither badge nor cell; the badge (first) and the cells are taken
// from their parents into the holder, 130 units apart and centred on it. Null cells are skipped.
void layOutItemRow(cc::UIBase* holder, cc::UIBase* emptyNote, bool noteWhenEmpty,
                   const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge);

}  // namespace levelsteps
}  // namespace orv
