// The engine's audio service: silent plays on a clock, with every call recorded.
//
//   int id = engine::Audio::play("sounds/ball_click.mp3", false, 0.3f);
//   engine::Audio::setFinished(id, [](int id, const std::string& path) { ... });
//   engine::Audio::pause(id);
//
// Nothing is decoded or heard. A play is an id with a state, a volume, a loop flag and a play time
// that the frame loop advances in phase 0 (unless the play is paused). A play that does not loop ends
// when its time reaches the file's duration (MediaDurations, 1 s unless set): its id stops being valid
// and its finished callback is posted to the main-thread queue (so it runs in phase 4 of that frame).
//
// Ids start at 1, grow and are never reused (reset() starts them over, between engine contexts); 0 is
// never an id. Playing an empty
// path or a file that does not exist answers -1 (logged). Volumes are clamped to [0, 1]. Calls on ids
// that are not playing do nothing but are recorded. preload() answers through the queue, never inside
// the call. Main thread only.
//
// log() holds every call in order, with its arguments and result; tests read it to see what the game
// asked of the audio service.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AudioState : int { Error = -1, Initializing = 0, Playing = 1, Paused = 2 };

// Limits of a group of sounds; stored with a play and recorded, not enforced.
struct AudioProfile {
    std::string name;
    unsigned maxInstances = 0;
    double minDelay = 0;
};

// One recorded call.
struct AudioCall {
    std::string op;       // "play", "stop", "pause", "resume", "setVolume", "setLoop", "setFinished",
                          // "preload", "uncache", "uncacheAll", "pauseAll", "resumeAll", "stopAll",
                          // "setCurrentTime"
    int id = 0;           // the id named (for "play": the id answered, -1 when refused)
    std::string path;     // "play", "preload", "uncache"
    float value = 0;      // the volume of "play" (clamped) and "setVolume" (clamped); the time of
                          // "setCurrentTime"
    bool flag = false;    // the loop flag of "play" and "setLoop"
    std::string profile;  // the profile name of "play", "" for none

    // A readable line, for comparisons and failure messages: "play sounds/a.mp3 loop=0 volume=0.30 -> 1".
    std::string text() const;
};

class AudioLog {
public:
    const std::vector<AudioCall>& calls() const { return calls_; }
    // The texts of every call, in order.
    std::vector<std::string> lines() const;
    // The calls of one kind.
    std::vector<AudioCall> callsOf(const std::string& op) const;
    // Plays of the path that were started (refused plays not counted).
    size_t playsOf(const std::string& path) const;
    void clear() { calls_.clear(); }

private:
    friend class Audio;
    std::vector<AudioCall> calls_;
};

class Audio {
public:
    static constexpr int kInvalidId = -1;
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    // Starts a play at the clamped volume; answers its id, or -1 for an empty path or a missing file.
    static int play(const std::string& path, bool loop = false, float volume = 1.0f,
                    const AudioProfile* profile = nullptr);
    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static void setVolume(int id, float volume);
    // The play's volume; 0 for an id that is not playing.
    static float volume(int id);
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    // Error for an id that is not playing (never started, stopped or ended).
    static AudioState state(int id);
    // Seconds played (within the current pass for a looping play); 0 for an id that is not playing.
    static float currentTime(int id);
    static bool setCurrentTime(int id, float seconds);
    // The duration of the play's file; 0 for an id that is not playing.
    static float duration(int id);
    // Called (posted) when the play ends by itself, not when it is stopped.
    static void setFinished(int id, FinishCallback callback);

    // Answers through the queue whether the file can be played (it exists).
    static void preload(const std::string& path, std::function<void(bool)> callback = {});
    static bool isPreloaded(const std::string& path);
    static void uncache(const std::string& path);
    static void uncacheAll();
    // Pauses every playing id; resumeAll resumes the ones pauseAll paused.
    static void pauseAll();
    static void resumeAll();
    static void stopAll();

    // The ids now playing or paused, ascending.
    static std::vector<int> activeIds();
    static std::string pathOf(int id);
    static const AudioLog& log();
    static void clearLog();

    // Phase 0: moves every play that is not paused on by dt seconds and ends the finished ones.
    static void advance(double dt);
    // Forgets every play, preload and recorded call and starts ids at 1 again (between test contexts).
    static void reset();

private:
    static AudioCall& record(const std::string& op, int id = 0);
};

// Durations of media files (sounds and videos), by path as given to play; 1.0 s unless set.
class MediaDurations {
public:
    static constexpr double kDefaultSeconds = 1.0;
    static void set(const std::string& path, double seconds);
    static double of(const std::string& path);
    static void clear();
};

}  // namespace engine
