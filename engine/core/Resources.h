#pragma once
#include <string>
#include <vector>

#include "Prefab.h"

namespace engine {

/// Templates registered by path ("Levels/Level3"), as the game loads them by name.
class Resources {
public:
    static void Register(const std::string& path, Prefab prefab);
    /// The template at path, or nullptr (with a warning) when none is registered.
    static const Prefab* Load(const std::string& path);
    static bool Exists(const std::string& path);
    /// Paths that start with the prefix, sorted.
    static std::vector<std::string> List(const std::string& prefix);
    static void Clear();
};

}  // namespace engine
