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
// Opens the pre-level form of the next level (or "comesoon" past the last level); a level left
// through the pause menu reopens as the current level, and the flag is cleared.
void openNextStandby();
// The paged main menu when it is the running main form, or null.
UIFormNewMainMenu* pagedMenu();

// ---- Rules of the entry queue, as plain code ----

inline constexpr const char* kStreakCountDownKey = "WinStreakCntDown";
inline constexpr double kStreakCountDownInterval = 1.0;
inline constexpr float kGainBadgeDelay = 1.5f;
inline constexpr float kStreakBarDelay = 2.3f;
inline constexpr double kLeagueTableSeconds = 1.5;
inline constexpr double kLeagueTipsSeconds = 4.0;
inline constexpr double kStreakCloseDelay = 0.5;

// Versions compare as dot-separated numbers, part by part: a missing part, or one that is not a
// number, counts as 0 ("1.10" is after "1.9", "1.2" equals "1.2.0").
bool versionLess(const std::string& a, const std::string& b);
// The rating prompt is due at top level `top` for a start level and an interval level (an interval
// of 0 matches the start level only).
bool ratingDue(int top, int startLevel, int intervalLevel);
// The time-limited mission's window is open now (now - start time < the window length, seconds).
bool timeMissionWindowOpen();
// The win-streak unlock bar shows for the bar values (c, m): c >= 1 and either c < m, or c = m right
// after the win that reached it.
bool winStreakBarShown(int c, int m, bool newLevel);
// A percent of the bar: value x 100 / m limited to 0..100 (0 for m <= 0).
double winStreakPercent(int value, int m);
// The league's open level: the remote record "race_open_level", its level truncated.
int leagueOpenLevel();
// The lowest unlock level over the achievement table while achievements are on, else 100000.
int achievementButtonLevel();

}  // namespace orv::mapform
