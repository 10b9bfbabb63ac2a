// The sound manager: the editor sound list, effects under the switches and the per-frame start
// limit, loops that wait muted, and the music track.
#include "orvCore/component/effect/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actionwriter/ActionWriter.h"
#include "engine/services/audio.h"
#include "testing/harness.h"

namespace {

using cc::SoundManager;
using engine::Audio;
using engine::AudioState;

// Drives the sound manager through its public calls and reads the outcome from the harness's
// Audio, either its call log or the state and volume of an id. The manager is a singleton that
// holds the switches, volumes, running loops and current track, so it is destroyed on both sides
// of a test and the first sound() call builds a fresh one. An id that has been stopped or replaced
// reports AudioState::Error, which is how these tests recognise that a sound is gone.
class SoundManagerTest : public engine::test::EngineTest {
protected:
    // The base set-up comes first because the resource files go through its roots(). The one-byte
    // contents are enough, since the tests check paths, states and volumes and never the audio
    // itself.
    void SetUp() override {
        EngineTest::SetUp();
        SoundManager::destroyInstance();
        for (const char* f : {"sounds/a.mp3", "sounds/b.mp3", "sounds/ball_click.mp3", "sounds/loop.mp3",
                              "music/menu.mp3", "music/game.mp3"}) {
            roots().writeResource(f, "x");
        }
    }
    // Runs in the reverse order of SetUp, so the manager goes while the harness is still up.
    void TearDown() override {
        SoundManager::destroyInstance();
        EngineTest::TearDown();
    }

    SoundManager* sound() { return SoundManager::getInstance(); }

    // The ASSERT leaves only this helper, not the calling test. A text that fails to convert marks
    // the test as failed, but its remaining lines still run.
    void writeMusicList(const std::string& text) {
        std::string error;
        roots().writeResource("Scene/music.bin", actionwriter::musicListFromText(text, &error));
        ASSERT_EQ(error, "");
    }
};

TEST_F(SoundManagerTest, EditorSoundsLiveInTheSoundsFolder) {
    writeMusicList("sound ball_click.mp3\nsound missing.mp3\nsound \"\"\n");
    sound()->initWithFile("Scene/music.bin");
    // The folder is put in front of each name without looking for the file: missing.mp3 was never
    // written and is still listed. An empty name stays empty instead of turning into "sounds/",
    // which lets playSound recognise it.
    EXPECT_EQ(sound()->getEditorSounds(),
              (std::vector<std::string>{"sounds/ball_click.mp3", "sounds/missing.mp3", ""}));
    sound()->playSound(0, false);
    EXPECT_EQ(Audio::log().lines(),
              (std::vector<std::string>{"play sounds/ball_click.mp3 loop=0 volume=0.30 -> 1"}));
    // Ids outside the list, and an empty entry, play nothing.
    for (int id : {-1, 2, 3})
        sound()->playSound(id, false);
    sound()->setSoundCanPlay(false);
    sound()->playSound(0, false);
    // The one logged call is the play of id 0 above. The bad ids, the empty entry, the switch
    // itself and the play after it never reached Audio.
    EXPECT_EQ(Audio::log().calls().size(), 1u);
}

TEST_F(SoundManagerTest, AMissingOrShortListKeepsWhatIsThere) {
    // No list has been written at this point, so loading fails, logs the path and leaves the list
    // empty.
    sound()->initWithFile("Scene/music.bin");
    EXPECT_TRUE(sound()->getEditorSounds().empty());
    EXPECT_TRUE(logs().contains("LoadFile :Scene/music.bin Failed!"));

    std::string error;
    auto bytes = actionwriter::musicListFromText("sound a.mp3\nsound b.mp3\n", &error);
    bytes.pop_back();  // the second name is cut short
    roots().writeResource("Scene/music.bin", bytes);
    sound()->initWithFile("Scene/music.bin");
    // Entries read in full before the cut are kept, and the broken last one is dropped rather than
    // stored half-read.
    EXPECT_EQ(sound()->getEditorSounds(), (std::vector<std::string>{"sounds/a.mp3"}));
}

TEST_F(SoundManagerTest, EffectsPlayOnlyWhileSoundIsOn) {
    const int id = sound()->playSound("sounds/a.mp3");
    EXPECT_GT(id, 0);
    // An effect plays at the sound volume times its own factor: 0.3 * 1.0 with the defaults.
    EXPECT_FLOAT_EQ(Audio::volume(id), 0.3f);
    EXPECT_EQ(sound()->playSound(""), -1);

    sound()->setSoundCanPlay(false);
    EXPECT_EQ(sound()->playSound("sounds/b.mp3"), -1);
    EXPECT_EQ(Audio::log().playsOf("sounds/b.mp3"), 0u);
    // A one-shot already playing is left alone by the switch.
    EXPECT_EQ(Audio::state(id), AudioState::Playing);
    EXPECT_FLOAT_EQ(Audio::volume(id), 0.3f);
}

TEST_F(SoundManagerTest, TheSwitchMutesAndPausesLoopsAndBringsThemBack) {
    const int loop = sound()->playSound("sounds/loop.mp3", true, 0.5f);
    // 0.3 * 0.5, the sound volume times the factor given to this loop.
    EXPECT_FLOAT_EQ(Audio::volume(loop), 0.15f);
    sound()->setSoundCanPlay(false);
    EXPECT_EQ(Audio::state(loop), AudioState::Paused);
    EXPECT_FLOAT_EQ(Audio::volume(loop), 0.0f);

    // A loop started while sound is off waits muted and paused; it replaces the one before.
    const int again = sound()->playSound("sounds/loop.mp3", true);
    // One loop is held per path, so a second start stops the first id even while sound is off.
    EXPECT_EQ(Audio::state(loop), AudioState::Error);
    EXPECT_EQ(Audio::state(again), AudioState::Paused);
    EXPECT_FLOAT_EQ(Audio::volume(again), 0.0f);
    EXPECT_EQ(sound()->getLoopSoundId("sounds/loop.mp3"), again);

    sound()->setSoundCanPlay(true);
    EXPECT_EQ(Audio::state(again), AudioState::Playing);
    // The volume comes back as 0.3, not 0.15: the replacement started with the default factor, and
    // the 0.5 of the loop it replaced is not carried over.
    EXPECT_FLOAT_EQ(Audio::volume(again), 0.3f);

    // The same value again changes nothing.
    Audio::clearLog();
    sound()->setSoundCanPlay(true);
    EXPECT_TRUE(Audio::log().calls().empty());

    // Loops are stopped by path, so a caller need not keep the id.
    sound()->setLoopSoundStop("sounds/loop.mp3");
    EXPECT_EQ(Audio::state(again), AudioState::Error);
}

TEST_F(SoundManagerTest, TheLimitRefusesTheThirdStartOfOneSoundInAFrame) {
    sound()->setAudioCountPerFrame(true, 2);
    EXPECT_GT(sound()->playSound("sounds/a.mp3"), 0);
    EXPECT_GT(sound()->playSound("sounds/a.mp3"), 0);
    EXPECT_EQ(sound()->playSound("sounds/a.mp3"), -1);
    EXPECT_GT(sound()->playSound("sounds/b.mp3"), 0);  // counted per path
    frames().step();                                   // the manager's update empties the counts
    EXPECT_GT(sound()->playSound("sounds/a.mp3"), 0);
    // Two starts before the step and one after it. The refused start returned -1 and left no play
    // in the log.
    EXPECT_EQ(Audio::log().playsOf("sounds/a.mp3"), 3u);
}

TEST_F(SoundManagerTest, WithoutTheLimitEveryStartPlays) {
    // All eight starts fall in one frame, as no step runs between them.
    for (int k = 0; k < 8; ++k)
        EXPECT_GT(sound()->playSound("sounds/a.mp3"), 0);
    EXPECT_TRUE(sound()->isConformToAudioCountPerFrame("sounds/a.mp3"));
}

TEST_F(SoundManagerTest, MusicSwitchesTracksOnlyWhenTheyDiffer) {
    sound()->playMusic("music/menu.mp3", true);
    const int menu = sound()->getCurrentMusicId();
    EXPECT_TRUE(Audio::isLoop(menu));
    sound()->playMusic("music/menu.mp3", true);
    // Asking for the track that is already playing is ignored: the id stays the same and the music
    // does not jump back to its start.
    EXPECT_EQ(sound()->getCurrentMusicId(), menu);
    // Forcing restarts it.
    sound()->playMusic("music/menu.mp3", true, 1.0f, nullptr, true);
    const int restarted = sound()->getCurrentMusicId();
    EXPECT_NE(restarted, menu);
    EXPECT_EQ(Audio::state(menu), AudioState::Error);
    sound()->playMusic("music/game.mp3", true, 0.5f);
    // A different path replaces the track without being forced, and the old id is stopped.
    EXPECT_EQ(Audio::state(restarted), AudioState::Error);
    EXPECT_FLOAT_EQ(Audio::volume(sound()->getCurrentMusicId()), 0.15f);
    sound()->playMusic("", true);
    // An empty path is ignored here and does not stop the music; setMusicStop does that.
    EXPECT_EQ(sound()->getCurrentMusicPath(), "music/game.mp3");
}

TEST_F(SoundManagerTest, MusicStartedWhileOffIsSilentUntilSwitchedOn) {
    sound()->setMusicCanPlay(false);
    sound()->playMusic("music/menu.mp3", true);
    const int id = sound()->getCurrentMusicId();
    // The two ways of being silent differ. A track started while music is off runs at volume 0,
    // while one that is running when the switch goes off is also paused, as checked further down.
    EXPECT_EQ(Audio::state(id), AudioState::Playing);
    EXPECT_FLOAT_EQ(Audio::volume(id), 0.0f);
    sound()->setMusicCanPlay(true);
    EXPECT_FLOAT_EQ(Audio::volume(id), 0.3f);
    sound()->setMusicCanPlay(false);
    EXPECT_EQ(Audio::state(id), AudioState::Paused);
    EXPECT_FLOAT_EQ(Audio::volume(id), 0.0f);
    Audio::clearLog();
    sound()->setMusicCanPlay(false);
    EXPECT_TRUE(Audio::log().calls().empty());
}

TEST_F(SoundManagerTest, WithoutATrackTheSwitchesTouchNoAudioId) {
    // -1 stands for no track. Every call below has to notice it and return before it reaches
    // Audio, which the empty log proves.
    EXPECT_EQ(sound()->getCurrentMusicId(), -1);
    sound()->setMusicCanPlay(false);
    sound()->setMusicCanPlay(true);
    sound()->setMusicPause();
    sound()->setMusicResume();
    sound()->setMusicVolume(0.5f);
    sound()->setMusicStop();
    EXPECT_TRUE(Audio::log().calls().empty());
}

TEST_F(SoundManagerTest, AStoppedTrackCountsAsNotPlaying) {
    sound()->playMusic("music/menu.mp3", true);
    const int first = sound()->getCurrentMusicId();
    sound()->setMusicStop();
    EXPECT_EQ(Audio::state(first), AudioState::Error);
    // Stopping also clears the remembered path. If it stayed, the playMusic below would take the
    // same path for a track still playing and start nothing.
    EXPECT_EQ(sound()->getCurrentMusicPath(), "");
    sound()->playMusic("music/menu.mp3", true);
    EXPECT_EQ(Audio::state(sound()->getCurrentMusicId()), AudioState::Playing);
}

TEST_F(SoundManagerTest, VolumesChangeOnlyWhileTheirSwitchIsOn) {
    sound()->playMusic("music/menu.mp3", true);
    sound()->setMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(Audio::volume(sound()->getCurrentMusicId()), 0.8f);
    sound()->setMusicCanPlay(false);
    sound()->setMusicVolume(0.1f);
    // A volume set while the switch is off is dropped, not kept for later: 0.1 leaves the stored
    // 0.8 as it was.
    EXPECT_FLOAT_EQ(sound()->getMusicVolume(), 0.8f);
    sound()->setSoundCanPlay(false);
    sound()->setSoundVolume(0.9f);
    EXPECT_FLOAT_EQ(sound()->getSoundVolume(), 0.3f);
    sound()->setSoundCanPlay(true);
    sound()->setSoundVolume(0.9f);
    // 0.9 * 0.5: the new sound volume applies to effects started from now on.
    EXPECT_FLOAT_EQ(Audio::volume(sound()->playSound("sounds/a.mp3", false, 0.5f)), 0.45f);
}

TEST_F(SoundManagerTest, AMixLowersThePreviousTrackToSilenceThenStopsIt) {
    sound()->playMusic("music/menu.mp3", true);
    const int menu = sound()->getCurrentMusicId();
    sound()->playMusicMix(0.5f, "music/game.mp3", true);
    const int game = sound()->getCurrentMusicId();
    EXPECT_NE(game, menu);
    // The new track starts at the full 0.3 at once; only the old one is faded.
    EXPECT_FLOAT_EQ(Audio::volume(game), 0.3f);
    // 15 frames are 0.25 s, halfway through the 0.5 s mix, so the old track must lie strictly
    // between 0 and 0.3.
    frames().steps(15);
    EXPECT_EQ(Audio::state(menu), AudioState::Playing);
    EXPECT_LT(Audio::volume(menu), 0.3f);
    EXPECT_GT(Audio::volume(menu), 0.0f);
    // 35 frames in all, about 0.58 s, which is past the end of the mix with a few frames to spare.
    frames().steps(20);
    EXPECT_EQ(Audio::state(menu), AudioState::Error);
    EXPECT_EQ(Audio::state(game), AudioState::Playing);
}

TEST_F(SoundManagerTest, EditorSoundsArePreloadedAndUncachedTogether) {
    writeMusicList("sound a.mp3\nsound b.mp3\nsound \"\"\n");
    sound()->initWithFile("Scene/music.bin");
    sound()->preloadAllEditorSound();
    sound()->preloadMusic("");
    EXPECT_TRUE(Audio::isPreloaded("sounds/a.mp3"));
    EXPECT_TRUE(Audio::isPreloaded("sounds/b.mp3"));
    // Started as a loop so that a sound is still active when the effects are unloaded; unloading
    // must end it as well as drop the cache.
    sound()->playSound("sounds/a.mp3", true);
    sound()->unloadAllEffectFromEditor();
    EXPECT_FALSE(Audio::isPreloaded("sounds/a.mp3"));
    EXPECT_TRUE(Audio::activeIds().empty());
    // One preload for each named sound. Neither the empty list entry nor the empty music path
    // reaches Audio.
    EXPECT_EQ(Audio::log().callsOf("preload").size(), 2u);
}

}  // namespace
