// Stand-ins for the skeletal data and the effect library, for tests of code that shows skeletal
// animations (cc::Spine) and effect groups (cc::ExtendParticleDataManager).
//
//   fakefx::SkeletonLibrary skeletons;             // installed while it lives
//   skeletons.add("ball_effect", {{"cloud_stand", 1.0f}, {"dead", 0.5f}});
//   fakefx::EffectLibrary effects;
//   effects.add("dead_cloud", 0.25);               // the group ends 0.25 s after it enters
//
// A FakeSkeleton is a real skeletal node on a skeleton whose animations last as long as the clips
// say (nothing to draw): it plays on its own update as the runtime does — a single play completes
// (reported once) when its time reaches its duration, a loop completes at every pass, a queued
// animation then takes over. Every call is also recorded as a line: "set <track> <name> loop|once",
// "add <track> <name> loop|once", "time <seconds>", "skin <name>"; any skin name is taken.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "skeleton/model_reader.h"
#include "skeleton_writer/SkeletonWriter.h"

namespace fakefx {

using Clips = std::map<std::string, float>;

class FakeSkeleton : public cc::SkeletonAnimation {
public:
    static FakeSkeleton* create(const std::string& file, const Clips& clips,
                                const std::vector<std::string>& slots = {}) {
        skeleton_writer::SkeletonJson json;
        json.bone("root");
        for (const std::string& slot : slots)
            json.slot(slot, "root");
        for (const auto& [name, duration] : clips) {
            if (duration > 0) {
                json.timingKeys(name, "ik", "length", {duration});
            } else {
                json.animation(name);
            }
        }
        skeleton::ModelReader reader;
        auto* node = engine::create<FakeSkeleton>(reader.readText(json.text(), file));
        if (node) node->file = file;
        return node;
    }

    cc::TrackEntry* setAnimation(int track, const std::string& name, bool loop) override {
        record("set", track, name, loop);
        return cc::SkeletonAnimation::setAnimation(track, name, loop);
    }

    cc::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay) override {
        record("add", track, name, loop);
        return cc::SkeletonAnimation::addAnimation(track, name, loop, delay);
    }

    bool setSkin(const std::string& name) override {
        calls.push_back("skin " + name);
        return true;
    }

    void setTime(float t) override {
        char line[48];
        std::snprintf(line, sizeof line, "time %.4f", t);
        calls.push_back(line);
        cc::SkeletonAnimation::setTime(t);
    }

    // The animation now playing on track 0 ("" when none).
    std::string playing() const {
        const cc::TrackEntry* entry = current(0);
        return entry && entry->motion ? entry->motion->name : "";
    }
    bool playingLoops() const { return current(0) && current(0)->loop; }
    float trackTime() const { return current(0) ? static_cast<float>(current(0)->trackTime()) : 0.0f; }
    // Reports the completion of the current animation now, as the runtime would.
    void complete() {
        if (cc::TrackEntry* entry = current(0)) notify(entry, skeleton::Note::Completed, nullptr);
    }

    std::string file;
    std::vector<std::string> calls;

private:
    void record(const char* op, int track, const std::string& name, bool loop) {
        calls.push_back(std::string(op) + " " + std::to_string(track) + " " + name +
                        (loop ? " loop" : " once"));
    }
};

// A node made by a library, watched without being held.
template <class T>
struct Made {
    T* node = nullptr;
    std::weak_ptr<void> alive;
    bool exists() const { return !alive.expired(); }
};

// Skeletons by file name, in place of the editor data manager's cache, from construction to
// destruction.
class SkeletonLibrary {
public:
    SkeletonLibrary() {
        cc::SkeletonAnimation::setLoader([this](const std::string& file, const std::string&) {
            requested.push_back(file);
            auto it = files_.find(file);
            if (it == files_.end()) return static_cast<cc::SkeletonAnimation*>(nullptr);
            FakeSkeleton* node = FakeSkeleton::create(file, it->second, slots_[file]);
            if (node) made.push_back({node, node->aliveToken()});
            return static_cast<cc::SkeletonAnimation*>(node);
        });
    }
    ~SkeletonLibrary() { cc::SkeletonAnimation::setLoader({}); }
    SkeletonLibrary(const SkeletonLibrary&) = delete;
    SkeletonLibrary& operator=(const SkeletonLibrary&) = delete;

    SkeletonLibrary& add(const std::string& file, const Clips& clips,
                         const std::vector<std::string>& slots = {}) {
        files_[file] = clips;
        slots_[file] = slots;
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
    std::map<std::string, std::vector<std::string>> slots_;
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
