// The settings keys (player/keys/SettingsKeys.h). The table lives in its own folder below the
// configuration, which keeps its stored switches under these keys too; the game includes it here.
#pragma once

#include "player/keys/SettingsKeys.h"
