// Stand-ins for the skeletal runtime and the effect library, for tests of code that shows skeletal
// animations (cc::Spine) and effect groups (cc::ExtendParticleDataManager).
//
//   fakefx::SkeletonLibrary skeletons;             // installed while it lives
//   skeletons.add("ball_effect", {{"cloud_stand", 1.0f}, {"dead", 0.5f}});
//   fakefx::EffectLibrary effects;
//   effects.add("dead_cloud", 0.25);               // the group ends 0.25 s after it enters
//
// A FakeSkeleton plays track 0 on its own update: a single play completes (reported once) when its time
// reaches its duration; a loop completes at every pass; a queued animation then takes over. Every
// call is recorded as a line: "set <track> <name> loop|once", "add <track> <name> loop|once",
// "time <seconds>", "skin <name>".
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/SkeletonAnimation.h"

namespace fakefx {

using Clips = std::map<std::string, float>;

class FakeSkeleton : public cc::SkeletonAnimation {
public:
    static FakeSkeleton* create(const std::string& file, const Clips& clips) {
        auto* node = engine::create<FakeSkeleton>();
        if (node) {
            node->file = file;
            node->clips_ = clips;
        }
        return node;
    }

    cc::TrackEntry* setAnimation(int track, const std::string& name, bool loop) override {
        record("set", track, name, loop);
        cc::TrackEntry* entry = makeEntry(track, name, loop);
        if (!entry) return nullptr;
        current_ = entry;
        trackTime_ = 0;
        completed_ = false;
        queue_.clear();
        return entry;
    }

    cc::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay) override {
        record("add", track, name, loop);
        cc::TrackEntry* entry = makeEntry(track, name, loop);
        if (!entry) return nullptr;
        if (!current_) {
            current_ = entry;
            trackTime_ = -delay;
        } else {
            queue_.push_back(entry);
        }
        return entry;
    }

    void setCompleteReport(CompleteReport report) override { report_ = std::move(report); }

    bool setSkin(const std::string& name) override {
        calls.push_back("skin " + name);
        return true;
    }

    float getTime() const override { return time_; }

    void setTime(float t) override {
        char line[48];
        std::snprintf(line, sizeof line, "time %.4f", t);
        calls.push_back(line);
        advance(t);
    }

    float getAnimationDuration(const std::string& name) const override {
        auto it = clips_.find(name);
        return it == clips_.end() ? 0.0f : it->second;
    }

    void onStageEnter() override {
        cc::SkeletonAnimation::onStageEnter();
        startUpdates();
    }
    void update(float dt) override { advance(dt); }

    // The animation now playing on track 0 ("" when none).
    std::string playing() const { return current_ ? current_->animationName : ""; }
    bool playingLoops() const { return current_ && current_->loop; }
    float trackTime() const { return trackTime_; }
    // Reports the completion of the current animation now, as the runtime would.
    void complete() {
        if (current_ && report_) report_(current_);
    }

    std::string file;
    std::vector<std::string> calls;

private:
    cc::TrackEntry* makeEntry(int track, const std::string& name, bool loop) {
        auto it = clips_.find(name);
        if (it == clips_.end()) return nullptr;
        entries_.push_back(cc::TrackEntry{track, name, it->second, loop});
        return &entries_.back();
    }

    void record(const char* op, int track, const std::string& name, bool loop) {
        calls.push_back(std::string(op) + " " + std::to_string(track) + " " + name +
                        (loop ? " loop" : " once"));
    }

    void advance(float dt) {
        time_ += dt;
        if (!current_) return;
        trackTime_ += dt;
        if (trackTime_ < 0) return;
        const float span = current_->duration;
        // A threshold is reached within a microsecond, as the frame clock counts it.
        const bool reached = trackTime_ >= span - 1e-6f;
        if (current_->loop) {
            if (span <= 0 || !reached) return;
            trackTime_ = std::fmod(trackTime_, span);
            if (report_) report_(current_);
        } else {
            if (completed_ || !reached) return;
            completed_ = true;
            if (report_) report_(current_);
            trackTime_ -= span;
        }
        if (!queue_.empty()) {
            current_ = queue_.front();
            queue_.pop_front();
            completed_ = false;
            trackTime_ = std::max(0.0f, trackTime_);
        }
    }

    Clips clips_;
    std::deque<cc::TrackEntry> entries_;
    cc::TrackEntry* current_ = nullptr;
    std::deque<cc::TrackEntry*> queue_;
    float trackTime_ = 0;
    float time_ = 0;
    bool completed_ = false;
    CompleteReport report_;
};

// A node made by a library, watched without being held.
template <class T>
struct Made {
    T* node = nullptr;
    std::weak_ptr<void> alive;
    bool exists() const { return !alive.expired(); }
};

// The skeletal runtime's loader, installed from construction to destruction.
class SkeletonLibrary {
public:
    SkeletonLibrary() {
        cc::SkeletonAnimation::setLoader([this](const std::string& file, const std::string&) {
            requested.push_back(file);
            auto it = files_.find(file);
            if (it == files_.end()) return static_cast<cc::SkeletonAnimation*>(nullptr);
            FakeSkeleton* node = FakeSkeleton::create(file, it->second);
            if (node) made.push_back({node, node->aliveToken()});
            return static_cast<cc::SkeletonAnimation*>(node);
        });
    }
    ~SkeletonLibrary() { cc::SkeletonAnimation::setLoader({}); }
    SkeletonLibrary(const SkeletonLibrary&) = delete;
    SkeletonLibrary& operator=(const SkeletonLibrary&) = delete;

    SkeletonLibrary& add(const std::string& file, const Clips& clips) {
        files_[file] = clips;
        return *this;
    }
    void remove(const std::string& file) { files_.erase(file); }
    // The skeletons of a file that still exist, in the order they were made.
    std::vector<FakeSkeleton*> madeOf(const std::string& file) const {
        std::vector<FakeSkeleton*> out;
        for (const auto& m : made)
            if (m.exists() && m.node->file == file) out.push_back(m.node);
        return out;
    }

    std::vector<std::string> requested;  // every file asked for
    std::vector<Made<FakeSkeleton>> made;

private:
    std::map<std::string, Clips> files_;
};

// An effect group whose one layer ends `life` seconds after the group entered the stage.
class FakeEffect : public cc::ParticleGroup {
public:
    static FakeEffect* create(const std::string& name, double life) {
        auto* group = engine::create<FakeEffect>();
        if (group) {
            group->setName(name);
            group->life_ = life;
            group->setLayerCount(1);
        }
        return group;
    }
    void onStageEnter() override {
        cc::ParticleGroup::onStageEnter();
        startUpdates();
    }
    void update(float dt) override {
        elapsed_ += dt;
        if (elapsed_ < life_ - 1e-6) return;
        stopUpdates();
        layerFinished();
        layerRemoved();
    }

private:
    double life_ = 0;
    double elapsed_ = 0;
};

// The effect library's group builder, installed from construction to destruction.
class EffectLibrary {
public:
    EffectLibrary() {
        cc::ExtendParticleDataManager::getInstance()->setGroupBuilder([this](const std::string& name) {
            requested.push_back(name);
            auto it = groups_.find(name);
            if (it == groups_.end()) return static_cast<cc::ParticleGroup*>(nullptr);
            FakeEffect* group = FakeEffect::create(name, it->second);
            if (group) made.push_back({group, group->aliveToken()});
            return static_cast<cc::ParticleGroup*>(group);
        });
    }
    ~EffectLibrary() { cc::ExtendParticleDataManager::getInstance()->setGroupBuilder({}); }
    EffectLibrary(const EffectLibrary&) = delete;
    EffectLibrary& operator=(const EffectLibrary&) = delete;

    EffectLibrary& add(const std::string& name, double life) {
        groups_[name] = life;
        return *this;
    }
    void remove(const std::string& name) { groups_.erase(name); }

    std::vector<std::string> requested;  // every group asked for
    std::vector<Made<FakeEffect>> made;

private:
    std::map<std::string, double> groups_;
};

}  // namespace fakefx
