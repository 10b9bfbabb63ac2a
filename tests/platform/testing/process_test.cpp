/*
 * Starts real shell children and kills them at a chosen output line or line count, then checks the
 * collected lines and how the child ended.
 */
#include "testing/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

namespace {

TEST(ProcessTest, KillAtStopsTheChildAfterTheChosenLineAndDrainsWhatItWrote) {
    // The child writes three lines at once, then would wait for a minute.
    auto child = engine::test::spawnChild("/bin/sh", {"-c", "printf 'a\\nb\\nc\\n'; exec sleep 60"});
    ASSERT_TRUE(child);
    const std::vector<std::string> lines = engine::test::killAt(*child, "b");
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(child->running());
    const int status = child->wait();
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(ProcessTest, KillAtACountAndAChildThatEndsFirst) {
    // With exec, sleep replaces the shell, so the kill hits the process holding the output open.
    auto early = engine::test::spawnChild("/bin/sh", {"-c", "echo one; echo two; exec sleep 60"});
    ASSERT_TRUE(early);
    const std::vector<std::string> first = engine::test::killAt(*early, 1);
    // Only a lower bound: whether "two" arrives before the kill depends on timing.
    ASSERT_GE(first.size(), 1u);
    EXPECT_EQ(first[0], "one");

    auto done = engine::test::spawnChild("/bin/sh", {"-c", "echo only; exit 3"});
    ASSERT_TRUE(done);
    // No line matches, so the output's end stops the reading.
    EXPECT_EQ(engine::test::killAt(*done, "never"), std::vector<std::string>{"only"});
    EXPECT_EQ(engine::test::spawnChild("/nonexistent/program", {}), nullptr);
}

}  // namespace
