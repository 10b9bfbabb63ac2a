// The pause menu's switches, and the restart confirmation and quit dialog: their buttons by level,
// challenge and video readiness, the layout choice of the video button, the title, board and
// colours of the level's difficulty, and the row of items a restart would lose.
#include <gtest/gtest.h>

#include "LevelFormsFixture.h"
#include "engine/services/settings.h"
#include "forms/level/UIFormExit.h"
#include "forms/level/UIFormItemlist.h"
#include "forms/level/UIFormPause.h"
#include "forms/level/UIFormRestart.h"
#include "orvCore/component/effect/SoundManager.h"

namespace {

// The state every test here starts from: item table and form layouts loaded, normal level 5 being
// played out of twelve levels of difficulty 0. A test needing another level, difficulty or layout
// calls playing, levels or loadForms again before it opens a form, because the forms are checked
// right after opening.
class PauseFormsTest : public leveltest::LevelFormsFixture {
protected:
    void SetUp() override {
        LevelFormsFixture::SetUp();
        prepare();
        // Twelve records, so that levels 10 and 11 used further down exist as well. A later call
        // to levels builds a new LevelManager, so it replaces this set and does not add to it.
        levels(std::vector<int>(12, 0));
        playing(5);
    }
};

TEST_F(PauseFormsTest, TheSoundSwitchShowsSoundOffCheckedAndTurnsItBackOn) {
    // The box is the inverse of the flag: sound off gives a checked box. The flag has to be set
    // before the form opens for the first check to see it.
    player().setSoundCanPlay(false);
    auto* pause = open<orv::UIFormPause>("pause");
    ASSERT_NE(pause, nullptr);
    orv::LocalCheckBox* sound = checkBoxOf(pause, "bt3");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isChecked());

    tap(pause, "bt3");
    EXPECT_FALSE(sound->isChecked());
    // One tap has to reach three places: the player data, the sound manager that plays, and the
    // stored setting.
    EXPECT_TRUE(player().soundCanPlay);
    EXPECT_TRUE(cc::SoundManager::getInstance()->isSoundCanPlay());
    EXPECT_TRUE(engine::Settings::instance().getBool("UserDefault_Sound"));
}

TEST_F(PauseFormsTest, TheAimLineSwitchIsStoredAtOnceAndBroadcast) {
    listen({"RefreshExtensionCord"});
    player().isExtensionCordOpen = true;
    auto* pause = open<orv::UIFormPause>("pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(checkBoxOf(pause, "or5")->isChecked());

    tap(pause, "or5");
    EXPECT_FALSE(player().isExtensionCordOpen);
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails the check. The read after the second tap does the same with false.
    EXPECT_FALSE(engine::Settings::instance().getBool("UserDefault_IsExtensionCordOpen", true));
    EXPECT_EQ(heard["RefreshExtensionCord"], 1);

    tap(pause, "or5");
    EXPECT_TRUE(player().isExtensionCordOpen);
    EXPECT_TRUE(engine::Settings::instance().getBool("UserDefault_IsExtensionCordOpen", false));
    EXPECT_EQ(heard["RefreshExtensionCord"], 2);
}

TEST_F(PauseFormsTest, APauseMenuWithoutSwitchesStillWiresItsButtons) {
    // A layout with neither "bt3" nor "or5": opening must cope with the absent check boxes and
    // still connect both buttons.
    loadForms("form pause\n" + leveltest::button("  ", "bt2") + leveltest::button("  ", "bt6"));
    auto* pause = open<orv::UIFormPause>("pause");
    ASSERT_NE(pause, nullptr);
    std::string pressed;
    pause->setRetryButtonEndCallback([&](cc::UIBase*) { pressed += "restart "; });
    pause->setExitGameButtonEndCallback([&](cc::UIBase*) { pressed += "quit"; });
    EXPECT_TRUE(click(child(pause, "bt2")));
    EXPECT_TRUE(click(child(pause, "bt6")));
    EXPECT_EQ(pressed, "restart quit");
}

// The buttons each form shows, by level, challenge and video readiness.
struct OfferCase {
    // Also serves as the selected challenge level when challenge is set.
    int level;
    bool challenge;
    bool videoReady;
    const char* restart;  // the shown elements of "restart", "V" standing for the chosen video button
    const char* exit;
};

class LeaveLevelOffers : public PauseFormsTest, public ::testing::WithParamInterface<OfferCase> {
protected:
    // The shown elements with the chosen video button written as "V" (the other must be hidden).
    std::string looksWithVideo(cc::UIBase* form, int choice, std::initializer_list<const char*> names) {
        // Layout choice 1 means "bt4", otherwise "bt5". Writing either as "V" lets one expected
        // string fit both layouts: with choice 1, shown "bt1 bt3 bt4" becomes "bt1 bt3 V".
        const char* video = choice == 1 ? "bt4" : "bt5";
        const char* other = choice == 1 ? "bt5" : "bt4";
        // Checked even when no video is offered, so in those cases the rejected button must be
        // hidden too.
        EXPECT_FALSE(shown(form, other));
        std::string out;
        for (const char* name : names) {
            if (!shown(form, name) || std::string(name) == other) continue;
            out += std::string(out.empty() ? "" : " ") + (std::string(name) == video ? "V" : name);
        }
        return out;
    }
};

TEST_P(LeaveLevelOffers, ShowTheButtonsOfTheRule) {
    const OfferCase& c = GetParam();
    playing(c.level);
    // The order matters, since playing clears the challenge flag. The current level stays at
    // c.level, so the challenge row at 11 shows that the flag alone withdraws the video offer.
    if (c.challenge) playingChallenge(c.level, 30);
    sdk->rewardAdReady = c.videoReady;

    auto* restart = open<orv::UIFormRestart>("restart");
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(looksWithVideo(restart, restart->getLayoutChoice(), {"bt1", "bt2", "bt3", "bt4", "bt5", "or5"}),
              c.restart);
    auto* exit = open<orv::UIFormExit>("exit");
    ASSERT_NE(exit, nullptr);
    // Each form has its own layout choice, so the exit form is read with its own and not with that
    // of the restart form.
    EXPECT_EQ(looksWithVideo(exit, exit->getLayoutChoice(), {"bt2", "bt3", "bt4", "bt5"}), c.exit);

    // The restart column decides for both events, which works because "V" stands in both columns
    // of a row or in neither. A new row must keep to that.
    const bool videoShown = std::string(c.restart).find('V') != std::string::npos;
    EXPECT_EQ(sdk->eventCount("retry_levelin_video_show"), videoShown ? 1 : 0);
    EXPECT_EQ(sdk->eventCount("retry_pause_video_show"), videoShown ? 1 : 0);
}

// Levels 10 and 11 sit on either side of the limit: with a video ready, only 11 offers it. At 11
// without a video, "or5" appears on the restart form where the video button would be, while the
// exit form falls back to "bt3".
INSTANTIATE_TEST_SUITE_P(ByLevelAndVideo, LeaveLevelOffers,
                         ::testing::Values(OfferCase{10, false, true, "bt1 bt2", "bt2 bt3"},
                                           OfferCase{11, true, true, "bt1 bt2", "bt2 bt3"},
                                           OfferCase{11, false, false, "bt1 bt3 or5", "bt2 bt3"},
                                           OfferCase{11, false, true, "bt1 bt3 V", "bt2 V"}));

TEST_F(PauseFormsTest, TheVideoButtonFollowsTheLayoutChoiceDrawnFromTheTime) {
    playing(11);
    sdk->rewardAdReady = true;
    bool seen[2] = {false, false};
    for (int second = 0; second < 40 && !(seen[0] && seen[1]); ++second) {
        // The clock is set before opening because the choice is drawn from it. Up to 40 successive
        // seconds are tried, stopping once both layouts have appeared.
        time().set(1700000000 + second);
        auto* restart = open<orv::UIFormRestart>("restart");
        ASSERT_NE(restart, nullptr);
        const int choice = restart->getLayoutChoice();
        // Also guards the index into seen on the next line.
        ASSERT_TRUE(choice == 0 || choice == 1);
        seen[choice] = true;
        EXPECT_EQ(shown(restart, "bt4"), choice == 1);
        EXPECT_EQ(shown(restart, "bt5"), choice == 0);
        ui()->removeAllPopUpForm();
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(PauseFormsTest, TheButtonsRunWhatTheCallerSets) {
    playing(11);
    sdk->rewardAdReady = true;
    auto* restart = open<orv::UIFormRestart>("restart");
    auto* exit = open<orv::UIFormExit>("exit");
    ASSERT_TRUE(restart && exit);
    std::string pressed;
    // One callback serves both "bt2" and "bt3", and the video callback serves both "bt4" and
    // "bt5"; the element name passed in tells which was pressed.
    restart->setExitButtonEndCallback(
        [&](cc::UIBase* b) { pressed += "confirm:" + b->getElementName() + " "; });
    restart->setCancelButtonEndCallback([&](cc::UIBase*) { pressed += "cancel "; });
    restart->setVideoButtonEndCallback(
        [&](cc::UIBase* b) { pressed += "video:" + b->getElementName() + " "; });
    exit->setYesButtonEndCallback([&](cc::UIBase*) { pressed += "yes "; });
    exit->setRestartButtonEndCallback([&](cc::UIBase*) { pressed += "restart "; });
    exit->setVideoButtonEndCallback([&](cc::UIBase* b) { pressed += "exitvideo:" + b->getElementName(); });
    // Some of these buttons are hidden at level 11 with a video ready, such as "bt2", yet their
    // callbacks are expected to run: click tests the wiring, not the visibility.
    for (const char* name : {"bt2", "bt3", "bt1", "bt4", "bt5"})
        click(child(restart, name));
    for (const char* name : {"bt2", "bt3", "bt5"})
        click(child(exit, name));
    EXPECT_EQ(pressed, "confirm:bt2 confirm:bt3 cancel video:bt4 video:bt5 yes restart exitvideo:bt5");
}

TEST_F(PauseFormsTest, TitleBoardAndColoursFollowTheDifficulty) {
    // Level 8 is the only one with difficulty 3. The board parts start at "or7" and "or12", so the
    // expected pair is 7 + 3 = 10 and 12 + 3 = 15.
    levels({0, 0, 0, 0, 0, 0, 0, 3});
    playing(8);
    auto* restart = open<orv::UIFormRestart>("restart");
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(text(restart, "tb5"), "Level 8");
    EXPECT_EQ(looks(restart, {"or7", "or8", "or9", "or10", "or12", "or13", "or14", "or15"}), "or10 or15");
    EXPECT_EQ(outlineColour(restart, "tb5"), engine::Color4B(178, 59, 67, 255));
    EXPECT_EQ(textColour(restart, "tb4"), engine::Color4B(159, 56, 63, 255));
    EXPECT_EQ(textColour(restart, "tb6"), engine::Color4B(255, 196, 191, 255));
    EXPECT_TRUE(shown(restart, "tb6"));
}

TEST_F(PauseFormsTest, AChallengeShowsItsDateAndTheBoardOfItsPlaceInTheChallengeSet) {
    levels({0}, {{0, 0}, {2, 1}, {0, 0}});
    // Level 5 wraps round the set of 3: (5 - 1) mod 3 = 1, the record with difficulty 2. That
    // gives parts 7 + 2 = 9 and 12 + 2 = 14.
    playingChallenge(5, 3);  // the second level of the set
    auto* exit = open<orv::UIFormExit>("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(text(exit, "tb5"), ChallengeSystem::getInstance()->getDateStrByLevel(5));
    EXPECT_EQ(looks(exit, {"or7", "or8", "or9", "or10", "or12", "or13", "or14", "or15"}), "or9 or14");
    EXPECT_EQ(outlineColour(exit, "tb5"), engine::Color4B(147, 76, 155, 255));
}

TEST_F(PauseFormsTest, TheItemsARestartWouldLoseAreCentredAndTheNoteStaysHidden) {
    auto* restart = open<orv::UIFormRestart>("restart");
    ASSERT_NE(restart, nullptr);
    std::vector<orv::UIFormItemlist*> cells;
    for (int i = 0; i < 2; ++i)
        cells.push_back(dynamic_cast<orv::UIFormItemlist*>(ui()->createFormByName("itemlist", false)));
    ASSERT_TRUE(cells[0] && cells[1]);
    engine::Sprite* badge = engine::Sprite::create();
    // The badge takes the first place and the cells follow. Three entries 130 apart, centred on 0,
    // land at -130, 0 and 130.
    restart->initWithItemList(cells, badge);
    // Badge and cells become children of "tb3", so the positions checked below are relative to it.
    cc::UIBase* holder = child(restart, "tb3");
    EXPECT_EQ(badge->parent(), holder);
    EXPECT_EQ(cells[1]->parent(), holder);
    EXPECT_FLOAT_EQ(badge->position().x, -130);
    EXPECT_FLOAT_EQ(cells[0]->position().x, 0);
    EXPECT_FLOAT_EQ(cells[1]->position().x, 130);
    EXPECT_FALSE(shown(restart, "tb6"));

    auto* exit = open<orv::UIFormExit>("exit");
    ASSERT_NE(exit, nullptr);
    // An empty list and a null badge must be accepted, and the note stays hidden here too.
    exit->initWithItemList({}, nullptr);
    EXPECT_FALSE(shown(exit, "tb6"));
}

}  // namespace
