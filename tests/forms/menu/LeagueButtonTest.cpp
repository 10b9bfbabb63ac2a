// The map forms' league button and the end of a league race against the loopback server: what the
// button shows from the open level on, the gain badge shown once, the tier and place, and the flow
// from the finished table through the next race, its rewards (granted with the server's answer) and
// the result tips to the new table; a server that is down; a race without rewards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapQueueFixture.h"
#include "app/net/Http.h"
#include "app/sdk/SDKConfig.h"
#include "engine/services/clock.h"
#include "forms/feature/UIFormRankTips.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "testing/loopback_server.h"

namespace {

using engine::test::LoopbackServer;

constexpr const char* kNext = "/api/Roundrobin/nextRoundRobin";
constexpr const char* kUid = "me";

// The tier table: league level i + 1 has the race icon (4, 40 + i).
const char* kTiers = R"(  fields name:text note:text a:pair b:pair icon:pair
  row "Bronze" "" 4,1 4,2 4,40
  row "Silver" "" 4,1 4,2 4,41
  row "Gold" "" 4,1 4,2 4,42
  row "Star" "" 4,1 4,2 4,43)";

std::string member(const std::string& uid, int count, const std::string& awards = "") {
    return R"({"uid":")" + uid + R"(","count":)" + std::to_string(count) + R"(,"award":[)" + awards + "]}";
}
std::string tableReply(int level, const std::vector<std::string>& members) {
    std::string data;
    for (const std::string& m : members)
        data += (data.empty() ? "" : ",") + m;
    return R"({"countdown":3600,"level":)" + std::to_string(level) + R"(,"type":1,"data":[)" + data + "]}";
}

class LeagueButton : public menutest::MapQueueFixture {
protected:
    void SetUp() override {
        MapQueueFixture::SetUp();
        SDKConfig::appid = "app";
        SDKConfig::uuid = kUid;
        SDKConfig::serverUrl = server.url("");
        Http::_tags.clear();
        tables({{1, featuretest::kItems}, {7, kTiers}});
        remote("race_open_level", R"({"show":true,"level":10})");
        player().setTopLevelId(10);
        game().currentLevel = 10;
    }
    void TearDown() override {
        SDKConfig::appid.clear();
        SDKConfig::uuid.clear();
        SDKConfig::serverUrl.clear();
        MapQueueFixture::TearDown();
    }

    // A league of level 2 with the player second; over when `finished`.
    static void league(bool finished, std::vector<std::pair<int, int>> ownAwards = {}) {
        RankSystem* r = RankSystem::getInstance();
        r->table = {RankInfo{"a", 9, "", {}}, RankInfo{kUid, 4, "", std::move(ownAwards)}};
        r->level = 2;
        r->type = 1;
        r->selfRank = 1;
        r->countdown = finished ? 0 : 3600;
        r->receivedTime = engine::clock().unixSeconds() - (finished ? 10 : 0);
        r->firstOpen = false;
    }
    template <class Form>
    static bool visible(Form* form, const char* name) {
        cc::UIBase* e = form->findChildByName(Form::kFormName, name);
        return e && e->isVisible();
    }
    template <class Form>
    static std::string text(Form* form, const char* name) {
        auto* label = dynamic_cast<cc::UILabelBase*>(form->findChildByName(Form::kFormName, name));
        return label ? label->getString() : "?";
    }
    // Steps until the top pop-up has that name.
    bool until(const std::string& popUp, int frames = 100000) {
        return this->frames().runUntil(
            [&] {
                cc::UIBase* top = ui()->getTopPopUpForm();
                return top && top->getFormName() == popUp;
            },
            frames);
    }

    LoopbackServer server;
};

TEST_F(LeagueButton, TheButtonShowsFromTheOpenLevelOn) {
    player().setTopLevelId(9);
    auto* below = runMapA();
    EXPECT_FALSE(visible(below, "bt4"));
    EXPECT_FALSE(visible(below, "or55"));
    EXPECT_FALSE(visible(below, "tb7"));

    player().setTopLevelId(10);
    auto* empty = runMapA();  // open, no league data yet
    EXPECT_TRUE(visible(empty, "bt4"));
    EXPECT_FALSE(empty->findChildByName("map_a", "bt4")->getEnableUserTouch());
    EXPECT_TRUE(visible(empty, "or55"));
    EXPECT_FALSE(visible(empty, "tb7"));

    league(false);
    RankSystem::getInstance()->lastGain = 3;
    RankSystem::getInstance()->lastGainTripled = true;
    auto* form = runMapA();
    EXPECT_TRUE(form->findChildByName("map_a", "bt4")->getEnableUserTouch());
    EXPECT_FALSE(visible(form, "or55"));
    EXPECT_TRUE(visible(form, "tb7"));
    EXPECT_EQ(text(form, "tb7"), "01:00:00");
    EXPECT_TRUE(visible(form, "or34"));
    EXPECT_TRUE(visible(form, "or35"));
    EXPECT_EQ(text(form, "tb8"), "x 3");
    EXPECT_FLOAT_EQ(form->_increAniDelay, 1.5f);
    // Level 2 of 4, its tier's race icon, the place from 1.
    EXPECT_FALSE(visible(form, "or49"));
    EXPECT_FALSE(visible(form, "or50"));
    EXPECT_TRUE(visible(form, "or51"));
    EXPECT_FALSE(visible(form, "or52"));
    EXPECT_TRUE(visible(form, "or53"));
    EXPECT_EQ(text(form, "tb9"), "# 2");

    // The gain was consumed: a broadcast (or the next visit) hides the badge.
    EXPECT_EQ(RankSystem::getInstance()->lastGain, 0);
    ui()->callUIRefreshFunctionsWithName("RefreshUIRank", false);
    EXPECT_FALSE(visible(form, "or34"));
    EXPECT_FALSE(visible(form, "tb8"));
    EXPECT_FLOAT_EQ(form->_increAniDelay, 0.0f);
}

TEST_F(LeagueButton, ALeagueLevelOutsideTheTierTableShowsNoTier) {
    league(false);
    RankSystem::getInstance()->level = 7;
    auto* form = runMapA();
    EXPECT_FALSE(visible(form, "or53"));
    for (const char* mark : {"or49", "or50", "or51", "or52"})
        EXPECT_FALSE(visible(form, mark)) << mark;
    EXPECT_EQ(text(form, "tb9"), "# 2");
}

TEST_F(LeagueButton, TouchingTheButtonOfARunningRaceOpensTheTable) {
    league(false);
    auto* form = runMapA();
    drainQueue(form);
    cc::UIBase* button = form->findChildByName("map_a", "bt4");
    ASSERT_TRUE(click(button));
    EXPECT_TRUE(isOpen("rank"));
    EXPECT_FALSE(form->_isBusy);
}

TEST_F(LeagueButton, TheEndOfARaceGrantsItsRewardsWithTheServersAnswerAndShowsTheTips) {
    league(true, {{0, 50}, {2, 1}});
    server.route("POST", kNext, {.body = tableReply(3, {member(kUid, 0), member("b", 0)})});
    const int before = coins();
    const int fireBalls = props(2);
    auto* form = runMapA();
    ASSERT_NE(std::find(form->_popUpQueue.begin(), form->_popUpQueue.end(), "rank"), form->_popUpQueue.end());

    // The queue's "rank" entry starts the flow: the finished table, without touch.
    ASSERT_TRUE(until("rank"));
    EXPECT_TRUE(form->_isBusy);
    EXPECT_FALSE(form->isTouchEnable());
    cc::UIBase* finished = ui()->getTopPopUpForm();
    EXPECT_FALSE(finished->isTouchEnable());
    frames().advance(1.0);
    EXPECT_EQ(server.requestCount(), 0u);  // the table shows 1.5 s first

    // The next race: the rewards of the finished one are added with the answer.
    ASSERT_TRUE(until("item_get"));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(coins(), before + 50);
    EXPECT_EQ(props(2), fireBalls + 1);
    EXPECT_FALSE(isOpen("rank"));  // the finished table closed
    EXPECT_EQ(itemGet()->getCells(), (std::vector<std::pair<cc::AnimationID, int>>{
                                         {cc::AnimationID(3, 10), 50}, {cc::AnimationID(3, 12), 1}}));
    frames().advance(1.0);
    EXPECT_TRUE(form->_isBusy);  // the reward pop-up waits for the player
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), before + 50);  // the confirm only closes

    // The tips of the finished race (place and league level), 4 s, then the new table.
    ASSERT_TRUE(until("ranktips"));
    auto* tips = dynamic_cast<orv::UIFormRankTips*>(ui()->getTopPopUpForm());
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getPlace(), 1);
    EXPECT_EQ(tips->getLeague(), 2);
    frames().advance(3.8);
    EXPECT_TRUE(isOpen("ranktips"));
    ASSERT_TRUE(until("rank"));
    EXPECT_FALSE(isOpen("ranktips"));
    EXPECT_TRUE(ui()->getTopPopUpForm()->isTouchEnable());
    EXPECT_FALSE(form->_isBusy);
    EXPECT_EQ(text(form, "tb9"), "# 1");  // the new race's place
    EXPECT_TRUE(visible(form, "or50"));   // and league level 3
    ui()->removePopUpForm(ui()->getTopPopUpForm());
    drainQueue(form);
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
}

// A pop-up opened over the finished table while the server answers stays: the flow closes the
// table it opened, not whatever lies on top.
TEST_F(LeagueButton, TheEndOfARaceClosesItsOwnTableNotTheTopPopUp) {
    league(true, {{0, 50}});
    server.route("POST", kNext, {.body = tableReply(3, {member(kUid, 0)})});
    auto* form = runMapA();
    ASSERT_TRUE(until("rank"));
    ASSERT_NE(ui()->popUpFormByName("freecoin", false), nullptr);
    ASSERT_TRUE(until("item_get"));
    EXPECT_TRUE(isOpen("freecoin"));
    EXPECT_FALSE(isOpen("rank"));
    ASSERT_TRUE(confirmItemGet());
    ASSERT_TRUE(until("ranktips"));
    EXPECT_TRUE(isOpen("freecoin"));
    EXPECT_TRUE(form->_isBusy);
}

TEST_F(LeagueButton, ARaceWithoutRewardsGoesStraightToTheTips) {
    league(true);
    server.route("POST", kNext, {.body = tableReply(2, {member(kUid, 0)})});
    auto* form = runMapA();
    drainQueue(form, 1);  // the markers pass; the rank entry starts the flow
    ASSERT_TRUE(until("ranktips"));
    EXPECT_EQ(popUpCount("item_get"), 0);
    EXPECT_TRUE(form->_isBusy);
}

TEST_F(LeagueButton, AServerThatIsDownEndsTheFlowAndTheRaceStaysFinished) {
    league(true, {{0, 50}});
    SDKConfig::serverUrl = LoopbackServer::closedPortUrl("");
    const int before = coins();
    auto* form = runMapA();
    ASSERT_TRUE(until("rank"));
    ASSERT_TRUE(frames().runUntil([&] { return !form->_isBusy; }, 100000));
    frames().step();
    EXPECT_FALSE(isOpen("rank"));
    EXPECT_EQ(popUpCount("item_get"), 0);
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(RankSystem::getInstance()->isLeagueFinish());
    drainQueue(form);
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
    // The button tries again.
    SDKConfig::serverUrl = server.url("");
    server.route("POST", kNext, {.body = tableReply(2, {member(kUid, 0)})});
    ASSERT_TRUE(click(form->findChildByName("map_a", "bt4")));
    EXPECT_TRUE(form->_isBusy);
    ASSERT_TRUE(until("item_get"));
    EXPECT_EQ(coins(), before + 50);
    ASSERT_TRUE(confirmItemGet());
    ASSERT_TRUE(until("ranktips"));
}

}  // namespace
