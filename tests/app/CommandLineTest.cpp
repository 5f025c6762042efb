/*
 * Checks CommandLine::Parse from both sides: accepted arguments fill the returned options, refused
 * ones return nothing and leave a message in the error string. The first test reads the options
 * back from one long command line and two short ones; the second runs a table of argument lists,
 * each paired with text its message must contain.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using jetline::CommandLine;

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // Every option but --headless, which takes no screenshot (see below).
    auto options = CommandLine::Parse({"--data-dir", "/tmp/j", "--dev", "--fixed-dt", "0.02", "--frames",
                                       "120", "--input", "in.json", "--screen", "1080x1920", "--screenshot", "s.png",
                                       "--log-file", "l.txt", "--scene", "Level_01", "--seed", "4294967295", "--record",
                                       "rec.json", "--stats"},
                                      error);
    // An ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->headless);
    EXPECT_TRUE(options->dev);
    EXPECT_EQ(options->dataDir, "/tmp/j");
    EXPECT_FLOAT_EQ(*options->fixedDt, 0.02f);
    EXPECT_EQ(*options->frames, 120);
    EXPECT_EQ(options->inputFile, "in.json");
    EXPECT_EQ(options->screenWidth, 1080);
    EXPECT_EQ(options->screenHeight, 1920);
    EXPECT_EQ(options->screenshotFile, "s.png");
    EXPECT_EQ(options->logFile, "l.txt");
    EXPECT_EQ(options->scene, "Level_01");
    // The largest 32-bit unsigned value, so the top of the range is accepted; the table below has
    // one more than this refused.
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_EQ(options->recordFile, "rec.json");
    EXPECT_TRUE(options->screenGiven);
    auto plain = CommandLine::Parse({"--headless"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->seed) << "no seed unless asked: each launch draws differently";
    EXPECT_FALSE(plain->screenGiven) << "an input file's screen may stand";
    EXPECT_TRUE(options->stats);
    auto headless = CommandLine::Parse({"--headless", "--frames", "5"}, error);
    ASSERT_TRUE(headless) << error;
    EXPECT_TRUE(headless->headless);
}

TEST(CommandLine, RefusesWrongArgumentsWithOneClearLine) {
    // The expected texts are fragments, so a message may say more. The table covers both edges of
    // the seed range, an option name standing where a value belongs, and --screenshot with
    // --headless in either order, so that the refusal does not hang on which comes first.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "Unknown option '--bogus'"},
        {{"--frames"}, "Option --frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number"},
        {{"--frames", "0"}, "--frames wants a whole number"},
        {{"--frames", "--headless"}, "Option --frames needs a value"},
        {{"--fixed-dt", "-1"}, "--fixed-dt wants seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt wants seconds"},
        {{"--screen", "540"}, "--screen wants WIDTHxHEIGHT"},
        {{"--screen", "0x0"}, "--screen wants WIDTHxHEIGHT"},
        {{"--headless", "--screenshot", "s.png"}, "--screenshot needs the window backend"},
        {{"--screenshot", "s.png", "--headless"}, "--screenshot needs the window backend"},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed wants a whole number"},
        {{"--seed", "7x"}, "--seed wants a whole number"},
        {{"--record"}, "Option --record needs a value"},
        // An empty value (an unset variable in a script) would quietly mean the default: for
        // --data-dir, the player's own saves.
        {{"--data-dir", ""}, "Option --data-dir needs a value"},
        {{"--input", ""}, "Option --input needs a value"},
        {{"--screenshot", ""}, "Option --screenshot needs a value"},
        {{"--frames", ""}, "Option --frames needs a value"},
    };
    for (const auto& [args, expected] : cases) {
        // Fresh for each case, so a message left by the one before cannot satisfy the check.
        std::string error;
        // args[0] labels a failure, so each list in the table needs at least one argument.
        EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
