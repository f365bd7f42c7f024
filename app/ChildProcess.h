#pragma once
// Starting another program - the game binary for the level check's bot runs, the tests and the
// benchmarks - the one way the game does it: posix_spawn with a fixed argument list (no shell in
// between, so nothing in an argument is ever read as a command), standard input from /dev/null
// and its output discarded.
#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
public:
    /// How a child ended.
    struct Exit {
        bool exited = false;  // ended by itself (code holds its exit status)
        int code = -1;
        int signal = 0;      // the signal that ended it, when it did not exit
        long peakRssKb = 0;  // its resident-memory high-water mark
        bool Succeeded() const { return exited && code == 0; }
    };

    /// Starts args[0] with args. On failure returns a process that is not running and sets error.
    static ChildProcess Start(const std::vector<std::string>& args, std::string& error);
    /// The game binary built beside the running program ("valtoris" in the same folder).
    static std::string GameBeside();

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    /// A child still running is killed and reaped, so none outlives its owner.
    ~ChildProcess();

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    /// Waits for the child to end.
    Exit Wait();
    /// Whether the child has ended, without waiting; fills exit when it has.
    bool Poll(Exit& exit);
    /// Kills the child (SIGKILL) and reaps it.
    Exit Kill();

private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    bool Reap(int options, Exit& exit);
    pid_t pid_ = -1;
};
