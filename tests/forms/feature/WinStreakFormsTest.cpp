// The win-streak forms: the bar and markers of "streak" with the rise to the next stage and the fall
// back to zero, frame by frame, with their effect groups, sounds and callbacks; the icon rows of
// "streaktips" and "streakshow"; the warning's two buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFormsFixture.h"
#include "forms/feature/UIFormStreakShow.h"
#include "forms/feature/UIFormWinStreak.h"
#include "forms/feature/UIFormWinStreakTips.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/rundata/RunDataReaders.h"

namespace {

// Builds the three win-streak forms from the small layouts below and a generated stage table, then
// plays the rise and the fall frame by frame. prepare() writes the files and fills the streak
// system, open() pops up "streak", and the helpers read the bar, the markers and the effects made.
// Stages count from 1 and markers from 0: at stage n, markers 0 to n - 1 are reached, and the rise
// to stage 3 turns marker 2. The icon tests use the same preparation for "streaktips" and
// "streakshow".
const char* kStreakForms =
    "form streak\n"
    "  tb5  UIProgressBar rect 340 260 40 700 values 0 -1 -1 \"\"\n"
    "  tb6  UIAniBox rect 400 900 80 80 values 0 -1 -1\n"
    "  tb7  UIAniBox rect 400 760 80 80 values 0 -1 -1\n"
    "  tb8  UIAniBox rect 400 620 80 80 values 0 -1 -1\n"
    "  tb9  UIAniBox rect 400 480 80 80 values 0 -1 -1\n"
    "  tb10 UIAniBox rect 400 340 80 80 values 0 -1 -1\n"
    "  or5  UIAniBox rect -300 0 80 80 hidden values 0 -1 -1\n"
    "    or6  UIAniBox rect -300 0 80 80 values 0 -1 -1\n"
    "    tb11 UIAniBox rect -300 0 80 80 values 0 -1 -1\n"
    "    tb12 UIAniBox rect -300 0 80 80 hidden values 0 -1 -1\n"
    "  bt1  UIButton rect 260 1000 200 80 values 0 -1 -1\n"
    "form streaktips\n"
    "  tb2 UIAniBox rect 310 560 100 100 values 0 -1 -1\n"
    "  or7 UIAniBox rect -300 0 110 110 values 0 -1 -1\n"
    "    tb3 UIAniBox rect -300 0 110 110 values 0 -1 -1\n"
    "  bt2 UIButton rect 140 780 200 90 values 0 -1 -1\n"
    "  bt3 UIButton rect 380 780 200 90 values 0 -1 -1\n"
    "form streakshow\n"
    "  tb1 UIAniBox rect 310 550 100 100 values 0 -1 -1\n"
    "  or4 UIAniBox rect -300 0 110 110 values 0 -1 -1\n"
    "    tb3 UIAniBox rect -300 0 110 110 values 0 -1 -1\n";

constexpr const char* kRiseUp = "sounds/streak_rise_up.mp3";
constexpr const char* kSuccess = "sounds/streak_success.mp3";
constexpr const char* kRiseDown = "sounds/streak_rise_down.mp3";
constexpr const char* kFail = "sounds/streak_fail.mp3";

// n stages; stage j is reached after 2 (j + 1) wins, with icons (20, j) and (21, j) and a bomb.
std::string streakTable(int n) {
    std::string body = "  fields threshold:int icon1:pair icon2:pair\n";
    for (int j = 0; j < n; ++j) {
        const std::string s = std::to_string(j);
        // For j = 1 the row starts with "row 4 20,1 21,1". The stage index is the second half of
        // both icons, so a test can tell from an icon which row it came from.
        body += "  row " + std::to_string(2 * (j + 1)) + " 20," + s + " 21," + s + " link 1 1 0\n";
    }
    return body;
}

// prepare() has to run before a form is opened, as the form takes its stages and markers from the
// streak system. It can run again within a test to start over with another stage.
class WinStreakFormsTest : public featuretest::MetaFormsFixture {
protected:
    void prepare(int stages, int stage, bool withBar = true) {
        // The content of the sound files does not matter: the tests count plays in the audio log.
        for (const char* sound : {kRiseUp, kSuccess, kRiseDown, kFail})
            roots().writeResource(sound, "x");
        tables({{1, featuretest::kItems}, {11, streakTable(stages)}});
        std::string forms = kStreakForms;
        // Cuts from the start of the "tb5" line to the start of the "tb6" line, which removes just
        // the bar and leaves the rest of the form as it was.
        if (!withBar) forms.erase(forms.find("  tb5"), forms.find("  tb6") - forms.find("  tb5"));
        loadForms(forms);
        WinStreakSystem* streak = WinStreakSystem::getInstance();
        // The table is looked up after tables() has loaded it. The stage is then set as given,
        // even beyond the number of stages, as one test needs.
        streak->rdData = orv::RunDataManager::find<orv::RDWinStreakData>();
        streak->stageCount = stages;
        streak->stage = stage;
    }
    orv::UIFormWinStreak* open() {
        return dynamic_cast<orv::UIFormWinStreak*>(ui()->popUpFormByName("streak", false));
    }
    // Null when the form was prepared without its bar, so the test for that case does not use this
    // helper.
    static orv::LocalProgressBar* bar(orv::UIFormWinStreak* form) {
        return dynamic_cast<orv::LocalProgressBar*>(child(form, "tb5"));
    }
    // Whether marker j shows its reached icon (and not the other one).
    static bool reached(orv::UIFormWinStreak* form, int j) {
        // A marker that does not exist counts as not reached. Both icons are checked, so a marker
        // that shows the two at once does not pass as reached either.
        cc::UIBase* marker = form->getMarker(j);
        return marker && visibleIn(marker, "streak", "tb12") && !visibleIn(marker, "streak", "tb11");
    }
    // The effect groups made so far, with the marker each stands in (-1: elsewhere).
    std::vector<std::pair<std::string, int>> groups(orv::UIFormWinStreak* form) {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& made : effects().made) {
            int at = -1;
            for (int j = 0; j < form->getStageCount(); ++j) {
                cc::UIBase* marker = form->getMarker(j);
                // An effect counts for marker j only if it still exists, stands in that marker's
                // "or6" and has the effect z-order. The library entries last 10 seconds so that
                // they are still there when this looks.
                if (marker && made.exists() &&
                    made.node->parent() == marker->findChildByName("streak", "or6") &&
                    made.node->z() == orv::UIFormWinStreak::kEffectZOrder)
                    at = j;
            }
            out.emplace_back(made.node->name(), at);
        }
        return out;
    }
    // Frames until the bar leaves `from` (at most 120).
    int framesUntilMoved(orv::UIFormWinStreak* form, float from) {
        // The frame in which the bar moved has already been played on return, so callers count it
        // as frame 1 of the animation. -1 means that the bar never moved.
        for (int n = 1; n <= 120; ++n) {
            frames().step();
            if (bar(form)->getPercent() != from) return n;
        }
        return -1;
    }
};

TEST_F(WinStreakFormsTest, TheBarAndMarkersShowTheStoredStage) {
    prepare(5, 2);
    auto* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getStage(), 2);
    EXPECT_EQ(form->getStageCount(), 5);
    // Stage 2 of 5 is 40 percent.
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 40.0f);
    EXPECT_EQ(bar(form)->getDirection(), 3);
    EXPECT_TRUE(bar(form)->isVisible());
    for (int j = 0; j < 5; ++j) {
        cc::UIBase* marker = form->getMarker(j);
        ASSERT_NE(marker, nullptr) << j;
        EXPECT_TRUE(marker->isVisible()) << j;
        // Marker j stands in element "tb" + (j + 6): marker 0 in "tb6", marker 4 in "tb10".
        EXPECT_EQ(marker->parent(), child(form, "tb" + std::to_string(j + 6))) << j;
        EXPECT_EQ(reached(form, j), j < 2) << j;
        auto* before = dynamic_cast<cc::UIAniBox*>(marker->findChildByName("streak", "tb11"));
        auto* after = dynamic_cast<cc::UIAniBox*>(marker->findChildByName("streak", "tb12"));
        // The icon before the stage is reached comes from the first icon column, the one after it
        // from the second.
        EXPECT_EQ(before->getAnimationID(), cc::AnimationID(20, j)) << j;
        EXPECT_EQ(after->getAnimationID(), cc::AnimationID(21, j)) << j;
    }
    EXPECT_EQ(form->getMarker(5), nullptr);

    // Each case is stage, stage count and percent. A stage beyond the count is held at 100, and a
    // count of 0 gives 0 instead of a division by zero.
    const double cases[][3] = {{0, 5, 0}, {5, 5, 100}, {7, 5, 100}, {1, 3, 100.0 / 3}, {2, 0, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(orv::UIFormWinStreak::percentOf(int(c[0]), int(c[1])), c[2]) << c[0] << "/" << c[1];
}

TEST_F(WinStreakFormsTest, TheRiseMovesTheBarInFiftyFramesThenTurnsTheMarker) {
    prepare(5, 2);
    // The effect is named after the new stage, 3, while the marker it stands in has index 2.
    effects().add("streak_up_3", 10.0);
    auto* form = open();
    int done = 0;
    form->showUpAni([&] { ++done; });
    // The stage goes up at once, before the bar starts to move.
    EXPECT_EQ(form->getStage(), 3);

    // Half a second without a change, then 0.4 a frame.
    frames().advance(0.45);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 40.0f);
    EXPECT_EQ(engine::Audio::log().playsOf(kRiseUp), 0u);
    const int waited = framesUntilMoved(form, 40.0f);
    ASSERT_GT(waited, 0);
    EXPECT_NEAR(bar(form)->getPercent(), 40.4f, 1e-4);
    EXPECT_EQ(engine::Audio::log().playsOf(kRiseUp), 1u);
    // From 40 to 60 at 0.4 a frame takes 50 frames. framesUntilMoved has already played the first,
    // so the count starts at 1; the limit of 200 ends the loop if the callback never comes.
    int frames_ = 1;
    while (done == 0 && frames_ < 200) {
        // The marker may turn only when the bar has arrived, so it is checked before each further
        // frame.
        EXPECT_FALSE(reached(form, 2));
        frames().step();
        ++frames_;
    }
    EXPECT_EQ(frames_, 50);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 60.0f);
    EXPECT_TRUE(reached(form, 2));
    EXPECT_EQ(groups(form), (std::vector<std::pair<std::string, int>>{{"streak_up_3", 2}}));
    EXPECT_EQ(engine::Audio::log().playsOf(kSuccess), 1u);

    // The refresh ends with the rise.
    frames().steps(10);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 60.0f);
    EXPECT_EQ(engine::Audio::log().playsOf(kRiseUp), 1u);
}

TEST_F(WinStreakFormsTest, ARiseOfThirdsEndsOnTheFrameItReachesTheTarget) {
    prepare(3, 1);
    auto* form = open();
    EXPECT_NEAR(bar(form)->getPercent(), 33.333f, 1e-3);
    int done = 0;
    float atDone = 0;
    form->showUpAni([&] {
        ++done;
        // Read inside the callback, so it is the bar's position at the moment the rise ends. With
        // thirds the step is no round number, and the end must still be found at 66.667.
        atDone = bar(form)->getPercent();
    });
    frames().advance(2.0);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(atDone, 66.667f, 1e-3);
    // Without an effect group in the library the marker still turns.
    EXPECT_TRUE(reached(form, 1));
    EXPECT_EQ(engine::Audio::log().playsOf(kSuccess), 1u);
    // The effect is asked for by name even though the library has none.
    EXPECT_EQ(effects().requested, (std::vector<std::string>{"streak_up_2"}));
}

TEST_F(WinStreakFormsTest, ARiseAtTheLastStageDoesNothing) {
    for (const int stage : {3, 4}) {  // the last stage, and a stored stage beyond the table
        SCOPED_TRACE(stage);
        prepare(3, stage);
        // The effect of a next stage is made available on purpose, so that the empty request list
        // below shows it was never asked for.
        effects().add("streak_up_4", 10.0);
        auto* form = open();
        const float before = bar(form)->getPercent();
        int done = 0;
        form->showUpAni([&] { ++done; });
        frames().advance(2.0);
        EXPECT_EQ(form->getStage(), stage);
        // The callback does not come either, so a caller cannot wait for it at the last stage.
        EXPECT_EQ(done, 0);
        EXPECT_FLOAT_EQ(bar(form)->getPercent(), before);
        EXPECT_EQ(engine::Audio::log().playsOf(kRiseUp), 0u);
        EXPECT_EQ(engine::Audio::log().playsOf(kSuccess), 0u);
        EXPECT_TRUE(effects().requested.empty());
        // The form is closed and a frame played before the next pass pops up "streak" again with
        // another stage.
        ui()->removeAllPopUpForm();
        frames().step();
    }
}

TEST_F(WinStreakFormsTest, TheFallTurnsEachReachedMarkerBackHighestFirst) {
    prepare(5, 3);
    for (const char* name : {"streak_down_3", "streak_down_2", "streak_down_1"})
        effects().add(name, 10.0);
    auto* form = open();
    int done = 0;
    form->showReturn2ZeroAni([&] { ++done; });
    const int waited = framesUntilMoved(form, 60.0f);
    ASSERT_GT(waited, 0);
    // Stage 3 of 5 is 60 percent, and the fall takes 0.6 a frame, about 100 frames to zero.
    EXPECT_NEAR(bar(form)->getPercent(), 59.4f, 1e-4);
    EXPECT_EQ(engine::Audio::log().playsOf(kRiseDown), 1u);

    // Frame by frame: when each marker turns back, and where the bar stands then.
    std::vector<std::pair<int, float>> turned;  // (marker, percent)
    int frame = 1;
    // The loop goes on until the bar is empty and marker 0 has turned back as well.
    while (form->getPercent() > 0 || reached(form, 0)) {
        for (int j = 0; j < 3; ++j) {
            bool counted = false;
            for (const auto& t : turned)
                counted = counted || t.first == j;
            // Records a marker once, in the first frame in which it no longer shows as reached,
            // with the percent of that frame. The order of the entries is the order of turning.
            if (!counted && !reached(form, j)) turned.emplace_back(j, form->getPercent());
        }
        if (++frame > 200) break;
        frames().step();
    }
    // The loop condition is tested right after the last step, so changes made in that frame have
    // not been recorded yet. The same check runs once more for them.
    for (int j = 0; j < 3; ++j) {
        bool counted = false;
        for (const auto& t : turned)
            counted = counted || t.first == j;
        if (!counted && !reached(form, j)) turned.emplace_back(j, form->getPercent());
    }
    // One frame of tolerance, because repeated steps of 0.6 do not add up exactly in floating
    // point.
    EXPECT_NEAR(frame, 100, 1);
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_EQ(turned[0].first, 2);
    EXPECT_EQ(turned[1].first, 1);
    EXPECT_EQ(turned[2].first, 0);
    // Marker 2 turns when the bar has dropped to 2/5, which is 40 percent. A step is 0.6, so the
    // bar is then still above 39. Marker 1 follows at 20 and marker 0 at 0.
    EXPECT_LE(turned[0].second, 40.0f);
    EXPECT_GT(turned[0].second, 39.0f);
    EXPECT_LE(turned[1].second, 20.0f);
    EXPECT_GT(turned[1].second, 19.0f);
    EXPECT_FLOAT_EQ(turned[2].second, 0.0f);
    EXPECT_EQ(groups(form), (std::vector<std::pair<std::string, int>>{
                                {"streak_down_3", 2}, {"streak_down_2", 1}, {"streak_down_1", 0}}));
    // One fail sound for each of the three markers.
    EXPECT_EQ(engine::Audio::log().playsOf(kFail), 3u);
    EXPECT_EQ(form->getStage(), 3);  // the form's stage stays

    // The callback follows half a second after the frame that finds no mark left.
    EXPECT_EQ(done, 0);
    // 0.4 seconds is still inside the half second, 0.6 is past it.
    frames().advance(0.4);
    EXPECT_EQ(done, 0);
    frames().advance(0.2);
    EXPECT_EQ(done, 1);
}

TEST_F(WinStreakFormsTest, AFallFromStageZeroOnlyWaitsForItsCallback) {
    prepare(5, 0);
    auto* form = open();
    int done = 0;
    form->showReturn2ZeroAni([&] { ++done; });
    frames().advance(0.5);  // the delay
    frames().steps(2);      // the call, then the first frame of the fall
    EXPECT_EQ(done, 0);
    // With nothing to turn back, the closing half second starts with the first frame of the fall:
    // 0.45 is too early and 0.55 is enough.
    frames().advance(0.45);
    EXPECT_EQ(done, 0);
    frames().advance(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(effects().requested.empty());
    EXPECT_EQ(engine::Audio::log().playsOf(kFail), 0u);
}

TEST_F(WinStreakFormsTest, WithoutTheBarBothAnimationsStillEndAndCallBack) {
    prepare(4, 2, false);
    auto* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child(form, "tb5"), nullptr);
    int rose = 0;
    form->showUpAni([&] { ++rose; });
    // Just the half-second delay and a few frames: without a bar to move, the rise ends at once,
    // and marker 2 still turns for stage 3.
    frames().advance(0.6);
    EXPECT_EQ(rose, 1);
    EXPECT_TRUE(reached(form, 2));
    int fell = 0;
    form->showReturn2ZeroAni([&] { ++fell; });
    // The fall starts from stage 3 and, again without a bar, turns all three markers back right
    // after its delay. The callback needs the second half second.
    frames().advance(0.6);
    for (int j = 0; j < 3; ++j)
        EXPECT_FALSE(reached(form, j)) << j;
    EXPECT_EQ(fell, 0);
    frames().advance(0.5);
    EXPECT_EQ(fell, 1);
}

TEST_F(WinStreakFormsTest, TheExitButtonIsTheCallersToShowAndWire) {
    prepare(2, 0);
    auto* form = open();
    form->setExitButtonVisible(false);
    EXPECT_FALSE(shown(form, "bt1"));
    int taps = 0;
    form->setExitButtonCallback([&](cc::UIBase*) { ++taps; });
    // The button is clicked while hidden, which checks the wiring of the callback apart from the
    // visibility.
    EXPECT_TRUE(click(child(form, "bt1")));
    EXPECT_EQ(taps, 1);
}

TEST_F(WinStreakFormsTest, IconRowsStand130ApartAroundTheHolder) {
    prepare(2, 0);
    // Row n lists the x positions for n icons, (i - (n - 1) / 2) * 130 for icon i. Two icons stand
    // at -65 and 65, three at -130, 0 and 130, and none leaves the holder empty.
    const std::vector<std::vector<float>> expected = {{}, {0}, {-65, 65}, {-130, 0, 130}};
    for (size_t n = 0; n < expected.size(); ++n) {
        for (const char* name : {"streaktips", "streakshow"}) {
            cc::UIBase* form = ui()->popUpFormByName(name, false);
            std::vector<cc::AnimationID> icons;
            for (size_t i = 0; i < n; ++i)
                icons.emplace_back(30, static_cast<int>(i));
            cc::UIBase* holder = nullptr;
            if (auto* tips = dynamic_cast<orv::UIFormWinStreakTips*>(form)) {
                tips->initWithIcon(icons);
                holder = child(form, "tb2");
            } else if (auto* show = dynamic_cast<orv::UIFormStreakShow*>(form)) {
                show->initWithIcon(icons);
                holder = child(form, "tb1");
            }
            ASSERT_NE(holder, nullptr) << name;
            // The forms are popped up again for each n, and the count has to be n itself, not a
            // sum over the earlier passes.
            ASSERT_EQ(holder->childCount(), n) << name;
            for (size_t i = 0; i < n; ++i) {
                auto* cell = dynamic_cast<cc::UIBase*>(holder->children()[i]);
                EXPECT_FLOAT_EQ(cell->x(), expected[n][i]) << name << " " << n << " " << i;
                EXPECT_FLOAT_EQ(cell->y(), 0.0f);
                auto* icon = dynamic_cast<cc::UIAniBox*>(cell->findChildByName(name, "tb3"));
                ASSERT_NE(icon, nullptr);
                EXPECT_EQ(icon->getAnimationID(), cc::AnimationID(30, static_cast<int>(i)));
            }
        }
    }
}

TEST_F(WinStreakFormsTest, IconsByItemIdComeFromTheItemTable) {
    prepare(2, 0);
    auto* show = dynamic_cast<orv::UIFormStreakShow*>(ui()->popUpFormByName("streakshow", false));
    ASSERT_NE(show, nullptr);
    show->initWithIconById({1, 6, 9, -1});  // 9 and -1 are no rows: no animation
    cc::UIBase* holder = child(show, "tb1");
    ASSERT_EQ(holder->childCount(), 4u);
    std::vector<cc::AnimationID> icons;
    for (engine::Node* cell : holder->children())
        icons.push_back(
            dynamic_cast<cc::UIAniBox*>(dynamic_cast<cc::UIBase*>(cell)->findChildByName("streakshow", "tb3"))
                ->getAnimationID());
    // Ids 1 and 6 give the animations (3, 11) and (3, 16) from the item table. An id without a row
    // still gets its cell, with a default animation, so the number of cells follows the list of
    // ids.
    EXPECT_EQ(icons, (std::vector<cc::AnimationID>{{3, 11}, {3, 16}, {}, {}}));
}

TEST_F(WinStreakFormsTest, TheWarningClosesItselfAndLeavesItsExitToTheCaller) {
    prepare(2, 0);
    auto* tips = dynamic_cast<orv::UIFormWinStreakTips*>(ui()->popUpFormByName("streaktips", false));
    ASSERT_NE(tips, nullptr);
    tips->initWithIconById({1, 2});
    EXPECT_EQ(child(tips, "tb2")->childCount(), 2u);
    int exits = 0;
    // The button "bt2" calls this and leaves the pop-up open, so closing is up to the caller. The
    // button "bt3" closes the form without calling it, and the count stays at 1.
    tips->setExitButtonCallback([&](cc::UIBase*) { ++exits; });
    EXPECT_TRUE(click(child(tips, "bt2")));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(popUpCount("streaktips"), 1);
    EXPECT_TRUE(click(child(tips, "bt3")));
    frames().settle();
    EXPECT_EQ(popUpCount("streaktips"), 0);
    EXPECT_EQ(exits, 1);
}

}  // namespace
