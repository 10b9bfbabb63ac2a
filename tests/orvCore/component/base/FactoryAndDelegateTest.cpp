/*
 * Checks the two factory templates and the callback list. Both factories build an object, run its
 * init and return null when that fails; they differ in whether the create arguments go to init or
 * to the constructor. The delegate is called with callbacks that record their order, one of which
 * adds to the delegate while it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/base/Delegate.h"

namespace {

class Probe : public cc::CreateT<Probe, engine::Node> {
public:
    bool init(int value, bool succeed) {
        this->value = value;
        return succeed;
    }
    int value = 0;
};

class Built : public cc::CreateSimpleT<Built, engine::Node> {
public:
    explicit Built(std::string label) : label(std::move(label)) {}
    bool init() override { return label != "fail"; }
    std::string label;
};

TEST(CreateTTest, InitialisesWithTheCreateArgumentsAndFailsToNull) {
    // The pool holds the created node until the scope ends, so the raw pointer stays valid for the
    // checks below.
    engine::ReleasePool::Scope pool;
    const long live = engine::Counted::liveCount();
    Probe* ok = Probe::create(7, true);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->value, 7);
    EXPECT_TRUE(engine::ReleasePool::current().contains(ok));
    EXPECT_EQ(Probe::create(7, false), nullptr);
    EXPECT_EQ(engine::Counted::liveCount(), live + 1);  // the failed one is gone at once
}

TEST(CreateTTest, SimpleFactoryPassesArgumentsToTheConstructor) {
    engine::ReleasePool::Scope pool;
    Built* built = Built::create(std::string("shop"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->label, "shop");
    EXPECT_EQ(Built::create(std::string("fail")), nullptr);
}

TEST(DelegateTest, CallsInOrderFromASnapshotAndCountsCallbacks) {
    cc::Delegate<void, int> delegate;
    EXPECT_TRUE(delegate.empty());
    std::vector<std::string> calls;
    delegate += [&](int v) {
        calls.push_back("a" + std::to_string(v));
        // Each run of this callback adds one more: the call with 2 runs the one added during the
        // call with 1, and its own addition waits again.
        delegate += [&](int w) { calls.push_back("late" + std::to_string(w)); };
    };
    delegate += [&](int v) { calls.push_back("b" + std::to_string(v)); };
    delegate += nullptr;  // not added
    EXPECT_EQ(delegate.size(), 2u);

    delegate(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));  // the callback added during the call waits
    calls.clear();
    delegate(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "late2"}));

    cc::Delegate<void> none;
    int count = 0;
    none += [&] { ++count; };
    none();
    EXPECT_EQ(count, 1);
}

}  // namespace
