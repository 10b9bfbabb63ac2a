/*
 * Starts, stops and mutes audio through engine::Audio, keeping the ids it needs to reach a running
 * sound again: one for the music, one for a track fading out, and one per path for looping
 * effects. Requests pass the switches and the per-frame count before the engine is called. The
 * scheduler drives the rest: a per-frame update empties the counts, and a named timer runs mixStep
 * while a cross-fade lasts. Both callbacks capture the manager, so its destructor has to
 * unschedule them.
 */
#include "orvCore/component/effect/SoundManager.h"

#include <algorithm>

#include "engine/core/scheduler.h"
#include "engine/services/audio.h"
#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {
namespace {

// Seconds between fade ticks, and also the limit for fading at all: playMusicMix cuts at once when
// fadeSeconds is not above it.
constexpr double kMixInterval = 0.01;

// Can be null, so callers test the result before using it.
engine::Scheduler* scheduler() {
    return engine::Scheduler::current();
}

}  // namespace

SoundManager::SoundManager() {
    if (engine::Scheduler* s = scheduler()) {
        s->startUpdates(this, 0, [this](float) { playsThisFrame_.clear(); });
    }
}

SoundManager::~SoundManager() {
    if (engine::Scheduler* s = scheduler()) s->unscheduleAll(this);
}

// ---- the editor sound list ----

void SoundManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    if (stream.invalid()) {
        datafile::logLoadFailed(path);
        return;
    }
    if (!loadEditorSounds(stream))
        datafile::warnStopped(path, stream, datafile::count(editorSounds_.size(), "sound"));
}

// Fills the list by position. A second load overwrites entries from 0 up and never shrinks the
// list: 3 names read over a list of 5 leave entries 3 and 4 as they were.
bool SoundManager::loadEditorSounds(InputStream& stream) {
    // A negative count is taken as 0.
    const int count = std::max<int>(0, stream.ReadJInt16());
    std::vector<std::string> names;
    // Each text needs at least its 2 length bytes, so the bytes left bound the reservation: a
    // damaged count of 30000 with 10 bytes left reserves 5.
    names.reserve(static_cast<size_t>(std::min<uint64_t>(count, stream.remaining() / 2)));
    for (int i = 0; i < count; ++i) {
        std::string name = stream.ReadStringUTF8();
        if (stream.failed()) break;  // keep the names that were complete
        // An empty name still takes its place, without the folder, so the ids after it don't
        // shift; playSound skips it by its empty path.
        names.push_back(name.empty() ? std::string() : kEditorSoundFolder + name);
    }
    if (editorSounds_.size() < names.size()) editorSounds_.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        editorSounds_[i] = std::move(names[i]);
    return !stream.failed();
}

// ---- effects ----

bool SoundManager::isConformToAudioCountPerFrame(const std::string& path) {
    // With a limit of 2, the first call stores 1, the second raises it to 2, and the third finds 2
    // and is refused without being counted.
    if (!countPerFrameOn_) return true;
    auto it = playsThisFrame_.find(path);
    if (it == playsThisFrame_.end()) {
        playsThisFrame_[path] = 1;
        return true;
    }
    if (it->second >= countPerFrame_) return false;
    ++it->second;
    return true;
}

int SoundManager::playSound(const std::string& path, bool loop, float volumeScale,
                            const engine::AudioProfile* profile) {
    if (!soundOn_ && !loop) return kNoAudio;
    if (path.empty()) return kNoAudio;
    // The map holds one id per path, so the old loop is stopped before its id is replaced;
    // otherwise it would play on with no id to stop it by.
    if (loop) setLoopSoundStop(path);
    // Asked after the switch and path checks because asking also counts a start.
    if (!isConformToAudioCountPerFrame(path)) return kNoAudio;
    const int id = engine::Audio::play(path, loop, soundVolume_ * volumeScale, profile);
    if (loop) {
        if (!soundOn_ && id != kNoAudio) {
            // Waits muted and paused until sound is switched on.
            engine::Audio::setVolume(id, 0);
            engine::Audio::pause(id);
        }
        loopSounds_[path] = id;
    }
    return id;
}

void SoundManager::playSound(int editorSoundId, bool loop) {
    if (editorSoundId < 0 || editorSoundId >= static_cast<int>(editorSounds_.size())) return;
    if (!soundOn_) return;
    const std::string& path = editorSounds_[static_cast<size_t>(editorSoundId)];
    if (path.empty()) return;
    if (!isConformToAudioCountPerFrame(path)) return;
    engine::Audio::play(path, loop, soundVolume_);
}

void SoundManager::setSoundStop(int audioId) {
    if (audioId != kNoAudio) engine::Audio::stop(audioId);
}

void SoundManager::setLoopSoundStop(const std::string& path) {
    auto it = loopSounds_.find(path);
    if (it != loopSounds_.end() && it->second != kNoAudio) engine::Audio::stop(it->second);
}

int SoundManager::getLoopSoundId(const std::string& path) const {
    auto it = loopSounds_.find(path);
    return it == loopSounds_.end() ? kNoAudio : it->second;
}

// ---- music ----

void SoundManager::playMusic(const std::string& path, bool loop, float volumeScale,
                             const engine::AudioProfile* profile, bool force) {
    if (path.empty()) return;
    if (!force && path == musicPath_) return;  // the running track goes on
    musicPath_ = path;
    musicLoop_ = loop;
    musicVolumeScale_ = volumeScale;
    musicProfile_ = profile;
    if (musicId_ != kNoAudio) engine::Audio::stop(musicId_);
    musicId_ = engine::Audio::play(path, loop, musicOn_ ? musicVolume_ * volumeScale : 0.0f, profile);
}

void SoundManager::playMusicMix(float fadeSeconds, const std::string& path, bool loop, float volumeScale) {
    if (path.empty() || path == musicPath_) return;
    engine::Scheduler* s = scheduler();
    // A fade still running ends at once: its track is silenced now.
    if (previousMusicId_ != kNoAudio) engine::Audio::stop(previousMusicId_);
    if (s) s->unschedule(this, kMixTimerKey);
    // The current track becomes the fading one before musicId_ takes the new id. The earlier
    // fading track was stopped first, since its id is lost here.
    previousMusicId_ = musicId_;
    // The fade starts from the volume the track really has, which may differ from musicVolume_
    // through its scale or a mute.
    mixVolume_ = previousMusicId_ != kNoAudio ? engine::Audio::volume(previousMusicId_) : 0.0f;
    musicPath_ = path;
    musicLoop_ = loop;
    musicVolumeScale_ = volumeScale;
    musicProfile_ = nullptr;
    musicId_ = engine::Audio::play(path, loop, musicOn_ ? musicVolume_ * volumeScale : 0.0f, nullptr);
    if (previousMusicId_ == kNoAudio) return;
    // No fade for a too short time, without a scheduler, or when the old track is already silent.
    // The negated test also catches a NaN time.
    if (!(fadeSeconds > kMixInterval) || !s || mixVolume_ <= 0) {
        engine::Audio::stop(previousMusicId_);
        previousMusicId_ = kNoAudio;
        return;
    }
    // A volume of 0.3 over 2 seconds falls by 0.15 per second, so a frame of 0.1 seconds takes off
    // 0.015.
    mixLossPerSecond_ = mixVolume_ / fadeSeconds;
    s->schedule(
        this, kMixTimerKey, [this](float dt) { mixStep(dt); }, engine::TimerPlan{kMixInterval});
}

void SoundManager::mixStep(float dt) {
    // By the time since the last tick: the timer ticks at most once a frame.
    mixVolume_ -= mixLossPerSecond_ * dt;
    // A long frame can carry the volume below 0; that ends the fade instead of being passed on as
    // a volume.
    if (mixVolume_ > 0 && previousMusicId_ != kNoAudio) {
        engine::Audio::setVolume(previousMusicId_, mixVolume_);
        return;
    }
    if (previousMusicId_ != kNoAudio) engine::Audio::stop(previousMusicId_);
    previousMusicId_ = kNoAudio;
    if (engine::Scheduler* s = scheduler()) s->unschedule(this, kMixTimerKey);
}

// Touches the current track only; one that is fading out goes on to its end under mixStep.
void SoundManager::setMusicStop() {
    if (musicId_ != kNoAudio) engine::Audio::stop(musicId_);
    musicId_ = kNoAudio;
    musicPath_.clear();
}

// ---- switches and volumes ----

void SoundManager::setMusicCanPlay(bool on) {
    if (on == musicOn_) return;
    // Stored even without a track, because the next playMusic or playMusicMix picks its start
    // volume by it.
    musicOn_ = on;
    if (musicId_ == kNoAudio) return;
    if (on) {
        engine::Audio::setVolume(musicId_, musicVolume_);
        engine::Audio::resume(musicId_);
    } else {
        engine::Audio::setVolume(musicId_, 0);
        engine::Audio::pause(musicId_);
    }
}

void SoundManager::setSoundCanPlay(bool on) {
    if (on == soundOn_) return;
    soundOn_ = on;
    for (const auto& [path, id] : loopSounds_) {
        if (id == kNoAudio) continue;
        if (on) {
            engine::Audio::setVolume(id, soundVolume_);
            engine::Audio::resume(id);
        } else {
            engine::Audio::setVolume(id, 0);
            engine::Audio::pause(id);
        }
    }
}

// Applies to effects started later; running loops take the new value when setSoundCanPlay switches
// sound back on.
void SoundManager::setSoundVolume(float volume) {
    if (soundOn_) soundVolume_ = volume;
}

void SoundManager::setMusicVolume(float volume) {
    if (!musicOn_) return;
    musicVolume_ = volume;
    if (musicId_ != kNoAudio) engine::Audio::setVolume(musicId_, volume);
}

void SoundManager::setMusicPause() {
    if (!musicOn_ || musicId_ == kNoAudio) return;
    engine::Audio::setVolume(musicId_, 0);
    engine::Audio::pause(musicId_);
}

// Does nothing while music is off, so a resume can't make a muted track audible.
void SoundManager::setMusicResume() {
    if (!musicOn_ || musicId_ == kNoAudio) return;
    engine::Audio::setVolume(musicId_, musicVolume_);
    engine::Audio::resume(musicId_);
}

// ---- caching and the whole engine ----

void SoundManager::preloadSound(const std::string& path) {
    if (!path.empty()) engine::Audio::preload(path);
}

void SoundManager::preloadMusic(const std::string& path) {
    if (!path.empty()) engine::Audio::preload(path);
}

void SoundManager::unloadEffect(const std::string& path) {
    if (!path.empty()) engine::Audio::uncache(path);
}

void SoundManager::preloadAllEditorSound() {
    for (const std::string& path : editorSounds_)
        preloadSound(path);
}

// Stops everything the engine plays, music included, before the editor sounds leave the cache.
void SoundManager::unloadAllEffectFromEditor() {
    engine::Audio::stopAll();
    for (const std::string& path : editorSounds_)
        unloadEffect(path);
}

void SoundManager::pauseAll() {
    engine::Audio::pauseAll();
}

void SoundManager::resumeAll() {
    engine::Audio::resumeAll();
}

// The manager's own ids and musicPath_ keep their values.
void SoundManager::setAllSoundStop() {
    engine::Audio::stopAll();
}

void SoundManager::setAudioCountPerFrame(bool on, int limit) {
    countPerFrameOn_ = on;
    countPerFrame_ = limit;
}

}  // namespace cc
