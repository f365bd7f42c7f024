#pragma once
#include <string>

namespace engine {

/// The user's persistent-data folder for the game: $XDG_DATA_HOME/valtoris, else
/// ~/.local/share/valtoris. Created when missing; returns "" when it cannot be made.
std::string DefaultDataFolder();
/// Creates the folder (and parents); false when that failed.
bool EnsureFolder(const std::string& path);

}  // namespace engine
