// A skeletal node for tests: a real skeletal node whose every animation lasts 1 s (made on first
// use), recording what it is asked to play and reporting completions on demand.
//
//   TestSkeleton::install();                 // cc::Spine::create now finds every file
//   ... TestSkeleton::made.back()->played ... TestSkeleton::made.back()->complete();
//   TestSkeleton::uninstall();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "orvCore/component/effect/SkeletonAnimation.h"
#include "skeleton/model.h"

class TestSkeleton : public cc::SkeletonAnimation {
public:
    // Newest last, so back() is the one loaded most recently. The counted pointers keep a skeleton
    // alive after the scene lets go of it, so a test can still read what it recorded.
    static inline std::vector<engine::Ptr<TestSkeleton>> made;

    // Starts from an empty list, so skeletons left by an earlier test cannot be found by mistake.
    static void install() {
        made.clear();
        cc::SkeletonAnimation::setLoader(
            [](const std::string& file, const std::string&) -> cc::SkeletonAnimation* {
                // A fresh model per load: motions added for one skeleton never show up in another
                // made from the same file.
                auto model = std::make_shared<skeleton::SkeletonModel>();
                model->name = file;
                model->bones.push_back({.name = "root"});
                auto* skeleton = engine::create<TestSkeleton>(std::move(model));
                skeleton->file = file;
                made.push_back(skeleton);
                return skeleton;
            });
    }
    // Needed at the end of a test, because the loader and the list are static and would outlast
    // it.
    static void uninstall() {
        cc::SkeletonAnimation::setLoader({});
        made.clear();
    }
    // The first skeleton made from the file, even when several were; null if none was.
    static TestSkeleton* find(const std::string& file) {
        for (auto& skeleton : made) {
            if (skeleton->file == file) return skeleton.get();
        }
        return nullptr;
    }

    cc::TrackEntry* setAnimation(int track, const std::string& name, bool loop) override {
        played.push_back(name);
        // Must come before the base call, which then finds a motion of that name.
        lasting(name);
        return cc::SkeletonAnimation::setAnimation(track, name, loop);
    }
    cc::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay) override {
        queued.push_back(name);
        lasting(name);
        return cc::SkeletonAnimation::addAnimation(track, name, loop, delay);
    }
    // Accepts any name without asking the base class, as the bare model is given no skins.
    bool setSkin(const std::string& name) override {
        skin = name;
        return true;
    }

    // The current animation of track 0 completes.
    void complete() {
        // With nothing on track 0 there is no entry to report, and the call does nothing.
        if (cc::TrackEntry* entry = current(0)) notify(entry, skeleton::Note::Completed, nullptr);
    }

    std::string file;
    std::string skin;
    std::vector<std::string> played;
    std::vector<std::string> queued;

private:
    void lasting(const std::string& name) {
        if (!model().findMotion(name)) model().addMotion(name)->duration = 1.0f;
    }
};
