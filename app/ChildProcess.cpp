/*
 * Runs another program as a child process and ties its lifetime to one owning object. Start spawns
 * the child and wraps its pid; Wait, Poll and Kill all go through Reap, which collects the ended
 * child and resets the pid to -1, the mark for "nothing to wait for". Moving passes the pid on,
 * and destruction kills whatever is still running. In a web build Start fails with an error.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/platform/ExecutablePath.h"

using engine::ExecutableFolder;

extern char** environ;

ChildProcess ChildProcess::Start(const std::vector<std::string>& args, std::string& error) {
    if (args.empty()) {
        error = "no program to start";
        return {};
    }
#if defined(__EMSCRIPTEN__)
    error = "a web page cannot start " + args[0];
    return {};
#else
    // These pointers borrow the strings in args, which outlive the spawn call; the closing null
    // marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, which is why rc and not errno goes to strerror.
    // It does not search PATH, so args[0] must be a usable path. The child inherits this process's
    // environment.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + args[0] + " (" + std::strerror(rc) + ")";
        return {};
    }
    return ChildProcess(pid);
#endif
}

std::string ChildProcess::GameBeside() {
    std::string folder = ExecutableFolder();
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / "valtoris").string();
}

// The source is left at -1, so just one object ever kills or reaps the child.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // Without this the old child's pid would be overwritten and nobody could end or reap it.
        if (running()) Kill();
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (running()) Kill();
}

bool ChildProcess::Reap(int options, Exit& exit) {
    if (!running()) return true;
#if defined(__EMSCRIPTEN__)
    // A page never starts a child (Start refuses), so there is nothing to reap.
    (void)options;
    (void)exit;
    pid_ = -1;
    return true;
#else
    int status = 0;
    rusage usage{};
    pid_t r;
    // A signal handler can interrupt the wait; that is not an end of the child, so the wait is
    // repeated.
    do r = ::wait4(pid_, &status, options, &usage);
    while (r < 0 && errno == EINTR);
    if (r == 0) return false;  // still running (WNOHANG)
    // Once reaped, the pid may be given to an unrelated process, so it is dropped before anything
    // could signal it again.
    pid_ = -1;
    if (r < 0) return true;  // not our child any more: nothing to report
    exit.exited = WIFEXITED(status);
    exit.code = exit.exited ? WEXITSTATUS(status) : -1;
    exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    exit.peakRssKb = usage.ru_maxrss;  // in kilobytes on Linux
    return true;
#endif
}

ChildProcess::Exit ChildProcess::Wait() {
    Exit e;
    Reap(0, e);
    return e;
}

bool ChildProcess::Poll(Exit& exit) { return Reap(WNOHANG, exit); }

ChildProcess::Exit ChildProcess::Kill() {
    // A child that ended just before this is still unreaped, so the signal changes nothing and
    // Wait reports its own exit status. With no child, the result is a default Exit, which does
    // not count as success.
    if (running()) ::kill(pid_, SIGKILL);
    return Wait();
}
