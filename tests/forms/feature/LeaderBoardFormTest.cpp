// The leaderboard form and its rows against the loopback server: the first visit's nick-name prompt,
// the global list built from a good reply (pooled, two blank rows), nothing from an empty or a
// malformed one, the country list pulled on demand, refreshes of built lists, the rows' labels, flags,
// medals, own highlight and nick-name updates, the status nodes, and the two scroll buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFormsFixture.h"
#include "app/net/Http.h"
#include "app/sdk/SDKConfig.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/sprite.h"
#include "forms/feature/LeaderBoardItem.h"
#include "forms/feature/UIFormLeaderBoard.h"
#include "media_writer.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "testing/loopback_server.h"

namespace {

using engine::test::LoopbackServer;

// The fixture puts this id into SDKConfig::uuid, and listReply gives it to the leading entry and
// to the one at rank 4. The own-row checks rest on both sides using this one constant.
constexpr const char* kUid = "me-7";
// The paths serve twice: SetUp routes replies under them, and requestsTo compares logged requests
// with them by exact match.
constexpr const char* kPull = "/api/rank/getUserRakInfo";
constexpr const char* kPush = "/api/rank/setRaktype";
constexpr const char* kRegister = "/api/rank/setUserInfo";

// Builds one entry of a reply. The server's format nests JSON inside a JSON string, so the raw
// literals in info keep their backslashes and the value of "i" arrives as escaped text, which
// needs a second parse. Nothing is escaped here, so uid, country and nick must not contain quotes
// or backslashes.
std::string entry(int rank, const std::string& uid, long long score, const std::string& country,
                  const std::string& nick) {
    const std::string info = R"({\"countryCode\":\")" + country + R"(\",\"nick\":\")" + nick + R"(\"})";
    return R"({"r":)" + std::to_string(rank) + R"(,"u":")" + uid + R"(","s":)" + std::to_string(score) +
           R"(,"i":")" + info + R"("})";
}

// The own entry first, then `n` entries at ranks 1..n; rank 4 is the player's.
std::string listReply(int n) {
    // A score packs two numbers: the levels passed times 65536, plus the stars. This one means 11
    // levels and 25 stars. It differs on purpose from the score of the rank 4 entry below, so a
    // row filled from the wrong entry shows the wrong numbers.
    std::string data = entry(4, kUid, 11 * 65536 + 25, "DE", "me");
    for (int r = 1; r <= n; ++r) {
        const bool own = r == 4;
        // Rank 2 scores 58 * 65536 + 6, which the row shows as 58 levels and 6 stars. Scores fall
        // strictly with the rank, so the order by score agrees with the order by rank. The own
        // entry carries "old nick", unlike the name in the player data, which shows where the own
        // row takes its name from.
        data += "," + entry(r, own ? kUid : "u" + std::to_string(r), (60 - r) * 65536 + 3 * r,
                            own ? "DE" : "FR", own ? "old nick" : "nick" + std::to_string(r));
    }
    // The array holds n + 1 entries, the leading own one included, while the list built from it
    // has n filled rows.
    return R"({"status":0,"msg":"ok","data":[)" + data + "]}";
}

// The row or5 is a template: it lies off screen at x -1000, and the lists make their items from
// it. In this text the indentation sets the parent, two spaces for a child of the form and four
// for a child of or5.
std::string layout() {
    std::string row =
        "  or5  UIAniBox rect -1000 0 660 100 values 0 -1 -1\n"
        "    or15 UIAniBox rect -900 25 60 50 values 0 -1 -1\n";
    // or15 is written apart from these because it is the holder the flag sprite is added to and
    // has its own place and size in the row.
    for (const char* name : {"or9", "or10", "or12", "or13", "or14"})
        row += std::string("    ") + name + " UIAniBox rect -1000 0 50 50 values 0 -1 -1\n";
    for (const char* name : {"tb2", "tb3", "tb4", "tb6", "tb7", "tb8", "tb10"})
        row += std::string("    ") + name +
               " UILabelTTF rect -1000 0 50 50 values 0 -1 -1 \"-\" \"fonts/main.ttf\"\n";
    // The control types must come first, since the form lines refer to them by name. The row text
    // must follow the last top_player control and precede "form edit_name", or or5 would end up in
    // the wrong form. tb11 starts hidden and bt2 starts checked, so a new form begins on the
    // global list.
    return std::string(featuretest::kMoreControlTypes) +
           "form top_player rect 0 0 720 1130\n"
           "  bt1  UICheckBox rect 380 110 200 70 values 0 -1 -1 0 -1 -1 1 0 0\n"
           "  bt2  UICheckBox rect 140 110 200 70 values 0 -1 -1 1 -1 -1 1 0 0\n"
           "  tb1  UIListView rect 30 200 660 500 values 0 -1 -1 1 0 0 0 0 0 0 0 0\n"
           "  tb11 UIListView rect 30 200 660 500 hidden values 0 -1 -1 1 0 0 0 0 0 0 0 0\n"
           "  or16 UIAniBox rect 310 600 100 100 values 0 -1 -1\n"
           "  bt3  UIButton rect 620 220 70 70 values 0 -1 -1\n"
           "  bt4  UIButton rect 620 620 70 70 values 0 -1 -1\n"
           "  bt5  UIButton rect 630 20 70 70 values 0 -1 -1\n"
           "  tb12 UILabelTTF rect 260 620 200 50 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
           "  or19 UIAniBox rect 160 500 400 200 hidden values 0 -1 -1\n"
           "  or20 UIAniBox rect 160 500 400 200 hidden values 0 -1 -1\n"
           "  or21 UIAniBox rect 160 500 400 200 hidden values 0 -1 -1\n" +
           row + "form edit_name\n  bt1 UIButton rect 0 0 10 10 values 0 -1 -1\n";
}

// Runs the real leaderboard client and form against a local HTTP server. A typical test calls
// loadClient, then promptSeen, then open, then enterForm, and runs frames until the list is built;
// leaving out promptSeen brings up the nick-name prompt, which holds back the requests.
class LeaderBoardFormTest : public featuretest::MetaFormsFixture {
protected:
    // The server is a member, so it exists before SetUp runs and its address can go into the
    // settings here. Routes and settings must be in place before a test calls loadClient, which
    // sends the first requests.
    void SetUp() override {
        MetaFormsFixture::SetUp();
        // A fixed local time keeps the tests from starting at the machine's own date.
        time().setLocal(2024, 3, 10, 12, 0, 0);
        SDKConfig::appid = "app";
        SDKConfig::uuid = kUid;
        SDKConfig::serverUrl = server.url("");
        // The address is static while the server is new for each test, so it has to be set again
        // here. The country lookup then gets "DE" from the /json/ route below.
        LeaderboardSystem::geolocationUrl = server.url("");
        // The tags are static and would otherwise carry over from an earlier test.
        Http::_tags.clear();
        sdk->networkConnected = true;
        // The gate opens when show is true, the network is up and the player's top level reaches
        // the level given here; the top level 12 set below passes the 5.
        sdk->remoteTexts["show_leaderboard"] = R"({"show":true,"level":5})";
        server.route("GET", "/json/", {.body = R"({"countryCode":"DE"})"});
        server.route("POST", kRegister, {.body = "{}"});
        server.route("POST", kPush, {.body = "{}"});
        // The default list has 30 entries. A test that needs another reply routes the same path
        // again, which replaces this one, before its form pulls.
        server.route("POST", kPull, {.body = listReply(30)});
        tables({{1, featuretest::kItems}});
        loadForms(layout());
        player().setTopLevelId(12);
        // Differs from the "old nick" in the reply, so the own row reveals which of the two it
        // shows.
        player().userRef->nickName = "Ann";
    }
    // The client is a singleton and the settings are static, so both would leak into the next
    // test: a client that is already registered, or the address of a server that is gone.
    void TearDown() override {
        LeaderboardSystem::destroyInstance();
        SDKConfig::appid.clear();
        SDKConfig::uuid.clear();
        SDKConfig::serverUrl.clear();
        MetaFormsFixture::TearDown();
    }

    // The client loaded, its country found and the player registered.
    void loadClient() {
        // Loading looks up the country and registers the player over HTTP, so the frames must
        // settle before the state is checked. The log is cleared last, so that request counts in a
        // test start at zero. A failed ASSERT returns from this helper alone; the test calling it
        // goes on.
        LeaderboardSystem::getInstance()->load();
        ASSERT_TRUE(frames().settle());
        ASSERT_TRUE(LeaderboardSystem::getInstance()->isRegistered());
        server.clearRequests();
    }
    // Opening does not start a pull; that is the work of enterForm, which the tests call
    // themselves. The result is null when the form is missing or of another class.
    orv::UIFormLeaderBoard* open() {
        return dynamic_cast<orv::UIFormLeaderBoard*>(ui()->popUpFormByName("top_player", false));
    }
    // Counts the requests logged since the last clearRequests, whether or not the form has handled
    // their replies yet.
    int requestsTo(const std::string& path) {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }
    // The form has one list view per scope, tb1 for the global list and tb11 for the country, and
    // shows one of them at a time.
    static cc::UIListView* list(cc::UIBase* form, bool global) {
        return dynamic_cast<cc::UIListView*>(child(form, global ? "tb1" : "tb11"));
    }
    // The pooled rows now shown, by logical index.
    static std::map<int, LeaderBoardItem*> rows(cc::UIBase* form, bool global) {
        // Asks for every logical index, but the pool has items just for those near the view; the
        // others give null, fail the cast and are left out. Index 0 is rank 1. Check size or count
        // before using operator[] on the result, because a missing key would insert a null
        // pointer.
        std::map<int, LeaderBoardItem*> out;
        cc::UIListView* l = list(form, global);
        for (int i = 0; i < l->getItemPoolAllShowCount(); ++i) {
            if (auto* item = dynamic_cast<LeaderBoardItem*>(l->getItemByIndexInPoolMode(i))) out[i] = item;
        }
        return out;
    }
    // The row's controls keep the form name of the layout they were made from, so they are looked
    // up under "top_player" although they sit inside a list item.
    static std::string rowText(LeaderBoardItem* item, const char* element) {
        return text(item->getRow(), "top_player", element);
    }
    static bool rowShows(LeaderBoardItem* item, const char* element) {
        return visibleIn(item->getRow(), "top_player", element);
    }
    // Skips the nick-name prompt of a first visit.
    void promptSeen() { player().setFirstPopForm(FormTypeNickName, true); }

    // Each test has its own fixture object and so its own server, with no routes or logged
    // requests from another test.
    LoopbackServer server;
};

// Follows both visits: the prompt holds back the network until it closes, and a list is pulled
// once per form.
TEST_F(LeaderBoardFormTest, TheFirstVisitAsksForANickNameAndPullsWhenThePromptCloses) {
    loadClient();
    auto* form = open();
    ASSERT_NE(form, nullptr);
    form->enterForm();
    // The mark is set as soon as the prompt opens, not when the player answers it.
    EXPECT_TRUE(player().isFirstPopForm(FormTypeNickName));
    ASSERT_EQ(popUpCount("edit_name"), 1);
    frames().steps(10);
    // Ten frames give a request sent too early the time to reach the server and be counted.
    EXPECT_EQ(requestsTo(kPush) + requestsTo(kPull), 0);
    EXPECT_FALSE(form->isGlobalBuilt());

    ui()->removePopUpFormByName("edit_name");
    ASSERT_TRUE(frames().runUntil([&] { return form->isGlobalBuilt(); }, 300));
    // Closing the prompt leads to one push of the own score and one pull of the list.
    EXPECT_EQ(requestsTo(kPush), 1);
    EXPECT_EQ(requestsTo(kPull), 1);
    EXPECT_FALSE(shown(form, "or16"));
    EXPECT_TRUE(shown(form, "tb1"));
    EXPECT_FALSE(shown(form, "tb11"));
    // 30 entries and two blank rows make 32; the leading own entry adds no row.
    EXPECT_EQ(list(form, true)->getItemPoolAllShowCount(), 32);

    // A second visit goes straight to the list, and pulls nothing more for a built list.
    server.clearRequests();
    // This is a second form object with its own unbuilt list, while the first stays open behind
    // it.
    auto* again = open();
    again->enterForm();
    EXPECT_EQ(popUpCount("edit_name"), 0);
    // The new form's list was not built yet: one request, which must reach the server first.
    EXPECT_TRUE(frames().runUntil([&] { return requestsTo(kPush) + requestsTo(kPull) >= 1; }, 20));
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(requestsTo(kPush) + requestsTo(kPull), 1);
    // Entering the first form again finds its list built, so the count must stay at one.
    form->enterForm();
    frames().steps(20);
    EXPECT_EQ(requestsTo(kPush) + requestsTo(kPull), 1);
}

// Checks one row of each kind: a medal place, the own row and a plain place. Own and other rows
// use separate sets of labels, tb7, tb8 and tb10 against tb6, tb2 and tb4, so both the text and
// the visibility matter.
TEST_F(LeaderBoardFormTest, RowsShowPlacesMedalsFlagsAndTheOwnHighlight) {
    loadClient();
    promptSeen();
    auto* form = open();
    form->enterForm();
    ASSERT_TRUE(frames().runUntil([&] { return form->isGlobalBuilt(); }, 300));
    frames().steps(2);
    std::map<int, LeaderBoardItem*> shownRows = rows(form, true);
    // Guards the lookups below: operator[] on a missing index would give null, and the next call
    // would go through it.
    ASSERT_GE(shownRows.size(), 5u);

    // Index 1 is rank 2. Its medal or14 takes the place of the number, so tb6 is hidden.
    LeaderBoardItem* second = shownRows[1];
    EXPECT_FALSE(second->isOwnRow());
    EXPECT_TRUE(rowShows(second, "or14"));
    EXPECT_FALSE(rowShows(second, "or12"));
    EXPECT_FALSE(rowShows(second, "tb6"));
    EXPECT_EQ(rowText(second, "tb2"), "nick2");
    EXPECT_EQ(rowText(second, "tb4"), "58");  // the levels passed
    EXPECT_EQ(rowText(second, "tb3"), "6");   // the stars
    EXPECT_TRUE(rowShows(second, "or9"));
    EXPECT_FALSE(rowShows(second, "or10"));

    // Index 3 is rank 4, the own entry. Its levels are 60 - 4 = 56; an 11 here would mean that the
    // row was filled from the leading entry of the reply.
    LeaderBoardItem* own = shownRows[3];
    EXPECT_TRUE(own->isOwnRow());
    EXPECT_EQ(rowText(own, "tb8"), "Ann");  // the nick from the player data
    EXPECT_EQ(rowText(own, "tb7"), "4");
    EXPECT_TRUE(rowShows(own, "tb7"));
    EXPECT_EQ(rowText(own, "tb10"), "56");
    EXPECT_TRUE(rowShows(own, "or10"));
    EXPECT_FALSE(rowShows(own, "or9"));
    for (const char* medal : {"or12", "or13", "or14"})
        EXPECT_FALSE(rowShows(own, medal)) << medal;

    // Rank 5 is the first row of another player without a medal, so its place shows as a number.
    LeaderBoardItem* fifth = shownRows[4];
    EXPECT_EQ(rowText(fifth, "tb6"), "5");
    EXPECT_TRUE(rowShows(fifth, "tb6"));

    // A new nick name reaches the own row without a pull.
    player().userRef->nickName = "Bea";
    LeaderboardSystem::getInstance()->updateNickName();
    frames().step();
    EXPECT_EQ(rowText(own, "tb8"), "Bea");
    EXPECT_EQ(rowText(second, "tb2"), "nick2");
}

// The country code comes from the server: only two ASCII letters name a flag's frame, anything
// else shows the world flag "WW"; a code without a frame shows no flag, also on a reused row.
TEST_F(LeaderBoardFormTest, FlagsTakeTwoLetterCodesOnlyAndOtherwiseTheWorld) {
    // One 64 by 16 image is enough for three frames of 16 by 16, which differ in their position on
    // the sheet.
    roots().writeResource("flags.png", media_writer::solidPng(64, 16, 0xFFFFFFFF));
    engine::Texture* sheet = engine::TextureStore::current().load("flags.png");
    ASSERT_NE(sheet, nullptr);
    engine::SheetFrameStore& store = engine::SheetFrameStore::current();
    store.add(engine::SheetFrame::create(sheet, engine::Rect(0, 0, 16, 16)), "flag/DE@2x.png");
    store.add(engine::SheetFrame::create(sheet, engine::Rect(16, 0, 16, 16)), "flag/WW@2x.png");
    // A frame with a literal "%s" in its name exists so that a code of "%s" would find a picture
    // if it were accepted; the case below expects the world flag all the same.
    store.add(engine::SheetFrame::create(sheet, engine::Rect(32, 0, 16, 16)), "flag/%s@2x.png");
    // The item is tested without a form or list. The Ptr keeps it alive for the whole test, apart
    // from the stage it is added to.
    engine::Ptr<LeaderBoardItem> item(LeaderBoardItem::create());
    ASSERT_NE(item->getRow(), nullptr);
    stage()->add(item.get());
    cc::UIBase* holder = item->getRow()->findChildByName("top_player", "or15");
    ASSERT_NE(holder, nullptr);

    struct Case {
        std::string code;
        const char* frame;  // null: no flag shows
    };
    // One item goes through the cases in this order, which matters: "FR" follows a visible world
    // flag and must hide it, and the next case must show the sprite again. "D\xc3" has two bytes
    // but the second is not ASCII. "D\0" is built with an explicit length, since a plain literal
    // would end at the zero byte and test one letter instead of two.
    const Case cases[] = {
        {"DE", "flag/DE@2x.png"}, {"", "flag/WW@2x.png"},      {"DEU", "flag/WW@2x.png"},
        {"%s", "flag/WW@2x.png"}, {"D1", "flag/WW@2x.png"},    {"../DE", "flag/WW@2x.png"},
        {"FR", nullptr},          {"D\xc3", "flag/WW@2x.png"}, {std::string("D\0", 2), "flag/WW@2x.png"},
    };
    for (const Case& c : cases) {
        item->changeCountry("or15", c.code);
        auto* flag = holder->childByTag<engine::Sprite>(LeaderBoardItem::kFlagTag);
        if (!c.frame) {
            // Both outcomes count as no flag: a sprite that was not created, or one left from an
            // earlier case and now hidden.
            EXPECT_TRUE(!flag || !flag->isVisible()) << c.code;
            continue;
        }
        ASSERT_NE(flag, nullptr) << c.code;
        EXPECT_TRUE(flag->isVisible()) << c.code;
        EXPECT_TRUE(flag->isFrameDisplayed(store.get(c.frame))) << c.code;
    }
    // Letters keep their case, so a lower-case code names a lower-case frame.
    EXPECT_EQ(LeaderBoardItem::flagFrameName("fr"), "flag/fr@2x.png");
}

// Shows that the number of rows follows the reply while the number of row objects stays small.
TEST_F(LeaderBoardFormTest, TwoHundredEntriesGiveTwoHundredAndTwoRowsTheLastTwoBlank) {
    server.route("POST", kPull, {.body = listReply(200)});
    loadClient();
    promptSeen();
    auto* form = open();
    form->enterForm();
    ASSERT_TRUE(frames().runUntil([&] { return form->isGlobalBuilt(); }, 300));
    cc::UIListView* l = list(form, true);
    EXPECT_EQ(l->getItemPoolAllShowCount(), 202);
    l->jumpToPercent(100);
    frames().steps(3);
    // The view is 500 high and a row 100, so about five rows show at once; the pool may hold a few
    // more but must not grow with the 202 rows.
    EXPECT_LE(l->getItemPoolSize(), 13);
    std::map<int, LeaderBoardItem*> shownRows = rows(form, true);
    ASSERT_TRUE(shownRows.count(201));
    // The blank rows 200 and 201 have items in the pool, but these are hidden. Index 199 is the
    // last real entry, rank 200.
    EXPECT_FALSE(shownRows[201]->isVisible());
    EXPECT_FALSE(shownRows[200]->isVisible());
    EXPECT_TRUE(shownRows[199]->isVisible());
    EXPECT_EQ(rowText(shownRows[199], "tb6"), "200");
}

// A reply without usable entries must leave the form waiting under or16 and must not turn the list
// into an empty pooled one.
TEST_F(LeaderBoardFormTest, EmptyAndMalformedRepliesLeaveTheListUnbuiltUnderTheLoadingNode) {
    // The first body is well formed but holds just the leading own entry, which makes no row, so
    // it counts as empty. The others have data of the wrong type, no JSON, and no text at all.
    const char* bodies[] = {R"({"status":0,"msg":"ok","data":[{"r":1,"u":"me-7","s":1,"i":"{}"}]})",
                            R"({"status":0,"msg":"ok","data":"none"})", "not json", ""};
    for (const char* body : bodies) {
        // A new client per body keeps an earlier round's state out of this one; loadClient then
        // registers it again.
        LeaderboardSystem::destroyInstance();
        server.route("POST", kPull, {.body = body});
        loadClient();
        promptSeen();
        auto* form = open();
        form->enterForm();
        EXPECT_TRUE(shown(form, "or16")) << body;
        // The long run leaves time for a second pull, so the count of one below also shows that a
        // bad reply is not asked for again at once.
        frames().steps(60);
        ASSERT_TRUE(frames().settle());
        EXPECT_EQ(requestsTo(kPull), 1) << body;
        EXPECT_FALSE(form->isGlobalBuilt()) << body;
        EXPECT_TRUE(shown(form, "or16")) << body;
        EXPECT_FALSE(list(form, true)->isItemPoolMode()) << body;
        // The form is closed before the next round destroys the client it was working with.
        ui()->removeAllPopUpForm();
        frames().step();
    }
    // A server that is down: the same.
    LeaderboardSystem::destroyInstance();
    // The client has to register while the server still answers, as loadClient asserts it. The
    // address is switched to a closed port after that, so it is the list request that fails.
    loadClient();
    SDKConfig::serverUrl = LoopbackServer::closedPortUrl("");
    promptSeen();
    auto* form = open();
    form->enterForm();
    ASSERT_TRUE(frames().settle());
    EXPECT_FALSE(form->isGlobalBuilt());
    EXPECT_TRUE(shown(form, "or16"));
}

// Each scope is pulled when it is first selected. The reply gives the other players the country
// "FR", yet the country entries are expected to hold "DE", so the client must put in the player's
// own country itself.
TEST_F(LeaderBoardFormTest, TheCountryBoxPullsItsListOnDemandAndTheGlobalOneShowsAtOnce) {
    loadClient();
    promptSeen();
    auto* form = open();
    auto* country = dynamic_cast<orv::LocalCheckBox*>(child(form, "bt1"));
    auto* global = dynamic_cast<orv::LocalCheckBox*>(child(form, "bt2"));
    ASSERT_NE(country, nullptr);
    ASSERT_NE(global, nullptr);
    // These states come from the check boxes in the layout, before the form is entered.
    EXPECT_FALSE(country->isChecked());
    EXPECT_TRUE(global->isChecked());
    form->enterForm();
    ASSERT_TRUE(frames().runUntil([&] { return form->isGlobalBuilt(); }, 300));
    server.clearRequests();

    country->setChecked(true);  // what a tap on it does
    // getSelection is true for the global list and false for the country one. The boxes and lists
    // have already changed here, without a frame in between.
    EXPECT_FALSE(form->getSelection());
    EXPECT_FALSE(global->isChecked());
    EXPECT_TRUE(shown(form, "tb11"));
    EXPECT_FALSE(shown(form, "tb1"));
    EXPECT_TRUE(shown(form, "or16"));
    frames().step();
    EXPECT_TRUE(country->isTouchEnable());
    EXPECT_FALSE(global->isTouchEnable());
    ASSERT_TRUE(frames().runUntil([&] { return form->isCountryBuilt(); }, 300));
    EXPECT_EQ(requestsTo(kPull), 1);
    // The code sent is the one the /json/ route returned during loadClient.
    EXPECT_NE(server.requests().back().body.find("country=DE"), std::string::npos);
    EXPECT_FALSE(shown(form, "or16"));
    EXPECT_EQ(list(form, false)->getItemPoolAllShowCount(), 32);
    // Every country entry carries the player's own country.
    for (const LeaderBoardUserInfo& e : LeaderboardSystem::getInstance()->getCountryUserInfo())
        EXPECT_EQ(e.countryCode, "DE");

    // Back to the built global list: shown at once, nothing asked.
    server.clearRequests();
    global->setChecked(true);
    EXPECT_TRUE(form->getSelection());
    EXPECT_FALSE(country->isChecked());
    EXPECT_TRUE(shown(form, "tb1"));
    EXPECT_FALSE(shown(form, "or16"));
    // Leaves ten frames for an unwanted request to arrive before the log is checked.
    frames().steps(10);
    EXPECT_EQ(server.requestCount(), 0u);
}

// Feeds the client directly and sends the broadcast by hand. The form is not entered, so no prompt
// opens and promptSeen is not needed.
TEST_F(LeaderBoardFormTest, ARefreshOfABuiltListChangesItsRowCount) {
    loadClient();
    auto* form = open();
    LeaderboardSystem& board = *LeaderboardSystem::getInstance();
    // With true as its second argument the parsed reply goes to the country list. The first
    // broadcast then builds the list with 10 + 2 rows.
    ASSERT_TRUE(board.parseUserInfo(listReply(10), true));
    ui()->callUIRefreshFunctionsWithName(orv::UIFormLeaderBoard::kCountryBroadcast, true);
    frames().step();
    ASSERT_TRUE(form->isCountryBuilt());
    EXPECT_EQ(list(form, false)->getItemPoolAllShowCount(), 12);
    // The second broadcast meets a list that is already built and must bring it to 25 + 2 rows.
    ASSERT_TRUE(board.parseUserInfo(listReply(25), true));
    ui()->callUIRefreshFunctionsWithName(orv::UIFormLeaderBoard::kCountryBroadcast, true);
    frames().steps(2);
    EXPECT_EQ(list(form, false)->getItemPoolAllShowCount(), 27);
    EXPECT_FALSE(shown(form, "or16"));
    // A country broadcast must leave the global list alone.
    EXPECT_FALSE(form->isGlobalBuilt());
}

// The form picks its status node while it opens, so remote text, network and top level are set
// before open and the node is read before enterForm.
TEST_F(LeaderBoardFormTest, StatusNodesTellWhyThereIsNoList) {
    struct Case {
        const char* remote;
        int topLevel;
        bool network;
        const char* shownNode;
    };
    // One case for each reason: switched off, level 15 required of a player at 12, no network, and
    // finally an open gate with no status node.
    const Case cases[] = {
        {R"({"show":false,"level":5})", 12, true, "or21"},
        {R"({"show":true,"level":15})", 12, true, "or19"},
        {R"({"show":true,"level":5})", 12, false, "or20"},
        {R"({"show":true,"level":5})", 12, true, ""},
    };
    loadClient();
    promptSeen();
    for (const Case& c : cases) {
        sdk->remoteTexts["show_leaderboard"] = c.remote;
        sdk->networkConnected = c.network;
        player().setTopLevelId(c.topLevel);
        auto* form = open();
        // Joining the names also catches two nodes showing together: "or19or20" equals none of the
        // expected values.
        std::string status;
        for (const char* name : {"or19", "or20", "or21"})
            if (shown(form, name)) status += name;
        EXPECT_EQ(status, c.shownNode) << c.remote << " " << c.network;
        if (std::string(c.shownNode) == "or19") EXPECT_EQ(text(form, "top_player", "tb12"), "15");
        server.clearRequests();
        form->enterForm();
        frames().steps(5);
        // A closed gate must not cause network traffic. The open case is left out because it does
        // pull its list.
        if (*c.shownNode) EXPECT_EQ(server.requestCount(), 0u) << c.remote;
        ui()->removeAllPopUpForm();
        frames().settle();
    }
}

// Both buttons follow the list's scrolling through a timer on the form. The steps below are chosen
// to land before, inside and after each fade, so a change to a duration in the form means working
// these times out again.
TEST_F(LeaderBoardFormTest, ScrollButtonsFadeInWhileScrollingAndOutThreeSecondsLater) {
    // 62 rows of height 100 in a view of 500 leave plenty of room to scroll.
    server.route("POST", kPull, {.body = listReply(60)});
    loadClient();
    promptSeen();
    auto* form = open();
    cc::UIBase* top = child(form, "bt3");
    cc::UIBase* bottom = child(form, "bt4");
    EXPECT_EQ(top->opacity(), 0);
    form->enterForm();
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(bottom->isVisible());
    ASSERT_TRUE(frames().runUntil([&] { return form->isGlobalBuilt(); }, 300));

    // The scroll ends after 0.2 s, so at 0.25 s the buttons are visible, and by 0.6 s they have
    // faded in fully.
    list(form, true)->scrollToPercent(50, 0.2f, false);
    frames().advance(0.25);
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(bottom->isVisible());
    frames().advance(0.35);
    EXPECT_EQ(top->opacity(), 255);
    frames().step();
    EXPECT_TRUE(top->isTouchEnable());
    EXPECT_TRUE(form->isScheduled(orv::UIFormLeaderBoard::kButtonTimerKey));

    // Three seconds after the last scrolling, both fade out over 0.3 s.
    frames().advance(2.3);
    // About 2.9 s have passed since the scroll began and 2.7 s since it ended, just short of the
    // three seconds.
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->opacity(), 255);
    // Now about 3.2 s after the scroll ended: the timer is gone and the fade of 0.3 s is under
    // way, so the opacity is below 255. The next 0.4 s take it past its end.
    frames().advance(0.5);
    EXPECT_FALSE(form->isScheduled(orv::UIFormLeaderBoard::kButtonTimerKey));
    EXPECT_LT(top->opacity(), 255);
    frames().advance(0.4);
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(bottom->isVisible());
    EXPECT_FLOAT_EQ(form->getRemainingShowTime(), 0.0f);

    // The bottom button scrolls there and goes at once.
    list(form, true)->scrollToPercent(40, 0.2f, false);
    frames().advance(0.7);
    ASSERT_TRUE(bottom->isVisible());
    ASSERT_TRUE(click(bottom));
    // Checked without a frame in between: a tap hides the button directly and does not wait for
    // the fade.
    EXPECT_FALSE(bottom->isVisible());
    frames().advance(0.6);
    EXPECT_NEAR(list(form, true)->getCurrentScrollPercent(), 100.0f, 0.5f);

    // Arriving at an end hides that end's button at once.
    list(form, true)->scrollToPercent(40, 0.2f, false);
    frames().advance(0.7);
    ASSERT_TRUE(bottom->isVisible());
    ASSERT_TRUE(top->isVisible());
    // A jump reports its position during the call, so the button at the end reached is gone before
    // the next frame, while the other stays.
    list(form, true)->jumpToPercent(100);
    EXPECT_FALSE(bottom->isVisible());
    EXPECT_TRUE(top->isVisible());
    list(form, true)->jumpToPercent(0);
    EXPECT_FALSE(top->isVisible());
    EXPECT_EQ(top->opacity(), 0);
}

// The switch works on a form that has been opened but not entered.
TEST_F(LeaderBoardFormTest, TheMenuHidesTheCloseButton) {
    loadClient();
    auto* form = open();
    form->enableCloseBtn(false);
    EXPECT_FALSE(shown(form, "bt5"));
    form->enableCloseBtn(true);
    EXPECT_TRUE(shown(form, "bt5"));
}

}  // namespace
