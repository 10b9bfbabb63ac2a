// The fixture of the bubble tests: an engine context with a sheet holding every frame the factory
// names (8 x 8 discs), a skeleton library with every skeleton and clip the bubbles and covers play,
// and an effect library with every group they ask for (each group ends 0.25 s after it enters).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../../support/FakeEffects.h"
#include "SpriteSheetWriter.h"
#include "engine/media/sheet_frame.h"
#include "engine/services/audio.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/bubble/SingleColorBubble.h"
#include "orvCore/component/effect/SoundManager.h"
#include "testing/harness.h"

namespace bubbletest {

inline constexpr double kEffectLife = 0.25;
// Death clips last 0.5 s; stand clips 1 s; the fire cover's loop 2 s.
inline constexpr float kDeathClip = 0.5f;

inline const std::vector<std::string>& effectGroups() {
    static const std::vector<std::string> groups = {
        "dead_blue",      "dead_pruple",   "dead_skyblue", "dead_yellow", "dead_green",
        "dead_red",       "dead_fireball", "dead_lave",    "dead_cloud",  "ranseqiu_boom",
        "zhadanqiu_boom", "dead_stone",    "water_dead",   "dead_chain1", "dead_ice"};
    return groups;
}

// Every frame name the factory, the bubbles and the covers look up.
inline std::vector<std::string> frameNames() {
    std::set<std::string> names;
    for (int type = 0; type <= 255; ++type) {
        const std::string name = BubbleUtils::bubbleFrameName(type);
        if (!name.empty()) names.insert(name);
    }
    for (int colour = 0; colour <= 7; ++colour) {
        names.insert(SingleColorBubble::frameName(colour));
        names.insert(BubbleUtils::aimDotFrameName(colour));
    }
    for (int index = 1; index <= 12; ++index)
        for (int value = 1; value <= 6; ++value) {
            const std::string name = BubbleUtils::propertyFrameName(index, value);
            if (!name.empty()) names.insert(name);
        }
    names.insert(Bubble::kMaskFrame);
    return {names.begin(), names.end()};
}

class BubbleTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cc::SoundManager::destroyInstance();
        writeFrames();
        skeletons.add("ball_effect", {{"cloud_stand", 1.0f},
                                      {"zhadanqiu_stand", 1.0f},
                                      {"zhadanqiu_boom", kDeathClip},
                                      {"ranseqiu_stand", 1.0f},
                                      {"ranseqiu_boom", kDeathClip},
                                      {"slimebomb_stand", 1.0f},
                                      {"slimebomb_bomb", kDeathClip}});
        skeletons.add("ball_effect_1", {{"ranseqiu_stand", 1.0f}, {"ranseqiu_boom", kDeathClip}});
        skeletons.add("fireball", {{"stand", 1.0f}, {"show", 0.5f}});
        skeletons.add("lightningball", {{"stand", 1.0f}, {"show", 0.5f}, {"dead", kDeathClip}});
        skeletons.add("zhengfuqiu",
                      {{"stand_zheng", 1.0f}, {"stand_fu", 1.0f}, {"show_zheng", 0.5f}, {"show_fu", 0.5f}});
        skeletons.add("bomb_dead",
                      {{"bomb_dead", kDeathClip}, {"bomb2_stand", 1.0f}, {"bomb2_dead", kDeathClip}});
        skeletons.add("fire_energy", {{"stand", 2.0f}});
        skeletons.add(
            "gateball",
            {{"open_stand", 1.0f}, {"close_stand", 1.0f}, {"open_show", 0.5f}, {"close_show", 0.5f}});
        for (const std::string& group : effectGroups())
            effects.add(group, kEffectLife);
    }

    void TearDown() override {
        cc::SoundManager::destroyInstance();
        EngineTest::TearDown();
    }

    static engine::SheetFrame* frame(const std::string& name) {
        return engine::SheetFrameStore::current().get(name);
    }

    // Puts the bubble on the running stage.
    template <class T>
    T* place(T* bubble) {
        if (bubble) stage()->add(bubble);
        return bubble;
    }

    // Paths of every sound asked for, in order.
    static std::vector<std::string> sounds() {
        std::vector<std::string> paths;
        for (const engine::AudioCall& call : engine::Audio::log().callsOf("play"))
            paths.push_back(call.path);
        return paths;
    }

    // Lines recorded by the skeletons made of a file, in order.
    std::vector<std::string> skeletonCalls(const std::string& file, size_t which = 0) const {
        const auto made = skeletons.madeOf(file);
        return which < made.size() ? made[which]->calls : std::vector<std::string>{};
    }

    fakefx::SkeletonLibrary skeletons;
    fakefx::EffectLibrary effects;

private:
    void writeFrames() {
        std::vector<std::string> lines;
        for (const std::string& name : frameNames())
            lines.push_back(name + " disc 8 8 ffffffff");
        spritesheet::Sheet sheet;
        std::string error;
        ASSERT_TRUE(spritesheet::parseLines(lines, &sheet, &error)) << error;
        ASSERT_TRUE(spritesheet::writeSheet(sheet, roots().resourcePath("plist/bubbles.plist"), &error))
            << error;
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/bubbles.plist"));
    }
};

}  // namespace bubbletest
