// The bot's flags for the level check's players: --player NAME and --sprint-taps N, with the
// values and combinations that make no sense refused by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/ParseArgs.h"

TEST(CommandLinePlayerFlags, APlayerAndATapRateForTheBot) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseArgs({"--autoplay", "--player", "missed", "--sprint-taps", "2.5"}, o, error)) << error;
    EXPECT_EQ(o.player, "missed");
    EXPECT_DOUBLE_EQ(o.sprintTaps, 2.5);
    // Without the flags the name is empty and the tap rate negative. Since 0 is an accepted rate,
    // only a value below it can mean that none was given.
    Options plain;
    ASSERT_TRUE(ParseArgs({"--autoplay"}, plain, error)) << error;
    EXPECT_EQ(plain.player, "");
    EXPECT_LT(plain.sprintTaps, 0.0);

    // The rate 61 lies just past the upper limit of 60. The last two rows use acceptable values
    // and fail only because --autoplay is absent.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--autoplay", "--player", "lefty"},
         "--player needs one of autopilot, best_line, left, right, nearer, missed, greedy, one_step, not \"lefty\""},
        {{"--autoplay", "--sprint-taps", "61"},
         "--sprint-taps needs a number of taps a second from 0 to 60, not \"61\""},
        {{"--player", "left"}, "--player and --sprint-taps need --autoplay"},
        {{"--sprint-taps", "3"}, "--player and --sprint-taps need --autoplay"},
    };
    // The same error string serves each row, so the comparison also shows that a new refusal
    // replaces the earlier message.
    for (const auto& [args, message] : refused) {
        Options bad;
        EXPECT_FALSE(ParseArgs(args, bad, error)) << message;
        EXPECT_EQ(error, message);
    }
}
