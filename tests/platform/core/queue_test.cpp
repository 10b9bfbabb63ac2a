/*
 * Posts closures to the main queue, from other threads or from a running closure, and then steps
 * frames, whose drain runs them. Posting threads are joined before anything is checked, so the
 * plain containers the closures fill are touched by one thread at a time.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "core_world.h"

namespace engine::test {
namespace {

using Queue = CoreWorld;

TEST_F(Queue, PostsFromManyThreadsKeepEachThreadsOrderAndRunOnlyInTheDrain) {
    constexpr int kThreads = 4, kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);
    // Atomic because a closure run inside post would raise it from several posting threads at
    // once.
    std::atomic<int> ranOnPostingThread{0};
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                MainQueue::shared().post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++ranOnPostingThread;
                    seen[t].push_back(i);
                });
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (const auto& s : seen)
        EXPECT_TRUE(s.empty());  // nothing runs inside post
    // 4 threads times 500 posts leave 2000 closures waiting, and one frame has to run them all.
    EXPECT_EQ(MainQueue::shared().pending(), size_t(kThreads * kPerThread));
    frame();
    EXPECT_EQ(ranOnPostingThread.load(), 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(s[i], i);
    }
}

TEST_F(Queue, PostsMadeDuringTheDrainWaitForTheNextFrame) {
    std::vector<int> trace;
    MainQueue::shared().post([&] {
        // The outer closure runs in frame 1 and posts the inner one while the drain is under way,
        // so the inner one records 2.
        trace.push_back(frameIndex);
        MainQueue::shared().post([&] { trace.push_back(frameIndex); });
    });
    frame();
    EXPECT_EQ(trace, (std::vector<int>{1}));
    frame();
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));
}

TEST_F(Queue, PostForIsDroppedOnceTheNodeIsGone) {
    int ran = 0;
    {
        Ptr<Node> node = Node::create();
        MainQueue::shared().postFor(node.get(), [&] { ++ran; });
        MainQueue::shared().postFor(node.get(), [&] { ++ran; });
        frame();  // alive: runs
        MainQueue::shared().postFor(node.get(), [&] { ++ran; });
    }
    frame();  // the node died before the drain
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace engine::test
