/*
 * Plays motions on numbered tracks, each with a current item and a linked queue behind it.
 * update() moves every track through advance(), which steps the track time, lets emit() report the
 * event keys and completions passed, and switches to the queued item when its moment comes.
 * apply() then writes the motions' values into a pose and sends no notes. Listeners run in the
 * middle of this work and may change the tracks, so the code checks holds() after notes before it
 * goes on with an item. Disposed items stay allocated and are reused later.
 */
#include "skeleton/tracks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/view/context.h"
#include "engine/view/frame_loop.h"
#include "skeleton/pose.h"

namespace skeleton {
namespace {

// A time threshold counts as reached within a microsecond, as the frame clock counts.
constexpr double kEps = 1e-6;

// fmod keeps the sign of a, so a negative result is moved up by b, which must be positive: a =
// -0.25 with b = 1 gives 0.75.
double positiveMod(double a, double b) {
    const double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

// The event keys of the motion's window, as (offset from the window start, key), by offset.
std::vector<std::pair<double, const EventKey*>> eventKeys(const TrackItem& item) {
    std::vector<std::pair<double, const EventKey*>> out;
    if (!item.motion) return out;
    for (const Channel& channel : item.motion->channels) {
        if (channel.kind != ChannelKind::Event) continue;
        for (const Key& key : channel.keys) {
            if (key.time < item.motionStart - kEps || key.time > item.motionEnd + kEps) continue;
            out.emplace_back(static_cast<double>(key.time) - item.motionStart, &key.event);
        }
    }
    // The stable sort keeps keys at equal offsets in channel order. The pointers lead into the
    // motion's own keys, which must stay in place while the list is used.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// The index of the last key at or before t, or -1.
int keyAt(const std::vector<Key>& keys, float t) {
    // Needs keys sorted by time. For times 0, 0.5 and 1, t = 0.5 gives 1 and t = -0.1 gives -1;
    // among keys with equal times the last one wins.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& k) { return time < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// The interpolated value n of a linear channel at t (key index i is the last at or before t).
float linear(const std::vector<Key>& keys, int i, float t, int n) {
    // Holds the last key's value after the end. Between 10 at time 1 and 30 at time 2, t = 1.25
    // gives 15.
    const Key& a = keys[static_cast<size_t>(i)];
    if (static_cast<size_t>(i) + 1 >= keys.size()) return a.values[n];
    const Key& b = keys[static_cast<size_t>(i) + 1];
    const float span = b.time - a.time;
    // Written as a negation so that a NaN span, like a zero one, returns before the division.
    if (!(span > 0)) return a.values[n];
    const float alpha = (t - a.time) / span;
    return a.values[n] + (b.values[n] - a.values[n]) * alpha;
}

void applyChannel(Pose& pose, const Channel& channel, float t) {
    if (channel.keys.empty()) return;
    const int i = keyAt(channel.keys, t);
    if (i < 0) return;  // before the first key: the setup value stays
    const size_t target = static_cast<size_t>(channel.target);
    switch (channel.kind) {
        case ChannelKind::Rotate:
        case ChannelKind::Translate:
        case ChannelKind::Scale:
        case ChannelKind::Shear: {
            if (channel.target < 0 || target >= pose.bones().size()) return;
            BonePose& bone = pose.bones()[target];
            const BoneData& setup = *bone.data;
            const float v0 = linear(channel.keys, i, t, 0);
            const float v1 = linear(channel.keys, i, t, 1);
            if (channel.kind == ChannelKind::Rotate) {
                // Key values are relative to the setup pose and replace what a lower track wrote,
                // with no mixing. Angles are interpolated as plain numbers, not by the shortest
                // way: halfway from 0 to 270 is 135.
                bone.rotation = setup.rotation + v0;
            } else if (channel.kind == ChannelKind::Translate) {
                bone.x = setup.x + v0;
                bone.y = setup.y + v1;
            } else if (channel.kind == ChannelKind::Scale) {
                // Scale keys multiply the setup value where the other bone channels add, so a key
                // of 1 leaves the bone unchanged.
                bone.scaleX = setup.scaleX * v0;
                bone.scaleY = setup.scaleY * v1;
            } else {
                bone.shearX = setup.shearX + v0;
                bone.shearY = setup.shearY + v1;
            }
            return;
        }
        case ChannelKind::Attachment:
            pose.setAttachment(channel.target, channel.keys[static_cast<size_t>(i)].name);
            return;
        case ChannelKind::Color:
        case ChannelKind::TwoColor:
            if (channel.target < 0 || target >= pose.slots().size()) return;
            pose.slots()[target].color = {linear(channel.keys, i, t, 0), linear(channel.keys, i, t, 1),
                                          linear(channel.keys, i, t, 2), linear(channel.keys, i, t, 3)};
            return;
        case ChannelKind::DrawOrder: {
            const std::vector<int>& order = channel.keys[static_cast<size_t>(i)].order;
            // An empty order stands for slot index order. One whose length differs from the pose's
            // is ignored, so the draw order keeps its size.
            if (order.empty()) {
                for (size_t s = 0; s < pose.drawOrder().size(); ++s)
                    pose.drawOrder()[s] = static_cast<int>(s);
            } else if (order.size() == pose.drawOrder().size()) {
                pose.drawOrder() = order;
            }
            return;
        }
        default:
            return;  // events and channels kept for their timing only
    }
}

}  // namespace

const char* noteName(Note note) {
    switch (note) {
        case Note::Started:
            return "started";
        case Note::Interrupted:
            return "interrupted";
        case Note::Ended:
            return "ended";
        case Note::Completed:
            return "completed";
        case Note::Disposed:
            return "disposed";
        case Note::Keyed:
            return "keyed";
    }
    return "?";
}

// Jumps without reporting the keys in between, as the next emit() starts from the new time.
// Clearing completedOnce_ lets an item that does not loop complete again.
void TrackItem::setTrackTime(double t) {
    if (!std::isfinite(t)) return;
    trackTime_ = t;
    completedOnce_ = false;
}

// A looping item wraps: with the window 1 to 3, track time 5 gives 1 + (5 mod 2) = 2. Otherwise
// the time is held inside the window, and the inner max keeps the clamp bounds in order if the end
// lies before the start.
float TrackItem::motionTime() const {
    const double span = static_cast<double>(motionEnd) - motionStart;
    if (loop && span > 0) return static_cast<float>(motionStart + positiveMod(trackTime_, span));
    const double t = static_cast<double>(motionStart) + trackTime_;
    return static_cast<float>(
        std::clamp(t, static_cast<double>(motionStart),
                   std::max(static_cast<double>(motionStart), static_cast<double>(motionEnd))));
}

Tracks::Tracks(std::shared_ptr<SkeletonModel> model) : model_(std::move(model)) {}

Tracks::~Tracks() = default;

// The clock for reusing items: the frame index when a context exists, otherwise the number of
// updates of this object.
uint64_t Tracks::now() const {
    if (engine::Context* context = engine::Context::current()) return context->loop().frameIndex();
    return updates_;
}

TrackItem* Tracks::current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

// The item may be disposed already; reading it still works because items_ keeps it allocated. The
// flag matters as well as the pointer, since an item is marked disposed before its last note.
bool Tracks::holds(int track, const TrackItem* item) const {
    return current(track) == item && !item->disposed_;
}

TrackItem* Tracks::newItem(int track, Motion* motion, bool loop) {
    TrackItem* item = nullptr;
    const uint64_t t = now();
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        // An item disposed at count 10 is reused from 12 at the earliest, so a pointer kept from
        // the same or the previous frame does not suddenly mean another animation.
        if ((*it)->disposedAt_ + 2 <= t) {
            item = *it;
            free_.erase(it);
            break;
        }
    }
    if (!item) {
        items_.push_back(std::make_unique<TrackItem>());
        item = items_.back().get();
    }
    *item = TrackItem{};
    item->motion = motion;
    item->track = track;
    item->loop = loop;
    item->motionStart = 0;
    item->motionEnd = motion->duration;
    return item;
}

// Both functions are copied before the call, because a listener may replace itself while it runs.
void Tracks::note(TrackItem* item, Note what, const EventKey* key) {
    if (item->listener) {
        Listener own = item->listener;
        own(item, what, key);
    }
    if (listener_) {
        Listener state = listener_;
        state(item, what, key);
    }
}

// The item joins the free list last, after its final note, so a listener that starts an animation
// from that note cannot be given this same item.
void Tracks::dispose(TrackItem* item) {
    item->disposed_ = true;
    item->next = nullptr;
    note(item, Note::Disposed);
    item->listener = nullptr;
    item->disposedAt_ = now();
    free_.push_back(item);
}

// The next pointer is read first because dispose() clears it. Queued items never played, so they
// get the disposed note alone.
void Tracks::disposeQueue(TrackItem* first) {
    while (first) {
        TrackItem* after = first->next;
        dispose(first);
        first = after;
    }
}

TrackItem* Tracks::set(int track, const std::string& name, bool loop) {
    return set(track, model_ ? model_->findMotion(name) : nullptr, loop);
}

TrackItem* Tracks::set(int track, Motion* motion, bool loop) {
    if (!motion || track < 0 || track >= kMaxTracks) return nullptr;
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1, nullptr);
    TrackItem* item = newItem(track, motion, loop);
    // The new item becomes current and the old queue is cut off before any note goes out, so
    // listeners already see the new state. The order is interrupted (old), started (new), ended
    // (old), then disposed for the old item and its queue.
    TrackItem* old = tracks_[static_cast<size_t>(track)];
    tracks_[static_cast<size_t>(track)] = item;
    if (!old) {
        note(item, Note::Started);
        return item;
    }
    TrackItem* queued = old->next;
    old->next = nullptr;
    note(old, Note::Interrupted);
    note(item, Note::Started);
    note(old, Note::Ended);
    dispose(old);
    disposeQueue(queued);
    return item;
}

TrackItem* Tracks::add(int track, const std::string& name, bool loop, float delay) {
    return add(track, model_ ? model_->findMotion(name) : nullptr, loop, delay);
}

TrackItem* Tracks::add(int track, Motion* motion, bool loop, float delay) {
    if (!motion || track < 0 || track >= kMaxTracks) return nullptr;
    TrackItem* last = current(track);
    if (!last) {
        TrackItem* item = set(track, motion, loop);
        if (item) {
            item->delay = delay;
            // On an empty track a positive delay becomes a wait before playing. The started note
            // has gone out by then, and apply() skips the item until the wait is over.
            item->wait_ = delay > 0 && std::isfinite(delay) ? delay : 0;
        }
        return item;
    }
    while (last->next)
        last = last->next;
    TrackItem* item = newItem(track, motion, loop);
    item->delay = std::isfinite(delay) ? delay : 0;
    last->next = item;
    return item;
}

void Tracks::clear(int track) {
    TrackItem* item = current(track);
    if (!item) return;
    TrackItem* queued = item->next;
    item->next = nullptr;
    tracks_[static_cast<size_t>(track)] = nullptr;
    // A cleared item gets ended and disposed but not interrupted, as nothing takes its place.
    note(item, Note::Ended);
    dispose(item);
    disposeQueue(queued);
}

void Tracks::clearAll() {
    for (size_t t = 0; t < tracks_.size(); ++t)
        clear(static_cast<int>(t));
}

void Tracks::update(float dt) {
    ++updates_;
    double d = static_cast<double>(dt) * timeScale;
    if (!std::isfinite(d)) d = 0;
    // Goes by index and reads the size each time, because a listener may start a higher track and
    // resize the vector.
    for (size_t t = 0; t < tracks_.size(); ++t) {
        if (TrackItem* item = tracks_[t]) advance(static_cast<int>(t), item, d);
    }
}

void Tracks::advance(int track, TrackItem* item, double d) {
    // One large step can finish several queued items; each turn hands the time left over to the
    // next.
    while (item) {
        if (item->wait_ > 0) {
            // The wait runs down by the size of the step, whatever its sign. A wait of 0.05 and a
            // step of -0.1 leave -0.05 for playing.
            const double left = item->wait_ - std::fabs(d);
            if (left > kEps) {
                item->wait_ = left;
                return;
            }
            item->wait_ = 0;
            const double rest = left < 0 ? -left : 0;
            d = d < 0 ? -rest : rest;
        }
        const double from = item->trackTime_;
        double to = from + d * item->timeScale;
        if (!std::isfinite(to)) to = from;
        TrackItem* queued = item->next;
        if (queued && to >= from) {
            // A positive delay is a track time of the current item; zero or less counts back from
            // the end of its first pass. With a span of 2, delays of 3, 0 and -0.5 switch at 3, 2
            // and 1.5. If that time has already passed, the switch happens at once.
            const double trigger = queued->delay > 0 ? queued->delay : item->span() + queued->delay;
            if (to >= trigger - kEps) {
                const double at = std::max(trigger, from);
                item->trackTime_ = at;
                if (!emit(track, item, from, at)) return;
                item->fresh_ = false;
                const double overshoot = std::max(0.0, to - at);
                // Track time runs at the item's own scale, so an overshoot of 0.2 at timeScale 2
                // passes 0.1 on to the next item.
                d = item->timeScale != 0 ? overshoot / item->timeScale : overshoot;  // back in state time
                tracks_[static_cast<size_t>(track)] = queued;
                item->next = nullptr;
                note(item, Note::Interrupted);
                note(queued, Note::Started);
                note(item, Note::Ended);
                dispose(item);
                if (!holds(track, queued)) return;
                item = queued;
                continue;
            }
        }
        item->trackTime_ = to;
        if (!emit(track, item, from, to)) return;
        item->fresh_ = false;
        return;
    }
}

// Reports what lies between two track times, in the order played. The starting point is left out
// because the previous update covered it, except for a fresh item, whose key at 0 would otherwise
// be missed. False means a listener took the item off the track and the caller must stop using it.
bool Tracks::emit(int track, TrackItem* item, double from, double to) {
    const double span = std::max(0.0, static_cast<double>(item->span()));
    const bool fresh = item->fresh_;
    bool keys = false;
    bool kept = true;
    for (const Channel& c : item->motion->channels)
        keys = keys || (c.kind == ChannelKind::Event && !c.keys.empty());
    const std::vector<std::pair<double, const EventKey*>> events =
        keys ? eventKeys(*item) : std::vector<std::pair<double, const EventKey*>>();
    auto keyed = [&](const EventKey* key) {
        note(item, Note::Keyed, key);
        kept = holds(track, item);
        return kept;
    };
    auto completed = [&] {
        note(item, Note::Completed);
        kept = holds(track, item);
        return kept;
    };

    if (!item->loop) {
        if (item->completedOnce_) return true;
        if (to >= from) {
            const double lo = std::clamp(from, 0.0, span);
            const double hi = std::clamp(to, 0.0, span);
            const double low = fresh ? lo - kEps : lo + kEps;
            for (const auto& [offset, key] : events) {
                if (offset > low && offset <= hi + kEps && !keyed(key)) return false;
            }
            if (to >= span - kEps) {
                // Set before the note, so that a listener calling setTrackTime() can clear it
                // again and have the item replay.
                item->completedOnce_ = true;
                if (!completed()) return false;
            }
        } else {
            const double lo = std::clamp(to, 0.0, span);
            const double hi = std::clamp(from, 0.0, span);
            const double high = fresh ? hi + kEps : hi - kEps;
            // Played backwards, keys come in falling order and completion is reaching 0 instead of
            // the span.
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                if (it->first >= lo - kEps && it->first < high && !keyed(it->second)) return false;
            }
            if (to <= kEps) {
                item->completedOnce_ = true;
                if (!completed()) return false;
            }
        }
        return kept;
    }

    // Handled apart because the loop arithmetic below divides by the span.
    if (span <= 0) {
        // Every update that moves is a whole number of loops: its keys once, then one completion.
        if (to == from && !fresh) return true;
        for (const auto& [offset, key] : events) {
            if (!keyed(key)) return false;
        }
        return completed();
    }

    if (to >= from) {
        const double low = fresh ? from - kEps : from + kEps;
        const double high = to + kEps;
        // Loops are counted from track time 0. With span 1, from 0.8 and to 2.1, loops 0 to 2 are
        // visited and completions fall at 1 and 2. A key at the very end of a loop comes before
        // its completion, one at the start of the next after it.
        const double last = std::floor(high / span);
        double first = std::max(std::floor(low / span) - 1, std::floor(from / span));
        // After a huge step only the latest loops are reported, which also keeps the count small
        // enough for the int conversion.
        if (last - first > kMaxLoopsPerUpdate) first = last - kMaxLoopsPerUpdate;
        const double loops = last - first;
        for (int i = 0; loops >= 0 && i <= static_cast<int>(loops); ++i) {
            const double base = (first + i) * span;
            for (const auto& [offset, key] : events) {
                const double t = base + offset;
                if (t > low && t <= high && !keyed(key)) return false;
            }
            const double boundary = base + span;
            if (boundary > low && boundary <= high && !completed()) return false;
        }
        return kept;
    }

    const double low = to - kEps;                           // included
    const double high = fresh ? from + kEps : from - kEps;  // excluded
    // Backwards, a loop completes when its start is reached. With span 1, from 2.2 and to 0.9, the
    // loops starting at 2, 1 and 0 are visited; 2 and 1 complete, while 0 is not reached.
    double top = std::ceil(from / span) - 1;
    const double bottom = std::floor(low / span);
    if (top - bottom > kMaxLoopsPerUpdate) top = bottom + kMaxLoopsPerUpdate;
    const double loops = top - bottom;
    for (int i = 0; loops >= 0 && i <= static_cast<int>(loops); ++i) {
        const double base = (top - i) * span;
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            const double t = base + it->first;
            if (t >= low && t < high && !keyed(it->second)) return false;
        }
        if (base >= low && base < high && !completed()) return false;
    }
    return kept;
}

void Tracks::apply(Pose& pose) const {
    // Starting from the setup pose each time lets channels that no longer play fall back to it.
    // Tracks follow in index order, so a higher one overrides a lower one where both set the same
    // value.
    pose.setToSetupPose();
    for (const TrackItem* item : tracks_) {
        if (!item || !item->motion || item->wait_ > 0) continue;
        const float t = item->motionTime();
        for (const Channel& channel : item->motion->channels)
            applyChannel(pose, channel, t);
    }
}

}  // namespace skeleton
