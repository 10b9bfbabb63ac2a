// A skeletal node for tests: records what it is asked to play and reports completions on demand.
//
//   TestSkeleton::install();                 // cc::Spine::create now finds every file
//   ... TestSkeleton::made.back()->played ... TestSkeleton::made.back()->complete();
//   TestSkeleton::uninstall();
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "orvCore/component/effect/SkeletonAnimation.h"

class TestSkeleton : public cc::SkeletonAnimation {
public:
    static inline std::vector<engine::Ptr<TestSkeleton>> made;

    static void install() {
        made.clear();
        cc::SkeletonAnimation::setLoader(
            [](const std::string& file, const std::string&) -> cc::SkeletonAnimation* {
                auto* skeleton = engine::create<TestSkeleton>();
                skeleton->file = file;
                made.push_back(skeleton);
                return skeleton;
            });
    }
    static void uninstall() {
        cc::SkeletonAnimation::setLoader({});
        made.clear();
    }
    static TestSkeleton* find(const std::string& file) {
        for (auto& skeleton : made) {
            if (skeleton->file == file) return skeleton.get();
        }
        return nullptr;
    }

    cc::TrackEntry* setAnimation(int track, const std::string& name, bool loop) override {
        played.push_back(name);
        entries.push_back({track, name, 1.0f, loop});
        return &entries.back();
    }
    cc::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float) override {
        queued.push_back(name);
        entries.push_back({track, name, 1.0f, loop});
        return &entries.back();
    }
    void setCompleteReport(CompleteReport report) override { report_ = std::move(report); }
    bool setSkin(const std::string& name) override {
        skin = name;
        return true;
    }
    float getTime() const override { return time_; }
    void setTime(float t) override { time_ += t; }
    float getAnimationDuration(const std::string&) const override { return 1.0f; }

    // The current animation of track 0 completes.
    void complete() {
        if (report_ && !entries.empty()) report_(&entries.back());
    }

    std::string file;
    std::string skin;
    std::vector<std::string> played;
    std::vector<std::string> queued;

private:
    std::deque<cc::TrackEntry> entries;
    CompleteReport report_;
    float time_ = 0;
};
