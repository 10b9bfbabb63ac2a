/*
 * Simulates sound playback as a table of plays keyed by id, without producing any sound. play()
 * adds an entry, the control calls look it up and change it, and advance() moves the times on and
 * removes plays that have run out. Calls that ask for a change are also written to a log, before
 * their outcome is known, while plain queries are not. Finish and preload callbacks go through the
 * main queue, so they never run inside the call that causes them. All state sits in shared tables
 * without locking.
 */
#include "engine/services/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "engine/core/queue.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine {
namespace {

// Elapsed times reach a threshold within this margin, as everywhere on the frame loop.
constexpr double kEpsilon = 1e-6;

// pausedByAll is set only together with paused; it marks the plays that resumeAll() may wake.
struct Play {
    std::string path;
    bool loop = false;
    float volume = 1;
    double duration = MediaDurations::kDefaultSeconds;
    double time = 0;
    bool paused = false;
    bool pausedByAll = false;
    std::string profile;
    Audio::FinishCallback finished;
};

// The map is ordered by id, so walking it gives plays in the order they were started.
struct AudioWorld {
    int nextId = 1;
    std::map<int, Play> plays;
    std::set<std::string> preloaded;
    AudioLog log;
};

// The object is never deleted, so calls made while other statics are being destroyed at exit still
// find it.
AudioWorld& world() {
    static AudioWorld* w = new AudioWorld();
    return *w;
}

std::unordered_map<std::string, double>& durations() {
    static auto* d = new std::unordered_map<std::string, double>();
    return *d;
}

// NaN needs its own test because std::clamp would hand it back unchanged.
float clampVolume(float v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0f, 1.0f);
}

// The pointer stays good while other plays come and go, but not once this play is erased.
Play* find(int id) {
    auto it = world().plays.find(id);
    return it == world().plays.end() ? nullptr : &it->second;
}

bool playable(const std::string& path) {
    return !path.empty() && Files::instance().exists(path);
}

}  // namespace

// --- AudioCall / AudioLog ---

std::string AudioCall::text() const {
    char number[32];
    if (op == "play") {
        std::snprintf(number, sizeof number, "%.2f", value);
        std::string s = "play " + path + " loop=" + (flag ? "1" : "0") + " volume=" + number;
        if (!profile.empty()) s += " profile=" + profile;
        return s + " -> " + std::to_string(id);
    }
    if (op == "preload" || op == "uncache") return op + " " + path;
    if (op == "setVolume" || op == "setCurrentTime") {
        std::snprintf(number, sizeof number, "%.2f", value);
        return op + " " + std::to_string(id) + " " + number;
    }
    if (op == "setLoop") return op + " " + std::to_string(id) + " " + (flag ? "1" : "0");
    if (op == "uncacheAll" || op == "pauseAll" || op == "resumeAll" || op == "stopAll") return op;
    // What remains are the calls described by their id alone, such as stop, pause, resume and
    // setFinished.
    return op + " " + std::to_string(id);
}

std::vector<std::string> AudioLog::lines() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const AudioCall& c : calls_)
        out.push_back(c.text());
    return out;
}

std::vector<AudioCall> AudioLog::callsOf(const std::string& op) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls_) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

// Refused plays are logged with id -1, so the test for a positive id leaves them out.
size_t AudioLog::playsOf(const std::string& path) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& c) {
        return c.op == "play" && c.path == path && c.id > 0;
    }));
}

// --- Audio ---

AudioCall& Audio::record(const std::string& op, int id) {
    // The returned reference points into a vector that may reallocate, so callers must fill in the
    // entry before anything else is recorded.
    AudioCall call;
    call.op = op;
    call.id = id;
    world().log.calls_.push_back(std::move(call));
    return world().log.calls_.back();
}

int Audio::play(const std::string& path, bool loop, float volume, const AudioProfile* profile) {
    AudioCall& call = record("play");
    call.path = path;
    call.flag = loop;
    call.value = clampVolume(volume);
    if (profile) call.profile = profile->name;
    // A refused play stays in the log but uses up no id: after a refusal on a fresh table, the
    // first play that succeeds still gets 1.
    if (!playable(path)) {
        call.id = kInvalidId;
        log::tagged("engine", log::Level::Warn, "audio: cannot play \"%s\"", path.c_str());
        return kInvalidId;
    }
    AudioWorld& w = world();
    const int id = w.nextId++;
    call.id = id;
    Play p;
    p.path = path;
    p.loop = loop;
    p.volume = clampVolume(volume);
    // The duration is copied at the start, so a later MediaDurations::set() does not affect plays
    // already running.
    p.duration = MediaDurations::of(path);
    if (profile) p.profile = profile->name;
    w.plays.emplace(id, std::move(p));
    return id;
}

// Erasing the play also drops its finished callback without calling it.
void Audio::stop(int id) {
    record("stop", id);
    world().plays.erase(id);
}

void Audio::pause(int id) {
    record("pause", id);
    if (Play* p = find(id)) {
        p->paused = true;
        // Clearing the mark makes an explicit pause outlast resumeAll(): after pauseAll(),
        // pause(3) and resumeAll(), play 3 is still paused.
        p->pausedByAll = false;
    }
}

void Audio::resume(int id) {
    record("resume", id);
    if (Play* p = find(id)) {
        p->paused = false;
        p->pausedByAll = false;
    }
}

void Audio::setVolume(int id, float volume) {
    AudioCall& call = record("setVolume", id);
    call.value = clampVolume(volume);
    if (Play* p = find(id)) p->volume = clampVolume(volume);
}

float Audio::volume(int id) {
    const Play* p = find(id);
    return p ? p->volume : 0.0f;
}

void Audio::setLoop(int id, bool loop) {
    AudioCall& call = record("setLoop", id);
    call.flag = loop;
    if (Play* p = find(id)) p->loop = loop;
}

bool Audio::isLoop(int id) {
    const Play* p = find(id);
    return p && p->loop;
}

AudioState Audio::state(int id) {
    const Play* p = find(id);
    if (!p) return AudioState::Error;
    return p->paused ? AudioState::Paused : AudioState::Playing;
}

float Audio::currentTime(int id) {
    const Play* p = find(id);
    return p ? static_cast<float>(p->time) : 0.0f;
}

bool Audio::setCurrentTime(int id, float seconds) {
    AudioCall& call = record("setCurrentTime", id);
    // The log keeps the time as asked, even when the seek is refused below.
    call.value = seconds;
    Play* p = find(id);
    // NaN is tested apart since it would pass both comparisons. A time equal to the duration is
    // accepted, and a play that does not loop then ends at the next advance that reaches it
    // unpaused.
    if (!p || std::isnan(seconds) || seconds < 0 || seconds > p->duration) return false;
    p->time = seconds;
    return true;
}

float Audio::duration(int id) {
    const Play* p = find(id);
    return p ? static_cast<float>(p->duration) : 0.0f;
}

void Audio::setFinished(int id, FinishCallback callback) {
    record("setFinished", id);
    // Replaces any earlier callback; for an unknown id the callback is discarded.
    if (Play* p = find(id)) p->finished = std::move(callback);
}

void Audio::preload(const std::string& path, std::function<void(bool)> callback) {
    record("preload").path = path;
    const bool ok = playable(path);
    if (ok) world().preloaded.insert(path);
    // The answer is fixed at the time of the call, so a file that appears before the queue runs is
    // still reported as missing.
    if (callback) MainQueue::shared().post([callback = std::move(callback), ok] { callback(ok); });
}

bool Audio::isPreloaded(const std::string& path) {
    return world().preloaded.count(path) != 0;
}

void Audio::uncache(const std::string& path) {
    record("uncache").path = path;
    AudioWorld& w = world();
    w.preloaded.erase(path);
    // A file taken out of the cache cannot go on playing.
    for (auto it = w.plays.begin(); it != w.plays.end();) {
        // erase() returns the following entry, which keeps the loop valid while it removes. These
        // plays end without their finished callbacks.
        it = it->second.path == path ? w.plays.erase(it) : std::next(it);
    }
}

void Audio::uncacheAll() {
    record("uncacheAll");
    world().preloaded.clear();
    world().plays.clear();
}

void Audio::pauseAll() {
    record("pauseAll");
    for (auto& [id, p] : world().plays) {
        // Plays paused one by one are skipped and stay unmarked, so resumeAll() will not start
        // them.
        if (p.paused) continue;
        p.paused = true;
        p.pausedByAll = true;
    }
}

void Audio::resumeAll() {
    record("resumeAll");
    for (auto& [id, p] : world().plays) {
        if (!p.pausedByAll) continue;
        p.paused = false;
        p.pausedByAll = false;
    }
}

void Audio::stopAll() {
    record("stopAll");
    world().plays.clear();
}

std::vector<int> Audio::activeIds() {
    std::vector<int> ids;
    for (const auto& [id, p] : world().plays)
        ids.push_back(id);
    return ids;
}

std::string Audio::pathOf(int id) {
    const Play* p = find(id);
    return p ? p->path : std::string();
}

const AudioLog& Audio::log() {
    return world().log;
}

void Audio::clearLog() {
    world().log.clear();
}

void Audio::advance(double dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    AudioWorld& w = world();
    std::vector<int> ended;
    for (auto& [id, p] : w.plays) {
        if (p.paused) continue;
        p.time += dt;
        // Summed frame steps can land just short of the duration; with the margin, a total of
        // 0.9999999 counts as reaching 1 s.
        if (p.time < p.duration - kEpsilon) continue;
        if (p.loop) {
            // Keeps the overshoot: a 1 s loop at 2.3 s goes on from 0.3 s. A duration of zero is
            // kept away from fmod, which would give NaN.
            p.time = p.duration > kEpsilon ? std::fmod(p.time, p.duration) : 0;
            // A time accepted only through the margin, such as 0.9999999 of 1 s, is unchanged by
            // fmod and would count as another end, so it wraps to 0.
            if (p.time >= p.duration - kEpsilon) p.time = 0;
        } else {
            ended.push_back(id);
        }
    }
    // Ended plays are removed after the walk because erasing the current entry would break the
    // loop above.
    for (int id : ended) {
        auto it = w.plays.find(id);
        Play p = std::move(it->second);
        // The play leaves the table before its callback is posted, so the callback finds its id no
        // longer valid.
        w.plays.erase(it);
        if (p.finished) {
            MainQueue::shared().post(
                [fn = std::move(p.finished), id, path = std::move(p.path)] { fn(id, path); });
        }
    }
}

// Durations set through MediaDurations are kept; they have their own clear().
void Audio::reset() {
    AudioWorld& w = world();
    w.plays.clear();
    w.preloaded.clear();
    w.log.clear();
    w.nextId = 1;
}

// --- MediaDurations ---

void MediaDurations::set(const std::string& path, double seconds) {
    // Zero, negative, NaN and infinite lengths are stored as 0, which ends a play that does not
    // loop at its first unpaused advance.
    durations()[path] = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

double MediaDurations::of(const std::string& path) {
    auto it = durations().find(path);
    return it == durations().end() ? kDefaultSeconds : it->second;
}

void MediaDurations::clear() {
    durations().clear();
}

}  // namespace engine
