// The redeem-code dialog against the loopback server: the request's URL and form-encoded body, good,
// refused, malformed and wrongly typed replies, goods outside the grant range, a server that is down,
// no identity, the back-key list while waiting, closing while waiting and two presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "app/net/Http.h"
#include "app/scenes/MainScene.h"
#include "app/sdk/SDKConfig.h"
#include "forms/menu/RedeemReply.h"
#include "forms/menu/UIFormCDKey.h"
#include "orvCore/component/ui/UIEditBox.h"
#include "testing/loopback_server.h"

namespace {

using engine::test::LoopbackServer;

// Serves both as the route on the loopback server and as the expected target of the recorded
// request.
constexpr const char* kPath = "/api/redcode/authRedCode";

// The smallest layout the dialog needs. "or6", "or8" and "or10" are hidden because they serve as
// originals: the dialog shows a message by putting a copy into "or9". "or11", the waiting sign, is
// visible in the layout, so the dialog has to hide it itself on opening.
std::string cdkeyForm() {
    return "form cdkey\n"
           "  tb2  UIEditBox rect 100 400 500 80 " +
           menutest::editBoxValues() +
           "\n"
           "  bt2  UIButton  rect 260 800 200 80 values 0 -1 -1\n"
           "  or9  UIAniBox  rect 100 600 500 80 values 0 -1 -1\n"
           "  or11 UIAniBox  rect 300 500 100 100 values 0 -1 -1\n"
           "  or6  UIAniBox  rect 100 600 500 80 hidden values 0 -1 -1\n"
           "  or8  UIAniBox  rect 100 600 500 80 hidden values 0 -1 -1\n"
           "  or10 UIAniBox  rect 100 600 500 80 hidden values 0 -1 -1\n";
}

// One element of the reply's data list. Both values are written as JSON text, which is the form
// the parser accepts; a bare number as the id is one of the rejected cases.
std::string goods(const std::string& id, const std::string& num) {
    return R"({"goods_id":")" + id + R"(","goods_num":")" + num + R"("})";
}

// Each test talks to its own loopback server over real HTTP, so the request is checked as it
// arrives and not as the dialog meant to send it.
class CDKeyForm : public menutest::DialogFixture {
protected:
    // The identity contains a space, an ampersand and an equals sign on purpose, as a body without
    // encoding would then split into wrong fields. The request tags and the back-key list are
    // static and are cleared, so nothing carries over from an earlier test.
    void SetUp() override {
        DialogFixture::SetUp();
        SDKConfig::appid = "app 7";
        SDKConfig::uuid = "me&you=1";
        SDKConfig::serverUrl = server.url("");
        Http::_tags.clear();
        orv::MainScene::_tempForm.clear();
        tables({{1, featuretest::kItems}});
        loadDialogs(std::string(featuretest::kItemGetForm) + cdkeyForm());
    }
    // The settings and the back-key list outlive the fixture, so they are emptied here before the
    // base class takes down the rest.
    void TearDown() override {
        SDKConfig::appid.clear();
        SDKConfig::uuid.clear();
        SDKConfig::serverUrl.clear();
        orv::MainScene::_tempForm.clear();
        DialogFixture::TearDown();
    }

    orv::UIFormCDKey* openForm() { return open<orv::UIFormCDKey>("cdkey"); }
    // Writes straight into the edit box, without going through keyboard input.
    static void type(orv::UIFormCDKey* form, const std::string& code) {
        dynamic_cast<cc::UIEditBox*>(child(form, "tb2"))->editBox->setText(code);
    }
    // Presses "bt2" and waits until the dialog has stopped waiting.
    void submit(orv::UIFormCDKey* form) {
        ASSERT_TRUE(click(child(form, "bt2")));
        // The reply arrives over a real connection, so frames run until the dialog stops waiting.
        // The frame limit turns a reply that never comes into a failure instead of a hang.
        ASSERT_TRUE(frames().runUntil([&] { return !form->isWaiting(); }, 100000));
        frames().step();
    }
    // The names of the message copies in "or9".
    static std::vector<std::string> messages(orv::UIFormCDKey* form) {
        // The names come back in the order of the children, so a test can check both which
        // messages are showing and which came first.
        std::vector<std::string> names;
        for (engine::Node* node : child(form, "or9")->children()) {
            if (auto* control = dynamic_cast<cc::UIBase*>(node)) names.push_back(control->getElementName());
        }
        return names;
    }

    LoopbackServer server;
};

// Follows one code from the press to the closed reward pop-up. The goods are booked as soon as the
// reply is read, and confirming the pop-up must not book them again.
TEST_F(CDKeyForm, AnAcceptedCodeIsGrantedWhenTheReplyIsReadAndShownInTheRewardPopUp) {
    server.route("POST", kPath,
                 {.body = R"({"status":200,"data":[)" + goods("0", "100") + "," + goods("2", "1") + "]}"});
    const int before = coins();
    const int fireBalls = props(2);
    auto* form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(shown(form, "or11"));
    type(form, "SPRING 2024&x=1");
    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_TRUE(shown(form, "or11"));
    // While the request is out, the dialog is on the back-key list; it must be off it as soon as
    // the wait ends.
    EXPECT_TRUE(orv::MainScene::nameInTempVec("cdkey"));
    ASSERT_TRUE(frames().runUntil([&] { return !form->isWaiting(); }, 600));
    EXPECT_FALSE(shown(form, "or11"));
    EXPECT_FALSE(orv::MainScene::nameInTempVec("cdkey"));

    ASSERT_EQ(server.requestCount(), 1u);
    const engine::test::RecordedRequest request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, kPath);
    // Each value is encoded by itself: a space becomes %20, an ampersand %26 and an equals sign
    // %3D. The separators between the fields stay plain, including the one at the very start.
    EXPECT_EQ(request.body, "&appid=app%207&uid=me%26you%3D1&redcode=SPRING%202024%26x%3D1");

    // The server has used the code up: the goods are in already, the pop-up only shows them.
    EXPECT_EQ(coins(), before + 100);
    EXPECT_EQ(props(2), fireBalls + 1);
    ASSERT_NE(itemGet(), nullptr);
    EXPECT_EQ(itemGet()->getCells(), (std::vector<std::pair<cc::AnimationID, int>>{
                                         {cc::AnimationID(3, 10), 100}, {cc::AnimationID(3, 12), 1}}));
    // The two goods stay listed as pending while the pop-up is open and are dropped once it has
    // been confirmed.
    EXPECT_EQ(form->getPendingReward().size(), 2u);
    ASSERT_TRUE(confirmItemGet());
    frames().advance(0.5);
    EXPECT_EQ(itemGet(), nullptr);
    EXPECT_TRUE(form->getPendingReward().empty());
    EXPECT_EQ(coins(), before + 100);
    EXPECT_TRUE(isOpen("cdkey"));
    EXPECT_TRUE(messages(form).empty());
    // Neither the player's identity nor the redeem code may end up in the log.
    EXPECT_FALSE(logs().contains("me&you=1"));
    EXPECT_FALSE(logs().contains("SPRING"));
}

// Each body is tested twice, first in the parser alone and then through the dialog and the server,
// so that both agree on what is accepted.
TEST_F(CDKeyForm, RepliesOfEveryShape) {
    struct Case {
        const char* name;
        std::string body;
        bool accepted;
        std::vector<orv::Goods> granted;
    };
    // A missing status counts as success, but a status that is not the number 200 is refused, even
    // as the text "200". The data must be a list, though it may be empty. Bad elements are skipped
    // without refusing the rest. In the last case ids 7 and -1, the counts 0, 1000001 and
    // 99999999999 and the signed "+5" all drop out, leaving only item 6 with the highest allowed
    // count of 1000000.
    const std::vector<Case> cases = {
        {"no status", R"({"data":[)" + goods("1", "3") + "]}", true, {{1, 3}}},
        {"refused", R"({"status":201,"data":[)" + goods("0", "100") + "]}", false, {}},
        {"status as text", R"({"status":"200","data":[]})", false, {}},
        {"not JSON", "<html>busy</html>", false, {}},
        {"an array", R"([{"status":200}])", false, {}},
        {"no data", R"({"status":200})", false, {}},
        {"data not an array", R"({"status":200,"data":{"goods_id":"0","goods_num":"1"}})", false, {}},
        {"empty data", R"({"status":200,"data":[]})", true, {}},
        {"unusable elements skipped",
         R"({"status":200,"data":[7,{"goods_id":"2"},)" + goods("4", "2") +
             R"(,{"goods_id":3,"goods_num":"1"}]})",
         true,
         {{4, 2}}},
        {"outside the grant range",
         R"({"status":200,"data":[)" + goods("7", "1") + "," + goods("5", "0") + "," + goods("0", "1000001") +
             "," + goods("0", "99999999999") + "," + goods("-1", "5") + "," + goods("0", "+5") + "," +
             goods("6", "1000000") + "]}",
         true,
         {{6, 1000000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<orv::Goods> parsed;
        EXPECT_EQ(redeem::parseReply(c.body, &parsed), c.accepted);
        // The loop below indexes both lists, so a difference in size must stop the test first.
        ASSERT_EQ(parsed.size(), c.granted.size());
        for (size_t i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed[i].id, c.granted[i].id);
            EXPECT_EQ(parsed[i].count, c.granted[i].count);
        }

        server.route("POST", kPath, {.body = c.body});
        const int before = coins();
        auto* form = openForm();
        submit(form);
        // An accepted reply opens the reward pop-up even when it grants nothing, as with the empty
        // list.
        EXPECT_EQ(itemGet() != nullptr, c.accepted);
        EXPECT_EQ(messages(form), c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"or8"});
        int added = 0;
        // Only item 0 is coins. The refused reply carries 100 of them, so a grant made in spite of
        // the refusal would show in the balance.
        for (const orv::Goods& g : c.granted)
            added += g.id == 0 ? g.count : 0;
        EXPECT_EQ(coins(), before + added);
        // The dialog and the reward pop-up are closed so that the next case does not find the
        // pop-up of this one.
        ui()->removeAllPopUpForm();
        frames().step();
    }
}

// "or10" is the message for a request that did not get through, while "or8" is the one for a
// refused code. Here the first failure is a port that nobody listens on.
TEST_F(CDKeyForm, AFailedRequestShowsTheNetworkMessage) {
    SDKConfig::serverUrl = LoopbackServer::closedPortUrl("");
    auto* form = openForm();
    type(form, "CODE");
    submit(form);
    EXPECT_EQ(messages(form), std::vector<std::string>{"or10"});
    EXPECT_EQ(itemGet(), nullptr);
    EXPECT_FALSE(orv::MainScene::nameInTempVec("cdkey"));

    // An HTTP failure status counts the same.
    SDKConfig::serverUrl = server.url("");
    // The body alone would be accepted, so the message can only come from the HTTP status.
    server.route("POST", kPath, {.status = 500, .body = R"({"status":200,"data":[]})"});
    frames().advance(0.5);  // the message runs action 203 and goes
    EXPECT_TRUE(messages(form).empty());
    submit(form);
    EXPECT_EQ(messages(form), std::vector<std::string>{"or10"});
}

// Both checks happen before sending: the dialog never starts to wait and the message is there at
// once.
TEST_F(CDKeyForm, WithoutAnIdentityOrWithAnOverlongCodeNothingIsSent) {
    SDKConfig::uuid.clear();
    auto* form = openForm();
    type(form, "CODE");
    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_FALSE(form->isWaiting());
    EXPECT_EQ(messages(form), std::vector<std::string>{"or10"});

    SDKConfig::uuid = "me";
    type(form, std::string(300, 'A'));
    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_FALSE(form->isWaiting());
    // No frame has run since the first press, so its message is still there and the new one is
    // added after it.
    EXPECT_EQ(messages(form), (std::vector<std::string>{"or10", "or8"}));
    // Gives a request that was sent by mistake the time to reach the server before the count is
    // read.
    frames().advance(0.3);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(orv::MainScene::nameInTempVec("cdkey"));
}

// The delay keeps the reply away until the dialog has closed. A late reply must then find nothing
// to act on: no pop-up appears and the 100 coins are not booked.
TEST_F(CDKeyForm, ClosingWhileWaitingDropsTheReplyAndClearsTheBackKeyEntry) {
    server.route("POST", kPath, {.body = R"({"data":[)" + goods("0", "100") + "]}", .delaySeconds = 0.3});
    const int before = coins();
    auto* form = openForm();
    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_TRUE(orv::MainScene::nameInTempVec("cdkey"));
    ui()->removePopUpForm(form);
    frames().step();
    EXPECT_FALSE(isOpen("cdkey"));
    EXPECT_FALSE(orv::MainScene::nameInTempVec("cdkey"));
    // Closing also removes the request's tag, so the reply no longer belongs to a request that
    // anyone waits for.
    EXPECT_FALSE(Http::_tags.count(orv::UIFormCDKey::kRequestTag));
    // Runs until the outstanding work is done. Checking earlier would prove nothing, as the reply
    // might still be on its way.
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(itemGet(), nullptr);
    EXPECT_EQ(coins(), before);
}

// The delay lets both presses go out before the first reply returns. Both requests reach the
// server, but only one reply may be booked: the balance rises by 10, not 20, and a single reward
// pop-up opens.
TEST_F(CDKeyForm, OfTwoPressesOnlyTheFirstDeliveredReplyCounts) {
    server.route("POST", kPath, {.body = R"({"data":[)" + goods("0", "10") + "]}", .delaySeconds = 0.1});
    const int before = coins();
    auto* form = openForm();
    ASSERT_TRUE(click(child(form, "bt2")));
    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(popUpCount("item_get"), 1);
    EXPECT_EQ(coins(), before + 10);
}

}  // namespace
