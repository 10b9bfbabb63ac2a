/*
 * Checks how the UI manager keeps refresh callbacks for controls and delivers them. A callback is
 * registered for an owner control, by name or unnamed, and a call then reaches it either at once
 * (flag false) or deferred to a later frame (flag true). The tests put owners on the stage,
 * register lambdas that write to local counters or lists, and step the frames so that deferred
 * calls can run. Between request and delivery they remove owners, repeat requests or reset the
 * scene, to pin down which callbacks still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/UIFixture.h"
#include "orvCore/component/ui/UIManager.h"

namespace {

class UIManagerRefreshTest : public orvtest::UIFixture {
protected:
    // A control on the stage, as a form registering for broadcasts would be.
    cc::UIBase* owner() {
        // Once added, the control is kept by the stage, so callers hold a plain pointer that they
        // don't release. A control that is never added goes away with its release pool, as the
        // off-stage test shows.
        cc::UIBase* control = cc::UIBase::create();
        stage()->add(control);
        return control;
    }
};

TEST_F(UIManagerRefreshTest, DeferredRequestsForANameMergeIntoOneCall) {
    cc::UIBase* form = owner();
    int calls = 0;
    ui()->registerUIRefreshFunctionWithName("RefreshGolds", form, [&] { ++calls; });
    // Three requests before a frame leave one pending delivery: the count stays 0 until the step,
    // then becomes 1. The second step shows that no request was left queued.
    for (int i = 0; i < 3; ++i)
        ui()->callUIRefreshFunctionsWithName("RefreshGolds", true);
    EXPECT_EQ(calls, 0);
    frames().step();
    EXPECT_EQ(calls, 1);
    frames().step();
    EXPECT_EQ(calls, 1);
    // With false the callback has run by the time the call returns, so the count goes from 1 to 2
    // without a step.
    ui()->callUIRefreshFunctionsWithName("RefreshGolds", false);  // at once
    EXPECT_EQ(calls, 2);
    ui()->callUIRefreshFunctionsWithName("RefreshProp", true);  // no listener: nothing
    frames().step();
}

TEST_F(UIManagerRefreshTest, AnOwnersFirstCallbackStays) {
    cc::UIBase* form = owner();
    std::vector<int> calls;
    ui()->registerUIRefreshFunctionWithName("RefreshProp", form, [&] { calls.push_back(1); });
    // A second named registration for the same owner is ignored, so the list holds only 1. Unnamed
    // callbacks behave the other way round: there the later one replaces the earlier.
    ui()->registerUIRefreshFunctionWithName("RefreshProp", form, [&] { calls.push_back(2); });
    ui()->callUIRefreshFunctionsWithName("RefreshProp", false);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(UIManagerRefreshTest, OnlyLiveOwnersAreReached) {
    cc::UIBase* stays = owner();
    cc::UIBase* leaves = owner();
    std::vector<std::string> calls;
    ui()->registerUIRefreshFunctionWithName("RefreshGolds", stays, [&] { calls.push_back("stays"); });
    ui()->registerUIRefreshFunctionWithName("RefreshGolds", leaves, [&] { calls.push_back("leaves"); });
    ui()->callUIRefreshFunctionsWithName("RefreshGolds", true);
    // Both owners were on the stage when the request was made, so this shows that owners are
    // judged at delivery. The departed owner's registration is gone afterwards too, leaving a
    // count of 1.
    leaves->removeFromParent();  // leaves the stage before the deferred call runs
    frames().step();
    EXPECT_EQ(calls, (std::vector<std::string>{"stays"}));
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("RefreshGolds"), 1u);
}

TEST_F(UIManagerRefreshTest, AnOwnerRemovedDuringADeliveryIsSkipped) {
    cc::UIBase* a = owner();
    cc::UIBase* b = owner();
    std::vector<cc::UIBase*> calls;
    // Whichever is called first takes the other off the stage (owner order is not relied on).
    ui()->registerUIRefreshFunctionWithName("RefreshUIRank", a, [&] {
        calls.push_back(a);
        if (b->parent()) b->removeFromParent();
    });
    ui()->registerUIRefreshFunctionWithName("RefreshUIRank", b, [&] {
        calls.push_back(b);
        if (a->parent()) a->removeFromParent();
    });
    ui()->callUIRefreshFunctionsWithName("RefreshUIRank", true);
    frames().step();
    // Only the number of calls is checked, since either owner may come first. A result of 2 would
    // mean that delivery still reached an owner removed by the callback before it.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UIManagerRefreshTest, AnOwnerDestroyedOffStageTakesItsRegistrationsAlong) {
    std::vector<std::string> calls;
    {
        // With no parent to hold it, the control is destroyed when this scope closes. The count
        // falling from 1 to 0 shows that a registration doesn't keep its owner alive.
        engine::ReleasePool::Scope pool;
        cc::UIBase* loose = cc::UIBase::create();  // never on the stage
        ui()->registerUIRefreshFunctionWithName("RefreshGolds", loose, [&] { calls.push_back("loose"); });
        ui()->registerUIRefreshFunction(loose, [&] { calls.push_back("unnamed"); });
        EXPECT_EQ(ui()->getUIRefreshFunctionCount("RefreshGolds"), 1u);
    }
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("RefreshGolds"), 0u);
    // Both calls are immediate, so a surviving callback would have added its word to the list
    // before the check, without a frame step.
    ui()->callUIRefreshFunctionsWithName("RefreshGolds", false);
    ui()->callUIRefreshFunctions(false);
    EXPECT_TRUE(calls.empty());
}

TEST_F(UIManagerRefreshTest, ARequestDuringTheCallMergesAndOneAfterItPostsAgain) {
    cc::UIBase* form = owner();
    int calls = 0;
    ui()->registerUIRefreshFunctionWithName("RefreshUIAchieve", form, [&] {
        ++calls;
        // This request arrives while its own name is being delivered and is absorbed by that
        // delivery. Otherwise the callback would post itself again each frame, and the three steps
        // below would count more than 1.
        ui()->callUIRefreshFunctionsWithName("RefreshUIAchieve", true);  // merged into nothing
    });
    ui()->callUIRefreshFunctionsWithName("RefreshUIAchieve", true);
    frames().steps(3);
    EXPECT_EQ(calls, 1);
    // Once the delivery is over, the name can be posted again, so one more step brings the count
    // to 2.
    ui()->callUIRefreshFunctionsWithName("RefreshUIAchieve", true);
    frames().step();
    EXPECT_EQ(calls, 2);
}

TEST_F(UIManagerRefreshTest, RemovingByOwnerOrByNameAndUnnamedCallbacks) {
    cc::UIBase* a = owner();
    cc::UIBase* b = owner();
    int aCalls = 0, bCalls = 0, unnamed = 0;
    ui()->registerUIRefreshFunctionWithName("RefreshGolds", a, [&] { ++aCalls; });
    ui()->registerUIRefreshFunctionWithName("RefreshProp", a, [&] { ++aCalls; });
    ui()->registerUIRefreshFunctionWithName("RefreshProp", b, [&] { ++bCalls; });
    // Removing by owner drops a's callbacks under both names but leaves b's under the shared name
    // RefreshProp: aCalls stays 0 while bCalls reaches 1.
    ui()->removeUIRefreshByNameFunction(a);
    ui()->callUIRefreshFunctionsWithName("RefreshGolds", false);
    ui()->callUIRefreshFunctionsWithName("RefreshProp", false);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 1);
    // Given a name instead of an owner, the removal takes b's callback as well, so bCalls stays at
    // 1.
    ui()->removeUIRefreshByNameFunction(std::string("RefreshProp"));
    ui()->callUIRefreshFunctionsWithName("RefreshProp", false);
    EXPECT_EQ(bCalls, 1);

    // The different increments let the total tell which callback ran: 10 would mean the first, 11
    // both, and 2 the second one twice. The expected 1 means the replacement ran once for two
    // merged requests.
    ui()->registerUIRefreshFunction(a, [&] { unnamed += 10; });
    ui()->registerUIRefreshFunction(a, [&] { ++unnamed; });  // replaces
    ui()->callUIRefreshFunctions(true);
    ui()->callUIRefreshFunctions(true);
    frames().step();
    EXPECT_EQ(unnamed, 1);
}

TEST_F(UIManagerRefreshTest, NamedBroadcastsSurviveASceneSetUpButUnnamedOnesDoNot) {
    cc::UIBase* form = owner();
    int named = 0, unnamed = 0, special = 0;
    ui()->registerUIRefreshFunctionWithName("RefreshGolds", form, [&] { ++named; });
    ui()->registerUIRefreshFunction(form, [&] { ++unnamed; });
    ui()->registerSpecialUIRefreshFunction("shop", "bt1", [&] { ++special; });
    ui()->callSpecialUIRefreshFunctions("shop");
    EXPECT_EQ(special, 1);
    // The reset drops the unnamed and special callbacks and keeps the named one. The special
    // counter was already 1, so staying at 1 means the second shop call found nothing to run.
    ui()->resetSceneForms();
    ui()->callUIRefreshFunctionsWithName("RefreshGolds", false);
    ui()->callUIRefreshFunctions(false);
    ui()->callSpecialUIRefreshFunctions("shop");
    EXPECT_EQ(named, 1);
    EXPECT_EQ(unnamed, 0);
    EXPECT_EQ(special, 1);
}

TEST_F(UIManagerRefreshTest, TheScrollCheckSwitchIsBroadcastToListViews) {
    cc::UIBase* list = owner();
    std::vector<std::string> heard;
    ui()->registerUIRefreshFunctionWithName(cc::UIManager::kPauseScrollEvent, list,
                                            [&] { heard.push_back("pause"); });
    ui()->registerUIRefreshFunctionWithName(cc::UIManager::kResumeScrollEvent, list,
                                            [&] { heard.push_back("resume"); });
    ui()->setIgnoreScrollCheck(true);
    EXPECT_TRUE(ui()->isIgnoreScrollCheck());
    // The switch itself reads true before any frame passes. The step gives the pause broadcast a
    // frame to arrive in before the switch is turned back.
    frames().step();
    ui()->setIgnoreScrollCheck(false);
    frames().step();
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
