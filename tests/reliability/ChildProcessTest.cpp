// The one way the game starts another program (the level check's bot runs, the save-kill tests,
// the memory benchmark): exit codes and signals come back as they happened, arguments reach
// the child verbatim with no shell reading them, and no child outlives its owner.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/ChildProcess.h"

namespace fs = std::filesystem;

TEST(ChildProcess, ReportsHowTheChildEnded) {
    struct Case {
        std::vector<std::string> args;
        bool exited;
        int code;
    };
    const Case cases[] = {
        {{"/bin/sh", "-c", "exit 0"}, true, 0},
        {{"/bin/sh", "-c", "exit 3"}, true, 3},
        {{"/bin/sh", "-c", "echo noise; echo more noise >&2; exit 0"}, true, 0},  // output discarded
        {{"/bin/sh", "-c", "kill -TERM $$"}, false, -1},
    };
    for (const Case& c : cases) {
        std::string error;
        ChildProcess child = ChildProcess::Start(c.args, error);
        ASSERT_TRUE(child.running()) << error;
        ChildProcess::Exit e = child.Wait();
        EXPECT_EQ(e.exited, c.exited) << c.args.back();
        EXPECT_EQ(e.code, c.code) << c.args.back();
        EXPECT_EQ(e.Succeeded(), c.exited && c.code == 0) << c.args.back();
        if (!c.exited) EXPECT_EQ(e.signal, SIGTERM);
        EXPECT_FALSE(child.running());
    }
}

TEST(ChildProcess, AMissingProgramIsAnErrorNamingIt) {
    std::string error;
    ChildProcess child = ChildProcess::Start({"/nonexistent/valtoris"}, error);
    EXPECT_FALSE(child.running());
    EXPECT_NE(error.find("/nonexistent/valtoris"), std::string::npos) << error;
    EXPECT_FALSE(ChildProcess::Start({}, error).running());
}

TEST(ChildProcess, ArgumentsReachTheChildVerbatim) {
    // A file name full of shell syntax is one argument: touch makes exactly that file.
    fs::path dir = fs::temp_directory_path() / ("valtoris-child-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string name = "a b; rm -rf x $(echo y) `z` *";
    std::string error;
    ChildProcess child = ChildProcess::Start({"/usr/bin/touch", (dir / name).string()}, error);
    ASSERT_TRUE(child.running()) << error;
    EXPECT_TRUE(child.Wait().Succeeded());
    EXPECT_TRUE(fs::exists(dir / name));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(ChildProcess, KillAndPollAndNoChildOutlivesItsOwner) {
    std::string error;
    ChildProcess child = ChildProcess::Start({"/bin/sleep", "30"}, error);
    ASSERT_TRUE(child.running()) << error;
    ChildProcess::Exit e;
    EXPECT_FALSE(child.Poll(e));
    const pid_t pid = child.pid();
    {
        ChildProcess moved = std::move(child);
        EXPECT_FALSE(child.running());
        EXPECT_EQ(moved.pid(), pid);
    }  // killed and reaped here
    EXPECT_NE(::kill(pid, 0), 0) << "the child should be gone";

    ChildProcess other = ChildProcess::Start({"/bin/sleep", "30"}, error);
    ASSERT_TRUE(other.running()) << error;
    e = other.Kill();
    EXPECT_FALSE(e.exited);
    EXPECT_EQ(e.signal, SIGKILL);

    ChildProcess quick = ChildProcess::Start({"/bin/sh", "-c", "exit 5"}, error);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!quick.Poll(e) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(e.exited);
    EXPECT_EQ(e.code, 5);
}

TEST(ChildProcess, FindsTheGameBesideTheRunningProgram) {
    // The tests are built next to the game.
    std::string game = ChildProcess::GameBeside();
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(fs::path(game).filename(), "valtoris");
    EXPECT_TRUE(fs::exists(game)) << game;
}
