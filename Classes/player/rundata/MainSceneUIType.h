// MainSceneUIType: the pages of the paged main menu, which are also the tabs of its navigation bar.
#pragma once

enum MainSceneUIType : int {
    MAIN_SCENE_UI_SHOP = 0,         // "shop"
    MAIN_SCENE_UI_ACHIEVEMENT = 1,  // "achieve"
    MAIN_SCENE_UI_MAP = 2,          // "map"
    MAIN_SCENE_UI_LEADERBOARD = 3,  // "top_player"
    MAIN_SCENE_UI_CHALLENGE = 4,    // "chanllenge"
};
