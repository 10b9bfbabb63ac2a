// The league table and the result tips: the gate, the tier marks and texts from the tier row of the
// league level, every row's marks by league and place, the pooled list with the pinned own row, the
// refresh, the one-second count-down on the manual clock, the play button; the tip of each place and
// league.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFormsFixture.h"
#include "app/sdk/SDKConfig.h"
#include "forms/feature/UIFormRank.h"
#include "forms/feature/UIFormRankTips.h"
#include "forms/level/UIFormStandby.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIListView.h"

namespace {

// As in the game's layout, or7 is the row template, kept off screen at x -1000, with its marks and
// labels as children through the deeper indentation. The texts "name", "note" and "-" mark what
// has not been filled, and tests compare with them to show that the form left a label alone.
std::string leagueLayout() {
    std::string rows;
    for (const char* name : {"or8", "or9", "or18", "or13", "or22", "or23", "or24", "or10", "or12", "or14",
                             "or15", "or16", "or17", "or30", "or31", "or32", "or33"})
        rows += std::string("    ") + name + " UIAniBox rect -1000 0 50 50 values 0 -1 -1\n";
    for (const char* name : {"tb5", "tb6", "tb7", "tb9", "tb10"})
        rows += std::string("    ") + name +
                " UILabelTTF rect -1000 0 50 50 values 0 -1 -1 \"-\" \"fonts/main.ttf\"\n";
    // The rows must stand right after or7 and before "form ranktips", because that form uses some
    // of the same control names again. The forms standby and comesoon have no controls; the play
    // button just needs them to exist.
    return std::string(featuretest::kMoreControlTypes) +
           "form rank\n"
           "  or4  UIAniBox rect 80 150 120 120 hidden values 0 -1 -1\n"
           "  or25 UIAniBox rect 80 150 120 120 hidden values 0 -1 -1\n"
           "  or26 UIAniBox rect 80 150 120 120 hidden values 0 -1 -1\n"
           "  or27 UIAniBox rect 80 150 120 120 hidden values 0 -1 -1\n"
           "  or5  UIAniBox rect 220 150 120 120 values 0 -1 -1\n"
           "  or28 UIAniBox rect 360 150 120 120 values 0 -1 -1\n"
           "  tb8  UILabelTTF rect 220 280 300 50 values 0 -1 -1 \"name\" \"fonts/main.ttf\"\n"
           "  tb3  UILabelTTF rect 220 330 300 40 values 0 -1 -1 \"note\" \"fonts/main.ttf\"\n"
           "  tb4  UILabelTTF rect 480 280 180 50 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
           "  tb1  UIListView rect 60 390 600 600 values 0 -1 -1 1 0 0 0 0 0 0 0 0\n"
           "  bt2  UIButton rect 250 1020 220 100 values 0 -1 -1\n"
           "  or7  UIAniBox rect -1000 0 600 100 values 0 -1 -1\n" +
           rows +
           "form ranktips\n"
           "  or3  UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or4  UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or5  UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or6  UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or7  UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or8  UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or9  UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or10 UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or11 UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "  or12 UIAniBox rect 0 0 10 10 hidden values 0 -1 -1\n"
           "form standby\n"
           "form comesoon\n";
}

// Tier rows for leagues 1 to 4: name "Tier n", note "Note n", badges (60 + n, 1..3).
const char* kTiers = R"(  fields name:text note:text badge1:pair badge2:pair badge3:pair
  row "Tier 1" "Note 1" 61,1 61,2 61,3
  row "Tier 2" "Note 2" 62,1 62,2 62,3
  row "Tier 3" "Note 3" 63,1 63,2 63,3
  row "Tier 4" "Note 4" 64,1 64,2 64,3)";

// Tests the league table and the tips without a server: group writes the league straight into
// RankSystem, and a form opened afterwards reads it from there. Places are counted from 0 in the
// code and from 1 on the labels.
class LeagueFormsTest : public featuretest::MetaFormsFixture {
protected:
    void SetUp() override {
        MetaFormsFixture::SetUp();
        // The same id as the own member in group; the match makes a row the player's own.
        SDKConfig::uuid = "me";
        // The table opens from top level 5. The tests fill it with show set to false, so in them
        // the level decides.
        sdk->remoteTexts["race_open_level"] = R"({"show":false,"level":5})";
        // Table 7 holds the tiers, one row per league; the test of a missing tier table loads the
        // tables again without it.
        tables({{1, featuretest::kItems}, {7, kTiers}});
        loadForms(leagueLayout());
        player().setTopLevelId(10);
    }
    // The id is static and would otherwise stay set for the next test.
    void TearDown() override {
        SDKConfig::uuid.clear();
        MetaFormsFixture::TearDown();
    }

    // A group of `entries` members, the player at `own`, points falling with the place.
    void group(int entries, int own, int level) {
        // Replaces the whole group, so it can be called again within a test. A table that is
        // already open does not notice until the "RefreshUIRank" broadcast is sent. With no
        // entries there is no member "me" either, which is the state before a group has arrived.
        RankSystem& league = *RankSystem::getInstance();
        league.table.clear();
        league.nameTable.clear();
        for (int i = 0; i < entries; ++i) {
            const std::string uid = i == own ? "me" : "u" + std::to_string(i);
            // Points follow from the place: place 4 has 996 and place 30 has 970, so a row's
            // points tell which member filled it.
            league.table.push_back({uid, 1000 - i, "", {}});
            league.nameTable[uid] = i == own ? "You" : "Name " + std::to_string(i);
        }
        league.selfRank = own;
        league.level = level;
        league.type = 1;
        league.countdown = 3600;
        // The time left is counted from the moment of receipt, so this must come from the same
        // manual clock that the tests move.
        league.receivedTime = time().clock().unixSeconds();
    }
    orv::UIFormRank* open() { return dynamic_cast<orv::UIFormRank*>(ui()->popUpFormByName("rank", false)); }
    cc::UIListView* list(orv::UIFormRank* form) { return dynamic_cast<cc::UIListView*>(child(form, "tb1")); }
    // A row control filled for a place.
    cc::UIBase* row(orv::UIFormRank* form, int place) {
        // Makes a row outside the list and fills it as the list would, so a test can look at any
        // place without scrolling to it. A new control per call means that no marks are left from
        // an earlier place.
        cc::UIBase* r = ui()->createUIControlByName("rank", "or7", true);
        stage()->add(r);
        form->initItemByRanking(r, place);
        return r;
    }
    // The names of the row's marks that show, in a fixed order.
    static std::string marks(cc::UIBase* r) {
        // Expected strings must name the marks in the order of this array, which is not numeric:
        // or13 comes before or10. or18, the race icon, is left out because it depends on the tier
        // table and is checked with the tiers.
        std::string out;
        for (const char* name : {"or8", "or9", "or13", "or22", "or23", "or24", "or10", "or12", "or14", "or15",
                                 "or16", "or17", "or30", "or31", "or32", "or33"}) {
            if (visibleIn(r, "rank", name)) out += std::string(out.empty() ? "" : " ") + name;
        }
        return out;
    }
    int pinnedCount(orv::UIFormRank* form) {
        // Looks at the list's direct children by name, so a pinned row left behind by a rebuild
        // would be counted too.
        int n = 0;
        for (engine::Node* node : list(form)->children())
            n += node->name() == orv::UIFormRank::kPinnedRowName ? 1 : 0;
        return n;
    }
};

// Takes the two conditions one at a time: first a group but a level too low, then the level but no
// group.
TEST_F(LeagueFormsTest, BelowTheOpenLevelOrWithoutAGroupTheTableKeepsItsLayout) {
    // One below the open level of 5; the group set next is complete, so the level alone keeps the
    // table closed.
    player().setTopLevelId(4);
    group(10, 2, 2);
    auto* closed = open();
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(text(closed, "rank", "tb8"), "name");
    EXPECT_EQ(text(closed, "rank", "tb4"), "");
    // A closed table starts no count-down and gives its play button no callback.
    EXPECT_FALSE(closed->isScheduled(orv::UIFormRank::kCountDownKey));
    EXPECT_FALSE(child(closed, "bt2")->getTouchEndCallback());
    EXPECT_EQ(pinnedCount(closed), 0);

    // Exactly the open level, which is enough. What is lacking now is the group.
    player().setTopLevelId(5);
    group(0, 0, 2);
    auto* empty = open();
    EXPECT_EQ(text(empty, "rank", "tb8"), "name");
    EXPECT_FALSE(child(empty, "bt2")->getTouchEndCallback());

    // The group arrives: the refresh fills the open table.
    group(10, 2, 2);
    // The table opened without a group must have registered for this broadcast, or it would stay
    // blank until opened again.
    ui()->callUIRefreshFunctionsWithName("RefreshUIRank", true);
    frames().step();
    EXPECT_EQ(text(empty, "rank", "tb8"), "Tier 2");
    EXPECT_TRUE(child(empty, "bt2")->getTouchEndCallback());
}

// The league level picks both the mark and the tier row. The tier numbers start at 1, so level 1
// is the first row of the table.
TEST_F(LeagueFormsTest, TheTierComesFromTheRowOfTheLeagueLevelOrIsHidden) {
    for (int level = 1; level <= 4; ++level) {
        group(10, 2, level);
        auto* form = open();
        const std::string n = std::to_string(level);
        // One mark per league, in falling order: or4 for league 4 down to or27 for league 1.
        EXPECT_EQ(shown(form, "or4"), level == 4) << level;
        EXPECT_EQ(shown(form, "or25"), level == 3) << level;
        EXPECT_EQ(shown(form, "or26"), level == 2) << level;
        EXPECT_EQ(shown(form, "or27"), level == 1) << level;
        EXPECT_EQ(text(form, "rank", "tb8"), "Tier " + n);
        EXPECT_EQ(text(form, "rank", "tb3"), "Note " + n);
        // The three badges of the tier row go to different controls. For level 2, or28 gets (62,
        // 1), or5 gets (62, 2) and or18 in the rows gets (62, 3).
        EXPECT_EQ(dynamic_cast<cc::UIAniBox*>(child(form, "or28"))->getAnimationID(),
                  cc::AnimationID(60 + level, 1));
        EXPECT_EQ(dynamic_cast<cc::UIAniBox*>(child(form, "or5"))->getAnimationID(),
                  cc::AnimationID(60 + level, 2));
        auto* icon = dynamic_cast<cc::UIAniBox*>(row(form, 0)->findChildByName("rank", "or18"));
        EXPECT_EQ(icon->getAnimationID(), cc::AnimationID(60 + level, 3));
        EXPECT_TRUE(icon->isVisible());
        for (const char* tier : {"or5", "tb3", "or28", "tb8"})
            EXPECT_TRUE(shown(form, tier)) << tier;
    }
    // A league level outside the tier table, or no tier table at all, shows no tier: its texts,
    // badges and every row's race icon are hidden.
    auto expectNoTier = [&](orv::UIFormRank* form) {
        for (const char* tier : {"or5", "tb3", "or28", "tb8"})
            EXPECT_FALSE(shown(form, tier)) << tier;
        // The label is hidden and still holds the layout's text, so no other tier's name was
        // written into it.
        EXPECT_EQ(text(form, "rank", "tb8"), "name");
        EXPECT_FALSE(visibleIn(row(form, 0), "rank", "or18"));
        EXPECT_FALSE(shown(form, "or4"));
    };
    // The table has rows for levels 1 to 4, so 5 is the first level past its end.
    group(10, 2, 5);
    expectNoTier(open());
    tables({{1, featuretest::kItems}});
    // Level 2 is valid here; it is the tier table that is gone.
    group(10, 2, 2);
    expectNoTier(open());
}

// Covers the marks through initItemByRanking, with cases on both sides of the cut-offs at places
// 30 and 50.
TEST_F(LeagueFormsTest, RowsShowPlacesMedalsAndMovesByLeague) {
    group(60, 1, 1);
    auto* form = open();
    struct Case {
        int league;
        int place;
        const char* marks;
    };
    // The first three places have or13, or22 and or23 together with or30, or31 and or32; later
    // places have or33. In league 2, place 29 still shows or24, or10 and or15, while place 30 has
    // or16 in their stead. In league 4, place 49 shows or14 and place 50 has or12 and or15. Place
    // 1 is the player's own, hence or8 there and or9 elsewhere.
    const Case cases[] = {
        {1, 0, "or9 or13 or10 or16 or30"},  {1, 1, "or8 or22 or10 or16 or31"},
        {1, 2, "or9 or23 or10 or16 or32"},  {1, 3, "or9 or24 or10 or16 or33"},
        {1, 29, "or9 or24 or10 or16 or33"}, {1, 30, "or9 or10 or16 or33"},
        {1, 50, "or9 or17 or33"},           {2, 29, "or9 or24 or10 or15 or33"},
        {2, 30, "or9 or16 or33"},           {2, 49, "or9 or16 or33"},
        {3, 50, "or9 or12 or16 or33"},      {4, 0, "or9 or13 or14 or30"},
        {4, 49, "or9 or14 or33"},           {4, 50, "or9 or12 or15 or33"},
    };
    for (const Case& c : cases) {
        // The level is changed under the open form: a row reads it when it is filled, so the form
        // need not be opened again for each league.
        RankSystem::getInstance()->level = c.league;
        cc::UIBase* r = row(form, c.place);
        EXPECT_EQ(marks(r), c.marks) << "league " << c.league << " place " << c.place;
    }
    // Places count from 1 on the labels; the own row has its own name and place labels.
    cc::UIBase* other = row(form, 4);
    // Place 4 reads "5" and has 1000 - 4 = 996 points.
    EXPECT_EQ(text(other, "rank", "tb5"), "5");
    EXPECT_EQ(text(other, "rank", "tb6"), "Name 4");
    EXPECT_EQ(text(other, "rank", "tb7"), "996");
    EXPECT_TRUE(visibleIn(other, "rank", "tb5"));
    EXPECT_FALSE(visibleIn(other, "rank", "tb9"));
    EXPECT_FALSE(visibleIn(other, "rank", "tb10"));
    // Own rows use tb9 and tb10 in place of tb5 and tb6, so the labels for other players must be
    // hidden or the two would overlap.
    cc::UIBase* own = row(form, 1);
    EXPECT_EQ(text(own, "rank", "tb9"), "2");
    EXPECT_EQ(text(own, "rank", "tb10"), "You");
    EXPECT_FALSE(visibleIn(own, "rank", "tb6"));
    EXPECT_FALSE(visibleIn(own, "rank", "tb5"));
    // A place outside the group fills nothing: the row keeps its layout.
    const std::string untouched = marks(ui()->createUIControlByName("rank", "or7", true));
    // 60 is the first place past the last of the 60 members, and -1 lies before the first. Both
    // must be turned away before the group is indexed.
    for (int place : {60, -1}) {
        cc::UIBase* none = row(form, place);
        EXPECT_EQ(text(none, "rank", "tb5"), "-") << place;
        EXPECT_EQ(marks(none), untouched) << place;
    }
}

// The list makes row objects just for the part in view, so the player's own row may not exist. The
// pinned copy then stands at the edge behind which the real row lies.
TEST_F(LeagueFormsTest, TheOwnRowIsPinnedToTheEdgeItLiesBeyond) {
    group(40, 30, 2);
    auto* form = open();
    cc::UIListView* l = list(form);
    ASSERT_NE(l, nullptr);
    frames().steps(3);
    // One row per member; unlike the leaderboard, this list adds no blank rows.
    EXPECT_EQ(l->getItemPoolAllShowCount(), 40);
    EXPECT_LE(l->getItemPoolSize(), 10);
    cc::UIBase* pinned = form->getPinnedRow();
    ASSERT_NE(pinned, nullptr);
    // Above the list's ordinary rows, which it covers at the edge.
    EXPECT_EQ(pinned->z(), 1);
    const float d = form->getPinDistance();
    // Half the list height less half a row, plus 10: 300 - 50 + 10 = 260.
    EXPECT_FLOAT_EQ(d, 600.0f / 2 - 100.0f / 2 + 10);
    // At the top the own row (31st) lies below the rows in view.
    EXPECT_EQ(l->getItemByIndexInPoolMode(30), nullptr);
    EXPECT_TRUE(pinned->isVisible());
    // The distance counts from the middle of the list and y points up, so a negative value is the
    // lower edge.
    EXPECT_EQ(pinned->position(), engine::Vec2(0, -d));
    EXPECT_EQ(text(pinned, "rank", "tb9"), "31");
    EXPECT_EQ(text(pinned, "rank", "tb10"), "You");
    EXPECT_EQ(text(pinned, "rank", "tb7"), "970");

    // Scrolled down to it: the own row is on screen and the pinned copy goes.
    l->jumpToPercent(80);
    // 40 rows of 100 in a view of 600 leave 3400 to scroll, and 80 percent of that is 2720. The
    // view then spans 2720 to 3320, and the own row, at 3000 to 3100, lies inside it.
    frames().steps(3);
    ASSERT_NE(l->getItemByIndexInPoolMode(30), nullptr);
    EXPECT_FALSE(pinned->isVisible());

    // At the bottom it lies above the rows in view.
    l->jumpToPercent(100);
    // The view now begins at 3400, past the own row's end at 3100, so the copy moves to the upper
    // edge.
    frames().steps(3);
    EXPECT_EQ(l->getItemByIndexInPoolMode(30), nullptr);
    EXPECT_TRUE(pinned->isVisible());
    EXPECT_EQ(pinned->position(), engine::Vec2(0, d));
}

// Changes the size, the own place and the league together, so a rebuild that kept one of the old
// values would show.
TEST_F(LeagueFormsTest, RefreshesRebuildWithOnePinnedRowAndOneTimer) {
    group(40, 3, 2);
    auto* form = open();
    frames().steps(2);
    EXPECT_FALSE(form->getPinnedRow()->isVisible());  // place 4 is in view
    group(25, 20, 3);
    ui()->callUIRefreshFunctionsWithName("RefreshUIRank", true);
    frames().step();
    // The second broadcast meets a table that has been rebuilt once, which is where a further
    // pinned row would appear if the old one were not removed or used again.
    ui()->callUIRefreshFunctionsWithName("RefreshUIRank", true);
    frames().steps(3);
    EXPECT_EQ(pinnedCount(form), 1);
    EXPECT_EQ(list(form)->getItemPoolAllShowCount(), 25);
    EXPECT_EQ(text(form, "rank", "tb8"), "Tier 3");
    EXPECT_TRUE(form->isScheduled(orv::UIFormRank::kCountDownKey));
}

// Two clocks are at work: the manual clock decides how much time is left, and the frames run the
// timer that writes the label.
TEST_F(LeagueFormsTest, TheCountDownTicksEverySecondUntilTheRaceEnds) {
    group(10, 2, 2);
    // Has to be set before the form opens, since the label is filled at once and not at the first
    // tick.
    RankSystem::getInstance()->countdown = 3;
    auto* form = open();
    EXPECT_EQ(text(form, "rank", "tb4"), "00:00:03");
    // The clock moves first, so that the tick run by the frames already reads the new time.
    time().advance(1.0);
    frames().advance(1.0);
    EXPECT_EQ(text(form, "rank", "tb4"), "00:00:02");
    time().advance(1.0);
    frames().advance(1.0);
    EXPECT_EQ(text(form, "rank", "tb4"), "00:00:01");
    // Finished: the label keeps its last text and the timer goes on.
    time().advance(5.0);
    // The clock is now 7 s past the receipt of a 3 s count-down. A race that is over must not
    // write a negative time.
    frames().advance(1.0);
    EXPECT_EQ(text(form, "rank", "tb4"), "00:00:01");
    EXPECT_TRUE(form->isScheduled(orv::UIFormRank::kCountDownKey));
}

// The button leads to one of two forms, depending on whether there is a level left to play.
TEST_F(LeagueFormsTest, ThePlayButtonClosesTheTableAndOpensTheNextLevel) {
    group(10, 2, 2);
    auto* form = open();
    ASSERT_TRUE(click(child(form, "bt2")));
    frames().settle();
    EXPECT_EQ(popUpCount("rank"), 0);
    auto* standby = dynamic_cast<orv::UIFormStandby*>(ui()->getTopPopUpFormByName("standby"));
    ASSERT_NE(standby, nullptr);
    // The level offered is the top level from SetUp, 10.
    EXPECT_EQ(standby->getLevelId(), 10);
    EXPECT_EQ(standby->getDateText(), "");

    // Every level played: the notice instead of the pre-level form.
    ui()->removeAllPopUpForm();
    frames().settle();
    // One past the last level, so there is no next level to offer.
    player().setTopLevelId(GameData::getInstance()->maxLevel + 1);
    auto* last = open();
    ASSERT_TRUE(click(child(last, "bt2")));
    frames().settle();
    EXPECT_EQ(popUpCount("comesoon"), 1);
    EXPECT_EQ(popUpCount("standby"), 0);
}

// Checks the choice twice, first as the plain function tipName and then as what the form shows
// after initWithRanking.
TEST_F(LeagueFormsTest, TheTipFollowsTheLeagueAndTheFinalPlace) {
    struct Case {
        int league;
        int place;
        const char* tip;
    };
    // In league 3 the tip changes at places 30 and 50: 29 gives or6, 30 and 49 give or5, and 50
    // gives or7. League 4 has or3 up to the top 50 and or4 from place 50 on. Leagues 5 and -1 do
    // not exist and give an empty name.
    const Case cases[] = {
        {4, 0, "or3"},   {4, 35, "or3"},  {4, 50, "or4"},  {3, 29, "or6"}, {3, 30, "or5"},
        {3, 49, "or5"},  {3, 50, "or7"},  {2, 0, "or9"},   {2, 45, "or8"}, {2, 70, "or10"},
        {1, 10, "or12"}, {1, 40, "or12"}, {1, 50, "or11"}, {5, 0, ""},     {-1, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orv::UIFormRankTips::tipName(c.place, c.league), c.tip) << c.league << "/" << c.place;
        auto* tips = dynamic_cast<orv::UIFormRankTips*>(ui()->popUpFormByName("ranktips", false));
        ASSERT_NE(tips, nullptr);
        tips->initWithRanking(c.place, c.league);
        // Joins the names of the tips that show, so a second tip left visible fails the comparison
        // as surely as a wrong one; for an unknown league the result must stay empty.
        std::string shownTips;
        for (const char* name : {"or3", "or4", "or5", "or6", "or7", "or8", "or9", "or10", "or11", "or12"})
            if (shown(tips, name)) shownTips += name;
        EXPECT_EQ(shownTips, c.tip) << c.league << "/" << c.place;
    }
}

}  // namespace
