/*
 * Asks the proc file system for the running program's path and derives its folder, with an empty
 * string standing for unknown throughout.
 */
#include "ExecutablePath.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string ExecutablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string ExecutableFolder() {
    std::string self = ExecutablePath();
    return self.empty() ? std::string() : std::filesystem::path(self).parent_path().string();
}

}  // namespace engine
