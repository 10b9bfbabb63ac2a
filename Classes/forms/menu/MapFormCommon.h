// What the two map forms share: "map" (orv::UIFormMainMenu, page 2 of the paged main menu) and
// "map_a" (orv::UIFormMainMenuTemp, the single-map menu's main form) are twins built from two
// layouts. Each twin calls these steps with itself; where the twins differ, the form tells through
// its traits (its form name and whether it works with the paged menu's touch lock and page gate).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cc {
class UIBase;
}
class ScrollMap;

namespace orv {

class UIFormNewMainMenu;

// orv::ScrollDir: where initScrollMap opens the map.
enum ScrollDir : int { SCROLL_DIR_LEVEL = 0, SCROLL_DIR_BOTTOM = 1, SCROLL_DIR_TOP = 2 };

}  // namespace orv

// ScrollFlag: how the entry pop-up queue was started.
enum ScrollFlag : int { SCROLL_FLAG_ENTRY = 0, SCROLL_FLAG_UNLOCKED = 1 };

namespace orv::mapform {

inline constexpr const char* kQueueTimerKey = "updatePopUpForm";
inline constexpr double kQueueInterval = 0.1;
inline constexpr const char* kTouchCloseMarker = "NewMainUITouchClose";
inline constexpr const char* kTouchOpenMarker = "NewMainUITouchOpen";
inline constexpr const char* kTimeMissionMarker = "ShowTMissionUnlock";

// The unlock callback's flag as a queue start: 0 and 3 are an ordinary entry, 1 a new level; other
// values start nothing.
bool scrollFlagOf(int unlocked, ScrollFlag* flag);

// The play button of the top level's difficulty ("bt5".."bt8" with "tb3".."tb6"): "Level %d", a tap
// opens the pre-level form of the top level, and the map shows the button only away from the bottom.
void initPlayButton(cc::UIBase* form, ScrollMap* map);
// The coin count "tb2", the daily-bonus dot "tb11", the nick-name dot "tb16" and "bt3", with their
// broadcasts registered for the form.
void initCounters(cc::UIBase* form);
// One tick of the entry pop-up queue while it is not busy and (for "map") the map page shows: an
// empty queue gives the form its touch back; otherwise, when no pop-up is open, the newest entry is
// taken and handled. `paged`: the markers also step the paged menu's touch lock.
void tickQueue(cc::UIBase* form, std::vector<std::string>& queue, bool paged);
// Handles one entry: a touch marker, the pre-level form, or a form opened by its name.
void handleEntry(cc::UIBase* form, const std::string& entry, bool paged);
// Opens the pre-level form of the next level (or "comesoon" past the last level); a level left
// through the pause menu reopens as the current level, and the flag is cleared.
void openNextStandby();
// The paged main menu when it is the running main form, or null.
UIFormNewMainMenu* pagedMenu();

}  // namespace orv::mapform
