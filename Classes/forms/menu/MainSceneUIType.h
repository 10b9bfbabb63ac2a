// MainSceneUIType: the pages of the paged main menu. The enum lives with the runtime data readers,
// whose icon-fly table names pages by it.
#pragma once

#include "player/rundata/MainSceneUIType.h"
