/*
 * Finds and creates the data folder, and syncs a file's parent folder so that new directory
 * entries reach the disk.
 */
#include "DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine {

bool EnsureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories also returns false when the folder already exists, so the answer comes
    // from looking at the path afterwards.
    return std::filesystem::is_directory(path, ec);
}

#if defined(__EMSCRIPTEN__)
// The page mounts IndexedDB storage here and loads it before the game starts (web/pre.js).
std::string DefaultDataFolder() { return EnsureFolder("/data") ? "/data" : ""; }

void PersistDataFolder() {
    EM_ASM({
        if (Module.valtorisPersist) Module.valtorisPersist();
    });
}
#else
void PersistDataFolder() {}

std::string DefaultDataFolder() {
    std::string base;
    // A variable that is set but empty counts as unset, otherwise the folder would land at the
    // file system's root.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        base = ".";
    std::string dir = base + "/valtoris";
    return EnsureFolder(dir) ? dir : "";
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

}  // namespace engine
