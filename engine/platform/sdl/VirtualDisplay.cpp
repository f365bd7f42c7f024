/*
 * Finds or starts an X server and leaves its address in the environment for whatever opens a
 * window later, so EnsureDisplay has to run before that. The child reports its display number
 * through a pipe, and the parent waits on that pipe. The process id in serverPid is the shared
 * state: the spawn fills it, started() reads it, and StopServer clears it after a failed start or
 * at exit.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace engine {

namespace {
pid_t serverPid = 0;

// The check for a positive id matters because kill with 0 would signal this whole process group.
// Waiting after SIGTERM reaps the child.
void StopServer() {
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
        serverPid = 0;
    }
}
}  // namespace

bool VirtualDisplay::started() { return serverPid > 0; }

bool VirtualDisplay::EnsureDisplay() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) return true;
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    const char* xvfb = nullptr;
    std::error_code ec;
    // The loop runs on after a hit, so /usr/local/bin wins when both exist.
    for (const char* c : candidates)
        if (std::filesystem::exists(c, ec)) xvfb = c;
    if (!xvfb) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::string fd = std::to_string(fds[1]);
    // -displayfd lets the server pick a free display number and tell us once it accepts
    // connections, so parallel test processes never collide.
    char* argv[] = {const_cast<char*>(xvfb),        const_cast<char*>("-displayfd"), fd.data(),
                    const_cast<char*>("-screen"),   const_cast<char*>("0"),          const_cast<char*>("1600x2800x24"),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),        nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&serverPid, xvfb, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end; otherwise the read below would block forever
    // if the server died without reporting.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        serverPid = 0;
        return false;
    }
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number.push_back(ch);
    close(fds[0]);
    // End of file came before any digit, so the server gave up; it is reaped here. A reply of "7"
    // and a newline becomes DISPLAY=":7".
    if (number.empty()) {
        StopServer();
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    std::atexit(StopServer);
    return true;
}

}  // namespace engine
