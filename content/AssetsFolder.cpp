#include "AssetsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/ExecutablePath.h"

using engine::ExecutableFolder;

namespace {
// A folder holds the game's assets when it has the settings file every start reads.
bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_regular_file(folder / "settings.json", ec);
}
}  // namespace

std::string AssetsFolder() {
    if (const char* env = std::getenv("VALTORIS_ASSETS"); env && *env) return env;
    std::vector<std::filesystem::path> candidates;
    if (std::string exe = ExecutableFolder(); !exe.empty()) {
        // An unpacked folder with the program and its assets side by side, then the installed
        // layout around the program (bin/ and share/valtoris/assets under one prefix), wherever
        // that prefix was installed or moved to.
        candidates.push_back(std::filesystem::path(exe) / "assets");
        candidates.push_back(std::filesystem::path(exe) / VALTORIS_ASSETS_FROM_BIN);
    }
    candidates.push_back(VALTORIS_INSTALL_ASSETS);
    for (const auto& c : candidates)
        if (HoldsAssets(c)) return c.lexically_normal().string();
    // A program run from its build folder reads the source tree it was built from.
    return std::string(VALTORIS_SOURCE_DIR) + "/assets";
}
