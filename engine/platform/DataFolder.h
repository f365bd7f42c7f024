#pragma once
#include <cstddef>
#include <string>

namespace engine {

/// The user's persistent-data folder for the game: $XDG_DATA_HOME/valtoris, else
/// $HOME/.local/share/valtoris, else the same under the account's home folder from the system's
/// user database (HOME unset). Created when missing. "" when it cannot be had, with `error`
/// naming the path and the system's reason; never the working directory.
std::string DefaultDataFolder(std::string& error);
/// Creates the folder (and parents). False when that failed or the path is not a folder, with
/// `error` saying "the data folder PATH cannot be created (REASON)".
bool EnsureFolder(const std::string& path, std::string& error);
/// Flushes the folder holding file to the disk, so that a rename into it survives a power
/// loss. False with the system's reason when the sync failed (a file system that cannot sync
/// folders counts as done).
bool SyncFolderOf(const std::string& file, std::string& why);
/// Makes what was just written to the data folder outlive the process. The desktop's files are
/// already durable once written (and synced); in the browser the folder lives in memory and is
/// copied to the page's IndexedDB storage here, in the background.
void PersistDataFolder();

/// Opens path for writing with `flags` (O_CREAT and the like) but never through a symbolic
/// link in its last part, so a link planted in the data folder cannot send the game's writes
/// to a file elsewhere. -1 with `why` the reason, "it is a symbolic link, not followed" for a
/// planted link.
int OpenForWriting(const std::string& path, int flags, std::string& why);
/// Replaces path with bytes whole or not at all: a temporary file of a name no other writer
/// uses (made with exclusive creation, never through a link) beside it, synced to the disk,
/// renamed over path, then the folder synced. On failure the old file is as it was, no
/// temporary file is left, and `error` names the file and the system's reason. Refused while
/// another game holds the data folder (DataFolderLock).
bool ReplaceFile(const std::string& path, const void* bytes, size_t size, std::string& error);
/// Why this game may not write the data folder (another game holds it), or "" when it may.
/// Moving a file aside is a write too: a game that may not write leaves every file in place.
const std::string& DataFolderWritesRefused();
/// Appends text to path in one write, never through a link: the text lands whole, or a short
/// write is cut back to the file's old length. False with `error` naming the file and reason.
bool AppendWhole(const std::string& path, const std::string& text, std::string& error);

/// One game at a time owns a data folder: the first holds an advisory lock (flock) on
/// FOLDER/data.lock for as long as it runs; the system drops it when the process ends, however
/// it ends. A game that finds the lock taken (or cannot take it) plays on without writing to
/// the folder: from then on ReplaceFile refuses.
class DataFolderLock {
public:
    enum class Result { Held, TakenByAnother, Failed };
    /// Takes the lock on folder (letting go of one held before). TakenByAnother and Failed
    /// come with `error` naming the lock file (and the reason).
    static Result Take(const std::string& folder, std::string& error);
    /// Lets the lock go (between tests).
    static void Release();
    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = "data.lock";
};

}  // namespace engine
