// A fixture for the achievement, win-streak and league forms: the feature fixture plus fresh
// achievement, win-streak, league and leaderboard systems, stand-ins for skeletons and effect groups,
// the recording action runner, and the item table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../support/FakeEffects.h"
#include "FeatureFixture.h"
#include "engine/services/audio.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "player/AchievementSystem.h"
#include "player/LeaderboardSystem.h"
#include "player/RankSystem.h"
#include "player/WinStreakSystem.h"

namespace featuretest {

// Control types 6 to 15 in type-id order, for layouts that follow the fixture's types 0 to 5.
inline const char* kMoreControlTypes =
    "type UICheckBoxGroup           I I I S\n"
    "type UIMultiLayerCheckBoxGroup I I I S S I I\n"
    "type UIListView                I I I I I I F I I I I I I\n"
    "type UISkillButton             I I I I I I I I I S I U I\n"
    "type UIJoyStick                I I I I\n"
    "type UISlider                  I I I S U S S I I\n"
    "type UIRichTextSimple          I I I S I S U I I I\n"
    "type UIEditBox                 I I I S S S U U I I I I I I\n"
    "type UIJoyStickWithFourButton  I I I I F F F F F F F F F F F F\n"
    "type UIFlowLayoutPanel         I I F F I I I\n";

class MetaFormsFixture : public FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        resetMetaSystems();
        engine::Audio::clearLog();
        installActionRunner(0.2);
        skeletons_ = std::make_unique<fakefx::SkeletonLibrary>();
        effects_ = std::make_unique<fakefx::EffectLibrary>();
    }
    void TearDown() override {
        effects_.reset();
        skeletons_.reset();
        resetMetaSystems();
        FeatureFixture::TearDown();
    }

    static void resetMetaSystems() {
        AchievementSystem::destroyInstance();
        WinStreakSystem::destroyInstance();
        RankSystem::destroyInstance();
        LeaderboardSystem::destroyInstance();
    }

    // The editor actions of that id run so far, by element name, in order.
    std::vector<std::string> actionsOf(int id) const {
        std::vector<std::string> out;
        for (const ActionCall& call : actionCalls) {
            if (call.id == id) out.push_back(call.element);
        }
        return out;
    }

    static std::string text(cc::UIBase* root, const std::string& form, const std::string& element) {
        auto* label = root ? dynamic_cast<cc::UILabelBase*>(root->findChildByName(form, element)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    static bool visibleIn(cc::UIBase* root, const std::string& form, const std::string& element) {
        cc::UIBase* e = root ? root->findChildByName(form, element) : nullptr;
        return e && e->isVisible();
    }

    fakefx::SkeletonLibrary& skeletons() { return *skeletons_; }
    fakefx::EffectLibrary& effects() { return *effects_; }

private:
    std::unique_ptr<fakefx::SkeletonLibrary> skeletons_;
    std::unique_ptr<fakefx::EffectLibrary> effects_;
};

}  // namespace featuretest
