// LevelRoad: the way from the launch to a level ready for its first shot, as a player takes it:
// the preload and the cover's loading, a tap on the cover's start button, then either straight into
// the game (a new player, whose first level is 1) or the menu's level map, where the level's button
// is scrolled into view with the finger and tapped, and the pre-level form's start button.
//
//   LevelRoad road(driver);
//   GameLayer* layer = road.reach(3);      // null when the road ends early; the driver says why
#pragma once

#include <string>

class GameLayer;
class LevelButton;

namespace orv::host {

class Driver;

class LevelRoad {
public:
    // How long each step may take, in frames.
    static constexpr int kCoverFrames = 60 * 30;
    static constexpr int kSceneFrames = 60 * 10;
    static constexpr int kMapFrames = 60 * 20;
    static constexpr int kFormFrames = 60 * 10;
    static constexpr int kLevelFrames = 60 * 30;
    // Finger drags that may be needed to bring a level button into view.
    static constexpr int kMaxDrags = 40;

    explicit LevelRoad(Driver& driver) : driver_(driver) {}

    GameLayer* reach(int level);
    // From a menu scene: the level's button, the pre-level form, the game scene.
    bool openFromMap(int level);
    // The game scene's play layer once it waits for a shot; null when it does not come.
    GameLayer* waitForPlay(int level);

    // True on the menus ("top_ui", "map_a") and in the game scene ("battleui").
    static bool onMenu();
    static bool inGame();
    // The play layer of the running scene, or null.
    static GameLayer* playLayer();
    // The layer waits for a shot: playing, touch on, a ball loaded, no pop-up open, no scene transition.
    static bool readyToShoot(GameLayer* layer);
    // The layer's state in a few words, for a run that stops in the game: "game state 0, phase
    // falling, touch off, 3 board actions, 10 shots left".
    static std::string describe(GameLayer* layer);
    // The map's button of the level, or null.
    static LevelButton* levelButton(int level);

private:
    bool bringIntoView(int level);

    Driver& driver_;
};

}  // namespace orv::host
