#pragma once
// Running the real game binary from a test: its own process, standard output and error in files
// of the work folder, extra environment, and the few conditions a test sets around it (a small
// disk, another user, another working directory). Each run is bounded by its own frames or
// game clock; a cap of CPU seconds ends a runaway by a signal, which the caller sees.
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace GameProcess {
namespace fs = std::filesystem;

inline fs::path Binary() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Setting {
    /// "NAME=value" sets a variable, "NAME" alone removes it.
    std::vector<std::string> env;
    /// No file grows past this many bytes (a write beyond fails with EFBIG); 0 for no limit.
    size_t maxFileBytes = 0;
    /// Runs as this user (and its group), when the test may change users.
    std::optional<uid_t> user;
    /// The working directory; the caller's when empty.
    fs::path cwd;
};

struct Exit {
    bool exited = false;
    int status = -1;
    int signal = 0;
    std::string out, err;
};

/// Runs the game with args (after the binary) and waits for it to end.
inline Exit Run(const fs::path& work, std::vector<std::string> args, const Setting& s = {}) {
    args.insert(args.begin(), Binary().string());
    fs::path errFile = work / "stderr.txt", outFile = work / "stdout.txt";
    std::fflush(nullptr);  // nothing buffered here may be written twice by the child
    pid_t child = ::fork();
    if (child == 0) {
        FILE* e = std::freopen(errFile.c_str(), "w", stderr);
        FILE* o = std::freopen(outFile.c_str(), "w", stdout);
        if (!e || !o) ::_exit(127);
        rlimit as{3ull << 30, 3ull << 30};
        ::setrlimit(RLIMIT_AS, &as);
        rlimit cpu{300, 300};
        ::setrlimit(RLIMIT_CPU, &cpu);
        if (s.maxFileBytes) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small{s.maxFileBytes, s.maxFileBytes};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        for (const std::string& kv : s.env) {
            if (kv.find('=') == std::string::npos)
                ::unsetenv(kv.c_str());
            else
                ::putenv(const_cast<char*>(kv.c_str()));
        }
        if (!s.cwd.empty() && ::chdir(s.cwd.c_str()) != 0) ::_exit(126);
        if (s.user && (::setgroups(0, nullptr) != 0 || ::setgid(*s.user) != 0 || ::setuid(*s.user) != 0)) ::_exit(125);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Exit r;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    r.err = ReadAll(errFile);
    r.out = ReadAll(outFile);
    return r;
}

}  // namespace GameProcess
