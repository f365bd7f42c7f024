// The designer's flags on the command line: --level FILE, --watch, and the files after
// --check-levels, with the combinations that make no sense refused by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/ParseArgs.h"

// Each command line is parsed into a fresh Options, so a flag left over from one call cannot
// satisfy a check meant for the next.
TEST(CommandLineLevelFlags, LevelWatchAndCheckedFiles) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseArgs({"--level", "my.json", "--watch", "--headless", "--autoplay=2"}, o, error)) << error;
    EXPECT_EQ(o.levelFile, "my.json");
    EXPECT_TRUE(o.watch);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.autoplay, 2);

    Options c;
    // --check-levels collects the words after it, in order, until the next flag: two paths go into
    // the list, --seed ends it, and 3 becomes the seed.
    ASSERT_TRUE(ParseArgs({"--check-levels", "a.json", "dir/b.json", "--seed", "3"}, c, error)) << error;
    EXPECT_TRUE(c.checkLevels);
    EXPECT_EQ(c.checkLevelFiles, (std::vector<std::string>{"a.json", "dir/b.json"}));
    EXPECT_EQ(c.seed, 3u);

    // With no file named, the flag still parses and the list stays empty, so an empty list is no
    // sign of an error.
    Options all;
    ASSERT_TRUE(ParseArgs({"--check-levels"}, all, error)) << error;
    EXPECT_TRUE(all.checkLevelFiles.empty());
}

TEST(CommandLineLevelFlags, MeaninglessCombinationsAreRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Whole messages are compared, so rewording one in the parser means changing it here. A
    // missing value and an empty value are told apart.
    const Case cases[] = {
        {{"--watch"}, "--watch needs --level FILE"},
        {{"--level"}, "--level needs a value"},
        {{"--level", ""}, "--level needs a level file"},
        {{"--level", "a.json", "--check-levels"},
         "--level cannot be used with --check-levels; give the file to --check-levels"},
        {{"--gallery", "--level", "a.json"}, "--level cannot be used with --gallery"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseArgs(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}
