#pragma once
// The level files as templates: every assets/levels/LevelN.json that passes the validator is
// registered as the resource "Levels/LevelN". A refused file is logged with its file and field,
// left out, and listed in `problems`; the game refuses to start on a folder with any problem
// (app/StartupCheck), so a player never meets an empty or silently shortened game.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LevelFile.h"
#include "engine/core/Prefab.h"

using engine::Prefab;

class LevelLibrary {
public:
    /// The shipped levels folder (assets/levels of the source tree the game was built from).
    static std::string DefaultFolder();
    /// Registers every valid LevelN.json of the folder; returns how many numbered levels exist
    /// without a gap from Level1 (what the level spawner cycles through). Refused files are
    /// logged as errors. Call after every object kind is registered.
    static int RegisterFolder(const std::string& folder);
    /// The template that builds one level: root with LevelController, the track, the road, and
    /// each object through its kind's factory. A factory's error is logged and that object skipped.
    static Prefab MakePrefab(std::shared_ptr<const LevelFile> level, const std::string& name);

    /// The numbered level files of a folder by number (LevelN.json, N from 1 to 9999), whatever
    /// kind of file each is. error says why the folder could not be read (or is empty).
    static std::map<int, std::string> LevelFiles(const std::string& folder, std::string& error);
    /// The level number a file name gives ("Level12.json" is 12: Level, 1 to 9999 without a
    /// leading zero, .json), or 0 when the name is not a level's.
    static int NumberOfFileName(const std::string& fileName);

    /// The level the last RegisterFolder registered from this file path (as LevelFiles names it),
    /// or null: lets a reader of a registered level skip parsing the file again.
    static std::shared_ptr<const LevelFile> Registered(const std::string& path);

    /// What the last RegisterFolder found wrong, one message each naming the file (and the
    /// field): refused files, gaps in the numbering, an unreadable or empty folder.
    static inline std::vector<std::string> problems;
    /// Levels registered by the last RegisterFolder (0 before it ran).
    static inline int levelCount = 0;
};
