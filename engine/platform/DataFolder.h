#pragma once
#include <string>

namespace engine {

/// The user's persistent-data folder for the game: $XDG_DATA_HOME/valtoris, else
/// ~/.local/share/valtoris. Created when missing; returns "" when it cannot be made.
std::string DefaultDataFolder();
/// Creates the folder (and parents); false when that failed.
bool EnsureFolder(const std::string& path);
/// Flushes the folder holding file to the disk, so that a rename into it survives a power
/// loss. False with the system's reason when the sync failed (a file system that cannot sync
/// folders counts as done).
bool SyncFolderOf(const std::string& file, std::string& why);
/// Makes what was just written to the data folder outlive the process. The desktop's files are
/// already durable once written (and synced); in the browser the folder lives in memory and is
/// copied to the page's IndexedDB storage here, in the background.
void PersistDataFolder();

}  // namespace engine
