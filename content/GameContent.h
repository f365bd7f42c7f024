#pragma once
#include <string>

/// How the content is set up for this process.
struct ContentOptions {
    bool dev = false;          // development configuration: tuning panel and developer keys
    std::string levelsFolder;  // the LevelN.json files to play; "" = the shipped levels
};

/// Registers the scenes (0 loading, 1 game) and every template with the engine.
void RegisterContent(const ContentOptions& options);

/// The templates ("Levels/LevelN", gates, buildings, enemies...) and level object kinds of each
/// area, registered with Resources. RegisterContent calls all four in this order (the finale's
/// end enemies and end road replace the run's); tests call the ones they need.
void RegisterRunTemplates();
void RegisterTrackTemplates();
void RegisterFinaleTemplates();
void RegisterEnvironmentTemplates();
