/*
 * Runs the command-line parser over tables of argument lists and checks its verdict, the option
 * values left behind and a fragment of the error text. Each row starts from a fresh HostOptions,
 * so a value that no argument set shows the default. One table covers the plain run and the other
 * the play command, whose options and the plain run's are partly exclusive. Separate checks after
 * or beside the tables cover values the rows have no column for.
 */
#include <gtest/gtest.h>

#include "host_options.h"

namespace orv::host {
namespace {

// One row: the arguments, whether they parse, the frame count afterwards and a piece of the error.
// An empty fragment is found in every text, so such a row makes no demand on the error.
struct ArgsCase {
    std::vector<std::string> args;
    bool ok;
    int frames;
    const char* errorFragment;
};

TEST(HostOptions, ParsesEachArgumentOrExplainsTheFault) {
    // A refused --frames leaves the default of 300. The whole value must be a number in range:
    // "12x" fails on its tail, the twenty-digit value on its size, and "-3" on its sign, while 0
    // is accepted.
    const ArgsCase cases[] = {
        {{}, true, 300, ""},
        {{"--frames", "12"}, true, 12, ""},
        {{"--frames", "0"}, true, 0, ""},
        {{"--frames"}, false, 300, "needs a value"},
        {{"--frames", "-3"}, false, 300, "--frames wants"},
        {{"--frames", "12x"}, false, 300, "--frames wants"},
        {{"--frames", "99999999999999999999"}, false, 300, "--frames wants"},
        {{"--frame", "1080x2400"}, true, 300, ""},
        {{"--frame", "1080"}, false, 300, "--frame wants"},
        {{"--seed", "7"}, true, 300, ""},
        {{"--bogus"}, false, 300, "unknown argument"},
        {{"--keep-writable"}, true, 300, ""},
        {{"--keep-writable", "--writable", "/w"}, false, 300, "--keep-writable is for the fresh directory"},
    };
    for (const auto& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_EQ(parseHostOptions(c.args, o, error), c.ok) << testing::PrintToString(c.args);
        EXPECT_EQ(o.frames, c.frames) << testing::PrintToString(c.args);
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
    }
}

TEST(HostOptions, KeepsPathsSizeAndSeed) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parseHostOptions(
        {"--resources", "/r", "--writable", "/w", "--frame", "1080x2400", "--seed", "9", "--quiet"}, o,
        error));
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.writable, "/w");
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 2400);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.quiet);
}

// As ArgsCase, but with the level, which stays at its default of 1 when the arguments are refused.
struct PlayCase {
    std::vector<std::string> args;
    bool ok;
    int level;
    const char* errorFragment;
};

TEST(HostOptions, PlayTakesItsOwnOptionsOnly) {
    // The command counts only as the first argument: after "--frames 5" the word play is an
    // unknown argument. Levels start at 1, so 0 is refused like a non-number.
    const PlayCase cases[] = {
        {{"play"}, true, 1, ""},
        {{"play", "--level", "3"}, true, 3, ""},
        {{"play", "--level", "3", "--seed", "5", "--max-frames", "900"}, true, 3, ""},
        {{"play", "--level", "0"}, false, 1, "--level wants a number from 1"},
        {{"play", "--level", "x"}, false, 1, "--level wants"},
        {{"play", "--level"}, false, 1, "needs a value"},
        {{"play", "--frames", "60"}, false, 1, "--frames is not an option of play"},
        {{"--level", "2"}, false, 1, "--level is an option of play"},
        {{"--frames", "5", "play"}, false, 1, "unknown argument 'play'"},
    };
    for (const auto& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_EQ(parseHostOptions(c.args, o, error), c.ok) << testing::PrintToString(c.args);
        EXPECT_EQ(o.level, c.level) << testing::PrintToString(c.args);
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
        // The command is compared only for accepted rows; a refused row says nothing about it.
        if (c.ok) EXPECT_EQ(o.command, HostOptions::Command::Play);
    }
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parseHostOptions({"play", "--max-frames", "900", "--seed", "5"}, o, error));
    EXPECT_EQ(o.maxFrames, 900);
    EXPECT_EQ(o.seed, 5u);
}

}  // namespace
}  // namespace orv::host
