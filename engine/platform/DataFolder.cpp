#include "DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {
std::string Reason(int error) {
    // O_NOFOLLOW reports a link in the last part as ELOOP, which reads as a loop of links.
    if (error == ELOOP) return "it is a symbolic link, not followed";
    return std::strerror(error);
}

// write() until done or failed; a disk that fills mid-way gives a short count and then ENOSPC.
bool WriteAll(int fd, const void* bytes, size_t size, int& error) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int lockFd = -1;
// Why this game may not write its data folder, when another holds it; "" while it may.
std::string writesRefused;
}  // namespace

bool EnsureFolder(const std::string& path, std::string& error) {
    std::error_code ec;
    namespace fs = std::filesystem;
    fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) return true;
    std::string why;
    if (fs::exists(st)) {
        why = "it exists and is not a folder";
    } else {
        fs::create_directories(path, ec);
        if (fs::is_directory(path)) return true;
        why = ec ? ec.message() : "it is not a folder";
    }
    error = "the data folder " + path + " cannot be created (" + why + ")";
    return false;
}

#if defined(__EMSCRIPTEN__)
// The page mounts IndexedDB storage here and loads it before the game starts (web/pre.js).
std::string DefaultDataFolder(std::string& error) { return EnsureFolder("/data", error) ? "/data" : ""; }

void PersistDataFolder() {
    EM_ASM({
        if (Module.valtorisPersist) Module.valtorisPersist();
    });
}
#else
void PersistDataFolder() {}

std::string DefaultDataFolder(std::string& error) {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.local/share";
    } else {
        // No HOME (a service, a cron job): the account's own home, as the system records it.
        // Saving into the working directory instead would start a new game from every folder.
        errno = 0;
        const passwd* pw = ::getpwuid(::geteuid());
        if (!pw || !pw->pw_dir || !*pw->pw_dir) {
            error = "no data folder: HOME is not set and the system knows no home folder for user " +
                    std::to_string(::geteuid()) + (errno ? " (" + std::string(std::strerror(errno)) + ")" : "") +
                    "; give one with --data-dir";
            return "";
        }
        base = std::string(pw->pw_dir) + "/.local/share";
    }
    std::string dir = base + "/valtoris";
    return EnsureFolder(dir, error) ? dir : "";
}
#endif

bool SyncFolderOf(const std::string& file, std::string& why) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // A bare file name has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    // The reason is read before close, which may overwrite errno.
    if (!ok) why = std::strerror(errno);
    ::close(fd);
    return ok;
}

const std::string& DataFolderWritesRefused() { return writesRefused; }

int OpenForWriting(const std::string& path, int flags, std::string& why) {
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) why = Reason(errno);
    return fd;
}

bool ReplaceFile(const std::string& path, const void* bytes, size_t size, std::string& error) {
    // A name of this process's own: two games on one folder (or a save racing a kill) never
    // share a temporary file, and exclusive creation never opens one someone else placed.
    static std::atomic<unsigned> serial{0};
    if (!writesRefused.empty()) {
        error = path + " is not written: " + writesRefused;
        return false;
    }
    std::string temp;
    int fd = -1;
    std::string why;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        fd = OpenForWriting(temp, O_WRONLY | O_CREAT | O_EXCL, why);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = temp + " cannot be created (" + why + ")";
        return false;
    }
    int failure = 0;
    // The rename below must never publish a file whose bytes are still only in a cache.
    bool ok = WriteAll(fd, bytes, size, failure);
    if (ok && ::fsync(fd) != 0) ok = false, failure = errno;
    if (::close(fd) != 0 && ok) ok = false, failure = errno;
    if (!ok) {
        error = temp + " cannot be written (" + Reason(failure) + ")";
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = temp + " cannot replace " + path + " (" + Reason(errno) + ")";
        ::unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder's entry, not in the file: until the folder reaches the
    // disk, a power loss can bring back the old file.
    if (!SyncFolderOf(path, why)) {
        error = path + " was written, but its folder cannot be synced (" + why + ")";
        return false;
    }
    return true;
}

bool AppendWhole(const std::string& path, const std::string& text, std::string& error) {
    std::string why;
    int fd = OpenForWriting(path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd < 0) {
        error = path + " cannot be opened (" + why + ")";
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    int failure = ok ? 0 : errno;
    // One write: a reader (or a crash) sees the old end of the file or the whole new line.
    ok = ok && WriteAll(fd, text.data(), text.size(), failure);
    if (!ok && st.st_size >= 0) (void)!::ftruncate(fd, st.st_size);
    if (::close(fd) != 0 && ok) ok = false, failure = errno;
    if (!ok) error = path + " cannot be written (" + Reason(failure) + ")";
    return ok;
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder, std::string& error) {
    Release();
    std::string path = folder + "/" + kFileName;
    std::string why;
    int fd = OpenForWriting(path, O_RDWR | O_CREAT, why);
    if (fd < 0) {
        error = writesRefused = "the lock file " + path + " cannot be opened (" + why + ")";
        return Result::Failed;
    }
#if !defined(__EMSCRIPTEN__)
    // The browser's folder belongs to one page; the desktop's can be shared by two games.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            error = writesRefused = "the data folder " + folder + " is in use by another game (it holds " + path + ")";
            return Result::TakenByAnother;
        }
        error = writesRefused = "the lock file " + path + " cannot be locked (" + std::strerror(e) + ")";
        return Result::Failed;
    }
#endif
    lockFd = fd;
    return Result::Held;
}

void DataFolderLock::Release() {
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
    writesRefused.clear();
}

}  // namespace engine
