#pragma once
// The level files as templates: every assets/levels/LevelN.json that passes the validator is
// registered as the resource "Levels/LevelN". A refused file is logged with its file and field
// and left out, so the game still runs the others.
#include <memory>
#include <string>

#include "LevelFile.h"
#include "engine/core/Prefab.h"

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

    /// Levels registered by the last RegisterFolder (0 before it ran).
    static inline int levelCount = 0;
};
