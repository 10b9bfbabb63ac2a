/*
 * Pins down how long a counted object lives, whether it is held by hand, by Ptr or by a release
 * pool. An object starts at a count of one and is destroyed when the count reaches zero; cases
 * that watch this zero the static Probe::destroyed first and read it after the releases. Objects
 * from create wait in the current pool, so a case without its own Scope drains
 * ReleasePool::frame() itself.
 */
#include <gtest/gtest.h>

#include "engine/core/counted.h"
#include "engine/core/node.h"

namespace engine {
namespace {

struct Probe : Counted {
    static inline int destroyed = 0;
    bool ok = true;
    // create answers null when this answers false, so the one argument picks the success or the
    // failure path.
    bool init(bool succeed) { return ok = succeed; }
    ~Probe() override { ++destroyed; }
};

TEST(Counted, CountArithmeticAndDeletionAtZero) {
    Probe::destroyed = 0;
    auto* p = new Probe();
    EXPECT_EQ(p->useCount(), 1);
    p->retain();
    p->retain();
    EXPECT_EQ(p->useCount(), 3);
    p->release();
    p->release();
    EXPECT_EQ(Probe::destroyed, 0);
    p->release();
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST(Counted, PtrRetainsWhatItHolds) {
    Probe::destroyed = 0;
    Ptr<Probe> a(new Probe());  // 2: the new and the pointer
    a->release();               // the pointer alone
    EXPECT_EQ(a->useCount(), 1);
    {
        Ptr<Probe> b = a;
        EXPECT_EQ(a->useCount(), 2);
        Ptr<Probe> c = std::move(b);
        EXPECT_EQ(a->useCount(), 2);
    }
    EXPECT_EQ(a->useCount(), 1);
    a = nullptr;
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST(Counted, EachAutoreleaseQueuesOneRelease) {
    Probe::destroyed = 0;
    ReleasePool::Scope scope;
    auto* p = new Probe();
    p->retain();
    // The count is 2 here, so the pool must hold the same pointer twice; merging duplicates would
    // leave the count at 1 after the drain.
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(ReleasePool::current().size(), 2u);
    ReleasePool::current().drain();
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST(Counted, FramePoolDrainReleasesObjectsMadeBetweenFrames) {
    Probe::destroyed = 0;
    Ptr<Probe> kept;
    {
        Probe* a = create<Probe>(true);
        Probe* b = create<Probe>(true);
        ASSERT_TRUE(a && b);
        kept = b;
        EXPECT_TRUE(ReleasePool::frame().contains(a));
    }
    ReleasePool::frame().drain();
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(kept->useCount(), 1);
}

TEST(Counted, ScopeDrainsItsOwnPoolOnly) {
    Probe::destroyed = 0;
    Probe* outer = create<Probe>(true);
    // Keeps outer readable after the frame pool drains, 2 down to 1; the release at the end pays
    // it back.
    outer->retain();
    {
        ReleasePool::Scope scope;
        create<Probe>(true);
        EXPECT_EQ(Probe::destroyed, 0);
    }
    EXPECT_EQ(Probe::destroyed, 1);
    ReleasePool::frame().drain();
    EXPECT_EQ(outer->useCount(), 1);
    outer->release();
}

TEST(Counted, FailedInitFreesTheObjectAndAnswersNull) {
    Probe::destroyed = 0;
    const long live = Counted::liveCount();
    EXPECT_EQ(create<Probe>(false), nullptr);
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(Counted::liveCount(), live);
}

TEST(Counted, LiveTallyCountsEveryObject) {
    const long live = Counted::liveCount();
    auto* a = new Probe();
    auto* b = new Probe();
    EXPECT_EQ(Counted::liveCount(), live + 2);
    a->release();
    b->release();
    EXPECT_EQ(Counted::liveCount(), live);
}

TEST(Counted, RetainAndReleaseInsideTheDestructorAreInert) {
    struct SelfHolder : Counted {
        // The Ptr takes the count up and down again while the object is already dying; that drop
        // must not count as a last release.
        ~SelfHolder() override { Ptr<Counted> self(this); }
    };
    Probe::destroyed = 0;
    (new SelfHolder())->release();  // must not delete twice (ASan would tell)
    SUCCEED();
}

TEST(Counted, DrainKeepsGoingWhileDestructorsAutorelease) {
    struct Chain : Counted {
        int depth = 0;
        ~Chain() override {
            if (depth > 0) {
                auto* next = new Chain();
                next->depth = depth - 1;
                next->autorelease();
            }
        }
    };
    const long live = Counted::liveCount();
    {
        ReleasePool::Scope scope;
        auto* c = new Chain();
        // Depth 3 makes four objects, each queued by the destructor of the one before while the
        // pool is draining, so the drain must also reach entries added after it began.
        c->depth = 3;
        c->autorelease();
    }
    EXPECT_EQ(Counted::liveCount(), live);
}

TEST(AliveToken, ExpiresWhenTheNodeIsDestroyed) {
    std::weak_ptr<void> token;
    {
        Ptr<Node> node = Node::create();
        // Pays the release that create queued, so node is the sole owner and the block's end
        // destroys it.
        ReleasePool::frame().drain();
        token = node->aliveToken();
        EXPECT_FALSE(token.expired());
    }
    EXPECT_TRUE(token.expired());
}

}  // namespace
}  // namespace engine
