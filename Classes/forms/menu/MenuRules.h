// The player-data tests that several menu forms share.
#pragma once

namespace menu {

// Achievements count as open: the remote switch "achievement_open" is on and the player's top level
// has reached the unlock level of one of the first 17 achievement rows.
bool achievementsOpen();
// Some achievement has reached more stages than it has had rewarded.
bool achievementRewardWaiting();

}  // namespace menu
