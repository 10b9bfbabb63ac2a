// The HUD's score bar with its star marks, and the floating score labels, built from a small
// "battleui" layout with the game's control classes.
#include <gtest/gtest.h>

#include "../../support/FakeEffects.h"
#include "../../support/UIFixture.h"
#include "forms/level/UIFormGame.h"
#include "gameplay/score/NewScoreProgress.h"
#include "gameplay/score/ScoreLabel.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/UserManager.h"

namespace {

// Control types 0 to 5 in type-id order; the bar "or44" is 500 wide.
constexpr const char* kLayout =
    "type UIAniBox      I I I U I I I I I\n"
    "type UIButton      I I I I I I I I I I I\n"
    "type UILabelTTF    I I I S S I U I I I U I U I I U I I I I I I F F I I\n"
    "type UILabelFNT    I I I S S I U I I U I I I I I I F F I S I F F\n"
    "type UIProgressBar I I I S I U I I I I S U I I I F F I\n"
    "type UICheckBox    I I I I I I I I I I\n"
    "form battleui\n"
    "  or46 UIAniBox rect 100 20 520 80 values 0 -1 -1\n"
    "    or44 UIProgressBar rect 110 50 500 20 values 0 -1 -1 \"\" 0\n"
    "    tb1  UILabelTTF rect 110 20 100 30 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb9  UILabelTTF rect 400 20 100 30 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  or23 UIAniBox rect 0 0 40 40 values 0 -1 -1\n"
    "    or24 UIAniBox rect 0 0 40 40 values 0 -1 -1\n"
    "    or25 UIAniBox rect 0 0 40 40 hidden values 0 -1 -1\n"
    "  or42 UIAniBox rect 0 0 60 30 values 0 -1 -1\n"
    "    tb6  UILabelTTF rect 0 0 60 30 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n";

// Builds the UI from the layout above for each test and puts the bar on a live stage, where frames
// are stepped by hand. That makes animations repeatable: a test sets a score, advances frames or
// seconds, then reads the bar, labels and stars.
class ScoreBar : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The user singleton is dropped before and after each test so that no player state carries
        // over.
        UserManager::destroyInstance();
        roots().writeResource("fonts/main.ttf", std::string("ttf"));
        loadLayout(kLayout);
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
    }
    void TearDown() override {
        UserManager::destroyInstance();
        UIFixture::TearDown();
    }
    NewScoreProgress* makeBar(int s1, int s2, int s3) {
        NewScoreProgress* bar = NewScoreProgress::create(s1, s2, s3);
        stage()->add(bar);
        return bar;
    }
    // Any name other than "tb1" selects the level label. A missing label reads "?", so the
    // comparison fails instead of dereferencing null.
    static std::string text(NewScoreProgress* bar, const char* name) {
        cc::UILabelBase* label = std::string(name) == "tb1" ? bar->getScoreLabel() : bar->getLevelLabel();
        return label ? label->getString() : "?";
    }
    // The tag tells a star's state: k while unlit and 11 * k once lit, so 11, 2, 3 means only the
    // first star is lit.
    static std::vector<int> tags(NewScoreProgress* bar) {
        return {bar->getStarIcon(1)->tag(), bar->getStarIcon(2)->tag(), bar->getStarIcon(3)->tag()};
    }
    // Empty unless a test adds a skeleton; without "level_star" the stars light without a flight.
    fakefx::SkeletonLibrary skeletons;
};

TEST_F(ScoreBar, MarksSitAtTheirThresholdsOnABarOfOneAndAFifthTheLast) {
    NewScoreProgress* bar = makeBar(1000, 2000, 3000);
    ASSERT_NE(bar->getBar(), nullptr);
    // 3000 * 1.2 = 3600, which leaves room on the bar beyond the last mark.
    EXPECT_EQ(bar->getBarMaximum(), 3600);
    EXPECT_FLOAT_EQ(bar->getFillStep(), 10);
    const float w = bar->getBar()->contentSize().width;
    ASSERT_FLOAT_EQ(w, 500);
    for (int k = 1; k <= 3; ++k) {
        // Positions count from the bar's centre, hence the -w / 2. Mark 1 sits at -250 + 1000 /
        // 3600 * 500, about -111.1, and mark 3 at about 166.7.
        EXPECT_FLOAT_EQ(bar->getMark(k)->x(), -w / 2 + 1000.0f * k / 3600.0f * w) << k;
        EXPECT_EQ(bar->getMark(k)->parent(), bar->getBar());
    }
    EXPECT_EQ(tags(bar), std::vector<int>({1, 2, 3}));
}

TEST_F(ScoreBar, AnAnimatedFillStepsTowardsTheScoreAndStopsShortOfAStar) {
    NewScoreProgress* bar = makeBar(1000, 2000, 3000);
    // The second argument true sets the score at once; false lets the bar fill frame by frame.
    bar->setScore(990, true);
    bar->setScore(995, false);
    EXPECT_TRUE(bar->isAnimating());
    frames().step();
    // A full step of 10 from 990 would reach 1000 and light star 1. The step is cut at the target,
    // so the bar stops at 995 with no star.
    EXPECT_FLOAT_EQ(bar->getAnimatedValue(), 995);
    EXPECT_FALSE(bar->isAnimating());
    EXPECT_NEAR(bar->getBar()->getPercent(), 995.0f * 100 / 3600, 1e-3);
    EXPECT_EQ(tags(bar), std::vector<int>({1, 2, 3}));
    // On to 1030: 10 a frame from 995, star 1 lights on the way.
    bar->setScore(1030, false);
    frames().steps(2);
    // 995 to 1005 to 1015: the threshold of 1000 is passed in the first frame. The label already
    // shows the final 1030 while the bar is still filling.
    EXPECT_FLOAT_EQ(bar->getAnimatedValue(), 1015);
    EXPECT_EQ(tags(bar), std::vector<int>({11, 2, 3}));
    EXPECT_EQ(text(bar, "tb1"), "1030");
}

TEST_F(ScoreBar, PastTheMaximumOnlyTheTextChanges) {
    NewScoreProgress* bar = makeBar(1000, 2000, 3000);
    bar->setScore(4000, true);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 100);
    // After 4000 has filled the bar, a lower score reaches the label but neither empties the bar
    // nor replaces the target, which is still 4000 at the end.
    bar->setScore(500, true);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 100);
    EXPECT_EQ(text(bar, "tb1"), "500");
    bar->setScore(-5, true);
    EXPECT_EQ(bar->getTargetScore(), 4000);
}

TEST_F(ScoreBar, TwoThresholdsAtOnceSendTwoStarsFirstMarkFirstEachOnlyOnce) {
    // With this skeleton present a star has to fly before its icon shows, which lets the test see
    // the time between earning and landing.
    skeletons.add("level_star", {{"show1", 0.3f}, {"show2", 0.3f}, {"show3", 0.3f}, {"end", 0.2f}});
    NewScoreProgress* bar = makeBar(1000, 2000, 3000);
    bar->setScore(2500, true);
    // The tags change as soon as the score passes 1000 and 2000, before either icon is visible.
    // They mark a star as awarded, not as landed.
    EXPECT_EQ(tags(bar), std::vector<int>({11, 22, 3}));
    const auto stars = skeletons.madeOf("level_star");
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0]->playing(), "show1");
    EXPECT_EQ(stars[1]->playing(), "show2");
    // 2600 is still past the same two thresholds, yet no further skeleton may be made.
    bar->judgeStarState(2600);
    EXPECT_EQ(skeletons.madeOf("level_star").size(), 2u);
    // Each star flies in, lands in 0.5 s and lights its icon.
    EXPECT_FALSE(bar->getStarIcon(1)->isVisible());
    // One second is enough for both flights; by then the first landing place no longer holds its
    // star node.
    frames().advance(1.0);
    EXPECT_TRUE(bar->getStarIcon(1)->isVisible());
    EXPECT_TRUE(bar->getStarIcon(2)->isVisible());
    EXPECT_FALSE(bar->getStarIcon(3)->isVisible());
    EXPECT_EQ(bar->getLanding(1)->childByName("star"), nullptr);
}

TEST_F(ScoreBar, ResetEmptiesTheBarAndUnlightsTheStarsForTheNextLevel) {
    NewScoreProgress* bar = makeBar(100, 200, 300);
    bar->setLevelText(12);
    EXPECT_EQ(text(bar, "tb9"), "12");
    // The thresholds give a maximum of 300 * 1.2 = 360, so 400 fills the bar and lights all three
    // stars.
    bar->setScore(400, true);
    EXPECT_TRUE(bar->getStarIcon(3)->isVisible());  // no star skeleton: lit at once
    bar->reset();
    EXPECT_EQ(text(bar, "tb1"), "0");
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 0);
    EXPECT_EQ(tags(bar), std::vector<int>({1, 2, 3}));
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(bar->getStarIcon(k)->isVisible());
    // 150 is below the 400 reached before. It can light star 1 again only because the reset
    // cleared the old progress along with the tags.
    bar->setScore(150, true);
    EXPECT_EQ(tags(bar), std::vector<int>({11, 2, 3}));
}

// A level without a third threshold gets a bar of 1 filled by whole points, never past 100 per cent.
TEST_F(ScoreBar, AZeroThirdThresholdGivesABarOfOne) {
    NewScoreProgress* bar = makeBar(0, 0, 0);
    EXPECT_EQ(bar->getBarMaximum(), 1);
    EXPECT_FLOAT_EQ(bar->getFillStep(), 1);
    bar->setScore(1, false);
    frames().step();
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 100);
    // With all thresholds at 0, a single point passes the three of them together.
    EXPECT_EQ(tags(bar), std::vector<int>({11, 22, 33}));
}

TEST_F(ScoreBar, TheHudFeedsTheBar) {
    NewScoreProgress* bar = makeBar(1000, 2000, 3000);
    orv::UIFormGame* hud = nullptr;
    // The HUD form of this layout is created the way the form registry does it.
    orv::RuntimeConfigManager::registUIFormCreate<orv::UIFormGame>("battleui");
    // The cast gives null if the form made under this name is of another type, so it is checked
    // before use.
    hud = dynamic_cast<orv::UIFormGame*>(ui()->createFormByName("battleui", false));
    ASSERT_NE(hud, nullptr);
    stage()->add(hud);
    hud->setScoreProgress(bar);
    // The flag here is the reverse of the bar's own: false sets the score at once and true
    // animates it, whereas the bar's setScore animates on false.
    hud->setScoreText(1200, false);
    EXPECT_EQ(bar->getTargetScore(), 1200);
    EXPECT_FALSE(bar->isAnimating());
    hud->setScoreText(1500, true);
    EXPECT_TRUE(bar->isAnimating());
}

TEST_F(ScoreBar, ScoreLabelsTakeTheBubblesColourAndGoAfterTheirAction) {
    struct Case {
        int type;
        engine::Color4B colour;
    };
    // Types 1 to 6 have their own colours; 0 and 9 lie outside that range and share one fallback
    // colour.
    for (const Case& c :
         {Case{1, {28, 77, 220, 255}}, Case{2, {166, 13, 208, 255}}, Case{3, {45, 229, 234, 255}},
          Case{4, {233, 233, 55, 255}}, Case{5, {40, 214, 49, 255}}, Case{6, {216, 37, 49, 255}},
          Case{0, {238, 207, 133, 255}}, Case{9, {238, 207, 133, 255}}}) {
        EXPECT_EQ(ScoreLabel::getColorbyItemType(c.type), c.colour) << c.type;
    }
    ScoreLabel* label = ScoreLabel::create(5);
    ASSERT_NE(label->getLabel(), nullptr);
    EXPECT_EQ(label->getLabel()->getBaseLabel()->textColor(), engine::Color4B(40, 214, 49, 255));
    label->setString(300);
    EXPECT_EQ(label->getLabel()->getString(), "300");
    stage()->add(label);
    bool called = false;
    label->show(0.2f, [&called] { called = true; });
    // Held across the removal from the stage, because the label's parent is still read afterwards.
    engine::Ptr<ScoreLabel> watch(label);
    // At 0.25 s the 0.2 s action is over and the callback has run, but the label is still on the
    // stage. It is gone by 0.35 s, so removal comes after the callback.
    frames().advance(0.25);
    EXPECT_TRUE(called);
    EXPECT_NE(label->parent(), nullptr);
    frames().advance(0.1);
    EXPECT_EQ(label->parent(), nullptr);
}

}  // namespace
