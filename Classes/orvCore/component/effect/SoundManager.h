// cc::SoundManager: the one way the game plays audio. Effects by file path or by editor sound id,
// the background music, the player's two switches and volumes, and the editor sound list.
//
//   cc::SoundManager::getInstance()->playSound("sounds/ball_click.mp3");   // id, or -1
//   cc::SoundManager::getInstance()->playMusic("music/bg.mp3", true, 1.0f, nullptr, false);
//   cc::SoundManager::getInstance()->setSoundCanPlay(false);
//
// Switches: with sound off a one-shot effect does not start (-1); a looping effect starts muted and
// paused and comes back when sound is switched on. With music off the track still starts, muted, so
// switching music on makes it audible at once. One-shot effects already playing are never touched.
//
// The per-frame start limit (off by default; the preload turns it on with 2) refuses an effect that
// has already started that many times in the current frame; the counts are emptied by the manager's
// own update every frame.
//
// "Scene/music.bin": a big-endian signed 16-bit count, then that many texts (16-bit byte length and
// the bytes); entry n is editor sound n, kept as "sounds/" + the name. A short or damaged file keeps
// the names that were complete.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "orvCore/component/base/SingletonT.h"

namespace engine {
struct AudioProfile;
}

namespace cc {

class InputStream;

class SoundManager : public SingletonT<SoundManager> {
    friend class SingletonT<SoundManager>;

public:
    static constexpr int kNoAudio = -1;
    static constexpr const char* kEditorSoundFolder = "sounds/";
    static constexpr const char* kMixTimerKey = "MixWeaken";

    // Reads the editor sound list (a missing file leaves it empty; logged).
    void initWithFile(const std::string& path);
    // False when the list is cut short (the names that were whole are kept).
    bool loadEditorSounds(InputStream& stream);

    // An effect by path; answers the audio id or -1 (sound off and not looping, empty path, or the
    // per-frame limit reached).
    int playSound(const std::string& path, bool loop = false, float volumeScale = 1.0f,
                  const engine::AudioProfile* profile = nullptr);
    // Editor sound n at the sound volume, when n is in the list and sound is on.
    void playSound(int editorSoundId, bool loop);

    // Switches the music track; the same path again changes nothing unless forced.
    void playMusic(const std::string& path, bool loop, float volumeScale = 1.0f,
                   const engine::AudioProfile* profile = nullptr, bool force = false);
    // Starts a new track and lowers the previous one to silence over fadeSeconds.
    void playMusicMix(float fadeSeconds, const std::string& path, bool loop, float volumeScale = 1.0f);
    // Stops the track; a stopped track counts as not playing, so playMusic of its path starts it again.
    void setMusicStop();
    void setSoundStop(int audioId);
    // Stops the looping effect started for the path (the entry stays).
    void setLoopSoundStop(const std::string& path);

    void setMusicCanPlay(bool on);
    void setSoundCanPlay(bool on);
    bool isMusicCanPlay() const { return musicOn_; }
    bool isSoundCanPlay() const { return soundOn_; }

    // Only while sound (music) is on.
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);
    float getSoundVolume() const { return soundVolume_; }
    float getMusicVolume() const { return musicVolume_; }
    void setMusicPause();
    void setMusicResume();

    void preloadSound(const std::string& path);
    void preloadMusic(const std::string& path);
    void unloadEffect(const std::string& path);
    void preloadAllEditorSound();
    void unloadAllEffectFromEditor();
    void pauseAll();
    void resumeAll();
    void setAllSoundStop();

    // The per-frame start limit: switched on with the number of starts one path may have per frame.
    void setAudioCountPerFrame(bool on, int limit);
    bool isAudioCountPerFrameOn() const { return countPerFrameOn_; }
    int getAudioCountPerFrame() const { return countPerFrame_; }
    // Counts one start of the path in this frame; false when the limit refuses it (always true while
    // the limit is off).
    bool isConformToAudioCountPerFrame(const std::string& path);

    const std::vector<std::string>& getEditorSounds() const { return editorSounds_; }
    int getCurrentMusicId() const { return musicId_; }
    const std::string& getCurrentMusicPath() const { return musicPath_; }
    // The looping effect remembered for the path, or -1.
    int getLoopSoundId(const std::string& path) const;

private:
    SoundManager();
    ~SoundManager() override;

    void mixStep(float dt);

    std::vector<std::string> editorSounds_;
    bool soundOn_ = true;
    bool musicOn_ = true;
    float musicVolume_ = 0.3f;
    float soundVolume_ = 0.3f;
    int musicId_ = kNoAudio;
    int previousMusicId_ = kNoAudio;
    std::map<std::string, int> loopSounds_;
    std::map<std::string, int> playsThisFrame_;
    int countPerFrame_ = 5;
    bool countPerFrameOn_ = false;
    std::string musicPath_;
    bool musicLoop_ = false;
    float musicVolumeScale_ = 1.0f;
    const engine::AudioProfile* musicProfile_ = nullptr;
    // The cross-fade: the previous track's volume and how fast it falls.
    float mixVolume_ = 0;
    float mixLossPerSecond_ = 0;
};

}  // namespace cc
