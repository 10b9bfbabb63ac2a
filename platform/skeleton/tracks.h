// Tracks: the animation state of a skeleton — numbered tracks, each playing one motion at a time
// (a TrackItem) with more queued behind it, and the notes the play gives.
//
//   skeleton::Tracks tracks(model);
//   tracks.setListener([](skeleton::TrackItem* item, skeleton::Note note, const skeleton::EventKey* key)
//   {...}); tracks.set(0, "walk", true);             // null (track untouched) for an unknown name
//   tracks.add(0, "jump", false, 0);         // after one more loop of "walk"
//   tracks.update(dt);                       // times and notes
//   tracks.apply(pose);                      // the setup pose, then every track's channels
//
// Timing
// - An item's time advances by dt x the state's timeScale x its own timeScale (which may be negative:
//   reverse play). A loop shows start + (time mod span); a single play clamps to [start, end], so its
//   last pose holds.
// - Completed is noted at every crossing of a span multiple (at most once per update for a span of 0),
//   and once at the end of a single play (at its start when playing backwards). The item stays current.
// - Keyed notes cover the event keys in (previous time, new time], in time order; keys at 0 count on
//   the first update. Within a loop, keys at its end come before its completed note and keys at the
//   start of the next loop after it. Backwards the window is [new, previous), keys in falling order.
//   A time threshold counts as reached within 1e-6 s, as the frame clock counts.
// - A queued item takes over when the previous item's time reaches its delay (delay > 0) or the
//   previous span + delay (delay <= 0); the overshoot carries over to it. On an empty track add()
//   acts as set() with a start delay.
// - Handover: the previous item's notes up to the switch; previous interrupted; new started; previous
//   ended; previous disposed (then items queued behind it, disposed); then the new item's notes in the
//   carried time. set() and clear() note inside the call. An item's own listener hears each of its
//   notes before the state's listener.
// - Disposed items are reused no sooner than two frames later, so calls deferred to the main-thread
//   queue may still read them; every item lives as long as the Tracks.
// - apply(): bone channels interpolate linearly, attachments and draw orders step, colours
//   interpolate linearly; higher tracks win; nothing is mixed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skeleton/model.h"

namespace skeleton {

class Pose;

enum class Note { Started, Interrupted, Ended, Completed, Disposed, Keyed };
const char* noteName(Note note);

struct TrackItem {
    using Listener = std::function<void(TrackItem* item, Note note, const EventKey* key)>;

    Motion* motion = nullptr;
    int track = 0;
    bool loop = false;
    float timeScale = 1;
    // The window of the motion that plays (the whole motion unless changed).
    float motionStart = 0;
    float motionEnd = 0;
    // Queued items: when to take over (see Tracks); on an empty track, the start delay.
    float delay = 0;
    TrackItem* next = nullptr;
    Listener listener;

    double trackTime() const { return trackTime_; }
    // Moves the play to a time; a single play may then complete again.
    void setTrackTime(double t);
    float span() const { return motionEnd - motionStart; }
    // The motion time shown now.
    float motionTime() const;
    // A single play that reached its end (its start when backwards).
    bool isComplete() const { return completedOnce_; }
    bool isDisposed() const { return disposed_; }
    // Still waiting for its start delay.
    bool isWaiting() const { return wait_ > 0; }

private:
    friend class Tracks;
    double trackTime_ = 0;
    double wait_ = 0;
    bool fresh_ = true;  // not yet updated: keys at its start count
    bool completedOnce_ = false;
    bool disposed_ = false;
    uint64_t disposedAt_ = 0;
};

class Tracks {
public:
    using Listener = TrackItem::Listener;
    // Tracks beyond this are refused (null).
    static constexpr int kMaxTracks = 256;
    // Loops of one item noted per update at most; a longer step skips to the last ones.
    static constexpr int kMaxLoopsPerUpdate = 1000;

    explicit Tracks(std::shared_ptr<SkeletonModel> model);
    ~Tracks();
    Tracks(const Tracks&) = delete;
    Tracks& operator=(const Tracks&) = delete;

    // Plays the motion on the track at once; null (the track untouched) for an unknown motion.
    TrackItem* set(int track, const std::string& name, bool loop);
    TrackItem* set(int track, Motion* motion, bool loop);
    // Queues the motion after the track's last item; null for an unknown motion.
    TrackItem* add(int track, const std::string& name, bool loop, float delay);
    TrackItem* add(int track, Motion* motion, bool loop, float delay);
    void clear(int track);
    void clearAll();

    void update(float dt);
    // The setup pose, then every track's channels at its item's motion time.
    void apply(Pose& pose) const;

    // The track's item, or null.
    TrackItem* current(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }
    void setListener(Listener listener) { listener_ = std::move(listener); }
    const std::shared_ptr<SkeletonModel>& model() const { return model_; }
    // Items made so far (in use or waiting to be reused).
    size_t itemCount() const { return items_.size(); }

    float timeScale = 1;

private:
    TrackItem* newItem(int track, Motion* motion, bool loop);
    void note(TrackItem* item, Note note, const EventKey* key = nullptr);
    void dispose(TrackItem* item);
    void disposeQueue(TrackItem* first);
    void advance(int track, TrackItem* item, double stateDt);
    // Notes of an item moving from `from` to `to` (its track time); false once it lost its place.
    bool emit(int track, TrackItem* item, double from, double to);
    bool holds(int track, const TrackItem* item) const;
    uint64_t now() const;

    std::shared_ptr<SkeletonModel> model_;
    std::vector<TrackItem*> tracks_;
    std::vector<std::unique_ptr<TrackItem>> items_;
    std::vector<TrackItem*> free_;
    Listener listener_;
    uint64_t updates_ = 0;
};

}  // namespace skeleton
