// orv::PreloadScene: the first scene. It shows a black screen, waits half a second, then does one
// step of the start-up work per frame and finally switches to the cover scene (game state 2):
//
//   0      the platform SDK's settings
//   1      the editor data files, each through its owner
//   2      runtime data readers, form / control / tutorial / scene registration, action creators,
//          ad and purchase handlers, the game data
//   3..7   nothing (five idle frames)
//   8      four sprite sheets
//   9      the resource lists of "resourceConfig.json" (the cover loads them)
//   10     remote-configuration defaults, level files, analytics user properties, player data
//   11     the meta-game systems and the leaderboard
//   12     the cover scene replaces this one, without a transition
//
// Steps 13 and later do nothing. Its set-up also turns on the sound manager's limit of 2 starts of
// one sound per frame. A data file that the step hands to its owner but that is not there is logged
// as a warning; the sequence goes on.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/BaseScene.h"

namespace orv {

class PreloadScene : public cc::CreateT<PreloadScene, cc::BaseScene> {
public:
    static constexpr double kStartDelay = 0.5;
    static constexpr int kLastStep = 12;
    static constexpr int kCoverScene = 2;
    static constexpr int kSoundStartsPerFrame = 2;

    bool init() override;
    void update(float dt) override;

    // The step the next update performs.
    int getStep() const { return step_; }
    // What a step does, for the log ("" past the last step).
    static const char* stepName(int step);

private:
    void runStep(int step);
    void loadSdkSettings();
    void loadEditorData();
    void registerEverything();
    void loadSpriteSheets();
    void loadResourceLists();
    void loadConfigurationAndPlayer();
    void loadSystems();
    void showCover();

    int step_ = 0;
};

}  // namespace orv
