// MainUIConfig: the constants shared by the paged main menu, its pager and its navigation bar.
//
//   if (!MainUIConfig::IsPad()) pageSize.width += MainUIConfig::PAGE_MARGINS.width;
//
// The swipe gesture between pages stays off: init() sets SLIDE_OPEN to false and nothing sets it.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

class MainUIConfig {
public:
    // Extra width and height of a page on phones; half the width is the distance of a margin line
    // from a page edge.
    static engine::Size PAGE_MARGINS;
    // A page slide and every navigation-bar move, in seconds.
    static float ANIMATIONTIME;
    // The navigation bar's delay when a change is immediate.
    static float INITANIMATIONTIME;
    // A swipe shorter than this (milliseconds) is a flick...
    static int64_t TIME_LIMIT;
    // ...which changes the page after this many points; a slow drag needs MOVE_LIMIT_MAX.
    static float MOVE_LIMIT_MIN;
    static float MOVE_LIMIT_MAX;
    // Z-orders inside the pager: the current page, every other page, the base of the margin lines.
    static int CURRENT_MAP;
    static int OTHER_MAP;
    static int LINE_ORDER;
    // The swipe gesture switch.
    static bool SLIDE_OPEN;

    // Run once while preloading.
    static void init();
    // Whether the device is a tablet; the platform is asked on every call.
    static bool IsPad();
};
