#include "DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

bool EnsureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

std::string DefaultDataFolder() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = ".";
    std::string dir = base + "/valtoris";
    return EnsureFolder(dir) ? dir : "";
}

}  // namespace engine
