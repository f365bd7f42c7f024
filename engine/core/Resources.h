#pragma once
#include <string>
#include <vector>

#include "CallSite.h"
#include "Prefab.h"

namespace engine {

/// Templates registered by path ("Levels/Level3"), as the game loads them by name.
class Resources {
public:
    /// Registers the template at start-up. A path has one registration: a second one is a
    /// programmer's mistake that stops the process, naming both callers, since otherwise the
    /// order of the calls would decide which template the game gets.
    static void Register(const std::string& path, Prefab prefab, CallSite caller = CallSite::Here());
    /// Puts the template at path on purpose whether or not one is there (a level file reloaded
    /// while the game runs, a test's own level). Holders of the old pointer see the new one.
    static void Replace(const std::string& path, Prefab prefab, CallSite caller = CallSite::Here());
    /// The template at path, or nullptr (with a warning) when none is registered.
    static const Prefab* Load(const std::string& path);
    static bool Exists(const std::string& path);
    /// Paths that start with the prefix, sorted.
    static std::vector<std::string> List(const std::string& prefix);
    static void Clear();
};

}  // namespace engine
