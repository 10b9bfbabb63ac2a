/*
 * Holds the shared menu values as mutable statics: the pager reads them at each use, so a changed
 * value acts from the next page, slide or touch on.
 */
#include "forms/menu/MainUIConfig.h"

#include "app/sdk/VelmSDK.h"

engine::Size MainUIConfig::PAGE_MARGINS = {200, 200};
float MainUIConfig::ANIMATIONTIME = 0.3f;
float MainUIConfig::INITANIMATIONTIME = 0.0f;
int64_t MainUIConfig::TIME_LIMIT = 300;
float MainUIConfig::MOVE_LIMIT_MIN = 50.0f;
float MainUIConfig::MOVE_LIMIT_MAX = 400.0f;
int MainUIConfig::CURRENT_MAP = 100;
int MainUIConfig::OTHER_MAP = 1;
int MainUIConfig::LINE_ORDER = 200;
bool MainUIConfig::SLIDE_OPEN = false;

void MainUIConfig::init() {
    SLIDE_OPEN = false;
}

bool MainUIConfig::IsPad() {
    return VelmSDK::isIPad();
}
