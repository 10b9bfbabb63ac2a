// GameApplication: the one application object. The init entry makes it; the engine then asks it for
// the drawing surface's attributes, tells it when launching has finished, and when the app goes to
// the background and comes back.
//
// Launch, in this order: "startupConfig.json" is read (plainly: the file hook is not there yet), the
// view "Orbvolley" is made when the engine has none, the frame interval becomes 1/60 s, the screen
// is classified and the design resolution fitted, the file-access hook is installed, the framework's
// global configuration gets the design size, its centre and the packed clip-image flag, and the
// preload scene runs as the first scene.
//
// Background and foreground keep their state in ADsLogic's statics: a trip to the background that
// began within 1.5 s of an ad brings no home interstitial on return; otherwise one is offered when
// the trip lasted at least the remote lock time (which must be 1 s or more).
#pragma once

#include "engine/view/application.h"

class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    bool onLaunched() override;
    void onBackground() override;
    void onForeground() override;
    void chooseContextAttributes() override;

    // The interstitial kind and placement offered on return from the background.
    static constexpr int kHomeAdKind = 7;
    // A trip to the background beginning this soon after an ad brings no home interstitial.
    static constexpr double kAdShownGrace = 1.5;
    static constexpr const char* kStopEvent = "OnGameStop";
    static constexpr const char* kRestartEvent = "OnGameRestart";
    static constexpr const char* kViewName = "Orbvolley";

    // Seconds since the epoch plus the microseconds × 0.000001 (that product in single precision).
    static double wallClockNow();
};

// The init entry: logs one line, makes a GameApplication and keeps it for the process; a second
// call keeps the new one and destroys the previous one.
void gameApplicationInit();
// The application the init entry made, or null.
GameApplication* gameApplication();
