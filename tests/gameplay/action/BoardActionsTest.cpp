/*
 * Checks how a board action is built and how the array that holds actions keeps and finds them. An
 * action gets its kind, a delay turned into frames and up to two cells when it is created; the
 * array files it in one of six numbered lists and shares its ownership. Lookups then go by the
 * action's address, its serial or a cell. The cell queries also depend on kind and state, so the
 * tests change the state or swap an action and ask again.
 */
#include <gtest/gtest.h>

#include "gameplay/action/GameBoardActionArray.h"
#include "gameplay/action/GameBoardActionDataSet.h"

namespace {

using Kind = GameItemActionType;
using Action = GameBoardActionDataSet;

TEST(BoardAction, DelaysBecomeWholeFramesAndNegativeMeansEndless) {
    struct Case {
        float delay;
        int frames;
    };
    // The fraction is cut off, not rounded: 2.9 gives 2 and 0.99 gives 0. A negative delay becomes
    // 100000 frames, the same count that the overloads without a delay set.
    for (const Case& c : {Case{-1, 100000}, Case{2.9f, 2}, Case{0, 0}, Case{0.99f, 0}, Case{25.0f, 25}}) {
        const auto action = Action::create(Kind::ColorDeleted, c.delay, std::vector<IntCoord>{{1, 2}});
        EXPECT_EQ(action->delayFrames, c.frames) << c.delay;
        EXPECT_EQ(action->state, Action::kStateNew);
    }
    EXPECT_EQ(Action::create(Kind::FireEnergyAdd)->delayFrames, 100000);
    EXPECT_EQ(Action::create(Kind::Flying, std::vector<IntCoord>{{1, 2}})->delayFrames, 100000);
}

TEST(BoardAction, CellsComeFromTheFirstTwoOfAListOfExactlyTwo) {
    const IntCoord a{1, 2}, b{3, 4}, c{5, 6};
    const auto two = Action::create(Kind::Flying, 10000, std::vector<IntCoord>{a, b});
    EXPECT_EQ(two->coord, a);
    EXPECT_EQ(two->coordTo, b);
    const auto three = Action::create(Kind::Flying, 1, std::vector<IntCoord>{a, b, c});
    EXPECT_EQ(three->coord, a);
    EXPECT_EQ(three->coordTo, IntCoord::NPOS);
    const auto pair = Action::create(Kind::Flying, 1, std::make_pair(a, b));
    EXPECT_EQ(pair->coordTo, b);

    // A flat list of numbers is read as pairs: 1, 2, 3, 4 gives the cells {1, 2} and {3, 4}, and
    // 1, 2 gives one cell. The other lengths tried here, 3 and 0, give no action at all, so the
    // result has to be tested for null.
    const auto ints4 = Action::create(Kind::Flying, 1, std::vector<int>{1, 2, 3, 4});
    ASSERT_NE(ints4, nullptr);
    EXPECT_EQ(ints4->coord, a);
    EXPECT_EQ(ints4->coordTo, b);
    const auto ints2 = Action::create(Kind::Falling, 1, std::vector<int>{1, 2});
    ASSERT_NE(ints2, nullptr);
    EXPECT_EQ(ints2->coordTo, IntCoord::NPOS);
    EXPECT_EQ(Action::create(Kind::Falling, 1, std::vector<int>{1, 2, 3}), nullptr);
    EXPECT_EQ(Action::create(Kind::Falling, 1, std::vector<int>{}), nullptr);

    const auto fresh = Action::create(Kind::Dyeing, 1, std::vector<IntCoord>{a});
    EXPECT_TRUE(fresh->tag.empty());
    EXPECT_EQ(fresh->deleteType, 0);
    EXPECT_EQ(fresh->color, 0);
    EXPECT_FALSE(fresh->spreadDone);
}

TEST(BoardActionArray, KeepsInsertionOrderAndErasesOnce) {
    GameBoardActionArray array;
    auto first = Action::create(Kind::ColorDeleted, 1, std::vector<IntCoord>{{0, 0}});
    auto second = Action::create(Kind::Falling, 1, std::vector<IntCoord>{{0, 1}});
    auto third = Action::create(Kind::Dyeing, 1, std::vector<IntCoord>{{0, 2}});
    Action* firstRaw = first.get();
    Action* thirdRaw = third.get();
    std::weak_ptr<Action> watch = first;
    array.append(GameBoardActionArray::kDestroyList, first);
    array.append(GameBoardActionArray::kFallingList, second);
    array.append(GameBoardActionArray::kDestroyList, third);
    // Drops the test's own reference, leaving the array as the only owner; otherwise the weak
    // pointer could not expire on erase.
    first.reset();
    // The lists are addressed by plain number here: kDestroyList is 2 and kFallingList is 5.
    EXPECT_EQ(array.size(2), 2u);
    EXPECT_EQ(array.size(5), 1u);
    EXPECT_EQ(array.list(2).front().get(), firstRaw);
    EXPECT_EQ(array.list(2).back().get(), thirdRaw);

    EXPECT_TRUE(array.erase(firstRaw));
    EXPECT_TRUE(watch.expired());  // erasing deletes it
    // firstRaw points to a deleted action by now and serves only as an address to look for.
    EXPECT_FALSE(array.erase(firstRaw));
    EXPECT_EQ(array.totalSize(), 2u);

    // A null action or a list outside 0-5 is ignored.
    array.append(6, Action::create(Kind::Dyeing));
    array.append(2, nullptr);
    EXPECT_EQ(array.totalSize(), 2u);
}

TEST(BoardActionArray, ReplaceTakesTheOldOnesPlace) {
    GameBoardActionArray array;
    auto a = Action::create(Kind::Dyeing, 1, std::vector<IntCoord>{{0, 0}});
    auto b = Action::create(Kind::Dyeing, 1, std::vector<IntCoord>{{0, 1}});
    auto c = Action::create(Kind::Dyeing, 1, std::vector<IntCoord>{{0, 2}});
    Action* aRaw = a.get();
    Action* cRaw = c.get();
    array.append(2, std::move(a));
    array.append(2, std::move(b));
    EXPECT_TRUE(array.replace(aRaw, std::move(c)));
    EXPECT_EQ(array.list(2).front().get(), cRaw);
    // aRaw left the array with the first replace, so nothing matches: the call returns false and
    // the new action is not added.
    EXPECT_FALSE(array.replace(aRaw, Action::create(Kind::Dyeing)));
    EXPECT_EQ(array.size(2), 2u);
}

TEST(BoardActionArray, FindsUnfinishedDestructionsOfACell) {
    GameBoardActionArray array;
    const IntCoord cell{4, 5};
    array.append(2, Action::create(Kind::LockBreak, 1, std::vector<IntCoord>{cell}));
    EXPECT_FALSE(array.hasUnfinishedDestruction(cell));  // a break is no destruction
    auto burn = Action::create(Kind::DeleteByFire, 30, std::vector<IntCoord>{cell});
    Action* burnRaw = burn.get();
    array.append(2, std::move(burn));
    EXPECT_TRUE(array.hasUnfinishedDestruction(cell));
    EXPECT_FALSE(array.hasUnfinishedDestruction({4, 6}));
    // A finished action no longer counts, even while it is still in its list.
    burnRaw->state = Action::kStateFinished;
    EXPECT_FALSE(array.hasUnfinishedDestruction(cell));
    // Back to running, so that the false after the erase comes from the removal and not from the
    // state.
    burnRaw->state = Action::kStateRunning;
    EXPECT_TRUE(array.findBySerial(burnRaw->serial) == burnRaw);
    array.erase(burnRaw);
    EXPECT_FALSE(array.hasUnfinishedDestruction(cell));
    array.clear();
    EXPECT_EQ(array.totalSize(), 0u);
}

TEST(BoardActionArray, KnowsWhichCellsAFlightIsOnItsWayTo) {
    GameBoardActionArray array;
    const IntCoord from{7, 2}, to{3, 4};
    array.append(5, Action::create(Kind::Falling, 1, std::vector<IntCoord>{to}));
    EXPECT_FALSE(array.hasFlightTo(to));  // a fall is no flight
    auto flight = Action::create(Kind::Flying, 10000, std::vector<IntCoord>{from, to});
    Action* flightRaw = flight.get();
    // Copied in, not moved, because the test appends the same flight again further down.
    array.append(5, flight);
    auto second = Action::create(Kind::Flying, 10000, std::vector<IntCoord>{{8, 0}, to});
    Action* secondRaw = second.get();
    array.append(5, std::move(second));
    EXPECT_TRUE(array.hasFlightTo(to));
    EXPECT_FALSE(array.hasFlightTo(from));  // only where it ends
    array.erase(flightRaw);
    EXPECT_TRUE(array.hasFlightTo(to));  // the second is still on its way
    // Replacing a flight must forget its target just as erasing does; with both flights gone
    // nothing is on its way to the cell.
    array.replace(secondRaw, Action::create(Kind::Falling, 1, std::vector<IntCoord>{to}));
    EXPECT_FALSE(array.hasFlightTo(to));
    array.append(5, flight);
    array.clear();
    EXPECT_FALSE(array.hasFlightTo(to));
    // A row far beyond the others used here is answered with false too.
    EXPECT_FALSE(array.hasFlightTo({100, 0}));
}

TEST(BoardActionKinds, DestructionsAreTheKindsThatKillABubble) {
    for (int k = 2; k <= 21; ++k) {
        const bool expected = (k >= 2 && k <= 10) || k == 21;
        EXPECT_EQ(isDestruction(static_cast<Kind>(k)), expected) << k;
    }
}

}  // namespace
