/*
 * Tests the log functions and the LogCapture helper that other tests use to read what was logged.
 * A call formats its text, drops it if it is below the minimum level, and passes a record with
 * text, level, tag and source to the current sink. The sink and the minimum level are shared by
 * the process, so a test that changes one has to put it back. LogCapture does this for the sink by
 * scope, which is why captures can be nested.
 */
#include "engine/services/log.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

#include "testing/log_capture.h"

namespace {

namespace log = engine::log;

TEST(LogTest, TextIsKeptExactlyAsFormatted) {
    engine::test::LogCapture logs;
    log::debug("LoadFile :%s Failed!", "UI/uiform.bin");
    // Must stay directly below the debug call, because the record's source is the line of that
    // call.
    const int line = __LINE__ - 1;
    log::info("%d coins, %.2f s, %lld ms, %u, %c%%\n", -5, 1.5, 12345678901ll, 7u, 'x');
    log::warn("plain text with a %% left alone");
    // With no arguments the "%s" is plain text; formatting it would read an argument that was
    // never passed.
    log::error("no arguments: %s");

    const std::vector<log::Record> r = logs.records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].text, "LoadFile :UI/uiform.bin Failed!");
    EXPECT_EQ(r[0].level, log::Level::Debug);
    EXPECT_EQ(r[0].tag, "main");
    EXPECT_EQ(r[0].source, "log_test.cpp:" + std::to_string(line));
    EXPECT_EQ(r[1].text, "-5 coins, 1.50 s, 12345678901 ms, 7, x%\n");  // the trailing "\n" is kept
    EXPECT_EQ(r[1].level, log::Level::Info);
    EXPECT_EQ(r[2].text, "plain text with a %% left alone");  // without arguments the text is not formatted
    EXPECT_EQ(r[3].text, "no arguments: %s");
    EXPECT_EQ(r[3].level, log::Level::Error);
}

TEST(LogTest, LongTextsHaveNoFixedBufferAndAreCutPast16KiB) {
    engine::test::LogCapture logs;
    const std::string ten(10000, 'a');
    const std::string exact(log::kMaxTextBytes, 'b');
    const std::string over(log::kMaxTextBytes + 1, 'c');
    log::debug("%s", ten.c_str());
    log::debug("%s", exact.c_str());
    // The formatted text is six bytes over the limit: one from over and five from "|tail".
    log::debug("%s|%s", over.c_str(), "tail");
    const std::vector<std::string> lines = logs.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], ten);
    EXPECT_EQ(lines[1], exact);
    // The marker counts towards the limit, so a cut text is exactly kMaxTextBytes long. This is an
    // assertion because the substr below needs a line of at least the marker's length.
    ASSERT_EQ(lines[2].size(), log::kMaxTextBytes);
    const std::string marker = log::kTruncationMarker;
    EXPECT_EQ(lines[2].substr(lines[2].size() - marker.size()), marker);
    EXPECT_EQ(lines[2].substr(0, 100), std::string(100, 'c'));
}

TEST(LogTest, TagsLevelsAndTheMinimumLevel) {
    engine::test::LogCapture logs;
    log::tagged("engine", log::Level::Warn, "bad key %d", 42);
    log::tagged("http", log::Level::Info, "GET %s", "/api/rank/getUserRakInfo");
    // Applies to every tag: the tagged debug line is dropped just like the plain info line.
    log::setMinimumLevel(log::Level::Warn);
    log::info("dropped");
    log::tagged("engine", log::Level::Debug, "dropped too");
    log::error("kept");
    // Put back for the tests that follow, whose debug lines would otherwise be lost.
    log::setMinimumLevel(log::Level::Debug);

    EXPECT_EQ(logs.lines("engine"), std::vector<std::string>{"bad key 42"});
    EXPECT_EQ(logs.lines("http"), std::vector<std::string>{"GET /api/rank/getUserRakInfo"});
    EXPECT_EQ(logs.lines("main"), std::vector<std::string>{"kept"});
    EXPECT_EQ(log::levelName(log::Level::Warn), std::string("warn"));
}

TEST(LogTest, SinksAreReplacedAndRestored) {
    std::vector<std::string> first, second;
    // setSink returns the sink it replaces, and original is kept so that it can be put back at the
    // end.
    log::Sink original = log::setSink([&](const log::Record& r) { first.push_back(r.text); });
    log::debug("one");
    log::Sink mine = log::setSink([&](const log::Record& r) { second.push_back(r.text); });
    log::debug("two");
    ASSERT_TRUE(mine);
    // Called directly, the returned sink still appends to first, although second's sink is the one
    // installed.
    mine(log::Record{log::Level::Debug, "main", "three", ""});  // the previous sink is handed back whole
    // Both test sinks refer to local vectors, so they must be uninstalled before this function
    // returns.
    log::setSink(original);
    log::debug("to the original sink");
    EXPECT_EQ(first, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(second, std::vector<std::string>{"two"});
}

TEST(LogCaptureTest, LinesContainsAndExactExpectations) {
    engine::test::LogCapture logs;
    log::debug("LoadFile :%s Failed!", "a.json");
    log::tagged("engine", log::Level::Warn, "Files: rejected %s", "../x");
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"LoadFile :a.json Failed!", "Files: rejected ../x"}));
    EXPECT_TRUE(logs.contains("a.json"));
    EXPECT_FALSE(logs.contains("a.json", "engine"));
    EXPECT_TRUE(logs.expectLine("LoadFile :a.json Failed!"));
    EXPECT_TRUE(logs.expectLine("Files: rejected ../x", "engine"));
    // expectLine compares whole lines, so a mere beginning must fail, whereas contains() above
    // accepts a part. The macro catches the expected failure and checks its message.
    EXPECT_NONFATAL_FAILURE(logs.expectLine("LoadFile :a.json"),
                            "no log line is exactly \"LoadFile :a.json\"");
    // The line exists, but under the tag "main", so asking for it under "engine" must fail.
    EXPECT_NONFATAL_FAILURE(logs.expectLine("LoadFile :a.json Failed!", "engine"),
                            "LoadFile :a.json Failed!");

    // Lines from other threads are captured too.
    std::thread t([] { log::info("from a thread"); });
    // Joining first makes sure that the line has been logged before it is looked for.
    t.join();
    EXPECT_TRUE(logs.contains("from a thread"));
    logs.clear();
    EXPECT_TRUE(logs.lines().empty());
}

TEST(LogCaptureTest, NestedCapturesRestoreTheOuterOne) {
    engine::test::LogCapture outer;
    {
        // With echo on, the inner capture passes its lines on to the sink it replaced, here the
        // outer capture. When the block ends the outer one is installed again, so it receives both
        // lines.
        engine::test::LogCapture inner(/*echo=*/true);
        log::debug("seen by both");
    }
    log::debug("seen by the outer only");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"seen by both", "seen by the outer only"}));
}

}  // namespace
