#include "AssetsFolder.h"

#include <cstdlib>

std::string AssetsFolder() {
    if (const char* env = std::getenv("VALTORIS_ASSETS"); env && *env) return env;
    return std::string(VALTORIS_SOURCE_DIR) + "/assets";
}
