// The challenge calendar: the month's cells and their states, the selection and its taps, paging,
// the start button with its red dot, and the tab's red-dot rule.
#include <gtest/gtest.h>

#include "ChallengeFixture.h"
#include "engine/services/settings.h"
#include "forms/level/UIFormStandby.h"

namespace {

using featuretest::ChallengeFixture;

class ChallengeFormTest : public ChallengeFixture {};

TEST_F(ChallengeFormTest, TheMonthShowsItsDaysFromTheWeekdayOfTheFirst) {
    finish({5, 7});
    challenge().starCount = 3;
    auto* form = open();
    ASSERT_NE(form, nullptr);
    for (int cell = 0; cell < 42; ++cell) {
        const bool day = cell >= 5 && cell <= 35;  // March 2024: Friday the 1st to the 31st
        // All 42 cells exist and sit in their holders, also those outside the month; these are
        // hidden, not left out.
        ASSERT_NE(form->getDayCell(cell), nullptr) << cell;
        EXPECT_EQ(form->getDayCell(cell)->isVisible(), day) << cell;
        EXPECT_EQ(form->getDayCell(cell)->parent(), child(form, "or" + std::to_string(cell + 11))) << cell;
    }
    // Days after today are locked, the finished ones done, the others playable.
    EXPECT_TRUE(cellShows(form, marchCell(14), "or8"));
    EXPECT_FALSE(cellShows(form, marchCell(14), "or7"));
    EXPECT_TRUE(cellShows(form, marchCell(5), "or9"));
    EXPECT_TRUE(cellShows(form, marchCell(4), "or7"));
    EXPECT_EQ(form->getDoneCount(), 2);
    EXPECT_EQ(form->getDoneCells(), (std::vector<int>{marchCell(5), marchCell(7)}));
    // Saturday the 2nd shows its number in the weekend label, Monday the 4th in the weekday one.
    EXPECT_TRUE(cellShows(form, marchCell(2), "tb5"));
    EXPECT_FALSE(cellShows(form, marchCell(2), "tb4"));
    EXPECT_EQ(text(inCell(form, marchCell(2), "tb5")), "2");
    EXPECT_TRUE(cellShows(form, marchCell(4), "tb4"));
    EXPECT_FALSE(cellShows(form, marchCell(4), "tb5"));
    // Today is selected on the first build.
    EXPECT_EQ(form->getSelectedLevel(), marchIndex(13) + 1);
    EXPECT_TRUE(box(form, marchCell(13))->isChecked());
    EXPECT_TRUE(cellShows(form, marchCell(13), "tb12"));
    EXPECT_FALSE(cellShows(form, marchCell(13), "or62"));
    // The start button and or60 share one rectangle, and one of them shows at a time: or60 stands
    // in when no day on the page is selected.
    EXPECT_TRUE(shown(form, "bt3"));
    EXPECT_FALSE(shown(form, "or60"));
    EXPECT_TRUE(shown(form, "bt1"));
    EXPECT_FALSE(shown(form, "bt2"));
    EXPECT_EQ(text(child(form, "tb3")), "3/5");
    EXPECT_EQ(text(child(form, "tb13")), "25");
    EXPECT_TRUE(shown(form, "or55"));
    EXPECT_FALSE(shown(form, "or63"));
    EXPECT_FALSE(shown(form, "or65"));
    EXPECT_FALSE(form->hasRedPointExist());  // "or55" shows on every new form
}

TEST_F(ChallengeFormTest, TheFirstMonthAndTheWidestMonthSitWhereTheirFirstDaysFall) {
    struct Case {
        int year, month, day;  // today
        int first, last;       // the cells with days
        bool previous;
    };
    // The two ends of the grid. A month from a Sunday starts in cell 0; 31 days from a Saturday
    // run from cell 6 to 6 + 30 = 36, into the sixth row, and no month reaches further.
    const Case cases[] = {
        {2021, 8, 10, 0, 30, false},  // the start month begins on a Sunday
        {2022, 1, 15, 6, 36, true},   // 31 days from a Saturday
    };
    for (const Case& c : cases) {
        // A new system for each case, so the page and progress of the case before are not carried
        // over. The clock is set before open(), which builds the month from it.
        ChallengeSystem::destroyInstance();
        challenge().load();
        challenge().levelCount = 5000;
        time().setLocal(c.year, c.month, c.day, 12);
        auto* form = open();
        for (int cell = 0; cell < 42; ++cell)
            EXPECT_EQ(form->getDayCell(cell)->isVisible(), cell >= c.first && cell <= c.last)
                << c.year << " " << cell;
        // The start month has nothing before it, so its back button is hidden. The forward button
        // is hidden in both cases, as today's month is the last page.
        EXPECT_EQ(shown(form, "bt1"), c.previous) << c.year;
        EXPECT_FALSE(shown(form, "bt2")) << c.year;
        ui()->removeAllPopUpForm();
        frames().step();
    }
}

TEST_F(ChallengeFormTest, TodayDoneSelectsNothing) {
    finish({13});
    auto* form = open();
    // -1 means no selection: a finished today is not selected, and no other open day is chosen in
    // its place.
    EXPECT_EQ(form->getSelectedLevel(), -1);
    EXPECT_FALSE(shown(form, "bt3"));
    EXPECT_TRUE(shown(form, "or60"));
}

TEST_F(ChallengeFormTest, PagingKeepsTheSelectionForItsMonth) {
    auto* form = open();
    const int level = form->getSelectedLevel();
    ASSERT_TRUE(click(child(form, "bt1")));  // February 2024: Thursday the 1st, 29 days
    // The page's month counts from 0, so 1 is February. The 1st is a Thursday, cell 4, and 29 days
    // end in cell 4 + 28 = 32.
    EXPECT_EQ(challenge().curPage.month, 1);
    EXPECT_TRUE(form->getDayCell(4)->isVisible());
    EXPECT_TRUE(form->getDayCell(32)->isVisible());
    EXPECT_FALSE(form->getDayCell(33)->isVisible());
    for (int cell = 0; cell < 42; ++cell)
        EXPECT_FALSE(box(form, cell)->isChecked()) << cell;
    EXPECT_FALSE(shown(form, "bt3"));
    EXPECT_TRUE(shown(form, "bt2"));
    // The level counts days across months, so it still names March 13 while February is shown.
    // Only the boxes and the start button follow the page, and paging back brings both back
    // without a new tap.
    EXPECT_EQ(form->getSelectedLevel(), level);

    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_TRUE(box(form, marchCell(13))->isChecked());
    EXPECT_TRUE(shown(form, "bt3"));
    EXPECT_FALSE(shown(form, "bt2"));
}

TEST_F(ChallengeFormTest, TappingADayMovesTheSelectionAndTappingItAgainKeepsIt) {
    auto* form = open();
    // Lets the touch guard of the new form pass, the same 12 frames that tapDay() waits after each
    // tap.
    frames().steps(12);
    tapDay(form, marchCell(10));
    EXPECT_EQ(form->getSelectedLevel(), marchIndex(10) + 1);
    EXPECT_TRUE(box(form, marchCell(10))->isChecked());
    EXPECT_TRUE(cellShows(form, marchCell(10), "tb12"));
    EXPECT_FALSE(box(form, marchCell(13))->isChecked());
    EXPECT_TRUE(cellShows(form, marchCell(13), "or62"));
    EXPECT_FALSE(cellShows(form, marchCell(13), "tb12"));

    // A check box would turn itself off on a second tap, so the form has to hold it checked;
    // otherwise a level would stay selected with no day marked.
    tapDay(form, marchCell(10));
    EXPECT_TRUE(box(form, marchCell(10))->isChecked());
    EXPECT_EQ(form->getSelectedLevel(), marchIndex(10) + 1);
    EXPECT_TRUE(shown(form, "bt3"));
}

TEST_F(ChallengeFormTest, StartingALevelOpensThePreLevelFormAndClearsTheStartDot) {
    listen({"RefreshUIChallenge"});
    challenge().setStartBtnRedPoint(true);
    auto* form = open();
    frames().step();
    // Opening the form may broadcast as well. A frame is run and the counts are cleared, so that
    // the 1 expected below comes from the click alone.
    heard.clear();
    // Shown by hand, because the form brings the dot up only a second after the page is entered.
    child(form, "or65")->setVisible(true);
    ASSERT_TRUE(click(child(form, "bt3")));
    EXPECT_EQ(sdk->eventCount("challenge_standby_show"), 1);
    EXPECT_TRUE(challenge().isChallengeLevel);
    EXPECT_EQ(challenge().selectedLevel, marchIndex(13) + 1);
    EXPECT_FALSE(shown(form, "or65"));
    // The default passed is true, so a false result proves that the cleared state was stored and
    // not merely absent.
    EXPECT_FALSE(engine::Settings::instance().getBool("Challenge_StartBtnRedPoint", true));
    auto* standby = dynamic_cast<orv::UIFormStandby*>(ui()->getTopPopUpFormByName("standby"));
    ASSERT_NE(standby, nullptr);
    EXPECT_EQ(standby->getLevelId(), marchIndex(13) + 1);
    EXPECT_EQ(standby->getDateText(), "2024-03-13");
    frames().step();
    EXPECT_EQ(heard["RefreshUIChallenge"], 1);

    // Without the dot nothing is broadcast.
    ui()->removePopUpFormByName("standby");
    // The same click again with the dot already cleared: the level starts as before, but the
    // broadcast belongs to the dot's change and must not be repeated.
    frames().step();
    heard.clear();
    ASSERT_TRUE(click(child(form, "bt3")));
    frames().step();
    EXPECT_EQ(heard["RefreshUIChallenge"], 0);
}

TEST_F(ChallengeFormTest, EnteringThePageShowsTheStartDotASecondLater) {
    challenge().setStartBtnRedPoint(true);
    auto* form = open();
    form->enterForm();
    // The checks at 0.9 and 1.1 seconds enclose the one-second delay without relying on the exact
    // frame. resetForm() hides the dot again.
    frames().advance(0.9);
    EXPECT_FALSE(shown(form, "or65"));
    frames().advance(0.2);
    EXPECT_TRUE(shown(form, "or65"));
    form->resetForm();
    EXPECT_FALSE(shown(form, "or65"));
}

TEST_F(ChallengeFormTest, TheRedDotFollowsTheOverlaysStarsAndStartButton) {
    struct Case {
        const char* name;
        bool cover, overlay;
        int stars;
        bool todayDone, startDot;
        bool dot;
    };
    // Either overlay rules the dot out, even with 9 stars and the start dot set. Without them five
    // stars are enough by themselves, also when today is done. Below five, the start dot counts
    // only if there is a day to start, which a finished today takes away.
    const Case cases[] = {
        {"cover", true, false, 9, false, true, false},
        {"overlay", false, true, 9, false, true, false},
        {"five stars", false, false, 5, true, false, true},
        {"start dot", false, false, 0, false, true, true},
        {"start without dot", false, false, 0, false, false, false},
        {"nothing to start", false, false, 0, true, true, false},
    };
    for (const Case& c : cases) {
        ChallengeSystem::destroyInstance();
        challenge().load();
        challenge().levelCount = 5000;
        challenge().starCount = c.stars;
        challenge().startBtnRedPoint = c.startDot;
        // Comes before open(), since the selection that decides whether there is something to
        // start is made when the form is built.
        if (c.todayDone) finish({13});
        auto* form = open();
        // Set after open(), because a new form shows or55 itself and would override the case.
        child(form, "or55")->setVisible(c.cover);
        child(form, "or63")->setVisible(c.overlay);
        EXPECT_EQ(form->hasRedPointExist(), c.dot) << c.name;
        ui()->removeAllPopUpForm();
        frames().step();
    }
}

class ChallengeWithoutStandbyTest : public ChallengeFixture {
protected:
    // Set in the constructor, which the test framework runs before SetUp(), where the flag decides
    // which forms are loaded.
    ChallengeWithoutStandbyTest() { withStandby = false; }
};

// The click is still reported once, but the system must not be left in a challenge level when no
// pre-level form could open.
TEST_F(ChallengeWithoutStandbyTest, TheLevelIsNotMarkedAsStarted) {
    auto* form = open();
    ASSERT_TRUE(click(child(form, "bt3")));
    EXPECT_FALSE(challenge().isChallengeLevel);
    EXPECT_EQ(sdk->eventCount("challenge_standby_show"), 1);
}

}  // namespace
